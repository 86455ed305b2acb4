#pragma once
// The button test's table: a row for each press the window received and
// each bus-button packet, with its time, source, what arrived and the rows
// of the configuration it came from. The newest kMaxRows are kept.

#include <QAbstractTableModel>
#include <QString>

#include <deque>

struct ButtonTestRow {
    QString time;    // "12:00:01.234"
    QString source;  // "клавиатура" or "шина"
    QString arrived; // the action text, or the packet
    QString rows;    // the rows that hold it, or "нет строки"
    bool matched = false;
};

class ButtonTestTable : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Time, Source, Arrived, Rows, ColumnCount };
    static constexpr int kMaxRows = 1000;

    explicit ButtonTestTable(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Adds a row at the bottom, the oldest going beyond kMaxRows.
    void Append(ButtonTestRow row);
    void Clear();
    const ButtonTestRow& Row(int row) const { return rows_[size_t(row)]; }

  private:
    std::deque<ButtonTestRow> rows_;
};
