// Which steering-wheel packets fire which bus button of a configuration.

#include "BusButtons.h"
#include "BusFrame.h"

#include <gtest/gtest.h>

TEST(BusButtons, WheelPacketsToRows) {
    struct Case {
        uint8_t src, dst;
        std::vector<uint8_t> data;
        int button;
    } cases[] = {
        {0x50, 0x68, {0x32, 0x11}, 0},  // volume +
        {0x50, 0x68, {0x32, 0x10}, 1},  // volume -
        {0x50, 0x68, {0x32, 0x31}, 0},  // bit 0 decides
        {0x50, 0x68, {0x3B, 0x01}, 2},  // forward press
        {0x50, 0x68, {0x3B, 0x11}, 2},  // forward hold
        {0x50, 0x68, {0x3B, 0x21}, 2},  // forward release
        {0x50, 0x68, {0x3B, 0x08}, 3},  // back press
        {0x50, 0x68, {0x3B, 0x18}, 3},  // back hold
        {0x50, 0x68, {0x3B, 0x28}, 3},  // back release
        {0x50, 0x68, {0x3B, 0x31}, -1}, // no such state
        {0x50, 0x68, {0x3B, 0x41}, -1}, // bits above the state
        {0x50, 0x68, {0x3B, 0x02}, -1}, // no such button
        {0x50, 0xC8, {0x3B, 0x40}, -1}, // R/T: telephone mode
        {0x50, 0xC8, {0x3B, 0x01}, -1}, // not to the radio
        {0x50, 0xC8, {0x01}, -1},       // telephone present?
        {0x68, 0x50, {0x32, 0x11}, -1}, // not from the wheel
        {0x50, 0x68, {0x32}, -1},       // no value
        {0x50, 0x68, {0x32, 0x11, 0x00}, -1},
        {0x80, 0xBF, {0x11, 0x03}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bus::BusButtonOfPacket(bus::MakePacket(c.src, c.dst, c.data)), c.button)
            << int(c.src) << " " << int(c.dst) << " " << int(c.data[0]);
    EXPECT_EQ(bus::BusButtonOfPacket({}), -1);
    EXPECT_EQ(bus::BusButtonOfPacket({0x50, 0x04, 0x68}), -1);
}
