// The port search of the main window over a list of system ports that the
// test sets: order, filter, the entry selected, no pile-up, typed text.

#include "PortDiscovery.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QTest>

using namespace wintest;

namespace {

constexpr bool kComRule = kPlatformComRule;

struct SearchCase {
    const char* name;
    QStringList system;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class PortSearch : public MainWindow, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PortSearch, ListsThePlatformsEntriesInOrderAndSelectsTheLast) {
    const SearchCase& c = GetParam();
    SystemPorts() = c.system;
    const QStringList expected = PortEntries(c.system, kComRule);
    // Twice in a row: the same items and selection, nothing piles up.
    for (int run = 0; run < 2; ++run) {
        const int calls = SourceCalls();
        Click(Form1->btFindDev);
        EXPECT_EQ(SourceCalls(), calls + 1) << "one query per search";
        EXPECT_EQ(Form1->cbComPorts->Items(), expected) << "run " << run;
        EXPECT_EQ(Form1->cbComPorts->ItemIndex(), expected.size() - 1);
        if (!expected.isEmpty()) {
            EXPECT_EQ(Form1->cbComPorts->Text(), expected.last());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PortSearch,
    ::testing::Values(SearchCase{"MixedList", {"COM3", "LPT1", "COM10", "C:"}},
                      SearchCase{"NotNumericOrder", {"COM10", "COM2", "COM1"}},
                      SearchCase{"CaseAndLength", {"com4", "COM100", "COM", "COMX", "COM10X"}},
                      SearchCase{"Duplicates", {"COM1", "COM1"}},
                      SearchCase{"UnixNames", {"ttyUSB1", "ttyACM0", "ttyS0"}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST_F(MainWindow, PortSearchFollowsTheComRuleOnWindowsOnly) {
    // The rule itself; the window uses it where the system names ports COMn.
    EXPECT_EQ(PortEntries({"COM3", "LPT1", "COM10", "C:"}, true), QStringList({"COM3", "COM10"}));
    EXPECT_EQ(PortEntries({"com4", "COM100", "COM", "COMX", "COM10X"}, true),
              QStringList({"COM100", "COM", "COMX"}));
    SystemPorts() = {"COM3", "LPT1", "COM10", "C:"};
    Click(Form1->btFindDev);
    EXPECT_EQ(Form1->cbComPorts->Items(), kComRule ? QStringList({"COM3", "COM10"})
                                                   : QStringList({"COM3", "LPT1", "COM10", "C:"}));
}

TEST_F(MainWindow, NoPortKeepsTheTypedText) {
    SystemPorts() = {};
    Form1->cbComPorts->setEditText(QString());
    QTest::keyClicks(Form1->cbComPorts, QStringLiteral("ttyTyped"));
    Click(Form1->btFindDev);
    EXPECT_TRUE(Form1->cbComPorts->Items().isEmpty());
    EXPECT_EQ(Form1->cbComPorts->ItemIndex(), -1);
    EXPECT_EQ(Form1->cbComPorts->Text(), QStringLiteral("ttyTyped"));

    // With ports again, the last one is selected and shown.
    SystemPorts() = {"COM5", "COM6"};
    Click(Form1->btFindDev);
    EXPECT_EQ(Form1->cbComPorts->Text(), QStringLiteral("COM6"));
}

TEST_F(MainWindow, PortsGivenOnTheCommandLineFollowTheSystems) {
    SystemPorts() = {"COM1"};
    Form1->ExtraPorts = {QStringLiteral("/tmp/devsim")};
    Click(Form1->btFindDev);
    EXPECT_EQ(Form1->cbComPorts->Items(),
              PortEntries({"COM1"}, kComRule) + QStringList({"/tmp/devsim"}));
    EXPECT_EQ(Form1->cbComPorts->Text(), QStringLiteral("/tmp/devsim"));
}

TEST_F(MainWindow, SearchRunsOnlyOnItsButtonAfterStart) {
    const int calls = SourceCalls();
    // Activating the window again, as after another application, searches
    // nothing.
    Form1->Edit2->setFocus();
    Form1->activateWindow();
    QApplication::processEvents();
    Form1->Refresh();
    EXPECT_EQ(SourceCalls(), calls);
    Click(Form1->btFindDev);
    EXPECT_EQ(SourceCalls(), calls + 1);
}

} // namespace
