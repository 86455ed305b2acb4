/*
 * Holds the packets and runs of noise taken from the bus as a table of at most kMaxRows rows,
 * oldest first, and filters them for the view. Append adds at the end and drops rows from the
 * front. rows_ and deltas_ run in parallel, the same index meaning the same row, so whatever
 * changes one must change the other. Cell texts are made from the raw bytes when the view asks,
 * and the filter looks at the stored item rather than at those texts.
 */
#include "BusTable.h"

#include "BusFrame.h"
#include "BusNames.h"
#include "BusText.h"
#include "BusTexts.h"
#include "HexText.h"

#include <QColor>
#include <QCoreApplication>

BusTable::BusTable(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent is a cell, and cells of a flat table have no children, so Qt's views expect 0 for
// it.
int BusTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int BusTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Tool tips get the same text as the cell, which lets a value cut off by a narrow column be read
// in full.
QVariant BusTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const TimedItem& t = rows_[size_t(index.row())];
    const std::vector<uint8_t>& b = t.item.bytes;
    const bool noise = t.item.kind == bus::BusItem::Noise;
    if (role == Qt::ForegroundRole)
        return noise ? QVariant(QColor(Qt::gray)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const bus::Deltas& d = deltas_[size_t(index.row())];
    switch (index.column()) {
    case Time:
        return QString::number(t.seconds, 'f', 3);
    case SincePrevious:
        // A negative delta means there is no earlier packet to count from; 0 is a real value and
        // is shown as "0.000".
        return d.sincePrevious < 0 ? QString() : QString::number(d.sincePrevious, 'f', 3);
    case SinceSame:
        return d.sinceSame < 0 ? QCoreApplication::translate("BusTable", "новое")
                               : QString::number(d.sinceSame, 'f', 3);
    case From:
        // Noise is tested first because a run of it may be too short for these indexes. In the
        // packet 50 04 68 32 11 1F, byte 0 is the sender 50 and byte 2 the receiver 68.
        return noise ? NoiseText() : QString::fromStdString(bus::Module(b[0]));
    case To:
        return noise ? QString() : QString::fromStdString(bus::Module(b[2]));
    case Data: {
        const bus::ByteRun data = noise ? bus::ByteRun{b.data(), b.size()} : bus::PacketData(b);
        return QString::fromStdString(bus::Hex(data.bytes, data.size));
    }
    case Meaning:
        return noise ? QString() : MeaningText(b);
    default:
        return {};
    }
}

QVariant BusTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool tip = role == Qt::ToolTipRole;
    switch (section) {
    case Time:
        return QCoreApplication::translate("BusTable", "Время");
    case SincePrevious:
        return tip ? QCoreApplication::translate("BusTable", "Секунд с предыдущего пакета")
                   : QCoreApplication::translate("BusTable", "Δ, с");
    case SinceSame:
        return tip ? QCoreApplication::translate(
                         "BusTable", "Секунд с предыдущего такого же сообщения (отправитель, "
                                     "получатель, тип); «новое» — первое такое")
                   : QCoreApplication::translate("BusTable", "Δ сообщения, с");
    case From:
        return QCoreApplication::translate("BusTable", "От");
    case To:
        return QCoreApplication::translate("BusTable", "Кому");
    case Data:
        return QCoreApplication::translate("BusTable", "Данные");
    case Meaning:
        return QCoreApplication::translate("BusTable", "Значение");
    default:
        return {};
    }
}

// Returns how many rows were lost, whether old ones or new ones that never got in. If kMaxRows
// were 100, with 90 rows held and 130 coming, 30 would be discarded and 90 dropped, giving 120.
int BusTable::Append(std::vector<TimedItem>&& items, std::vector<bus::Deltas>&& deltas) {
    if (items.empty())
        return 0;
    // Keeps rows_ and deltas_ equally long even if the caller passed fewer or more deltas than
    // items.
    deltas.resize(items.size());
    // More than the table holds: only the newest of them are kept.
    int discarded = 0;
    if (items.size() > size_t(kMaxRows)) {
        discarded = int(items.size()) - kMaxRows;
        items.erase(items.begin(), items.begin() + discarded);
        deltas.erase(deltas.begin(), deltas.begin() + discarded);
    }
    const size_t total = rows_.size() + items.size();
    const int dropped = total > size_t(kMaxRows) ? int(total - size_t(kMaxRows)) : 0;
    if (dropped > 0) {
        // Removal and insertion are announced apart, each around its own change, so that filters
        // and views follow; the monitor window counts the removed rows from this to hold its
        // scroll position.
        beginRemoveRows({}, 0, dropped - 1);
        rows_.erase(rows_.begin(), rows_.begin() + dropped);
        deltas_.erase(deltas_.begin(), deltas_.begin() + dropped);
        endRemoveRows();
    }
    // Read after the removal, which has shifted the rows. At least one item is left here, so the
    // announced range is never empty.
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(items.size()) - 1);
    for (size_t i = 0; i < items.size(); ++i) {
        rows_.push_back(std::move(items[i]));
        deltas_.push_back(deltas[i]);
    }
    endInsertRows();
    return discarded + dropped;
}

void BusTable::Clear() {
    // A reset announces no single removed rows, unlike the dropping in Append.
    beginResetModel();
    rows_.clear();
    deltas_.clear();
    endResetModel();
}

// Joins the bytes of packets and noise in the order they came, without times or separators.
QByteArray BusTable::Capture() const {
    QByteArray bytes;
    for (const TimedItem& t : rows_)
        bytes.append(reinterpret_cast<const char*>(t.item.bytes.data()),
                     qsizetype(t.item.bytes.size()));
    return bytes;
}

BusTableFilter::BusTableFilter(BusTable* table, QObject* parent)
    : ItemFilterProxy(parent), table_(table) {
    setSourceModel(table);
}

// The row is one of the source table, as Item expects. An empty filter lets every row pass without
// matching.
bool BusTableFilter::filterAcceptsRow(int row, const QModelIndex&) const {
    return Filter().Empty() || Filter().Matches(table_->Item(row).item);
}
