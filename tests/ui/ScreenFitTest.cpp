// The client size a window's design gets on a screen's room: the design where
// it fits, else the room, with space for the scroll bars the content needs.

#include "ScreenFit.h"

#include <QSize>
#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* what;
    QSize design;
    QSize room;
    QSize fitted;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.what;
}

class FittedSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedSize, OfTheDesignInTheRoom) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FittedClientSize(c.design, c.room, 14), c.fitted)
        << FittedClientSize(c.design, c.room, 14).width() << "x"
        << FittedClientSize(c.design, c.room, 14).height();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FittedSize,
    ::testing::Values(FitCase{"Fits", {654, 511}, {800, 800}, {654, 511}},
                      FitCase{"FitsExactly", {654, 511}, {654, 511}, {654, 511}},
                      // Too low: as high as the room, wider by the vertical bar.
                      FitCase{"TooLow", {654, 511}, {796, 412}, {668, 412}},
                      // Too narrow: as wide as the room, higher by the horizontal bar.
                      FitCase{"TooNarrow", {654, 400}, {640, 600}, {640, 414}},
                      // The vertical bar makes a design that was narrow enough too wide.
                      FitCase{"TheBarMakesItTooWide", {724, 450}, {730, 420}, {730, 420}},
                      // The horizontal bar makes a design that was low enough too high.
                      FitCase{"TheBarMakesItTooHigh", {654, 500}, {640, 508}, {640, 508}},
                      FitCase{"Both", {724, 450}, {636, 448}, {636, 448}},
                      // However small the room, the bars stay usable.
                      FitCase{"Tiny", {654, 511}, {20, 30}, {56, 56}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.what; });

} // namespace
