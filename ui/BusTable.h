#pragma once
// The bus monitor's table: every packet and run of noise as it came, a row
// each, with the columns time, the time since the item before and since the
// one before of the same message, from, to, data and meaning. At most
// kMaxRows are kept; the oldest go first.

#include "BusSession.h"
#include "BusText.h"
#include "ItemFilterProxy.h"

#include <QAbstractTableModel>

#include <deque>

class BusTable : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Time, SincePrevious, SinceSame, From, To, Data, Meaning, ColumnCount };
    static constexpr int kMaxRows = 100000;

    explicit BusTable(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Adds items at the bottom, with their deltas where given (one for each
    // item), dropping the oldest rows beyond kMaxRows first; returns how many
    // were dropped.
    int Append(std::vector<TimedItem>&& items, std::vector<bus::Deltas>&& deltas = {});
    void Clear();
    const TimedItem& Item(int row) const { return rows_[size_t(row)]; }
    const bus::Deltas& DeltasOf(int row) const { return deltas_[size_t(row)]; }
    // The bytes of every row one after another: the bus as it came (a
    // capture, as `tavrel monitor --save` writes it).
    QByteArray Capture() const;

  private:
    std::deque<TimedItem> rows_;
    std::deque<bus::Deltas> deltas_;
};

// The rows that the monitor's filter lets through (bus::ItemMatches).
class BusTableFilter : public ItemFilterProxy {
    Q_OBJECT
  public:
    explicit BusTableFilter(BusTable* table, QObject* parent = nullptr);

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

  private:
    BusTable* table_;
};
