// The bus monitor's filter: module names, hex bytes and words of the
// meaning, as the user types them.
#include "BusFilter.h"
#include "BusTestPackets.h"

#include <gtest/gtest.h>

using namespace bus;
using namespace bustest;

namespace {

BusItem Packet(const Bytes& bytes) {
    return BusItem{BusItem::Packet, bytes};
}

} // namespace

TEST(BusFilter, ModulesHexAndMeaning) {
    const BusItem volumeUp = Packet(kVolumeUp);    // MFL -> RAD 32 11, "громкость +"
    const BusItem forward = Packet(kForwardPress); // MFL -> RAD 3B 01, "вперёд нажата"
    const BusItem phoneAsk = Packet(kPhoneAsk);    // MFL -> TEL 01
    const BusItem noise{BusItem::Noise, {0x80, 0x04, 0xBF, 0x11}};
    struct Case {
        const char* filter;
        bool volumeUp, forward, phoneAsk, noise;
    };
    const Case cases[] = {
        {"", true, true, true, true},
        {"   ", true, true, true, true},
        {"MFL", true, true, true, false},  // a sender
        {"rad", true, true, false, false}, // a receiver, any case
        {"TEL", false, false, true, false},
        {"MFL TEL", false, false, true, false}, // every word must match
        {"32 11", true, false, false, false},   // bytes one after another
        {"3211", true, false, false, false},
        {"11 32", false, false, false, false},        // not in that order
        {"3B", false, true, false, false},            // one byte anywhere
        {"BF 11", false, false, false, true},         // noise holds bytes too
        {"громкость", true, false, false, false},     // words of the meaning
        {"ВПЕРЁД Нажата", false, true, false, false}, // any case, Cyrillic too
        {"вперёд отпущена", false, false, false, false},
        {"телефон", false, false, true, false},
        {"nothing-like-it", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(ItemMatches(volumeUp, c.filter), c.volumeUp);
        EXPECT_EQ(ItemMatches(forward, c.filter), c.forward);
        EXPECT_EQ(ItemMatches(phoneAsk, c.filter), c.phoneAsk);
        EXPECT_EQ(ItemMatches(noise, c.filter), c.noise);
    }
}
