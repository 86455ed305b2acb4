#include "EditHistory.h"

#include "ConfigCompare.h"

#include <QUndoCommand>

namespace {
// Each step keeps two images of 155 bytes; a thousand steps is far more
// than a session of edits and still small.
constexpr int kUndoLimit = 1000;
} // namespace

// One user action: the image before and after it.
class EditHistory::Change : public QUndoCommand {
  public:
    Change(EditHistory& history, const ConfigImage& before, const ConfigImage& after,
           const QString& text)
        : QUndoCommand(text), history_(history), before_(before), after_(after) {}

    void undo() override { history_.Apply(after_, before_); }
    void redo() override {
        // The push runs redo once; the action has made its change already.
        if (pushed_)
            history_.Apply(before_, after_);
        pushed_ = true;
    }

  private:
    EditHistory& history_;
    const ConfigImage before_;
    const ConfigImage after_;
    bool pushed_ = false;
};

EditHistory::EditHistory(ConfigImage& image, std::function<void()> redraw, QObject* parent)
    : QObject(parent), image_(image), redraw_(std::move(redraw)), kept_(image) {
    stack_.setUndoLimit(kUndoLimit);
}

TNotifyEvent EditHistory::Recorded(const QString& text, TNotifyEvent handler) {
    return [this, text, handler](TObject* sender) {
        if (!handler)
            return;
        if (depth_ > 0 || restoring_) {
            handler(sender);
            return;
        }
        const ConfigImage before = image_;
        ++depth_;
        handler(sender);
        --depth_;
        // A step is what the rows, the switches and the bytes behind them
        // show; an exchange that only leaves its command byte and checksum
        // (a read of what was there) is none, so an undo never does nothing.
        if (!SameConfiguration(before, image_))
            stack_.push(new Change(*this, before, image_, text));
        if (keptInAction_) {
            // Kept during the action: clean once its step is on the stack.
            keptInAction_ = false;
            stack_.setClean();
        }
    };
}

void EditHistory::Kept() {
    kept_ = image_;
    if (depth_ > 0)
        keptInAction_ = true;
    else
        stack_.setClean();
}

void EditHistory::Shown() {
    if (depth_ == 0 && !restoring_)
        Kept();
}

bool EditHistory::Modified() const {
    return !stack_.isClean() && !SameConfiguration(image_, kept_);
}

void EditHistory::Apply(const ConfigImage& from, const ConfigImage& to) {
    // Only the bytes the action changed go back, so that what the exchanges
    // with the device left since (command, checksum) stays.
    uint8_t* bytes = ImageBytes(image_);
    const uint8_t* a = ImageBytes(from);
    const uint8_t* b = ImageBytes(to);
    for (int i = 0; i < kImageSize; ++i)
        if (a[i] != b[i])
            bytes[i] = b[i];
    restoring_ = true;
    redraw_();
    restoring_ = false;
}
