#include "PortBoxDetails.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QStyledItemDelegate>

namespace {

// Between the name and its details.
const QString kGap = QStringLiteral("   ");

// Draws an item as its name followed by its details; the item's text stays
// the name.
class DetailsDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString details = index.data(kPortDetailsRole).toString();
        if (!details.isEmpty())
            option->text += kGap + details;
    }
};

} // namespace

void ShowPortDetails(QComboBox* box, const QStringList& details) {
    if (!dynamic_cast<DetailsDelegate*>(box->itemDelegate()))
        box->setItemDelegate(new DetailsDelegate(box));
    for (int i = 0; i < box->count(); ++i) {
        const QString text = details.value(i);
        box->setItemData(i, text.isEmpty() ? QVariant() : QVariant(text), kPortDetailsRole);
        // The whole line is also the item's tool tip.
        box->setItemData(i, text.isEmpty() ? QVariant() : QVariant(box->itemText(i) + kGap + text),
                         Qt::ToolTipRole);
    }
    // The widest item as the list draws it, its frame and a scroll bar.
    QAbstractItemView* list = box->view();
    QStyleOptionViewItem option;
    option.initFrom(list);
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(
            widest, box->itemDelegate()->sizeHint(option, list->model()->index(i, 0)).width());
    int width = widest + 2 * list->frameWidth() +
                list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    if (const QScreen* screen = box->screen())
        width = std::min(width, screen->availableGeometry().width());
    box->view()->setMinimumWidth(std::max(width, box->width()));
}
