// The bus a message at a time, over a capture made for it: counts, the mean
// and last intervals in the bus's own time, the bytes that changed, a type
// seen once, noise in a row of its own; the text and JSON that show it.
#include "MessageTable.h"
#include "BusFrame.h"
#include "BusFramer.h"
#include "BusNames.h"
#include "BusTestPackets.h"

#include <gtest/gtest.h>

namespace {

using namespace bus;
using bustest::Bytes;
using bustest::Join;

// The ignition status (IKE to GLO) twice the same, then changed; the volume
// buttons twice; the shortest packet once; a run of noise.
const Bytes kIgnition2 = MakePacket(0x80, 0xBF, {0x11, 0x03});
const Bytes kIgnition5 = MakePacket(0x80, 0xBF, {0x11, 0x05});
const Bytes kNoise = {0x00, 0x00};
const Bytes kCapture = Join({kIgnition2, bustest::kVolumeUp, kIgnition2, kNoise, bustest::kPhoneAsk,
                             kIgnition5, bustest::kVolumeUp});

// Feeds a capture as the monitor reads one: each item at the bus time of
// its last byte. The deltas of every item, in order.
std::vector<Deltas> Feed(MessageTable& table, const Bytes& capture) {
    std::vector<BusItem> items;
    BusFramer framer;
    framer.Feed(capture.data(), capture.size(), &items);
    framer.Finish(&items);
    std::vector<Deltas> deltas;
    long long end = 0;
    for (const BusItem& item : items) {
        end += static_cast<long long>(item.bytes.size());
        deltas.push_back(table.Add(BusSeconds(end), item));
    }
    return deltas;
}

// The table's words as a caller gives them: here the heads in English and
// the meanings as the bus names them (in the language of the code).
MessageTableWords Words() {
    MessageTableWords words;
    words.heads = {"FROM",    "TO",     "TYPE", "COUNT",  "MEAN ms",
                   "LAST ms", "SEEN s", "DATA", "MEANING"};
    words.noise = "noise";
    words.meaning = [](const MessageRow& row) {
        return row.noise ? std::to_string(row.bytes) + " bytes" : PacketMeaning(row.latest);
    };
    words.unlisted = [](long long packets, size_t limit) {
        return std::to_string(packets) + " more past " + std::to_string(limit);
    };
    return words;
}

const MessageRow* Find(const MessageTable& table, bool noise, uint8_t src = 0, uint8_t type = 0) {
    for (size_t i = 0; i < table.Size(); ++i) {
        const MessageRow& r = table.Row(i);
        if (r.noise == noise && (noise || (r.src == src && r.type == type)))
            return &r;
    }
    return nullptr;
}

TEST(MessageTable, CountsIntervalsAndChangedBytesOfEveryMessage) {
    MessageTable table;
    const std::vector<Deltas> deltas = Feed(table, kCapture);
    ASSERT_EQ(table.Size(), 4u) << "three messages and the noise";
    EXPECT_EQ(table.Packets(), 6);

    // Where each item ends, in bytes: 6 12 18 20 25 31 37.
    const MessageRow* ignition = Find(table, false, 0x80, 0x11);
    ASSERT_NE(ignition, nullptr);
    EXPECT_EQ(ignition->count, 3);
    EXPECT_DOUBLE_EQ(ignition->first, BusSeconds(6));
    EXPECT_DOUBLE_EQ(ignition->last, BusSeconds(31));
    EXPECT_DOUBLE_EQ(ignition->MeanInterval(), BusSeconds(25) / 2);
    EXPECT_DOUBLE_EQ(ignition->lastInterval, BusSeconds(13));
    EXPECT_EQ(ignition->Data(), (Bytes{0x11, 0x05}));
    EXPECT_EQ(ignition->Before(), (Bytes{0x11, 0x03}));
    EXPECT_FALSE(ignition->Changed(0));
    EXPECT_TRUE(ignition->Changed(1));

    const MessageRow* volume = Find(table, false, 0x50, 0x32);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->count, 2);
    EXPECT_DOUBLE_EQ(volume->MeanInterval(), BusSeconds(25));
    EXPECT_DOUBLE_EQ(volume->lastInterval, BusSeconds(25));
    EXPECT_FALSE(volume->Changed(0) || volume->Changed(1)) << "the same data twice";

    // Seen once: no interval, nothing changed.
    const MessageRow* phone = Find(table, false, 0x50, 0x01);
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->count, 1);
    EXPECT_LT(phone->MeanInterval(), 0);
    EXPECT_LT(phone->lastInterval, 0);
    EXPECT_FALSE(phone->Changed(0));
    EXPECT_TRUE(phone->Before().empty());

    const MessageRow* noise = Find(table, true);
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(noise->count, 1);
    EXPECT_EQ(noise->bytes, 2);
    EXPECT_EQ(noise->Data(), kNoise);

    // The deltas: since the item before, and since the same message before.
    ASSERT_EQ(deltas.size(), 7u);
    EXPECT_LT(deltas[0].sincePrevious, 0) << "nothing came before the first";
    EXPECT_LT(deltas[0].sinceSame, 0);
    EXPECT_DOUBLE_EQ(deltas[2].sincePrevious, BusSeconds(6));
    EXPECT_DOUBLE_EQ(deltas[2].sinceSame, BusSeconds(12));
    EXPECT_LT(deltas[4].sinceSame, 0) << "the phone's first";
    EXPECT_DOUBLE_EQ(deltas[5].sincePrevious, BusSeconds(6));
    EXPECT_DOUBLE_EQ(deltas[5].sinceSame, BusSeconds(13));
}

// Data that grows marks its new bytes as changed; the table in reading
// order; the rows touched since the last look, each once; a clear.
TEST(MessageTable, LongerDataOrderTouchedRowsAndClear) {
    MessageTable table;
    Feed(table,
         Join({MakePacket(0x68, 0x18, {0x38, 0x00}), MakePacket(0x68, 0x18, {0x38, 0x00, 0x07}),
               kNoise, bustest::kVolumeUp, bustest::kPhoneAsk}));
    const MessageRow* cd = Find(table, false, 0x68, 0x38);
    ASSERT_NE(cd, nullptr);
    EXPECT_FALSE(cd->Changed(0) || cd->Changed(1));
    EXPECT_TRUE(cd->Changed(2)) << "a byte the one before did not have";

    // By sender, receiver (RAD 68 before TEL C8) and type; noise last.
    std::vector<std::pair<int, int>> order;
    for (size_t i : table.Sorted())
        order.emplace_back(table.Row(i).noise ? -1 : table.Row(i).src, table.Row(i).type);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                         {0x50, 0x32}, {0x50, 0x01}, {0x68, 0x38}, {-1, 0}}));

    EXPECT_EQ(table.TakeTouched().size(), 4u);
    EXPECT_TRUE(table.TakeTouched().empty());
    table.Add(10, BusItem{BusItem::Packet, bustest::kVolumeUp});
    const std::vector<size_t> touched = table.TakeTouched();
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(table.Row(touched[0]).type, 0x32);

    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Packets(), 0);
    EXPECT_LT(table.Add(11, BusItem{BusItem::Packet, bustest::kVolumeUp}).sincePrevious, 0)
        << "nothing before it since the clear";
}

// A line that frames random bytes as packets costs bounded memory: past the
// limit, packets of new messages are counted and get no row.
TEST(MessageTable, MessagesPastTheLimitAreCountedWithoutARow) {
    MessageTable table;
    const size_t extra = 10;
    for (size_t i = 0; i < MessageTable::kMaxMessages + extra; ++i)
        table.Add(double(i), BusItem{BusItem::Packet,
                                     MakePacket(uint8_t(i >> 8), uint8_t(i), {uint8_t(i >> 4)})});
    EXPECT_EQ(table.Size(), MessageTable::kMaxMessages);
    EXPECT_EQ(table.Unlisted(), static_cast<long long>(extra));
    EXPECT_EQ(table.Packets(), static_cast<long long>(MessageTable::kMaxMessages + extra));
    const std::string text = MessageTableText(table, {}, Words());
    EXPECT_NE(text.find("\n10 more past 4096\n"), std::string::npos) << text;
}

TEST(MessageTable, TextAndJson) {
    MessageTable table;
    Feed(table, kCapture);
    const std::string text = MessageTableText(table, table.Sorted(), Words(), "[", "]");
    // Aligned by characters: the meanings may be Cyrillic, two bytes each.
    const std::string expected =
        "FROM  TO    TYPE    COUNT   MEAN ms   LAST ms     SEEN s  DATA   MEANING\n"
        "MFL   RAD   32          2      28.6      28.6      0.042  32 11  громкость +\n"
        "MFL   TEL   01          1         -         -      0.029  01     телефон есть?\n"
        "IKE   GLO   11          3      14.3      14.9      0.036  11 [05]  состояние зажигания\n"
        "noise                   1         -         -      0.023  00 00  2 bytes\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(MessageTableText(table, table.Sorted(), Words()).find('['), std::string::npos)
        << "no marks without them";
    // Heads wider than their values widen their columns.
    MessageTableWords wide = Words();
    wide.heads[0] = "ОТПРАВИТЕЛЬ";
    const std::string widened = MessageTableText(table, table.Sorted(), wide);
    EXPECT_EQ(widened.substr(0, widened.find('\n')),
              "ОТПРАВИТЕЛЬ  TO    TYPE    COUNT   MEAN ms   LAST ms     SEEN s  DATA   MEANING");
    EXPECT_NE(widened.find("\nMFL          RAD   32 "), std::string::npos) << widened;

    const MessageRow* ignition = Find(table, false, 0x80, 0x11);
    ASSERT_NE(ignition, nullptr);
    EXPECT_EQ(MessageRowJson(1.5, *ignition, "ignition status"),
              "{\"time\":1.500,\"src\":128,\"dst\":191,\"type\":17,\"src_name\":\"IKE\","
              "\"dst_name\":\"GLO\",\"meaning\":\"ignition status\",\"count\":3,"
              "\"mean_ms\":14.323,\"last_ms\":14.896,\"last_seen\":0.036,\"data\":\"1105\","
              "\"previous\":\"1103\",\"changed\":[1]}");
    const MessageRow* noise = Find(table, true);
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(MessageRowJson(1.5, *noise, ""),
              "{\"time\":1.500,\"noise\":true,\"bytes\":2,\"count\":1,\"mean_ms\":null,"
              "\"last_ms\":null,\"last_seen\":0.023,\"data\":\"0000\",\"previous\":null,"
              "\"changed\":[]}");
}

} // namespace
