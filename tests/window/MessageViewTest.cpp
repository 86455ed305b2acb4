// The bus monitor's message view on its own: sorted by a click on any
// column's header (twice: the other way), the filter, a frozen table while
// paused, a cleared one, stale rows in grey, and the changed bytes and the
// previous data of a row.
#include "MessageView.h"
#include "BusFrame.h"
#include "UiTestSupport.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

bus::BusItem Packet(uint8_t src, uint8_t dst, const Bytes& data) {
    return bus::BusItem{bus::BusItem::Packet, bus::MakePacket(src, dst, data)};
}

class MessageView : public ::testing::Test {
  protected:
    bus::MessageTable table;
    MessageModel model{&table};
    MessageFilter shown{&model};
    QTableView view;

    void SetUp() override {
        view.setModel(&shown);
        view.setSortingEnabled(true);
        view.sortByColumn(MessageModel::From, Qt::AscendingOrder);
        view.resize(900, 300);
        view.show();
        // Volume four times, 0.1 s apart; the ignition status three times,
        // its second byte changed in the last; the telephone's question once;
        // noise once.
        for (int i = 0; i < 4; ++i)
            Add(0.1 * i, Packet(0x50, 0x68, {0x32, 0x11}));
        Add(0.05, Packet(0x80, 0xBF, {0x11, 0x03}));
        Add(0.55, Packet(0x80, 0xBF, {0x11, 0x03}));
        Add(1.05, Packet(0x80, 0xBF, {0x11, 0x05}));
        Add(1.10, Packet(0x50, 0xC8, {0x01}));
        Add(1.20, bus::BusItem{bus::BusItem::Noise, {0x00, 0x00}});
    }
    void Add(double at, const bus::BusItem& item) {
        table.Add(at, item);
        model.Update();
    }
    // A column as the view shows it, top to bottom.
    QStringList Column(int column) {
        QStringList cells;
        for (int r = 0; r < shown.rowCount(); ++r)
            cells << shown.index(r, column).data().toString();
        return cells;
    }
    void ClickHeader(int column) {
        QHeaderView* header = view.horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    int RowOf(const QString& meaning) {
        const QStringList meanings = Column(MessageModel::Meaning);
        return int(meanings.indexOf(meaning));
    }
};

TEST_F(MessageView, ARowForEachMessageWithItsCountsAndChangedBytes) {
    EXPECT_EQ(Column(MessageModel::From), (QStringList{"MFL", "MFL", "IKE", "шум"}))
        << "by sender, receiver and type; noise last";
    EXPECT_EQ(Column(MessageModel::Count), (QStringList{"4", "1", "3", "1"}));
    EXPECT_EQ(Column(MessageModel::Mean), (QStringList{"100.0", "", "500.0", ""}));
    EXPECT_EQ(Column(MessageModel::Last), (QStringList{"100.0", "", "500.0", ""}));
    EXPECT_EQ(Column(MessageModel::Seen), (QStringList{"0.300", "1.100", "1.050", "1.200"}));
    EXPECT_EQ(Column(MessageModel::Data), (QStringList{"32 11", "01", "11 05", "00 00"}));
    const QModelIndex ignition = shown.index(2, MessageModel::Data);
    EXPECT_EQ(ignition.data(MessageModel::ChangedRole).toByteArray(), QByteArray("\0\1", 2));
    EXPECT_EQ(shown.index(0, MessageModel::Data).data(MessageModel::ChangedRole).toByteArray(),
              QByteArray("\0\0", 2));
    EXPECT_EQ(ignition.data(Qt::ToolTipRole).toString(),
              QStringLiteral("Предыдущие данные: 11 03"));
    EXPECT_EQ(shown.index(1, MessageModel::Data).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Сообщение пришло один раз"));
    EXPECT_EQ(shown.index(3, MessageModel::Meaning).data().toString(), QStringLiteral("2 байт"));

    // A new message gets a row; one that comes again moves its counts.
    Add(1.3, Packet(0x68, 0x18, {0x38, 0x00, 0x00}));
    Add(1.4, Packet(0x50, 0x68, {0x32, 0x10}));
    EXPECT_EQ(shown.rowCount(), 5);
    EXPECT_EQ(shown.index(0, MessageModel::Count).data().toString(), "5");
    EXPECT_EQ(shown.index(0, MessageModel::Data).data(MessageModel::ChangedRole).toByteArray(),
              QByteArray("\0\1", 2));
}

TEST_F(MessageView, SortedByAClickOnAnyColumn) {
    // Rows that tie go by sender, receiver and type, noise last.
    const struct {
        int column;
        QStringList ascending; // the meanings top to bottom
    } cases[] = {
        {MessageModel::Count, {"телефон есть?", "2 байт", "состояние зажигания", "громкость +"}},
        {MessageModel::Seen, {"громкость +", "состояние зажигания", "телефон есть?", "2 байт"}},
        {MessageModel::Mean, {"телефон есть?", "2 байт", "громкость +", "состояние зажигания"}},
        {MessageModel::To, {"громкость +", "состояние зажигания", "телефон есть?", "2 байт"}},
        {MessageModel::Data, {"2 байт", "телефон есть?", "состояние зажигания", "громкость +"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        ClickHeader(c.column);
        if (view.horizontalHeader()->sortIndicatorOrder() != Qt::AscendingOrder)
            ClickHeader(c.column);
        EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), c.column);
        EXPECT_EQ(Column(MessageModel::Meaning), c.ascending);
        ClickHeader(c.column);
        EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        EXPECT_EQ(Column(MessageModel::Meaning).first(), c.ascending.last())
            << "a second click: the other way";
    }
}

TEST_F(MessageView, FilterFreezeClearAndStaleRows) {
    shown.SetFilter("MFL");
    EXPECT_EQ(Column(MessageModel::Meaning), (QStringList{"громкость +", "телефон есть?"}));
    shown.SetFilter("11 05");
    EXPECT_EQ(Column(MessageModel::Meaning), QStringList{"состояние зажигания"})
        << "the latest data";
    shown.SetFilter("");
    EXPECT_EQ(shown.rowCount(), 4);

    // Frozen: the rows stay as they were while the table counts on.
    model.Freeze(true);
    Add(2.0, Packet(0x50, 0x68, {0x32, 0x11}));
    Add(2.1, Packet(0x3B, 0xFF, {0x01}));
    EXPECT_EQ(shown.rowCount(), 4);
    EXPECT_EQ(shown.index(0, MessageModel::Count).data().toString(), "4");
    EXPECT_EQ(table.Row(0).count, 5) << "counted meanwhile";
    model.Freeze(false);
    EXPECT_EQ(shown.rowCount(), 5);
    EXPECT_TRUE(Column(MessageModel::Count).contains("5"));

    // A row not seen for three of its intervals, and 2 s at least, greys.
    model.SetNow(2.3);
    EXPECT_FALSE(shown.index(0, 0).data(Qt::ForegroundRole).isValid());
    model.SetNow(2.1 + 3.5);
    for (int r = 0; r < shown.rowCount(); ++r)
        EXPECT_TRUE(shown.index(r, 0).data(Qt::ForegroundRole).isValid()) << r;

    table.Clear();
    model.Reset();
    EXPECT_EQ(shown.rowCount(), 0);
    Add(6, Packet(0x50, 0x68, {0x32, 0x11}));
    EXPECT_EQ(Column(MessageModel::Count), QStringList{"1"});
}

// On a busy bus the view is redrawn a few times a second: the items of many
// batches are shown at once, a moment later.
TEST_F(MessageView, UpdatesSoonAreGatheredIntoOne) {
    int resets = 0, changes = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    for (int i = 0; i < 20; ++i) {
        table.Add(2 + 0.01 * i, Packet(0x50, 0x68, {0x32, uint8_t(i)}));
        table.Add(2 + 0.01 * i, Packet(0x3B, 0xFF, {0x01}));
        model.UpdateSoon();
    }
    EXPECT_EQ(shown.rowCount(), 4) << "not yet";
    ASSERT_TRUE(uitest::RunLoopUntil([&] { return shown.rowCount() == 5; }, 2000));
    EXPECT_EQ(resets, 1) << "the new row once";
    EXPECT_EQ(changes, 2) << "each row touched once: the volume's and the new one";
    EXPECT_EQ(Column(MessageModel::Count), (QStringList{"20", "24", "1", "3", "1"}))
        << "GT first, by its address";
}

// The changed bytes are drawn bold and in their colour: visible in a picture
// of the view, not only in its data.
TEST_F(MessageView, ChangedBytesAreDrawnInTheirColour) {
    view.setItemDelegateForColumn(MessageModel::Data, new ChangedBytesDelegate(&view));
    view.setColumnWidth(MessageModel::Data, 200);
    view.clearSelection();
    const QImage picture = view.viewport()->grab().toImage();
    const QRect ignition = view.visualRect(shown.index(2, MessageModel::Data));
    const QRect volume = view.visualRect(shown.index(0, MessageModel::Data));
    auto colourIn = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() > 120 && c.green() < 110 && c.blue() < 80)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(colourIn(ignition)) << "11 05: the 05 in colour";
    EXPECT_FALSE(colourIn(volume)) << "32 11: nothing changed";
}

} // namespace
