// The main window at start and its rows: what Refresh shows of an image, the
// pickers that a click on a row or on a direction box opens and what their
// answer does to the slot, and the pass-through switches.

#include "PortDiscovery.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UsageLists.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QTest>

using namespace uitest;
using namespace wintest;

namespace {

// Passed to PortEntries below, so that the expected port list follows the rule of the platform the
// test is built for.
constexpr bool kComRule = kPlatformComRule;

// Gives the slot's three bytes in image order, so a test can compare them with a plain byte list
// such as {0x01, 0x28, 0x81}.
Bytes SlotBytes(int s) {
    const Slot& sl = ProgramImage().slots[s];
    return {sl.b0, sl.b1, sl.b2};
}

// Writes straight into the program's image and tells the window nothing. The row's text follows
// when Refresh runs or when a click handler updates the row, which is why the tests usually call
// Refresh next.
void SetSlot(int s, uint8_t b0, uint8_t b1, uint8_t b2) {
    ProgramImage().slots[s] = Slot{b0, b1, b2};
}

// Finds the list row through the key's text instead of taking the key number as the row, so the
// tests hold even where the list leaves keys out or orders them differently.
int KeyboardRow(int key) {
    return RowOfKey(KeyboardList(), KeyText(key, kKeyboardKeyWidth));
}
int ConsumerRow(int key) {
    return RowOfKey(ConsumerList(), KeyText(key, kConsumerKeyWidth));
}

// The modifier bits selected in the action picker.
int SelectedModifiers(TForm2* f) {
    // Row n of the list stands for bit n of the modifier byte: rows 0 and 7 selected give 0x01 |
    // 0x80 = 0x81.
    int bits = 0;
    for (int n = 0; n < 8; ++n)
        if (f->lbModifers->Selected(n))
            bits |= 1 << n;
    return bits;
}

// Clicks a row of the window with a script of steps for the modal windows it
// opens; expects every step to have run.
void ClickWith(QWidget* control, ModalScript& script) {
    // The picker runs inside the click, so the click returns once the script has closed it. The
    // script must therefore have its steps before this call.
    if (auto* box = qobject_cast<TCheckBox*>(control))
        ClickCheckBox(box);
    else
        Click(control);
    // An unfinished script means that an expected window never opened; the check after it catches
    // a window that was left open.
    EXPECT_TRUE(script.Finished()) << "steps run: " << script.StepsRun();
    EXPECT_EQ(ActiveModal(), nullptr);
}

using MainWindowStart = MainWindow;

// --- Start ---------------------------------------------------------------------

TEST_F(MainWindowStart, StateRightAfterStart) {
    // The boxes are read-only yet enabled: they must still take the focus and clicks, because that
    // is how a row opens its picker.
    for (int r = 0; r < kRowCount; ++r) {
        EXPECT_EQ(RowEdit(r)->text(), QString()) << "row " << r;
        EXPECT_TRUE(RowEdit(r)->isReadOnly()) << "row " << r;
        EXPECT_TRUE(RowEdit(r)->isEnabled()) << "row " << r;
    }
    for (int r = 0; r < kPinRowCount; ++r) {
        EXPECT_FALSE(RowCheck(r)->isChecked()) << "row " << r;
        EXPECT_EQ(RowCheck(r)->isEnabled(), r != kPinRowCount - 1) << "only D7 is disabled";
    }
    EXPECT_FALSE(Form1->cbIbus2cdc->isChecked());
    EXPECT_FALSE(Form1->cbCdc2ibus->isChecked());
    EXPECT_EQ(Form1->stState->text(), QStringLiteral("Не подключено"));
    EXPECT_EQ(ConnectionEnables(), DisconnectedEnables());
    // Loading and saving need no device, so both buttons are enabled although the program starts
    // disconnected.
    EXPECT_TRUE(Form1->btLoad->isEnabled());
    EXPECT_TRUE(Form1->btSave->isEnabled());
    EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Form1->Updating);

    // Apart from its first three bytes the image starts as zeros. The slots begin at byte 10, so
    // each slot is {0, 0, 0}, which agrees with the blank row texts checked above.
    Bytes start(kImageSize, 0);
    start[0] = start[1] = 0xFF;
    start[2] = 0x01;
    EXPECT_EQ(ImageVector(), start);

    // The first activation filled the port list once, last entry selected.
    EXPECT_EQ(SourceCallsAtStart(), 1);
    // Worked out from the fixture's default ports rather than written down. The list must not be
    // empty, since last() below needs an entry.
    const QStringList entries = PortEntries(DefaultSystemPorts(), kComRule);
    EXPECT_EQ(Form1->cbComPorts->Items(), entries);
    EXPECT_EQ(Form1->cbComPorts->ItemIndex(), entries.size() - 1);
    EXPECT_EQ(Form1->cbComPorts->Text(), entries.last());
    EXPECT_EQ(Form1->focusWidget(), Form1->Edit1);
    EXPECT_TRUE(Form1->isActiveWindow());
}

TEST_F(MainWindowStart, WindowAndRowTables) {
    EXPECT_EQ(Form1->objectName(), "Form1");
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Tavrel Configurator"));
    EXPECT_EQ(Form1->size(), QSize(654, 511));
    EXPECT_EQ(Form1->font().pixelSize(), 11);

    // Heights by row. The last four repeat the first four because the bus rows stand in a second
    // column beside B4 to B7. Rows are 27 pixels apart, with wider gaps of 42 and 44 where port C
    // and port D begin.
    const int tops[kRowCount] = {37,  64,  91,  118, 160, 187, 214, 241, 268, 312,
                                 339, 366, 393, 420, 447, 37,  64,  91,  118};
    for (int r = 0; r < kRowCount; ++r) {
        // SlotEdits and SlotChecks are indexed by slot, not by row. A pin's slot is port * 8 + bit
        // with port A as 0, so B4 in row 0 has slot 8 + 4 = 12, and D7 in row 14 has slot 31.
        const int s = kRows[r].slot;
        const bool pin = r < kPinRowCount;
        // Control names count from 1 and rows from 0, so row 0 belongs to Edit1 and CheckBox1.
        const QString n = QString::number(r + 1);
        EXPECT_EQ(Form1->SlotEdits[s], Form1->findChild<TEdit*>("Edit" + n)) << "slot " << s;
        EXPECT_EQ(Form1->SlotChecks[s],
                  pin ? Form1->findChild<TCheckBox*>("CheckBox" + n) : nullptr)
            << "slot " << s;
        EXPECT_EQ(RowEdit(r)->objectName(), "Edit" + QString::number(r + 1));
        EXPECT_EQ(RowEdit(r)->geometry(), QRect(pin ? 104 : 416, tops[r], 209, 21)) << r;
        if (pin) {
            EXPECT_EQ(RowCheck(r)->objectName(), "CheckBox" + QString::number(r + 1));
            // Two pixels down centres the 17-pixel box on the 21-pixel edit box: (21 - 17) / 2 =
            // 2.
            EXPECT_EQ(RowCheck(r)->geometry(), QRect(72, tops[r] + 2, 17, 17)) << r;
        }
    }
    // The loop above found an edit box for the slot of each row. If the number of filled entries
    // then equals the number of rows, the remaining entries must be null.
    int rows = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        rows += Form1->SlotEdits[s] != nullptr;
        if (s >= kPinSlotCount) {
            EXPECT_EQ(Form1->SlotChecks[s], nullptr) << s;
        }
    }
    EXPECT_EQ(rows, kRowCount) << "no slot outside the row table has an edit box";

    // The minus label has a leading space that belongs to its text; the accessible name checked in
    // the next test does not have it.
    const QStringList labels = {"B4", "B5", "B6", "B7", "C2", "C4", "C5", "C6", "C7", "D0",
                                "D1", "D4", "D5", "D6", "D7", "+",  " -", ">",  "<"};
    // The label numbers jump from 15 to 21, so the labels are listed by hand and not looked up by
    // row number as the edit boxes are.
    const QList<TLabel*> rowLabels = {
        Form1->Label1,  Form1->Label2,  Form1->Label3,  Form1->Label4,  Form1->Label5,
        Form1->Label6,  Form1->Label7,  Form1->Label8,  Form1->Label9,  Form1->Label10,
        Form1->Label11, Form1->Label12, Form1->Label13, Form1->Label14, Form1->Label15,
        Form1->Label21, Form1->Label22, Form1->Label23, Form1->Label24};
    for (int r = 0; r < kRowCount; ++r) {
        EXPECT_EQ(rowLabels[r]->text(), labels[r]);
        EXPECT_EQ(rowLabels[r]->pos(), QPoint(r < kPinRowCount ? 40 : 352, tops[r] + 3));
    }
}

TEST_F(MainWindowStart, AccessibleNamesAndTabOrder) {
    // An accessible name joins the row's label with the heading of its column, because a screen
    // reader cannot tell from the position which pin a box belongs to.
    EXPECT_EQ(Form1->CheckBox1->accessibleName(), QStringLiteral("B4 Выход"));
    EXPECT_EQ(Form1->Edit1->accessibleName(), QStringLiteral("B4 Действие"));
    EXPECT_EQ(Form1->CheckBox15->accessibleName(), QStringLiteral("D7 Выход"));
    EXPECT_EQ(Form1->Edit16->accessibleName(), QStringLiteral("+ Действие"));
    EXPECT_EQ(Form1->Edit17->accessibleName(), QStringLiteral("- Действие"));
    EXPECT_EQ(Form1->Edit19->accessibleName(), QStringLiteral("< Действие"));

    // Tab goes down the pin rows' edit boxes, then down their check boxes, and then to the bus
    // rows; it does not alternate within a row. The keyboard test below relies on this when it
    // counts Tab presses.
    QStringList expected;
    for (int n = 1; n <= 15; ++n)
        expected << "Edit" + QString::number(n);
    for (int n = 1; n <= 15; ++n)
        expected << "CheckBox" + QString::number(n);
    for (int n = 16; n <= 19; ++n)
        expected << "Edit" + QString::number(n);
    // stState is static text: it takes no focus.
    expected << "btFindDev"
             << "cbComPorts"
             << "btConnect"
             << "btDisconnect"
             << "btReadConf"
             << "btWriteConf"
             << "btLoad"
             << "btSave"
             << "cbIbus2cdc"
             << "cbCdc2ibus"
             << "btMonitor"
             << "btButtonTest"
             << "btSaveReport"
             << "btFindDevice";
    EXPECT_EQ(TabOrder(Form1), expected);
}

// Taking the focus opens nothing; Enter, Space and F2 open the row's picker
// as a click does (closed here by its close box: nothing changes), other
// keys open nothing and type nothing.
TEST_F(MainWindow, KeyboardFocusOnARowOpensNoPickerItsKeysDo) {
    SetSlot(12, 0x01, 0x04, 0x00);
    Form1->Refresh();
    // Taken after Refresh, so the comparison at the end covers both the focus moves and the four
    // pickers that are opened and closed.
    const Bytes before = ImageVector();
    const QString shown = Form1->Edit4->text();
    FocusOn(Form1->Edit1);
    {
        ModalScript none; // no picker may open
        // Three presses lead from Edit1 over Edit2 and Edit3 to Edit4. The focus widget is asked
        // for again on each press, since keyClick sends the key to the widget it is given and does
        // not follow the focus.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Form1->Edit4);
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_A, Qt::Key_F3})
            QTest::keyClick(Form1->Edit4, key);
        // Return with Ctrl held must not count as Return; a handler that compared the key alone
        // would open the picker here.
        QTest::keyClick(Form1->Edit4, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(ActiveModal(), nullptr);
    }
    // The keypad's Enter arrives as Key_Enter with KeypadModifier set, so a handler that refuses
    // Ctrl must still let this modifier through.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } opening[] = {{Qt::Key_Return, Qt::NoModifier},
                   {Qt::Key_Enter, Qt::KeypadModifier},
                   {Qt::Key_Space, Qt::NoModifier},
                   {Qt::Key_F2, Qt::NoModifier}};
    for (const auto& k : opening) {
        SCOPED_TRACE(k.key);
        ModalScript script;
        script.Then(OnForm<TForm2>([](TForm2* f) { f->Close(); }));
        QTest::keyClick(Form1->Edit4, k.key, k.modifiers);
        EXPECT_TRUE(script.Finished()) << "the key opens the action picker";
        // Closing a modal window can leave no window active, as on the offscreen platform, so the
        // main window is brought back before the next key.
        ShowMainWindow();
    }
    EXPECT_EQ(ImageVector(), before);
    EXPECT_EQ(Form1->Edit4->text(), shown) << "read-only: typing changes nothing";
}

// --- Refresh -------------------------------------------------------------------

TEST_F(MainWindow, RefreshShowsDirectionsTextsAndFlags) {
    // Each mask byte holds one port, bit n for pin n. The values also set pins that have no row,
    // to show that these change nothing in the window.
    ConfigImage& img = ProgramImage();
    img.dirMask[0] = 0xFF; // port A: no rows
    img.dirMask[1] = 0x31; // B4, B5 outputs; B0 has no row
    img.dirMask[2] = 0x04; // C2
    img.dirMask[3] = 0x80; // D7, whose box the user cannot change
    img.flags = 0x02;
    // The direction decides how a slot is read. For an output, b1 is the function and bit 7 of b2
    // inverts it, while b0 plays no part in the text. For an input, b0 is the page, b1 the key,
    // and b2 holds modifiers on page 1 or the key's high byte on page 2.
    SetSlot(12, 0x01, 0x03, 0x80); // B4 output: Caps Lock inverted
    SetSlot(13, 0x00, 0x20, 0x00); // B5 output: no such function
    SetSlot(18, 0x07, 0x00, 0x7F); // C2 output: only bit 7 of b2 counts
    SetSlot(20, 0x01, 0x28, 0x11); // C4: keyboard with two modifiers
    SetSlot(21, 0x02, 0xE9, 0x00); // C5: consumer
    SetSlot(22, 0x03, 0x05, 0x06); // C6: a page the window does not know
    SetSlot(31, 0x00, 0x07, 0x80); // D7 output: blinking, inverted
    // The consumer key is b1 + b2 * 256: 0x83 + 0x0100 = 0x0183.
    SetSlot(32, 0x02, 0x83, 0x01); // "+": consumer 0x0183
    SetSlot(33, 0x01, 0xFF, 0x00); // " -": a key without a name
    const Bytes before = ImageVector();

    // Refresh sets the same check boxes whose click opens a picker, so its changes must not be
    // taken for a user's click.
    ModalScript none; // no picker may open
    Form1->Refresh();
    EXPECT_EQ(ActiveModal(), nullptr);
    EXPECT_EQ(ImageVector(), before) << "Refresh only reads the image";
    EXPECT_FALSE(Form1->Updating);

    // The image's direction word is 0x800431FF here. Masking it with the rows' bits drops port A
    // and B0 and leaves 0x80043000, that is B4, B5, C2 and D7.
    EXPECT_EQ(CheckedDirections(), DirectionWord(img) & RowDirectionBits());
    EXPECT_TRUE(Form1->CheckBox15->isChecked());
    EXPECT_FALSE(Form1->CheckBox15->isEnabled());
    // Compares all the rows at once. The literal texts below pin single cases, so a mistake shared
    // by both sides of this comparison would still show.
    EXPECT_EQ(RowTexts(), ExpectedRowTexts());
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("Invert Caps Lock"));
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("unknown"));
    // b2 is 0x7F, with bit 7 clear, so the text has no "Invert" in front.
    EXPECT_EQ(Form1->Edit5->text(), QStringLiteral("Всегда 0"));
    EXPECT_EQ(Form1->Edit6->text(),
              QStringLiteral("Keyboard Return (ENTER) + Left Control + Right Control"));
    EXPECT_EQ(Form1->Edit7->text(), QStringLiteral("Volume Increment"));
    // An unknown page leaves an input's row blank, while an unknown function on an output (Edit2
    // above) reads "unknown".
    EXPECT_EQ(Form1->Edit8->text(), QString());
    EXPECT_EQ(Form1->Edit15->text(), QStringLiteral("Invert Мигание"));
    EXPECT_EQ(Form1->Edit16->text(), QStringLiteral("AL Consumer Control Config."));
    EXPECT_EQ(Form1->Edit17->text(), QStringLiteral("0xFF"))
        << "a key without a name shows its number";
    // Bit 0 of the flags drives cbIbus2cdc and bit 1 drives cbCdc2ibus, so 0x02 ticks the second
    // box alone.
    EXPECT_FALSE(Form1->cbIbus2cdc->isChecked());
    EXPECT_TRUE(Form1->cbCdc2ibus->isChecked());
    EXPECT_EQ(img.flags, 0x02);

    // Back to all inputs: the boxes clear, again without a picker.
    img.dirMask[1] = img.dirMask[2] = img.dirMask[3] = 0;
    img.flags = 0x01;
    Form1->Refresh();
    EXPECT_EQ(ActiveModal(), nullptr);
    // Port A's mask is still 0xFF at this point, but its pins have no row, so no box may be
    // ticked.
    EXPECT_EQ(CheckedDirections(), 0u);
    // The slots were not touched, yet some texts differ now: slot 12 was the inverted Caps Lock
    // function and is read as a keyboard key with a modifier once its pin is an input.
    EXPECT_EQ(RowTexts(), ExpectedRowTexts());
    EXPECT_TRUE(Form1->cbIbus2cdc->isChecked());
    EXPECT_FALSE(Form1->cbCdc2ibus->isChecked());
    EXPECT_EQ(SlotBytes(12), (Bytes{0x01, 0x03, 0x80})) << "no picker stored anything";
}

TEST_F(MainWindow, RowTextThatDoesNotFitIsTheToolTip) {
    SetSlot(20, 0x01, 0x28, 0x11); // long: "Keyboard Return (ENTER) + Left Control + ..."
    SetSlot(21, 0x01, 0x04, 0x00); // short
    Form1->Refresh();
    EXPECT_EQ(Form1->Edit6->toolTip(), Form1->Edit6->text());
    // QLineEdit::setText leaves the cursor at the end, which scrolls a long text to its tail. The
    // cursor has to be moved back to 0 after the text is set.
    EXPECT_EQ(Form1->Edit6->cursorPosition(), 0) << "the box shows the start of the text";
    EXPECT_EQ(Form1->Edit7->toolTip(), QString()) << "a text that fits needs no tip";

    // The tip follows the row when the text changes again, from the image
    // or from a picker.
    SetSlot(20, 0x01, 0x04, 0x00);
    Form1->Refresh();
    EXPECT_EQ(Form1->Edit6->toolTip(), QString());
    ModalScript script;
    script.Then(OnForm<TForm2>([](TForm2* f) {
        Click(f->rbKeyboard);
        ClickRow(f->lbKeyboard, KeyboardRow(0x28));
        // A plain click replaces whatever was selected and the Ctrl clicks add to it, so rows 0, 4
        // and 7 give 0x01 + 0x10 + 0x80 = 0x91.
        ClickRow(f->lbModifers, 0);
        ClickRow(f->lbModifers, 4, Qt::ControlModifier);
        ClickRow(f->lbModifers, 7, Qt::ControlModifier);
        Click(f->Button1);
    }));
    ClickWith(Form1->Edit6, script);
    EXPECT_EQ(Form1->Edit6->text(),
              QStringLiteral("Keyboard Return (ENTER) + Left Control + Right Control + Right GUI"));
    EXPECT_EQ(Form1->Edit6->toolTip(), Form1->Edit6->text());
    EXPECT_EQ(Form1->Edit6->cursorPosition(), 0);
}

// --- A click on a row ----------------------------------------------------------

struct RowChoice {
    const char* name;
    // An index into kRows, not a slot number: row 16 is the bus row " -", whose slot is 33.
    int row;
    Bytes before;                        // the slot's bytes before
    // Also selects which of the two callbacks below is used; the other one stays empty in the
    // table and must not be called.
    bool output;                         // the slot is an output
    std::function<void(TForm2*)> action; // choice made in the action picker
    std::function<void(TForm3*)> outputChoice;
    Bytes after;
    QString text;
};

// GoogleTest finds this by the parameter's type and prints the case's name; without it a failure
// would show the raw bytes of the struct. It has to stay in the same namespace as RowChoice.
void PrintTo(const RowChoice& c, std::ostream* os) {
    *os << c.name;
}

class RowClick : public MainWindow, public ::testing::WithParamInterface<RowChoice> {};

TEST_P(RowClick, StoresThePickersChoice) {
    const RowChoice& c = GetParam();
    const int s = kRows[c.row].slot;
    SetSlot(s, c.before[0], c.before[1], c.before[2]);
    // Slot s has its direction in bit s % 8 of mask byte s / 8: D0 in row 9 is slot 24, so byte 3,
    // bit 0.
    if (c.output)
        SetMaskBit(ProgramImage().dirMask[s / 8], uint8_t(s % 8), true);
    Form1->Refresh();
    // Taken after the slot and the direction are set up, so a later difference can come from the
    // click and the picker alone.
    Bytes others = ImageVector();
    // The first activation of the main window searches the ports. Closing a picker activates the
    // window again, and that must neither repeat the search nor lose the user's choice of port.
    const int calls = SourceCalls();
    const QStringList ports = Form1->cbComPorts->Items();
    const int portIndex = Form1->cbComPorts->ItemIndex();

    ModalScript script;
    if (c.output)
        script.Then(OnForm<TForm3>(c.outputChoice));
    else
        script.Then(OnForm<TForm2>(c.action));
    ClickWith(RowEdit(c.row), script);

    EXPECT_EQ(SlotBytes(s), c.after);
    EXPECT_EQ(RowEdit(c.row)->text(), c.text);
    const Bytes now = ImageVector();
    // Copies the row's own three bytes into the earlier snapshot, so the comparison that follows
    // covers the rest of the image. Slot s starts at byte 10 + 3 * s: slot 12 takes bytes 46 to
    // 48.
    for (int i = 0; i < 3; ++i)
        others[size_t(10 + 3 * s + i)] = now[size_t(10 + 3 * s + i)];
    EXPECT_EQ(now, others) << "only the row's slot changes";
    EXPECT_EQ(SourceCalls(), calls) << "closing a picker does not search the ports again";
    EXPECT_EQ(Form1->cbComPorts->Items(), ports);
    EXPECT_EQ(Form1->cbComPorts->ItemIndex(), portIndex);
}

void ApplyKey(TForm2* f, int key, std::initializer_list<int> modifierRows) {
    // The page first: a click on the row that an earlier use left selected
    // would change no selection.
    Click(f->rbKeyboard);
    ClickRow(f->lbKeyboard, KeyboardRow(key));
    // The first modifier is clicked without Ctrl to drop an older selection, and the others are
    // added to it. With an empty list no modifier row is clicked at all.
    bool first = true;
    for (int row : modifierRows) {
        ClickRow(f->lbModifers, row, first ? Qt::NoModifier : Qt::ControlModifier);
        first = false;
    }
    Click(f->Button1);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, RowClick,
    ::testing::Values(RowChoice{"KeyWithModifiers",
                                4,
                                {0, 0, 0},
                                false,
                                [](TForm2* f) {
                                    EXPECT_TRUE(f->rbNone->Checked());
                                    ApplyKey(f, 0x04, {0, 5});
                                },
                                {},
                                {0x01, 0x04, 0x21},
                                QStringLiteral("Keyboard a and A + Left Control + Right Shift")},
                      RowChoice{"ConsumerOnABusRow",
                                16,
                                {0x01, 0x28, 0x00},
                                false,
                                [](TForm2* f) {
                                    EXPECT_TRUE(f->rbKeyboard->Checked());
                                    EXPECT_EQ(f->seKeyboard->Value(), 0x28);
                                    // The page button is not clicked: picking a row in the
                                    // consumer list is enough to move the slot from page 1 to page
                                    // 2, as the expected first byte shows.
                                    ClickRow(f->lbConsumer, ConsumerRow(0x0183));
                                    Click(f->Button1);
                                },
                                {},
                                {0x02, 0x83, 0x01},
                                QStringLiteral("AL Consumer Control Config.")},
                      RowChoice{"NoAction",
                                0,
                                {0x01, 0x28, 0x81},
                                false,
                                [](TForm2* f) {
                                    EXPECT_EQ(SelectedModifiers(f), 0x81);
                                    // "None" has to clear the whole slot: the key 0x28 and the
                                    // modifiers 0x81 go to zero along with the page.
                                    Click(f->rbNone);
                                    Click(f->Button1);
                                },
                                {},
                                {0x00, 0x00, 0x00},
                                QString()},
                      RowChoice{
                          "ClosedKeepsAnAction",
                          14,
                          {0x01, 0x28, 0x81},
                          false,
                          [](TForm2* f) {
                              // Selects another key and then leaves by closing. The choice must be
                              // dropped, since Button1 is what stores it.
                              ClickRow(f->lbKeyboard, KeyboardRow(0x05));
                              f->close();
                          },
                          {},
                          {0x01, 0x28, 0x81},
                          QStringLiteral("Keyboard Return (ENTER) + Left Control + Right GUI")},
                      RowChoice{"ClosedKeepsAnUnknownPage",
                                8,
                                {0x05, 0x07, 0x09},
                                false,
                                [](TForm2* f) {
                                    // The picker has no button for page 5 and shows "None".
                                    // Closing must not store that view, or the slot's unknown
                                    // bytes would be lost.
                                    EXPECT_TRUE(f->rbNone->Checked());
                                    f->close();
                                },
                                {},
                                {0x05, 0x07, 0x09},
                                QString()},
                      RowChoice{"ClosedConsumerShowsTheSameText",
                                15,
                                {0x02, 0x83, 0x01},
                                false,
                                [](TForm2* f) {
                                    EXPECT_TRUE(f->rbConsumer->Checked());
                                    EXPECT_EQ(f->seConsumer->Value(), 0x0183);
                                    f->close();
                                },
                                {},
                                {0x02, 0x83, 0x01},
                                QStringLiteral("AL Consumer Control Config.")},
                      RowChoice{"OutputApplied",
                                1,
                                {0x11, 0x02, 0x00},
                                true,
                                {},
                                [](TForm3* f) {
                                    EXPECT_EQ(f->lbOutputs->ItemIndex(), 2);
                                    EXPECT_FALSE(f->cbInvert->Checked());
                                    // Applying writes the list row into b1 and the invert box into
                                    // bit 7 of b2. b0 keeps its 0x11, so the page of a former
                                    // input action survives.
                                    ClickRow(f->lbOutputs, 6);
                                    QTest::mouseClick(f->cbInvert, Qt::LeftButton);
                                    Click(f->btApply);
                                },
                                {0x11, 0x06, 0x80},
                                QStringLiteral("Invert Принят пакет IBUS")},
                      RowChoice{"OutputClosedKeepsOnlyBit7",
                                9,
                                {0x11, 0x03, 0xFF},
                                true,
                                {},
                                [](TForm3* f) {
                                    EXPECT_TRUE(f->cbInvert->Checked());
                                    // Unlike the action picker, the output picker changes the slot
                                    // even when it is closed without applying: b2 is cut down to
                                    // bit 7. Here 0xFF becomes 0x80, and in the next case 0x7F
                                    // becomes 0x00.
                                    f->close();
                                },
                                {0x11, 0x03, 0x80},
                                QStringLiteral("Invert Caps Lock")},
                      RowChoice{"OutputClosedWithoutBit7",
                                9,
                                {0x11, 0x03, 0x7F},
                                true,
                                {},
                                [](TForm3* f) { f->close(); },
                                {0x11, 0x03, 0x00},
                                QStringLiteral("Caps Lock")}),
    [](const ::testing::TestParamInfo<RowChoice>& info) { return info.param.name; });

TEST_F(MainWindow, BusRowsAlwaysOpenTheActionPicker) {
    // Sets each pin as an output. The bus rows' slots start at 32, past the bits of ports A to D,
    // so their picker must not depend on these masks.
    for (uint8_t& m : ProgramImage().dirMask)
        m = 0xFF;
    Form1->Refresh();
    for (int r = kPinRowCount; r < kRowCount; ++r) {
        ModalScript script;
        script.Then(OnForm<TForm2>([](TForm2* f) { f->close(); }));
        ClickWith(RowEdit(r), script);
    }
}

// --- Direction boxes -----------------------------------------------------------

struct DirectionCase {
    const char* name;
    uint8_t b2;         // modifier byte of the keyboard action held before
    // Equals b2 & 0x80, so 0x81 becomes 0x80 and 0x01 becomes 0x00.
    uint8_t outputB2;   // b2 once the output picker is closed without applying
    QString outputText; // and the row's text then
    QString actionText; // the row's text once the pin is an input again
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << c.name;
}

class DirectionBox : public MainWindow, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionBox, TickingOpensTheOutputPickerUntickingTheActionPicker) {
    const DirectionCase& c = GetParam();
    // 0x28 names a key on the keyboard page but no output function, so the same byte gives
    // "unknown" while the pin is an output.
    SetSlot(12, 0x01, 0x28, c.b2); // B4: Return with modifiers
    Form1->Refresh();

    ModalScript toOutput;
    // Starts as the opposite of the expected value, so the check after the click fails if the
    // picker's step never ran.
    bool invertShown = !(c.b2 & 0x80);
    toOutput.Then(OnForm<TForm3>([&](TForm3* f) {
        invertShown = f->cbInvert->Checked();
        EXPECT_TRUE(Form1->CheckBox1->isChecked()) << "the box is ticked before the picker opens";
        // Looks at the image while the picker is still open: the click must store the direction
        // first, because the direction decides which picker is opened. B4 is bit 4 of port B,
        // hence 0x10.
        EXPECT_NE(ProgramImage().dirMask[1] & 0x10, 0) << "and the pin is an output";
        f->close();
    }));
    ClickWith(Form1->CheckBox1, toOutput);
    EXPECT_EQ(invertShown, bool(c.b2 & 0x80)) << "invert comes from bit 7 of the modifiers";
    EXPECT_TRUE(Form1->CheckBox1->isChecked());
    EXPECT_EQ(ProgramImage().dirMask[1], 0x10);
    EXPECT_EQ(SlotBytes(12), (Bytes{0x01, 0x28, c.outputB2}));
    EXPECT_EQ(Form1->Edit1->text(), c.outputText);

    ModalScript toAction;
    toAction.Then(OnForm<TForm2>([&](TForm2* f) {
        // b0 was never changed while the pin was an output.
        EXPECT_TRUE(f->rbKeyboard->Checked());
        EXPECT_EQ(f->seKeyboard->Value(), 0x28);
        // The way back does not restore the old modifiers: 0x81 has lost Left Control and returns
        // as 0x80. Bit 7 means "invert" on an output and Right GUI on an input, so it alone is
        // carried over.
        EXPECT_EQ(SelectedModifiers(f), c.outputB2);
        f->close();
    }));
    ClickWith(Form1->CheckBox1, toAction);
    EXPECT_FALSE(Form1->CheckBox1->isChecked());
    EXPECT_EQ(ProgramImage().dirMask[1], 0x00);
    EXPECT_EQ(SlotBytes(12), (Bytes{0x01, 0x28, c.outputB2}));
    EXPECT_EQ(Form1->Edit1->text(), c.actionText);
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, DirectionBox,
    ::testing::Values(DirectionCase{"WithRightGui", 0x81, 0x80, QStringLiteral("Invert unknown"),
                                    QStringLiteral("Keyboard Return (ENTER) + Right GUI")},
                      DirectionCase{"WithoutRightGui", 0x01, 0x00, QStringLiteral("unknown"),
                                    QStringLiteral("Keyboard Return (ENTER)")},
                      DirectionCase{"NoModifiers", 0x00, 0x00, QStringLiteral("unknown"),
                                    QStringLiteral("Keyboard Return (ENTER)")}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return info.param.name; });

TEST_F(MainWindow, EveryPinRowSwitchesItsOwnBitAndItsOwnRow) {
    // Leaves out the last pin row, D7, whose box is disabled and has a test of its own below.
    for (int r = 0; r < kPinRowCount - 1; ++r) {
        const int s = kRows[r].slot;
        SetSlot(s, 0x01, 0x04, 0x00);
        ModalScript script;
        script.Then(OnForm<TForm3>([](TForm3* f) {
            // List row 4 matches the 0x04 already in b1, so the slot's bytes stay the same and the
            // row's text changes through the new direction alone.
            ClickRow(f->lbOutputs, 4);
            Click(f->btApply);
        }));
        ClickWith(RowCheck(r), script);
        // Compares the whole word, so a bit set for a neighbouring pin would show as well. For B4
        // it is 1 << 12 = 0x1000.
        EXPECT_EQ(DirectionWord(ProgramImage()), 1u << s) << "row " << r;
        EXPECT_EQ(SlotBytes(s), (Bytes{0x01, 0x04, 0x00})) << "row " << r;
        EXPECT_EQ(RowEdit(r)->text(), QStringLiteral("Scroll Lock")) << "row " << r;

        // Unticking here returns the word to 0; the exact comparison above needs that for the next
        // row.
        ModalScript back;
        back.Then(OnForm<TForm2>([](TForm2* f) { f->close(); }));
        ClickWith(RowCheck(r), back);
        EXPECT_EQ(DirectionWord(ProgramImage()), 0u) << "row " << r;
        EXPECT_EQ(RowEdit(r)->text(), QStringLiteral("Keyboard a and A")) << "row " << r;
    }
}

TEST_F(MainWindow, D7IsShownButCannotBeChanged) {
    ClickCheckBox(Form1->CheckBox15);
    EXPECT_FALSE(Form1->CheckBox15->isChecked());
    EXPECT_EQ(ProgramImage().dirMask[3], 0);

    // A configuration can hold D7 as an output even though the user cannot set it here, so Refresh
    // has to show the bit and a click has to leave it alone.
    ProgramImage().dirMask[3] = 0x80;
    SetSlot(31, 0x00, 0x05, 0x00);
    Form1->Refresh();
    EXPECT_TRUE(Form1->CheckBox15->isChecked());
    EXPECT_EQ(Form1->Edit15->text(), QStringLiteral("Активность IBUS"));
    ClickCheckBox(Form1->CheckBox15);
    EXPECT_TRUE(Form1->CheckBox15->isChecked());
    EXPECT_EQ(ProgramImage().dirMask[3], 0x80);

    // Its row still opens the picker that fits: the output picker.
    ModalScript script;
    script.Then(OnForm<TForm3>([](TForm3* f) {
        ClickRow(f->lbOutputs, 1);
        Click(f->btApply);
    }));
    ClickWith(Form1->Edit15, script);
    EXPECT_EQ(SlotBytes(31), (Bytes{0x00, 0x01, 0x00}));
}

// --- Pass-through switches -----------------------------------------------------

TEST_F(MainWindow, PassThroughBoxesKeepTheOtherFlagBits) {
    ConfigImage& img = ProgramImage();
    // The six upper bits are set and the two that the window knows are clear, so a handler that
    // overwrote the whole byte would be noticed.
    img.flags = 0xFC;
    Form1->Refresh();
    EXPECT_EQ(img.flags, 0xFC);
    EXPECT_FALSE(Form1->cbIbus2cdc->isChecked());
    EXPECT_FALSE(Form1->cbCdc2ibus->isChecked());

    // The clicks build on each other, each turning over one bit: 0xFC, 0xFD, 0xFF, 0xFE and back
    // to 0xFC. This covers both boxes going on and off while the other one is on or off.
    const struct {
        TCheckBox* box;
        uint8_t flags;
    } clicks[] = {{Form1->cbIbus2cdc, 0xFD},
                  {Form1->cbCdc2ibus, 0xFF},
                  {Form1->cbIbus2cdc, 0xFE},
                  {Form1->cbCdc2ibus, 0xFC}};
    for (const auto& c : clicks) {
        ClickCheckBox(c.box);
        EXPECT_EQ(img.flags, c.flags) << c.box->objectName().toStdString();
    }
    EXPECT_EQ(ActiveModal(), nullptr);

    // 0xA7 ends in binary 11 and 0x5C in 00, with different upper bits. In both cases Refresh must
    // set the two boxes and write nothing back to the flags.
    img.flags = 0xA7;
    Form1->Refresh();
    EXPECT_TRUE(Form1->cbIbus2cdc->isChecked());
    EXPECT_TRUE(Form1->cbCdc2ibus->isChecked());
    EXPECT_EQ(img.flags, 0xA7);
    img.flags = 0x5C;
    Form1->Refresh();
    EXPECT_FALSE(Form1->cbIbus2cdc->isChecked());
    EXPECT_FALSE(Form1->cbCdc2ibus->isChecked());
    EXPECT_EQ(img.flags, 0x5C);
}

} // namespace
