#pragma once
// The action picker's search: a field in which the user types a part of a
// usage's name or its number, and the list of the keyboard and consumer
// usages found, shown as the rows of their own lists show them.
//
// The field and the list are parts of this one control and carry no names of
// their own, like the text field inside a spin edit.

#include "Toolkit.h"
#include "UsageSearch.h"

#include <functional>
#include <vector>

class TUsageSearchBox : public QWidget {
    Q_OBJECT
  public:
    TUsageSearchBox(QWidget* parent, const QString& name, int left, int top, int width, int height);

    TLabel* Caption;
    QLineEdit* Field;
    TListBox* Hits;

    // Empties the field and the list.
    void Clear();
    // The usages the list shows, in its order.
    const std::vector<UsageHit>& Found() const { return found_; }

    // Runs when the user picks a hit: a click on it, moving onto it with the
    // keyboard, or Enter in the field for the first one.
    std::function<void(const UsageHit&)> OnChoose;
    // Runs after OnChoose when the user double-clicks a hit.
    TNotifyEvent OnDblClick;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Search(const QString& text);
    void Choose(int index);

    std::vector<UsageHit> found_;
};
