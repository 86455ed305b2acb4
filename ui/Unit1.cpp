/*
 * Runs the configurator's main window: it edits a configuration image in memory, moves it to and
 * from a device on a serial port and files, and opens the bus monitor and the button test. The
 * image from ProgramImage is the one store: clicks on rows and switches write to it, loading and
 * reading replace it, and Refresh redraws the controls from it. PortHandle and PortLine are shared
 * by the exchanges and the monitor from btConnectClick until btDisconnectClick. The constructor's
 * order matters: CreateControls makes the controls and their handlers, FormCreate maps slots to
 * them, InstallEditHistory wraps the handlers. Searches and reports run on worker threads with
 * connecting disabled.
 */
#include "Unit1.h"

#include "ConfigFile.h"
#include "ConfigImage.h"
#include "ConfigRows.h"
#include "DeviceSearch.h"
#include "DeviceSession.h"
#include "PortBoxDetails.h"
#include "PortDiscovery.h"
#include "PortWatch.h"
#include "ScreenFit.h"
#include "SlotTexts.h"
#include "SupportReport.h"
#include "Unit2.h"
#include "Unit3.h"
#include "WaitCursor.h"

#include <QAction>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

TForm1* Form1 = nullptr;
// Starts as INVALID_HANDLE_VALUE, the value that btMonitorClick and btButtonTestClick take to mean
// there is no port to attach the monitor to.
HANDLE PortHandle = INVALID_HANDLE_VALUE;
DeviceLine PortLine;

// Needs a running QApplication, since the constructor creates widgets.
void CreateForms() {
    Form1 = new TForm1;
}

namespace {

// Texts used in more than one place, in the program's language.
QString NotConnectedText() {
    // Free functions have no tr(), so the context is named by hand; it has to stay TForm1 for
    // these texts to be found beside those the form translates with tr().
    return QCoreApplication::translate("TForm1", "Не подключено");
}
QString LoadCaption() {
    return QCoreApplication::translate("TForm1", "Ошибка при загрузке конфигурации");
}
QString SaveCaption() {
    return QCoreApplication::translate("TForm1", "Ошибка при сохранении конфигурации");
}
QString FileFilter() {
    // Pairs of a shown name and its pattern, separated by bars; another file type needs both
    // halves.
    return QCoreApplication::translate("TForm1", "Файлы конфигурации|*.tvr|Все файлы|*.*");
}

// Tops of the pin rows' edit boxes, in row order B4 ... D7, and of the bus rows.
const int kPinEditTop[kPinRowCount] = {37,  64,  91,  118, 160, 187, 214, 241,
                                       268, 312, 339, 366, 393, 420, 447};
const int kBusEditTop[4] = {37, 64, 91, 118};

// A bus row's label shows the row's name; the window's definition puts a
// blank in front of the minus sign to centre it under the plus sign.
QString BusLabelCaption(int row) {
    // A row named + keeps its caption, a row named - becomes a blank and a minus. Only the label
    // gets the blank: accessible names are built from RowName itself.
    const QString name = RowName(row);
    return name == QLatin1String("-") ? QLatin1Char(' ') + name : name;
}

// Shows a row's text from its start. A text wider than the box is also the
// box's tooltip, so that the whole of it can still be read.
void SetRowText(TEdit* edit, const QString& text) {
    edit->SetText(text);
    // The line edit leaves its cursor at the end of a new text and would show
    // the tail of a long one; the start names the key.
    edit->setCursorPosition(0);
    // The room is the box's width less frame, text margins and the 4 pixels kept free. With a
    // frame of 2 and no margins, a box 209 wide leaves 209 - 4 - 4 = 201: a text of 201 pixels
    // fits, one of 202 gets the tooltip.
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const QMargins margins = edit->textMargins();
    // A line edit keeps 2 pixels free on either side of its text.
    const int room = edit->width() - 2 * frame - margins.left() - margins.right() - 4;
    const bool fits = edit->fontMetrics().horizontalAdvance(text) <= room;
    // Set in both cases, so that a short text also clears the tooltip a longer one left behind.
    edit->setToolTip(fits ? QString() : text);
}

} // namespace

TForm1::TForm1()
    : TForm(QStringLiteral("Form1"), QStringLiteral("Tavrel Configurator"), 654, 511,
            TBorderStyle::Sizeable, biSystemMenu | biMinimize | biMaximize,
            TPosition::ScreenCenter) {
    // The controls have to exist before FormCreate, which enters them in the slot tables, and
    // InstallEditHistory reads both those tables and the handlers set here.
    CreateControls();
    OnActivate = Handler(this, &TForm1::FormActivate);
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    FormCreate(this);
    InstallEditHistory();
    // ComPortList, ShowPorts after a disconnect and the watch's own signal all go through Watch.
    // It is connected before it is started, so that no change it reports goes unheard.
    Watch = new PortWatch(this);
    connect(Watch, &PortWatch::Changed, this,
            [this](const QList<PortInfo>& ports, const QStringList& appeared, const QStringList&) {
                PortsChanged(ports, appeared);
            });
    Watch->Start();
}

// The dialogs are deleted by hand; the controls are descendants of the form, and Qt deletes them
// with it.
TForm1::~TForm1() {
    delete OpenDialog1;
    delete SaveDialog1;
    delete ReportDialog;
}

void TForm1::CreateControls() {
    // These tables hold the addresses of the form's members, so that the loops below can fill
    // Label1, CheckBox1, Edit1 and the rest by row. Position r in each table must mean the same
    // row: a swapped entry would tie a check box to another row's direction.
    TLabel** labels[kPinRowCount] = {&Label1,  &Label2,  &Label3,  &Label4,  &Label5,
                                     &Label6,  &Label7,  &Label8,  &Label9,  &Label10,
                                     &Label11, &Label12, &Label13, &Label14, &Label15};
    TCheckBox** checks[kPinRowCount] = {&CheckBox1,  &CheckBox2,  &CheckBox3,  &CheckBox4,
                                        &CheckBox5,  &CheckBox6,  &CheckBox7,  &CheckBox8,
                                        &CheckBox9,  &CheckBox10, &CheckBox11, &CheckBox12,
                                        &CheckBox13, &CheckBox14, &CheckBox15};
    TEdit** edits[kRowCount] = {&Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,
                                &Edit8,  &Edit9,  &Edit10, &Edit11, &Edit12, &Edit13, &Edit14,
                                &Edit15, &Edit16, &Edit17, &Edit18, &Edit19};
    void (TForm1::*const handlers[kPinRowCount])(TObject*) = {
        &TForm1::CheckBox1Click,  &TForm1::CheckBox2Click,  &TForm1::CheckBox3Click,
        &TForm1::CheckBox4Click,  &TForm1::CheckBox5Click,  &TForm1::CheckBox6Click,
        &TForm1::CheckBox7Click,  &TForm1::CheckBox8Click,  &TForm1::CheckBox9Click,
        &TForm1::CheckBox10Click, &TForm1::CheckBox11Click, &TForm1::CheckBox12Click,
        &TForm1::CheckBox13Click, &TForm1::CheckBox14Click, &TForm1::CheckBox15Click};

    // Headings first so that they lie under the rows.
    Label16 = new TLabel(this, "Label16", 32, 8, 0, 13, tr("Порт"));
    Label17 = new TLabel(this, "Label17", 63, 8, 0, 13, tr("Выход"));
    Label18 = new TLabel(this, "Label18", 136, 8, 0, 13, tr("Действие"));
    Label19 = new TLabel(this, "Label19", 344, 8, 0, 13, QStringLiteral("I-BUS"));
    Label20 = new TLabel(this, "Label20", 440, 8, 0, 13, tr("Действие"));

    // Row r gets the controls numbered r + 1, with label and check box set slightly lower than the
    // edit box to line up with its text. For r = 4 the edit box Edit5 is at 160, CheckBox5 at 162
    // and Label5 at 163, and the click goes to CheckBox5Click, which passes row 4 on.
    for (int r = 0; r < kPinRowCount; ++r) {
        const QString caption = RowName(r);
        const int top = kPinEditTop[r];
        const QString n = QString::number(r + 1);
        *labels[r] = new TLabel(this, "Label" + n, 40, top + 3, 0, 13, caption);
        *checks[r] = new TCheckBox(this, "CheckBox" + n, 72, top + 2, 17, 17, QString());
        *edits[r] = new TEdit(this, "Edit" + n, 104, top, 209, 21);
        (*checks[r])->OnClick = Handler(this, handlers[r]);
        (*checks[r])->setAccessibleName(caption + ' ' + Label17->Caption());
        (*edits[r])->setAccessibleName(caption + ' ' + Label18->Caption());
        // A fixed direction (D7) is shown, never changed.
        (*checks[r])->setEnabled(!kRows[r].fixedDirection);
    }

    TLabel** busLabels[4] = {&Label21, &Label22, &Label23, &Label24};
    // The bus rows follow the pin rows in the row order, but have no check box. For b = 0, r is
    // 15, which gives Edit16 beside Label21.
    for (int b = 0; b < 4; ++b) {
        const int r = kPinRowCount + b;
        *busLabels[b] = new TLabel(this, "Label" + QString::number(21 + b), 352, kBusEditTop[b] + 3,
                                   0, 13, BusLabelCaption(r));
        *edits[r] = new TEdit(this, "Edit" + QString::number(r + 1), 416, kBusEditTop[b], 209, 21);
        (*edits[r])->setAccessibleName(RowName(r) + ' ' + Label20->Caption());
    }
    // All rows share one handler; Edit1Click finds out from Sender which slot was clicked.
    for (int r = 0; r < kRowCount; ++r)
        (*edits[r])->OnClick = Handler(this, &TForm1::Edit1Click);

    cbIbus2cdc =
        new TCheckBox(this, "cbIbus2cdc", 360, 189, 265, 17, tr("Передавать данные шины IBUS "));
    Label25 = new TLabel(this, "Label25", 376, 204, 249, 13,
                         tr("в виртуальный последовательный порт"), false);
    cbCdc2ibus = new TCheckBox(this, "cbCdc2ibus", 360, 240, 265, 17,
                               tr("Передавать данные из виртуального"));
    Label26 =
        new TLabel(this, "Label26", 376, 255, 0, 13, tr("последовательного порта в шину IBUS"));
    cbIbus2cdc->OnClick = Handler(this, &TForm1::cbIbus2cdcClick);
    cbCdc2ibus->OnClick = Handler(this, &TForm1::cbCdc2ibusClick);

    // Controls inside the group are placed from its corner at 344, 298. Its columns at 16 and 143
    // are therefore at 360 and 487 in the window, the left edges used for btMonitor and
    // btButtonTest below.
    GroupBox1 = new TGroupBox(this, "GroupBox1", 344, 298, 281, 170);
    cbComPorts = new TComboBox(GroupBox1, "cbComPorts", 16, 16, 121, 21);
    btFindDev = new TButton(GroupBox1, "btFindDev", 143, 15, 122, 25, tr("Повторить поиск"));
    btConnect = new TButton(GroupBox1, "btConnect", 16, 43, 121, 25, tr("Подключиться"));
    btDisconnect = new TButton(GroupBox1, "btDisconnect", 143, 43, 121, 25, tr("Отключиться"));
    stState = new TStaticText(GroupBox1, "stState", 16, 74, 249, 17, NotConnectedText());
    btReadConf = new TButton(GroupBox1, "btReadConf", 16, 97, 121, 25, tr("Прочитать"));
    btWriteConf = new TButton(GroupBox1, "btWriteConf", 143, 97, 122, 25, tr("Записать"));
    Bevel1 = new TBevel(GroupBox1, "Bevel1", 16, 128, 249, 17);
    btLoad = new TButton(GroupBox1, "btLoad", 16, 136, 121, 25, tr("Загрузить из файла"));
    btSave = new TButton(GroupBox1, "btSave", 143, 136, 122, 25, tr("Сохранить в файл"));
    // The window starts in the state that disconnected() sets. Whether btDisconnect is enabled
    // also serves as the connected flag that FormClose and ShowSwitchesInMonitor read.
    btDisconnect->setEnabled(false);
    btReadConf->setEnabled(false);
    btWriteConf->setEnabled(false);
    // In the free space under the group, in line with its left column.
    btMonitor = new TButton(this, "btMonitor", 360, 476, 121, 25,
                            QCoreApplication::translate("TForm1", "Монитор шины"));
    btMonitor->setEnabled(false);
    btMonitor->OnClick = Handler(this, &TForm1::btMonitorClick);
    // Beside it, in line with the group's right column.
    btButtonTest = new TButton(this, "btButtonTest", 487, 476, 122, 25,
                               QCoreApplication::translate("TForm1", "Проверка кнопок"));
    btButtonTest->OnClick = Handler(this, &TForm1::btButtonTestClick);
    // Under the pin rows, in line with the edit boxes' right edge: the bottom
    // row beside the group is the monitor's and the button test's.
    btFindDevice = new TButton(this, "btFindDevice", 191, 476, 122, 25, tr("Найти устройство"));
    btFindDevice->OnClick = Handler(this, &TForm1::btFindDeviceClick);
    btSaveReport = new TButton(this, "btSaveReport", 64, 476, 121, 25, tr("Сохранить отчёт"));
    btSaveReport->OnClick = Handler(this, &TForm1::btSaveReportClick);

    btFindDev->OnClick = Handler(this, &TForm1::btFindDevClick);
    btConnect->OnClick = Handler(this, &TForm1::btConnectClick);
    btDisconnect->OnClick = Handler(this, &TForm1::btDisconnectClick);
    btReadConf->OnClick = Handler(this, &TForm1::btReadConfClick);
    btWriteConf->OnClick = Handler(this, &TForm1::btWriteConfClick);
    btLoad->OnClick = Handler(this, &TForm1::btLoadClick);
    btSave->OnClick = Handler(this, &TForm1::btSaveClick);
    // The file buttons by the keyboard from anywhere in the window, as the
    // standard keys of opening and saving; their tool tips name the keys.
    for (auto [button, key] : {std::pair{btLoad, QKeySequence(Qt::CTRL | Qt::Key_O)},
                               std::pair{btSave, QKeySequence(Qt::CTRL | Qt::Key_S)}}) {
        // The action belongs to the window and not to the button, so that its shortcut works
        // wherever the focus is in the window.
        auto* action = new QAction(button->text(), this);
        action->setShortcut(key);
        // Clicks the button instead of calling a handler, so the key also goes through the
        // wrappers that InstallEditHistory puts around OnClick later. The capture is written
        // button = button because a C++17 lambda cannot capture a structured binding by its name.
        connect(action, &QAction::triggered, button, [button = button] { button->click(); });
        addAction(action);
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(button->text(), key.toString(QKeySequence::NativeText)));
    }

    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->DefaultExt = QStringLiteral("tvr");
    SaveDialog1->Filter = FileFilter();
    SaveDialog1->Title = tr("Сохранить конфигурацию клавиш");
    ReportDialog = new TSaveDialog(this);
    ReportDialog->DefaultExt = QStringLiteral("txt");
    ReportDialog->Filter = tr("Текстовые файлы|*.txt|Все файлы|*.*");
    ReportDialog->Title = tr("Сохранить отчёт");
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->DefaultExt = QStringLiteral("tvr");
    OpenDialog1->Filter = FileFilter();

    // Comes after the last control is created, since the list takes the pointers' values at this
    // moment. The order goes down the edit boxes first, then the check boxes, so it differs from
    // the order of creation. A new control has to be entered here to get its place.
    SetTabOrder({Edit1,      Edit2,        Edit3,      Edit4,        Edit5,        Edit6,
                 Edit7,      Edit8,        Edit9,      Edit10,       Edit11,       Edit12,
                 Edit13,     Edit14,       Edit15,     CheckBox1,    CheckBox2,    CheckBox3,
                 CheckBox4,  CheckBox5,    CheckBox6,  CheckBox7,    CheckBox8,    CheckBox9,
                 CheckBox10, CheckBox11,   CheckBox12, CheckBox13,   CheckBox14,   CheckBox15,
                 Edit16,     Edit17,       Edit18,     Edit19,       btFindDev,    cbComPorts,
                 btConnect,  btDisconnect, btReadConf, btWriteConf,  btLoad,       btSave,
                 cbIbus2cdc, cbCdc2ibus,   btMonitor,  btButtonTest, btSaveReport, btFindDevice});
    Edit1->setFocus();
}

// Starts the image and builds the tables from slot to control. The image is indexed by slot, the
// window by row, and kRows[r].slot leads from one to the other.
void TForm1::FormCreate(TObject*) {
    InitImage(ProgramImage());
    Updating = false;
    // Cleared first because a slot need not have a row in the window; the loops over slots skip
    // the entries that stay null.
    for (int s = 0; s < kSlotCount; ++s) {
        SlotEdits[s] = nullptr;
        SlotChecks[s] = nullptr;
    }
    TEdit* const edits[kRowCount] = {Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,
                                     Edit8,  Edit9,  Edit10, Edit11, Edit12, Edit13, Edit14,
                                     Edit15, Edit16, Edit17, Edit18, Edit19};
    TCheckBox* const checks[kPinRowCount] = {
        CheckBox1, CheckBox2,  CheckBox3,  CheckBox4,  CheckBox5,  CheckBox6,  CheckBox7, CheckBox8,
        CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14, CheckBox15};
    for (int r = 0; r < kRowCount; ++r)
        SlotEdits[kRows[r].slot] = edits[r];
    // The boxes start empty; the image's texts come with the first Refresh.
    for (int s = 0; s < kSlotCount; ++s)
        if (SlotEdits[s])
            SetRowText(SlotEdits[s], QString());
    for (int r = 0; r < kPinRowCount; ++r)
        SlotChecks[kRows[r].slot] = checks[r];
}

// Goes through the button so that activation and a user's repeated search take the same path,
// ending in ComPortList.
void TForm1::FormActivate(TObject*) {
    btFindDev->Click();
}

// The question about unsaved edits comes first, so that a refused close leaves the connection as
// it was. After that the port is released, and then the worker threads are waited for.
void TForm1::FormClose(TObject*, TCloseAction& Action) {
    if (!MayLoseEdits()) {
        Action = TCloseAction::caNone;
        return;
    }
    // Uses the button's own handler, so that the monitor is detached and the port closed just as
    // on a user's click.
    if (btDisconnect->isEnabled())
        btDisconnect->Click();
    // A search still asking its ports ends first (within an identify's time).
    if (Search)
        Search->wait();
    if (Reporting)
        Reporting->wait();
}

// Redraws every row and both switches from the image. Called after loading and reading, and given
// to the edit history as its callback.
void TForm1::Refresh() {
    // SetChecked runs OnClick when the state changes. Without this flag DirectionChange would take
    // a redraw for a user's click and open a picker for each box that changes.
    Updating = true;
    ConfigImage& img = ProgramImage();
    // Bit s of the word is the direction of slot s, set for an output. A word of 5 (binary 101)
    // checks the boxes of slots 0 and 2 and clears the others.
    const uint32_t word = DirectionWord(img);
    for (int s = 0; s < kPinSlotCount; ++s)
        if (SlotChecks[s])
            SlotChecks[s]->SetChecked((word >> s) & 1u);
    // The pickers' MakeStr gives these same texts; taken from their one home,
    // a redraw does not make the pickers before they are first opened.
    for (int s = 0; s < kSlotCount; ++s)
        if (SlotEdits[s])
            SetRowText(SlotEdits[s], SlotText(img, s));
    // The switches' handlers do not look at Updating. When a box changes here, its handler writes
    // back the value just read from the image, which leaves the switch as it is.
    cbIbus2cdc->SetChecked(SwitchOn(img, 0));
    cbCdc2ibus->SetChecked(SwitchOn(img, 1));
    // Called here as well because the switches' handlers run only when a box changes.
    ShowSwitchesInMonitor();
    Updating = false;
    // History is still null until InstallEditHistory has run.
    if (History)
        History->Shown();
}

// Puts the window into its connected state; it opens nothing itself. btConnectClick hands it to
// ConnectDevice to be called from there. Searching, reporting and choosing a port are closed off
// while the connection holds the port.
void TForm1::connected() {
    btFindDevice->setEnabled(false);
    btSaveReport->setEnabled(false);
    cbComPorts->setEnabled(false);
    btFindDev->setEnabled(false);
    btConnect->setEnabled(false);
    btDisconnect->setEnabled(true);
    btReadConf->setEnabled(true);
    btWriteConf->setEnabled(true);
    btMonitor->setEnabled(true);
    // Has to follow the enabling of btDisconnect, which the button test's bus display is told
    // about as the connected state.
    ShowSwitchesInMonitor();
}

// The reverse of connected(); btDisconnectClick calls it once the port has been closed.
void TForm1::disconnected() {
    btFindDevice->setEnabled(true);
    btSaveReport->setEnabled(true);
    cbComPorts->setEnabled(true);
    // Ports that came or went during the connection were only noted by PortsChanged; the list
    // catches up now from what the watch last knew.
    if (PortsStale)
        ShowPorts(Watch->Known());
    btFindDev->setEnabled(true);
    btConnect->setEnabled(true);
    btDisconnect->setEnabled(false);
    btReadConf->setEnabled(false);
    btWriteConf->setEnabled(false);
    btMonitor->setEnabled(false);
    stState->SetCaption(NotConnectedText());
    // Comes after btDisconnect is disabled, so that the button test is told there is no
    // connection.
    ShowSwitchesInMonitor();
}

void TForm1::iochange() {}

// Handles a click on any row's edit box. It finds the slot by comparing Sender with the table,
// reads the slot's values, passes them to the picker that suits the slot, shows the text returned
// and writes the values to the image. DirectionChange calls it too, with the row's edit box as
// Sender.
void TForm1::Edit1Click(TObject* Sender) {
    int s = 0;
    while (s < kSlotCount && SlotEdits[s] != Sender)
        ++s;
    // A sender that is no row's edit box is ignored; going on would index past the table.
    if (s == kSlotCount)
        return;
    TEdit* edit = SlotEdits[s];
    ConfigImage& img = ProgramImage();
    // The image decides between action and output, not the check box. For a pin row this depends
    // on the direction stored, so a direction change must reach the image before this call.
    if (IsActionSlot(img, s)) {
        int32_t page, keycode, modifers;
        ReadAction(img, s, page, keycode, modifers);
        SetRowText(edit, ActionPicker()->get(page, keycode, modifers));
        WriteAction(img, s, page, keycode, modifers);
    } else {
        int32_t code;
        bool invert;
        ReadOutput(img, s, code, invert);
        SetRowText(edit, OutputPicker()->get(code, invert));
        WriteOutput(img, s, code, invert);
    }
}

// A pin changed between input and output needs a new kind of value, so the picker for it opens at
// once. Edit1Click is called directly and not through the box's OnClick: that one is wrapped by
// the edit history, and the check box's own wrapper already covers both the direction and the
// value.
void TForm1::DirectionChange(int row) {
    if (Updating)
        return;
    const int s = kRows[row].slot;
    // Stored before Edit1Click, which chooses the picker by it. In the opposite order a pin just
    // made an output would still be offered an action.
    SetRowOutput(ProgramImage(), row, SlotChecks[s]->Checked());
    Edit1Click(SlotEdits[s]);
    iochange();
}

// Each of these handlers passes its check box's number less one as the row, matching its place in
// the handlers table of CreateControls.
void TForm1::CheckBox1Click(TObject*) {
    DirectionChange(0);
}
void TForm1::CheckBox2Click(TObject*) {
    DirectionChange(1);
}
void TForm1::CheckBox3Click(TObject*) {
    DirectionChange(2);
}
void TForm1::CheckBox4Click(TObject*) {
    DirectionChange(3);
}
void TForm1::CheckBox5Click(TObject*) {
    DirectionChange(4);
}
void TForm1::CheckBox6Click(TObject*) {
    DirectionChange(5);
}
void TForm1::CheckBox7Click(TObject*) {
    DirectionChange(6);
}
void TForm1::CheckBox8Click(TObject*) {
    DirectionChange(7);
}
void TForm1::CheckBox9Click(TObject*) {
    DirectionChange(8);
}
void TForm1::CheckBox10Click(TObject*) {
    DirectionChange(9);
}
void TForm1::CheckBox11Click(TObject*) {
    DirectionChange(10);
}
void TForm1::CheckBox12Click(TObject*) {
    DirectionChange(11);
}
void TForm1::CheckBox13Click(TObject*) {
    DirectionChange(12);
}
void TForm1::CheckBox14Click(TObject*) {
    DirectionChange(13);
}
void TForm1::CheckBox15Click(TObject*) {
    DirectionChange(14);
}

// Switch 0 of the image is cbIbus2cdc and switch 1 is cbCdc2ibus; Refresh and
// ShowSwitchesInMonitor count on the same numbers.
void TForm1::cbIbus2cdcClick(TObject*) {
    SetSwitch(ProgramImage(), 0, cbIbus2cdc->Checked());
    ShowSwitchesInMonitor();
}

void TForm1::cbCdc2ibusClick(TObject*) {
    SetSwitch(ProgramImage(), 1, cbCdc2ibus->Checked());
    ShowSwitchesInMonitor();
}

// Brings the two helper windows up to date with the switches, and the button test with the
// connection as well. Either window may not have been made yet, so it can be called at any time;
// both are brought up to date when they are created.
void TForm1::ShowSwitchesInMonitor() {
    if (Monitor)
        Monitor->ShowSwitches(SwitchOn(ProgramImage(), 0), SwitchOn(ProgramImage(), 1));
    if (ButtonTest)
        ButtonTest->ShowBus(btDisconnect->isEnabled(), SwitchOn(ProgramImage(), 0));
}

// Reads the ports anew and selects the last entry. Unlike PortsChanged, it does not keep a typed
// text when the list has entries.
void TForm1::ComPortList() {
    const QList<PortInfo> ports = AvailablePorts();
    // The watch is told of this list, so that it compares later changes with what the box now
    // shows.
    Watch->SetKnown(ports);
    ShowPorts(ports);
    // With three entries this selects index 2. The ports in ExtraPorts come last in the list, so
    // where there are some, the last of them is chosen.
    if (cbComPorts->count() > 0)
        cbComPorts->SetItemIndex(cbComPorts->count() - 1);
}

void TForm1::ShowPorts(const QList<PortInfo>& ports) {
    // Kept across the refill, since replacing a combo box's items can change its text.
    const QString typed = cbComPorts->Text();
    QStringList names, details;
    for (const PortInfo& port : ports) {
        names << port.name;
        details << PortDetailsText(port);
    }
    // The extra ports go behind the found ones, so that entry i of details still belongs to item
    // i; the extra ports have no details.
    cbComPorts->SetItems(names + ExtraPorts);
    ShowPortDetails(cbComPorts, details);
    cbComPorts->SetText(typed);
    PortsStale = false;
}

// Takes a change seen by the watch. With no new port the text in the box stays; with several, the
// last one that appeared is selected.
void TForm1::PortsChanged(const QList<PortInfo>& ports, const QStringList& appeared) {
    // While connected the box shows the connection's port; the list is
    // brought up to date once disconnected.
    if (!cbComPorts->isEnabled()) {
        // disconnected() looks at this flag and redraws the list then.
        PortsStale = true;
        return;
    }
    ShowPorts(ports);
    // A port that appears is selected: the user has just plugged it in.
    // Otherwise the text stays what it was, typed or chosen.
    if (!appeared.isEmpty())
        cbComPorts->SetItemIndex(int(cbComPorts->Items().indexOf(appeared.last())));
}

void TForm1::btFindDevClick(TObject*) {
    ComPortList();
}

// Opens the port named in the box and identifies the device. There are three ways out: success
// shows the version, a port that did not open leaves only the reason and the advice, and a port
// that opened without a proper reply is disconnected again.
void TForm1::btConnectClick(TObject*) {
    WaitCursor wait;
    const ConnectOutcome outcome =
        ConnectDevice(cbComPorts->Text(), ProgramImage(), PortHandle, PortLine, [this] {
            // Called from inside ConnectDevice, so the window may already be in its connected
            // state when the outcome turns out to be a failure. That is why a failed reply ends
            // with btDisconnect->Click().
            connected();
            // An open monitor watches the new port: the bus traffic that
            // identifying reads through is kept for it.
            if (Monitor)
                PortLine.KeepReadThrough(true);
        });
    // Restored before the message boxes below, which would otherwise appear under the wait cursor.
    wait.Restore();
    if (outcome.ok() && Monitor)
        Monitor->Attach(PortHandle, PortLine);
    if (outcome.ok()) {
        stState->SetCaption(tr("Подключено, версия: %1").arg(outcome.version));
        return;
    }
    // The status line keeps its short text; the whole reason, with what to
    // do about it, is shown where it fits.
    const QString advice = ConnectAdvice(outcome.trouble);
    if (!outcome.opened) {
        stState->SetCaption(tr("Не подключено: %1").arg(outcome.failure.reason));
        if (!advice.isEmpty())
            MessageBoxW(this, advice, NotConnectedText(), MB_ICONERROR);
        // Returns without disconnecting: the port was not opened, so there is nothing to close.
        return;
    }
    const QString wrong = tr("От устройства получен не правильный отклик");
    ShowMessage(advice.isEmpty() ? wrong : wrong + QStringLiteral("\n\n") + advice);
    // Undoes connected(), detaches the monitor, closes the port and sets the status text back.
    btDisconnect->Click();
}

// Releases the port from its users inward: first the monitor lets go, then the line ends, then the
// handle is closed. The controls change last, when the port is free for another connection or a
// search.
void TForm1::btDisconnectClick(TObject*) {
    if (Monitor)
        Monitor->Detach();
    PortLine.End();
    ClosePort(PortHandle);
    disconnected();
}

// The common frame of reading and writing the configuration: exchange does the transfer, done and
// failed are the messages for its two outcomes. It needs a connection, and the caller redraws the
// window where the image may have changed.
void TForm1::RunExchange(const std::function<LinkFault()>& exchange, const QString& done,
                         const QString& failed) {
    WaitCursor wait;
    // The monitor lends the port to the exchange and gets back the bus
    // traffic read through, before the outcome's message.
    if (Monitor)
        Monitor->HandOver();
    const LinkFault fault = exchange();
    if (Monitor)
        Monitor->TakeBack();
    wait.Restore();
    if (fault == LinkFault::None) {
        // After a successful transfer in either direction device and image agree, so MayLoseEdits
        // no longer has to ask.
        History->Kept();
        MessageBoxW(this, done, tr("Успех"), MB_ICONINFORMATION);
    } else {
        MessageBoxW(this, failed, tr("Ошибка"), MB_ICONERROR);
    }
}

void TForm1::btReadConfClick(TObject*) {
    RunExchange([] { return ReadConfiguration(ProgramImage(), PortLine); },
                tr("Конфигурация считана успешно"), tr("Ошибка при считывании конфигурации"));
    // Runs after a failed read too, so the window shows whatever the image holds by then.
    Refresh();
}

void TForm1::btWriteConfClick(TObject*) {
    RunExchange([] { return WriteConfiguration(ProgramImage(), PortLine).fault; },
                tr("Конфигурация записана успешно"), tr("Ошибка во время записи конфигурации"));
}

void TForm1::btLoadClick(TObject*) {
    if (OpenDialog1->Execute())
        LoadFromFile(OpenDialog1->FileName);
}

// Loads a configuration into the image and reports the result. Only a successful load tells the
// history that the image is kept; edits made before a failed one still count as unsaved.
void TForm1::LoadFromFile(const QString& FileName) {
    QString error;
    switch (LoadConfigFile(FileName, ProgramImage(), error)) {
    case LoadStatus::Loaded:
        History->Kept();
        ShowMessage(tr("Конфигурация загружена успешно"));
        Refresh();
        break;
    case LoadStatus::NotAccepted:
        // The image keeps what it held; the window is redrawn all the same.
        MessageBoxW(this, tr("Формат файла не соответсвует"), LoadCaption(), MB_ICONERROR);
        Refresh();
        break;
    case LoadStatus::Failed:
        MessageBoxW(this, error, LoadCaption(), MB_ICONERROR);
        break;
    }
}

void TForm1::btSaveClick(TObject*) {
    if (!SaveDialog1->Execute())
        return;
    const QString name = SaveDialog1->FileName;
    // Asked before anything is written; a refusal ends the save with the history unchanged, so the
    // edits stay marked as unsaved.
    if (!MaySaveTo(this, name, SaveCaption()))
        return;
    QString error;
    if (SaveConfigFile(name, ProgramImage(), error)) {
        // MayLoseEdits learns from this mark whether the save it started succeeded, as this
        // handler returns nothing.
        History->Kept();
        ShowMessage(tr("Конфигурация успешно сохранена"));
    } else {
        MessageBoxW(this, error, SaveCaption(), MB_ICONERROR);
    }
}

// The smallest rectangle around the device group and the two buttons below it, which
// btMonitorClick gives to PlaceBeside.
QRect TForm1::DeviceButtonsShown() const {
    return ShownRect(GroupBox1).united(ShownRect(btMonitor)).united(ShownRect(btButtonTest));
}

// Makes the monitor and, if the button test exists already, feeds it the monitor's bus items.
// Where the monitor is made first, btButtonTestClick makes that connection instead, so there is
// one in either order and no item arrives twice.
void TForm1::MakeMonitor() {
    Monitor = new TBusMonitorForm(this);
    if (ButtonTest)
        connect(Monitor, &TBusMonitorForm::Arrived, ButtonTest, &TButtonTestForm::BusItems);
    ShowSwitchesInMonitor();
}

void TForm1::btMonitorClick(TObject*) {
    if (!Monitor)
        MakeMonitor();
    // Attached only when it is not on this port yet, so a second click does not start it over.
    if (PortHandle != INVALID_HANDLE_VALUE && Monitor->Port() != PortHandle)
        Monitor->Attach(PortHandle, PortLine);
    // Placed only while hidden; a monitor the user has moved stays where it is and is just brought
    // to the front.
    if (!Monitor->isVisible())
        PlaceBeside(Monitor, this, DeviceButtonsShown());
    Monitor->show();
    Monitor->raise();
    Monitor->activateWindow();
}

// Opens the button test. It takes its bus items from the monitor, so the monitor is created as
// well if need be, but is not shown.
void TForm1::btButtonTestClick(TObject*) {
    if (!ButtonTest) {
        ButtonTest = new TButtonTestForm(this);
        connect(ButtonTest, &TButtonTestForm::Matched, this,
                [this](const std::vector<int>& rows) { FlashRows(rows); });
        if (Monitor)
            connect(Monitor, &TBusMonitorForm::Arrived, ButtonTest, &TButtonTestForm::BusItems);
        else
            MakeMonitor();
        ShowSwitchesInMonitor();
    }
    // Connected: the bus is watched, whether the monitor is shown or not.
    if (PortHandle != INVALID_HANDLE_VALUE && Monitor->Port() != PortHandle)
        Monitor->Attach(PortHandle, PortLine);
    // Beside the window where there is room; where there is not, the rows
    // that flash stay in view where they can.
    if (!ButtonTest->isVisible())
        PlaceBeside(ButtonTest, this,
                    ShownRect(Edit1).united(ShownRect(Edit15)).united(ShownRect(Edit19)));
    ButtonTest->show();
    ButtonTest->raise();
    ButtonTest->activateWindow();
}

// Lights up the edit boxes of the given rows for kFlashMs milliseconds. Numbers outside the rows
// are skipped, as they would index past kRows.
void TForm1::FlashRows(const std::vector<int>& rows) {
    for (int r : rows) {
        if (r < 0 || r >= kRowCount)
            continue;
        TEdit* edit = SlotEdits[kRows[r].slot];
        // A reference to the array's entry, so that the timer made below is stored and used again
        // for the row's next flash.
        QTimer*& timer = FlashTimers[r];
        if (!timer) {
            timer = new QTimer(this);
            timer->setSingleShot(true);
            timer->setInterval(kFlashMs);
            connect(timer, &QTimer::timeout, edit, [edit] {
                // An empty palette drops the box's own colours, and it takes those of its
                // surroundings again.
                edit->setPalette(QPalette());
                edit->setProperty("flashing", false);
            });
        }
        // Text is set along with Base, so that a theme's light text does not end up on the light
        // flash colour.
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, QColor(0xff, 0xd8, 0x4a));
        p.setColor(QPalette::Text, QColor(0, 0, 0));
        edit->setPalette(p);
        edit->setProperty("flashing", true);
        // Starting a running timer begins its time anew, so a row matched again during its flash
        // stays lit for the full time after the last match.
        timer->start();
    }
}

// Asks the candidate ports for a device on a worker thread, so that the window keeps responding,
// and passes the results to SearchFinished.
void TForm1::btFindDeviceClick(TObject*) {
    // The USB ports, those given on the command line, and a port typed that
    // is none of the list's.
    QStringList ports = SearchCandidates(AvailablePorts()) + ExtraPorts;
    const QString typed = cbComPorts->Text().trimmed();
    if (!typed.isEmpty() && !cbComPorts->Items().contains(typed))
        ports << typed;
    // A port given on the command line may also be among those found; each port is asked once.
    ports.removeDuplicates();
    if (ports.isEmpty()) {
        MessageBoxW(this,
                    tr("Нет ни одного USB-порта: устройство не подключено, или его кабель передаёт "
                       "только питание, без данных. Подключите устройство кабелем с данными; его "
                       "порт появится в списке сам."),
                    btFindDevice->text(), MB_ICONERROR);
        return;
    }
    // Connecting would meet the search on its ports: both wait for it.
    PortsBusy(true);
    // Shared by the worker, which fills the list, and the finished handler, which reads it. The
    // two do not touch it at the same time, since finished is emitted after the worker's function
    // has returned.
    auto results = std::make_shared<QList<SearchResult>>();
    QThread* search = QThread::create([ports, results] { *results = SearchDevices(ports); });
    // Kept so that FormClose can wait for the search.
    Search = search;
    // With the form as context the handler runs in the window's thread, where controls may be
    // touched. It is connected before start(), so that even a very short search is not missed.
    connect(search, &QThread::finished, this, [this, search, results] {
        search->deleteLater();
        PortsBusy(false);
        SearchFinished(*results);
    });
    search->start();
}

// Closes off what would compete for the ports while a worker uses them. Enabling all three again
// is right because a worker can only be started while disconnected, and connecting stays disabled
// until it ends.
void TForm1::PortsBusy(bool busy) {
    btFindDevice->setEnabled(!busy);
    btSaveReport->setEnabled(!busy);
    btConnect->setEnabled(!busy);
}

void TForm1::btSaveReportClick(TObject*) {
    if (!ReportDialog->Execute())
        return;
    const QString name = ReportDialog->FileName;
    // The same rules as every other save: no device or folder, and an
    // existing file only replaced when the user says so.
    if (!MaySaveTo(this, name, tr("Ошибка при сохранении отчёта")))
        return;
    // Read here because controls may only be used from the window's thread; the worker gets its
    // own copy of the text.
    const QString port = cbComPorts->Text();
    PortsBusy(true);
    auto report = std::make_shared<QString>();
    QThread* gather = QThread::create([port, report] {
        *report = SupportReport(port, QCoreApplication::applicationVersion(), 10);
    });
    Reporting = gather;
    // Writing the file and showing messages happen back in the window's thread. The name was
    // settled before the gathering, so no question is left for this point.
    connect(gather, &QThread::finished, this, [this, gather, report, name] {
        gather->deleteLater();
        PortsBusy(false);
        QString error;
        if (!SaveFileContent(name, report->toUtf8(), error)) {
            MessageBoxW(this, error, tr("Ошибка при сохранении отчёта"), MB_ICONERROR);
            return;
        }
        ShowMessage(tr("Отчёт сохранён: %1").arg(name));
    });
    gather->start();
}

// Selects the first port on which a device was found and shows the summary of all results. With
// none found the box keeps its text and the message has the error icon.
void TForm1::SearchFinished(const QList<SearchResult>& results) {
    for (const SearchResult& r : results) {
        if (!r.found)
            continue;
        // The port found is selected; connecting stays the user's click.
        const int index = int(cbComPorts->Items().indexOf(r.port));
        // A port typed by hand may be missing from the list, which gives -1; its name is then set
        // as text.
        if (index >= 0)
            cbComPorts->SetItemIndex(index);
        else
            cbComPorts->SetText(r.port);
        break;
    }
    const bool found =
        std::any_of(results.begin(), results.end(), [](const SearchResult& r) { return r.found; });
    MessageBoxW(this, SearchSummary(results), btFindDevice->text(),
                found ? MB_ICONINFORMATION : MB_ICONERROR);
}

// Wraps the click handlers so that the history records what they change, and adds undo and redo to
// the window. It must run after CreateControls and FormCreate; an OnClick assigned later would
// replace its wrapper, and those changes would go unrecorded.
void TForm1::InstallEditHistory() {
    History = new EditHistory(
        ProgramImage(), [this] { Refresh(); }, this);
    for (int r = 0; r < kRowCount; ++r) {
        TEdit* edit = SlotEdits[kRows[r].slot];
        // The accessible name, made of the row's name and the column's heading, tells the recorded
        // edits apart.
        edit->OnClick = History->Recorded(edit->accessibleName(), edit->OnClick);
        // The bus rows have no check box; their entries are null.
        if (TCheckBox* check = SlotChecks[kRows[r].slot])
            check->OnClick = History->Recorded(check->accessibleName(), check->OnClick);
    }
    for (TCheckBox* box : {cbIbus2cdc, cbCdc2ibus})
        box->OnClick = History->Recorded(box->objectName(), box->OnClick);
    // Loading and reading ask about unsaved edits first; what they replace
    // can be undone.
    for (TButton* button : {btLoad, btReadConf}) {
        const TNotifyEvent replace = History->Recorded(button->text(), button->OnClick);
        // The question stands outside the recorded handler: when the user declines, nothing is run
        // or recorded. The old handler was copied into replace first, since OnClick is overwritten
        // here.
        button->OnClick = [this, replace](TObject* Sender) {
            if (MayLoseEdits())
                replace(Sender);
        };
    }

    QAction* undo = History->Stack()->createUndoAction(this);
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction* redo = History->Stack()->createRedoAction(this);
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // A shortcut works only once its action belongs to a widget; added to the form, undo and redo
    // are there for the whole window.
    addAction(undo);
    addAction(redo);
}

// Tells whether the caller may go on to replace or leave the image. Without unsaved edits it
// agrees at once; otherwise the user may save, discard or cancel.
bool TForm1::MayLoseEdits() {
    if (!History->Modified())
        return true;
    switch (MessageBoxW(this, tr("Конфигурация изменена и не сохранена. Сохранить её в файл?"),
                        Caption(), MB_ICONQUESTION | MB_YESNOCANCEL)) {
    case IDYES:
        btSaveClick(btSave);
        return !History->Modified(); // a cancelled or failed save keeps the edits
    case IDNO:
        return true;
    // Cancel, and any other way of leaving the question, keeps the edits and stops the caller.
    default:
        return false;
    }
}
