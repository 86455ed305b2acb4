#pragma once
// The bus monitor's second view, "По сообщениям": a row for each message
// (bus::MessageTable) with its count, intervals, when it was last seen and
// its latest data, the bytes that changed since the one before drawn in
// colour and bold. Sorted by any column, through the same filter as the
// packets; paused, it shows the table as it stood; a row whose message has
// not come for a while greys.

#include "ItemFilterProxy.h"
#include "MessageTable.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTimer>

#include <memory>

class MessageModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { From, To, Type, Meaning, Count, Mean, Last, Seen, Data, ColumnCount };
    // What sorts a column (numbers where it shows numbers), and for Data
    // which of its bytes changed (a byte a data byte, 1 for changed).
    enum Role { SortRole = Qt::UserRole, ChangedRole };

    // Shows table, which lives as long as the model; takes its touched rows.
    explicit MessageModel(bus::MessageTable* table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // After items went into the table: shows the new rows and redraws the
    // changed ones (none while frozen).
    void Update();
    // The same a little later, once for all the items that come meanwhile:
    // on a busy bus the view is redrawn a few times a second, not for every
    // batch of bytes (which would cost more than all the rest).
    void UpdateSoon();
    static constexpr int kUpdateMs = 250;
    // The time now, in the table's seconds: rows not seen for a while grey.
    void SetNow(double seconds);
    // Frozen, the view shows the table as it stood (Pause); thawed, as it is.
    void Freeze(bool frozen);
    bool Frozen() const { return frozen_ != nullptr; }
    // After the table was cleared.
    void Reset();
    // Shows the table as it stands after updates were left out (the view was
    // not shown); nothing while frozen.
    void Refresh();
    // The table shown: as it stands, or as it stood when frozen.
    const bus::MessageTable& Shown() const { return frozen_ ? *frozen_ : *table_; }
    // A row not seen for three times its mean interval, and at least this
    // long, is stale.
    static constexpr double kStaleSeconds = 2.0;
    bool Stale(const bus::MessageRow& row) const;

  private:
    bus::MessageTable* table_;
    std::unique_ptr<bus::MessageTable> frozen_;
    int rows_ = 0;
    double now_ = 0;
    QTimer soon_;
};

// The rows that the monitor's filter lets through (the latest packet of a
// message, as the packet view would test it), in the order chosen.
class MessageFilter : public ItemFilterProxy {
    Q_OBJECT
  public:
    explicit MessageFilter(MessageModel* model, QObject* parent = nullptr);

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    // Rows that tie go by sender, receiver and type, noise last.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    MessageModel* model_;
};

// Draws the data of a message, its changed bytes in colour and bold, so that
// they also show in a screenshot.
class ChangedBytesDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The colour of a changed byte, and of the ground under it.
    static QColor ChangedColor();
    static QColor ChangedGround();
};
