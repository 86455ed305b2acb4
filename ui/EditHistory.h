#pragma once
// The window's history of changes to the configuration image: undo and redo
// of every user action that changed it, and whether the image holds edits
// that are kept neither in a file nor on the device.

#include "ConfigImage.h"
#include "Toolkit.h"

#include <QUndoStack>
#include <functional>

class EditHistory : public QObject {
    Q_OBJECT
  public:
    // image is the image the window edits; redraw shows it in every row
    // without running a handler (the window's Refresh).
    EditHistory(ConfigImage& image, std::function<void()> redraw, QObject* parent);

    QUndoStack* Stack() { return &stack_; }

    // Wraps a handler so that each of its runs is one user action: whatever
    // it changes in the configuration (bytes 4 to 153: what the rows and
    // switches show) becomes one undo step called text; a run that changes
    // only the command byte or the checksum is no step. Handlers
    // run by a recorded action, or by an undo or redo, belong to that.
    TNotifyEvent Recorded(const QString& text, TNotifyEvent handler);

    // The image as it now stands has been read from or written to the
    // device, or loaded from or saved to a file.
    void Kept();
    // The window has drawn the image. Drawn outside a user action and
    // outside undo and redo, it is an image that its caller put in place as
    // a whole, and counts as kept.
    void Shown();

    // True when the user has changed the image since it was last kept and
    // it now differs from that copy; undoing back to it clears this.
    bool Modified() const;

  private:
    class Change;
    void Apply(const ConfigImage& from, const ConfigImage& to);

    ConfigImage& image_;
    std::function<void()> redraw_;
    QUndoStack stack_;
    ConfigImage kept_;
    int depth_ = 0;
    bool restoring_ = false;
    bool keptInAction_ = false;
};
