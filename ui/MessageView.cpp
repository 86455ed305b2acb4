/*
 * Shows a bus::MessageTable as a table that can be sorted and filtered. The model turns rows into
 * cells, the proxy sifts and orders them, and the delegate paints the data bytes one by one. Items
 * enter the table outside the model; Update(), at once or through the timer, then tells the views
 * of new rows and drains the table's list of touched ones. Cells are read through Shown(), which
 * is the live table or the copy made on freezing. rows_ is the row count the views have been told,
 * so it may lag behind the table and changes only between a begin and an end call.
 */
#include "MessageView.h"

#include "BusText.h"
#include "BusTexts.h"
#include "HexText.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace {

QString Module(uint8_t address) {
    return QString::fromStdString(bus::Module(address));
}

// Milliseconds to a tenth; nothing before there are two.
QString Millis(double seconds) {
    // A negative value means there is no interval yet and gives an empty cell; 0.01234 s gives
    // "12.3".
    return seconds < 0 ? QString() : QString::number(seconds * 1000, 'f', 1);
}

} // namespace

// Rows already in the table count from the start, so they need no insertion later.
MessageModel::MessageModel(bus::MessageTable* table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), rows_(int(table->Size())) {
    soon_.setSingleShot(true);
    soon_.setInterval(kUpdateMs);
    connect(&soon_, &QTimer::timeout, this, [this] { Update(); });
}

// A running timer is not started again, so steady traffic cannot keep putting the update off:
// after a call at 0 ms, those at 100 and 200 ms join it, and Update() runs once at about 250 ms.
void MessageModel::UpdateSoon() {
    if (!soon_.isActive())
        soon_.start();
}

// Gives the count last announced, not the table's size: the table may have grown since, and a view
// must not see rows before their insertion is told.
int MessageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int MessageModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The limit grows with the message's own pace: a mean of 0.5 s gives max(2, 1.5) = 2 s, a mean of
// 1 s gives 3 s. A short or negative mean leaves the fixed floor to decide.
bool MessageModel::Stale(const bus::MessageRow& row) const {
    return now_ - row.last > std::max(kStaleSeconds, 3 * row.MeanInterval());
}

QVariant MessageModel::data(const QModelIndex& index, int role) const {
    // Both bounds are needed: rows_ is what the views know, while the table itself may already be
    // shorter if it was cleared and Reset() has not run yet.
    if (!index.isValid() || index.row() >= rows_ || size_t(index.row()) >= Shown().Size())
        return {};
    const bus::MessageRow& row = Shown().Row(size_t(index.row()));
    const int column = index.column();
    if (role == Qt::ForegroundRole)
        return row.noise || Stale(row) ? QVariant(QColor(Qt::gray)) : QVariant();
    // One char for each data byte, in the order of the hex text, so that the delegate can look a
    // byte up by its position.
    if (role == ChangedRole) {
        const size_t size = row.DataSize();
        QByteArray changed(qsizetype(size), '\0');
        for (size_t i = 0; i < size; ++i)
            changed[qsizetype(i)] = char(row.Changed(i));
        return changed;
    }
    // Relies on the order of Column: Count, Mean, Last and Seen must stay next to each other.
    if (role == Qt::TextAlignmentRole && column >= Count && column <= Seen)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == SortRole) {
        // Ties go by the rest of the message, noise last.
        const int src = row.noise ? 256 : row.src, dst = row.noise ? 256 : row.dst,
                  type = row.noise ? 256 : row.type;
        // A key packs three parts of nine bits each, as 256, one above the largest byte, must fit
        // too and puts noise after the real addresses. Source 0x11, destination 0x05 and type 0x02
        // give 17 << 18 | 5 << 9 | 2 = 4459010 for From. The column sorted by takes the highest
        // bits.
        switch (column) {
        case From:
            return src << 18 | dst << 9 | type;
        case To:
            return dst << 18 | src << 9 | type;
        case Type:
            return type << 18 | src << 9 | dst;
        case Count:
            return row.count;
        case Mean:
            return row.MeanInterval();
        case Last:
            return row.lastInterval;
        case Seen:
            return row.last;
        default:
            break; // as shown
        }
    }
    if (role == Qt::ToolTipRole && column == Data) {
        if (row.noise)
            return QCoreApplication::translate("MessageModel",
                                               "Шум: байты, из которых не сложился пакет");
        if (row.previous.empty())
            return QCoreApplication::translate("MessageModel", "Сообщение пришло один раз");
        const std::vector<uint8_t> before = row.Before();
        return QCoreApplication::translate("MessageModel", "Предыдущие данные: %1")
            .arg(QString::fromStdString(bus::Hex(before.data(), before.size())));
    }
    // SortRole gets this far for Meaning and Data, which sort by their shown text. A tool tip
    // repeats the cell's text, so a cell cut short can still be read.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != SortRole)
        return {};
    switch (column) {
    case From:
        return row.noise ? NoiseText() : Module(row.src);
    case To:
        return row.noise ? QString() : Module(row.dst);
    case Type:
        return row.noise ? QString() : QString::fromStdString(bus::Hex(&row.type, 1));
    case Meaning:
        return row.noise ? QCoreApplication::translate("MessageModel", "%1 байт").arg(row.bytes)
                         : MeaningText(row.latest);
    case Count:
        return QString::number(row.count);
    case Mean:
        return Millis(row.MeanInterval());
    case Last:
        return Millis(row.lastInterval);
    case Seen:
        return QString::number(row.last, 'f', 3);
    case Data: {
        const std::vector<uint8_t> data = row.Data();
        return QString::fromStdString(bus::Hex(data.data(), data.size()));
    }
    default:
        return {};
    }
}

// Columns without a longer explanation give their title as the tool tip too; row headers and other
// roles are left to Qt.
QVariant MessageModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool tip = role == Qt::ToolTipRole;
    switch (section) {
    case From:
        return QCoreApplication::translate("MessageModel", "От");
    case To:
        return QCoreApplication::translate("MessageModel", "Кому");
    case Type:
        return tip ? QCoreApplication::translate("MessageModel",
                                                 "Тип сообщения: первый байт данных")
                   : QCoreApplication::translate("MessageModel", "Тип");
    case Meaning:
        return QCoreApplication::translate("MessageModel", "Значение");
    case Count:
        return tip ? QCoreApplication::translate("MessageModel", "Сколько раз пришло сообщение")
                   : QCoreApplication::translate("MessageModel", "Количество");
    case Mean:
        return tip ? QCoreApplication::translate(
                         "MessageModel", "Средний интервал между двумя такими сообщениями, мс")
                   : QCoreApplication::translate("MessageModel", "Ср. интервал, мс");
    case Last:
        return tip ? QCoreApplication::translate(
                         "MessageModel", "Интервал между двумя последними такими сообщениями, мс")
                   : QCoreApplication::translate("MessageModel", "Посл. интервал, мс");
    case Seen:
        return tip ? QCoreApplication::translate("MessageModel",
                                                 "Когда сообщение пришло в последний раз, с")
                   : QCoreApplication::translate("MessageModel", "Последнее, с");
    case Data:
        return tip ? QCoreApplication::translate(
                         "MessageModel",
                         "Данные последнего сообщения; изменившиеся с предыдущего байты выделены")
                   : QCoreApplication::translate("MessageModel", "Данные");
    default:
        return {};
    }
}

// While frozen, the touched rows are left in the table; thawing drops them, since its reset makes
// the views read everything again.
void MessageModel::Update() {
    if (frozen_)
        return;
    const int size = int(table_->Size());
    // With 5 rows known and 8 in the table, rows 5 to 7 are inserted. This must come before the
    // touched rows are told, because index() gives an invalid index for a row the model does not
    // have yet.
    if (size > rows_) {
        beginInsertRows({}, rows_, size - 1);
        rows_ = size;
        endInsertRows();
    }
    // The view's order follows the counts and times; each changed row once.
    for (size_t r : table_->TakeTouched())
        Q_EMIT dataChanged(index(int(r), 0), index(int(r), ColumnCount - 1));
}

// Staleness is noted under the old time and compared under the new one, so that only rows that
// turn grey or back are redrawn. Every row below rows_ is read, so after the table is cleared
// Reset() has to come first.
void MessageModel::SetNow(double seconds) {
    std::vector<bool> before;
    before.reserve(size_t(rows_));
    for (int r = 0; r < rows_; ++r)
        before.push_back(Stale(Shown().Row(size_t(r))));
    now_ = seconds;
    // Only the colour changes: the order stays.
    for (int r = 0; r < rows_; ++r)
        if (Stale(Shown().Row(size_t(r))) != before[size_t(r)])
            Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1), {Qt::ForegroundRole});
}

void MessageModel::Freeze(bool frozen) {
    if (frozen == Frozen())
        return;
    // The copy holds the same rows at the same places, so the views need no reset. rows_ stays as
    // it was, and rows not yet announced appear on thawing.
    if (frozen) {
        frozen_ = std::make_unique<bus::MessageTable>(*table_);
        return;
    }
    beginResetModel();
    frozen_.reset();
    table_->TakeTouched();
    rows_ = int(table_->Size());
    endResetModel();
}

// One reset stands in for the row by row news that was left out, so the touched rows are taken and
// dropped.
void MessageModel::Refresh() {
    if (frozen_)
        return;
    beginResetModel();
    table_->TakeTouched();
    rows_ = int(table_->Size());
    endResetModel();
}

void MessageModel::Reset() {
    beginResetModel();
    // A frozen view stays frozen but gets a new copy, or it would go on showing the rows from
    // before the clearing.
    if (frozen_)
        frozen_ = std::make_unique<bus::MessageTable>(*table_);
    table_->TakeTouched();
    rows_ = int(Shown().Size());
    endResetModel();
}

MessageFilter::MessageFilter(MessageModel* model, QObject* parent)
    : ItemFilterProxy(parent), model_(model) {
    setSourceModel(model);
    setSortRole(MessageModel::SortRole);
}

// The row number is the source model's, which is also the index in the shown table. An empty
// filter passes without building the item to test.
bool MessageFilter::filterAcceptsRow(int row, const QModelIndex&) const {
    return Filter().Empty() || Filter().Matches(model_->Shown().Row(size_t(row)).Item());
}

bool MessageFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(MessageModel::SortRole), b = right.data(MessageModel::SortRole);
    const QPartialOrdering order = QVariant::compare(a, b);
    // Equal or incomparable values fall through to the From key, which holds sender, receiver and
    // type: two messages both counted 7 times thus keep a settled order.
    if (order == QPartialOrdering::Less || order == QPartialOrdering::Greater)
        return order == QPartialOrdering::Less;
    return left.siblingAtColumn(MessageModel::From).data(MessageModel::SortRole).toInt() <
           right.siblingAtColumn(MessageModel::From).data(MessageModel::SortRole).toInt();
}

QColor ChangedBytesDelegate::ChangedColor() {
    return QColor(0xC0, 0x30, 0x00);
}

QColor ChangedBytesDelegate::ChangedGround() {
    return QColor(0xFF, 0xE4, 0xC8);
}

// The style draws the item without its text, which leaves the background and selection; the bytes
// are then drawn over it, each in its own font and colour.
void ChangedBytesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    const QByteArray changed = index.data(MessageModel::ChangedRole).toByteArray();
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    // The same inset that Qt's styles give an item's text, so the bytes line up with the other
    // columns.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget)
                           .adjusted(margin, 0, -margin, 0);
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor normal =
        selected ? opt.palette.color(QPalette::HighlightedText) : opt.palette.color(QPalette::Text);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    QFont bold = opt.font;
    bold.setWeight(QFont::Black);
    painter->save();
    // Long data would otherwise run into what lies beside the cell.
    painter->setClipRect(area);
    int x = area.left();
    const int blank = QFontMetrics(opt.font).horizontalAdvance(QLatin1Char(' '));
    // "11 05": two digits a byte, a blank between them.
    for (qsizetype i = 0, b = 0; i < text.size(); i += 3, ++b) {
        const QString hex = text.mid(i, 2);
        // The text and the flags come from separate calls, so a byte without a flag counts as
        // unchanged.
        const bool marked = b < changed.size() && changed[b];
        painter->setFont(marked ? bold : opt.font);
        painter->setPen(
            marked ? (selected ? normal : ChangedColor())
                   : (foreground.isValid() && !selected ? foreground.value<QColor>() : normal));
        // Measured in the font just set: a bold byte is wider and moves those after it along.
        const int width = QFontMetrics(painter->font()).horizontalAdvance(hex);
        const QRect place(x, area.top(), width, area.height());
        // A pale ground under a changed byte, so that it shows in any font
        // (some have no bold of their own at a small size).
        if (marked && !selected)
            painter->fillRect(place.adjusted(-1, 1, 1, -1), ChangedGround());
        painter->drawText(place, Qt::AlignLeft | Qt::AlignVCenter, hex);
        x += width + blank;
    }
    painter->restore();
}

// Measures the text as if every byte were bold, with a little to spare, so the width asked for
// does not depend on which bytes changed.
QSize ChangedBytesDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont bold = option.font;
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(index.data().toString()) + 8;
    return QSize(std::max(size.width(), width), size.height());
}
