// The bus's names, and the lines the monitor prints for packets and noise,
// with the meanings as the code writes them (translated where shown).
#include "BusText.h"
#include "BusFrame.h"
#include "BusNames.h"

#include <gtest/gtest.h>

using namespace bus;
using Bytes = std::vector<uint8_t>;

TEST(BusNames, EveryNamedAddressIsFoundByItsName) {
    const std::vector<uint8_t> all = NamedAddresses();
    EXPECT_EQ(all.size(), 38u);
    for (uint8_t a : all) {
        const std::string name = AddressName(a);
        ASSERT_FALSE(name.empty()) << int(a);
        EXPECT_EQ(AddressByName(name), a) << name;
    }
    EXPECT_EQ(AddressByName("mfl"), 0x50) << "any case";
    EXPECT_EQ(AddressByName("Rad"), 0x68);
    EXPECT_EQ(AddressByName("MM2"), 0x9C);
    EXPECT_EQ(AddressByName("RADIO"), -1);
    EXPECT_EQ(AddressByName(""), -1);
    EXPECT_EQ(AddressName(0x01), "");
    EXPECT_EQ(MessageTypeName(0x18), "скорость и обороты двигателя");
    EXPECT_EQ(MessageTypeName(0xFE), "");
}

TEST(BusText, LinesForPeopleAndForScripts) {
    struct Case {
        const char* what;
        BusItem item;
        const char* line;
        const char* json;
    };
    const Case cases[] = {
        {"volume +",
         {BusItem::Packet, MakePacket(0x50, 0x68, {0x32, 0x11})},
         "12.345  MFL -> RAD  32 11  громкость +",
         R"({"time":12.345,"src":80,"dst":104,"data":"3211","src_name":"MFL","dst_name":"RAD","meaning":"volume +"})"},
        {"volume -",
         {BusItem::Packet, MakePacket(0x50, 0x68, {0x32, 0x10})},
         "12.345  MFL -> RAD  32 10  громкость -",
         nullptr},
        {"forward hold",
         {BusItem::Packet, MakePacket(0x50, 0x68, {0x3B, 0x11})},
         "12.345  MFL -> RAD  3B 11  вперёд удерживается",
         nullptr},
        {"back release",
         {BusItem::Packet, MakePacket(0x50, 0x68, {0x3B, 0x28})},
         "12.345  MFL -> RAD  3B 28  назад отпущена",
         nullptr},
        {"R/T",
         {BusItem::Packet, MakePacket(0x50, 0xC8, {0x3B, 0x40})},
         "12.345  MFL -> TEL  3B 40  R/T: режим телефона",
         nullptr},
        {"the telephone question",
         {BusItem::Packet, MakePacket(0x50, 0xC8, {0x01})},
         "12.345  MFL -> TEL  01  телефон есть?",
         nullptr},
        {"a button the wheel has not",
         {BusItem::Packet, MakePacket(0x50, 0x68, {0x3B, 0x02})},
         "12.345  MFL -> RAD  3B 02  медиакнопки MFL",
         nullptr},
        {"a message type from another module",
         {BusItem::Packet, MakePacket(0x80, 0xBF, {0x18, 0x2A, 0x1F})},
         "12.345  IKE -> GLO  18 2A 1F  скорость и обороты двигателя",
         nullptr},
        {"unknown modules and type",
         {BusItem::Packet, MakePacket(0x01, 0x02, {0xEE, 0x00})},
         "12.345  01 -> 02  EE 00",
         R"({"time":12.345,"src":1,"dst":2,"data":"EE00","src_name":"","dst_name":"","meaning":""})"},
        {"noise",
         {BusItem::Noise, {0x00, 0xFF, 0x1A}},
         "12.345  шум  00 FF 1A",
         R"({"time":12.345,"noise":"00FF1A"})"},
    };
    for (const Case& c : cases) {
        const std::string meaning =
            c.item.kind == BusItem::Packet ? PacketMeaning(c.item.bytes) : std::string();
        EXPECT_EQ(ItemLine(12.345, c.item, meaning, "шум"), c.line) << c.what;
        if (c.json) {
            // As the tool gives it: the meaning in English.
            EXPECT_EQ(ItemJson(12.345, c.item, meaning.empty() ? "" : "volume +"), c.json)
                << c.what;
        }
    }
    EXPECT_EQ(ItemLine(0.0004, {BusItem::Noise, {0x00}}, "", "noise"), "0.000  noise  00")
        << "milliseconds";
}

// The deltas stand in the time's place, before the first double blank, so
// that a line read without its time reads as before; JSON adds them last.
TEST(BusText, DeltasAfterTheTime) {
    const BusItem volume{BusItem::Packet, MakePacket(0x50, 0x68, {0x32, 0x11})};
    const BusItem noise{BusItem::Noise, {0x00}};
    EXPECT_EQ(ItemLine(12.345, volume, "volume +", "noise", Deltas{0.1054, 1.002}, "new"),
              "12.345 +0.105 +1.002  MFL -> RAD  32 11  volume +");
    EXPECT_EQ(ItemLine(12.345, volume, "volume +", "noise", Deltas{0.1054, -1}, "new"),
              "12.345 +0.105 new  MFL -> RAD  32 11  volume +")
        << "the message's first";
    EXPECT_EQ(ItemLine(0.007, noise, "", "noise", Deltas{}, "new"), "0.007 - new  noise  00")
        << "the first of all";
    EXPECT_EQ(ItemJson(12.345, volume, "volume +", Deltas{0.1054, -1}),
              R"({"time":12.345,"src":80,"dst":104,"data":"3211","src_name":"MFL",)"
              R"("dst_name":"RAD","meaning":"volume +","since_previous":0.105,"since_same":null})");
    EXPECT_EQ(ItemJson(1, noise, "", Deltas{0, 0.5}),
              R"({"time":1.000,"noise":"00","since_previous":0.000,"since_same":0.500})");
}
