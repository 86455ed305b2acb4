// The port search of the main window over a list of system ports that the
// test sets: order, filter, the entry selected, no pile-up, typed text.

#include "PortBoxDetails.h"
#include "PortDiscovery.h"
#include "WindowFixture.h"

#include <QAbstractItemView>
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

namespace {

PortInfo UsbPort(const char* maker, const char* product, const char* serial) {
    PortInfo port;
    port.manufacturer = maker;
    port.description = product;
    port.serialNumber = serial;
    port.hasIds = true;
    port.vendorId = 0x16c0;
    port.productId = 0x05e1;
    return port;
}

} // namespace

TEST_F(MainWindow, TheDropDownShowsWhatTheSystemKnowsBesideEachName) {
    SystemPorts() = {"COM3", "COM7"};
    SystemPortDetails()["COM7"] =
        UsbPort("Tavrel", "IBUS Keyboard with a long product name", "TV0042");
    Click(Form1->btFindDev);
    TComboBox* box = Form1->cbComPorts;
    // The items and the box's text stay the bare names that connecting uses.
    EXPECT_EQ(box->Items(), QStringList({"COM3", "COM7"}));
    EXPECT_EQ(box->Text(), QStringLiteral("COM7"));
    EXPECT_FALSE(box->itemData(0, kPortDetailsRole).isValid()) << "nothing known of COM3";
    const QString details =
        QStringLiteral("Tavrel IBUS Keyboard with a long product name, 16c0:05e1, № TV0042");
    EXPECT_EQ(box->itemData(1, kPortDetailsRole).toString(), details);

    // The list draws the name and its details, and is wide enough for both.
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), 2000));
    const QModelIndex item = list->model()->index(1, 0);
    QStyleOptionViewItem option;
    option.initFrom(list);
    const int drawn = list->itemDelegate()->sizeHint(option, item).width();
    EXPECT_GE(drawn, list->fontMetrics().horizontalAdvance(QStringLiteral("COM7   ") + details));
    EXPECT_GE(list->viewport()->width(), drawn) << "the longest item is not cut";
    box->hidePopup();
    EXPECT_EQ(box->Text(), QStringLiteral("COM7"));
}

namespace {

// One look of the system at its ports, and what the port box shows after it.
struct HotPlugStep {
    const char* what;
    QStringList system; // the system's ports now
    const char* typed;  // typed into the box before the look, or nullptr
    QStringList items;  // the box's items after the look
    const char* text;   // and its text
};

} // namespace

TEST_F(MainWindow, TheListFollowsTheSystemAndSelectsAPortThatAppears) {
    SystemPorts() = {"COM3"};
    Click(Form1->btFindDev);
    const int calls = SourceCalls();
    const HotPlugStep steps[] = {
        {"nothing changed", {"COM3"}, nullptr, {"COM3"}, "COM3"},
        {"the user types a name", {"COM3"}, "ttyTyped", {"COM3"}, "ttyTyped"},
        // The user has just plugged the device in: its port is selected.
        {"a port appears", {"COM3", "COM7"}, nullptr, {"COM3", "COM7"}, "COM7"},
        {"another port goes", {"COM7"}, nullptr, {"COM7"}, "COM7"},
        {"a typed name stays", {"COM7"}, "mine", {"COM7"}, "mine"},
        {"the chosen port goes", {}, nullptr, {}, "mine"},
        {"two appear at once", {"COM4", "COM9"}, nullptr, {"COM4", "COM9"}, "COM9"},
        {"the same again", {"COM4", "COM9"}, nullptr, {"COM4", "COM9"}, "COM9"},
    };
    int looks = 0;
    for (const HotPlugStep& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.typed) {
            Form1->cbComPorts->setEditText(QString());
            QTest::keyClicks(Form1->cbComPorts, QString::fromUtf8(step.typed));
        }
        SystemPorts() = step.system;
        Form1->Watch->Check();
        ++looks;
        EXPECT_EQ(Form1->cbComPorts->Items(), step.items);
        EXPECT_EQ(Form1->cbComPorts->Text(), QString::fromUtf8(step.text));
    }
    EXPECT_EQ(SourceCalls(), calls + looks) << "one look, one reading of the list";
}

TEST_F(MainWindow, WhileConnectedTheListWaitsAndFollowsOnceDisconnected) {
    SystemPorts() = {"COM3"};
    Click(Form1->btFindDev);
    Form1->connected(); // as a connect does: the box shows the connection's port
    SystemPorts() = {"COM3", "COM8"};
    Form1->Watch->Check();
    EXPECT_EQ(Form1->cbComPorts->Items(), QStringList({"COM3"}));
    EXPECT_EQ(Form1->cbComPorts->Text(), QStringLiteral("COM3"));
    Form1->disconnected();
    EXPECT_EQ(Form1->cbComPorts->Items(), QStringList({"COM3", "COM8"}));
    EXPECT_EQ(Form1->cbComPorts->Text(), QStringLiteral("COM3")) << "the connected port stays";
}

TEST_F(MainWindow, PortsThatAppearBringTheirDetails) {
    SystemPorts() = {"COM3"};
    Click(Form1->btFindDev);
    SystemPorts() = {"COM3", "COM7"};
    SystemPortDetails()["COM7"] = UsbPort("Tavrel", "IBUS Keyboard", "TV7");
    Form1->Watch->Check();
    EXPECT_EQ(Form1->cbComPorts->Text(), QStringLiteral("COM7"));
    EXPECT_EQ(Form1->cbComPorts->itemData(1, kPortDetailsRole).toString(),
              QStringLiteral("Tavrel IBUS Keyboard, 16c0:05e1, № TV7"));
    // Details that change on a port that stays change the list, and select
    // nothing.
    Form1->cbComPorts->SetItemIndex(0);
    SystemPortDetails()["COM7"] = UsbPort("Tavrel", "IBUS Keyboard", "TV8");
    Form1->Watch->Check();
    EXPECT_EQ(Form1->cbComPorts->Text(), QStringLiteral("COM3"));
    EXPECT_EQ(Form1->cbComPorts->itemData(1, kPortDetailsRole).toString(),
              QStringLiteral("Tavrel IBUS Keyboard, 16c0:05e1, № TV8"));
}
