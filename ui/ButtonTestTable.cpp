/*
 * Serves ready-made text rows to a view, oldest at the top. Append() and Clear() are what change
 * the rows, and each wraps its change in the model's begin and end calls, without which an
 * attached view would keep stale rows.
 */
#include "ButtonTestTable.h"

#include <QBrush>
#include <QColor>

ButtonTestTable::ButtonTestTable(QObject* parent) : QAbstractTableModel(parent) {}

int ButtonTestTable::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ButtonTestTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ButtonTestTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const ButtonTestRow& r = rows_[size_t(index.row())];
    // The tooltip repeats the cell, so text cut off by a narrow column can still be read.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case Time:
            return r.time;
        case Source:
            return r.source;
        case Arrived:
            return r.arrived;
        case Rows:
            return r.rows;
        default:
            return {};
        }
    }
    // What no row holds stands out in grey.
    if (role == Qt::ForegroundRole && !r.matched && index.column() == Rows)
        return QBrush(QColor(0x80, 0x80, 0x80));
    return {};
}

QVariant ButtonTestTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Time:
        return tr("Время");
    case Source:
        return tr("Источник");
    case Arrived:
        return tr("Что пришло");
    case Rows:
        return tr("Строка");
    default:
        return {};
    }
}

void ButtonTestTable::Append(ButtonTestRow row) {
    if (int(rows_.size()) >= kMaxRows) {
        // Room is made before the insert: with 1000 rows drop is 1, rows 0 to 0 go, and the new
        // row lands at 999. The model's range includes its last row, hence drop - 1.
        const int drop = int(rows_.size()) - kMaxRows + 1;
        beginRemoveRows({}, 0, drop - 1);
        rows_.erase(rows_.begin(), rows_.begin() + drop);
        endRemoveRows();
    }
    const int at = int(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void ButtonTestTable::Clear() {
    // A reset also holds for an empty table, where a removal would have no valid range.
    beginResetModel();
    rows_.clear();
    endResetModel();
}
