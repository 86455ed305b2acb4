#pragma once
// The main window: one row for each configurable input pin and each bus
// button, the two pass-through switches, and the port, device and file
// buttons. It owns the program's configuration image and port handle.

#include "BusMonitorForm.h"
#include "ButtonTestForm.h"
#include "DeviceSession.h"
#include "Dialogs.h"
#include "EditHistory.h"
#include "PortInfo.h"
#include "PortWatch.h"
#include "Toolkit.h"
#include "UComPort.h"

#include "ConfigRows.h"

#include <QPointer>
#include <QStringList>
#include <QThread>

#include <functional>

class TForm1 : public TForm {
    Q_OBJECT
  public:
    TForm1();
    ~TForm1() override;

    // Pin rows.
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12, *Label13, *Label14, *Label15;
    TCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7,
        *CheckBox8, *CheckBox9, *CheckBox10, *CheckBox11, *CheckBox12, *CheckBox13, *CheckBox14,
        *CheckBox15;
    TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11,
        *Edit12, *Edit13, *Edit14, *Edit15;
    // Column headings.
    TLabel *Label16, *Label17, *Label18, *Label19, *Label20;
    // Bus-button rows.
    TLabel *Label21, *Label22, *Label23, *Label24;
    TEdit *Edit16, *Edit17, *Edit18, *Edit19;
    // Pass-through switches and their continuation labels.
    TCheckBox* cbIbus2cdc;
    TLabel* Label25;
    TCheckBox* cbCdc2ibus;
    TLabel* Label26;
    // Port, device and file group.
    TGroupBox* GroupBox1;
    TComboBox* cbComPorts;
    TButton* btFindDev;
    TButton* btConnect;
    TButton* btDisconnect;
    TStaticText* stState;
    TButton* btReadConf;
    TButton* btWriteConf;
    TBevel* Bevel1;
    TButton* btLoad;
    TButton* btSave;
    // Opens the bus monitor, under the group; enabled while connected.
    TButton* btMonitor;
    // Searches the USB ports (and those given on the command line) for the
    // device, beside btMonitor; enabled while not connected.
    TButton* btFindDevice;
    // Saves a report on the port and the device for a support forum (a text
    // file), beside btFindDevice; enabled while not connected.
    TButton* btSaveReport;
    TSaveDialog* ReportDialog;
    // The bus monitor's window, made at the first click on btMonitor.
    TBusMonitorForm* Monitor = nullptr;
    // Opens the button test, beside btMonitor; always enabled.
    TButton* btButtonTest;
    // The button test's window, made at the first click on btButtonTest.
    TButtonTestForm* ButtonTest = nullptr;
    // The file dialogs are no widgets; the window owns them.
    TSaveDialog* SaveDialog1;
    TOpenDialog* OpenDialog1;

    // Each slot's edit box and direction check box; nullptr where the slot
    // has no row (or, for check boxes, no direction).
    TEdit* SlotEdits[48];
    TCheckBox* SlotChecks[48];
    // Set while Refresh changes the controls; the direction handlers then
    // do nothing.
    bool Updating;

    // Ports offered after the system's own, such as a simulated device's
    // pseudo-terminal given on the command line. Empty normally.
    QStringList ExtraPorts;

    // Undo and redo of the image's changes (Ctrl+Z; Ctrl+Y, Ctrl+Shift+Z)
    // and whether it holds edits kept neither in a file nor on the device.
    EditHistory* History = nullptr;

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // Redraws every row and switch from the configuration image.
    void Refresh();
    void connected();
    void disconnected();
    // Called at the end of every direction handler: a hook the window
    // definitions name, kept without behaviour.
    void iochange();

    void Edit1Click(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void CheckBox3Click(TObject* Sender);
    void CheckBox4Click(TObject* Sender);
    void CheckBox5Click(TObject* Sender);
    void CheckBox6Click(TObject* Sender);
    void CheckBox7Click(TObject* Sender);
    void CheckBox8Click(TObject* Sender);
    void CheckBox9Click(TObject* Sender);
    void CheckBox10Click(TObject* Sender);
    void CheckBox11Click(TObject* Sender);
    void CheckBox12Click(TObject* Sender);
    void CheckBox13Click(TObject* Sender);
    void CheckBox14Click(TObject* Sender);
    void CheckBox15Click(TObject* Sender);
    void cbIbus2cdcClick(TObject* Sender);
    void cbCdc2ibusClick(TObject* Sender);

    void ComPortList();
    // Follows the system's ports while not connected (PortsChanged).
    PortWatch* Watch = nullptr;
    void btFindDevClick(TObject* Sender);
    void btConnectClick(TObject* Sender);
    void btDisconnectClick(TObject* Sender);
    void btReadConfClick(TObject* Sender);
    void btWriteConfClick(TObject* Sender);
    void btLoadClick(TObject* Sender);
    void btSaveClick(TObject* Sender);
    void btMonitorClick(TObject* Sender);
    void btButtonTestClick(TObject* Sender);
    // Highlights the edit boxes of rows (indices of kRows) for a moment:
    // the rows a press in the button test came from.
    void FlashRows(const std::vector<int>& rows);
    static constexpr int kFlashMs = 600;
    // Asks every candidate port for its version at once, in the background;
    // then selects the port found and shows what each port answered.
    void btFindDeviceClick(TObject* Sender);
    // Asks where, then gathers the report in the background (the bus is
    // watched for ten seconds when the device passes it) and saves it.
    void btSaveReportClick(TObject* Sender);
    // Loads a configuration file as "Загрузить из файла" does once a file has
    // been chosen: the same acceptance rule, messages and redraw. Also opens a
    // file named on the command line.
    void LoadFromFile(const QString& FileName);

  private:
    // Shows the ports in the port box with their details, after those of the
    // command line; the box's text stays.
    void ShowPorts(const QList<PortInfo>& ports);
    // The system's ports changed: the list follows them, and a port that
    // appeared is selected. While connected, only noted (PortsStale).
    void PortsChanged(const QList<PortInfo>& ports, const QStringList& appeared);
    bool PortsStale = false;
    // The search's results are in: select the device's port, say the rest.
    void SearchFinished(const QList<struct SearchResult>& results);
    // The search running in the background, if one is.
    QPointer<QThread> Search;
    // The report being gathered in the background, if one is.
    QPointer<QThread> Reporting;
    // The device's buttons while a search or a report has the ports.
    void PortsBusy(bool busy);
    // Direction change of pin row `row` (0 for B4 ... 14 for D7).
    void DirectionChange(int row);
    // Runs the read or the write exchange under the wait cursor, with the
    // port lent by the monitor, and reports its outcome: done under "Успех"
    // with the information icon (the image then agrees with the device: no
    // edits are left unkept), failed under "Ошибка" with the error icon.
    void RunExchange(const std::function<LinkFault()>& exchange, const QString& done,
                     const QString& failed);
    // Tells the bus monitor and the button test, where they are, what the
    // image's pass-through switches are (and the button test whether the
    // window is connected).
    void ShowSwitchesInMonitor();
    // The monitor opens within the screen, beside this window where there
    // is room, and where there is not, it leaves the device's buttons in
    // view: the part of them shown, in global coordinates.
    QRect DeviceButtonsShown() const;
    // Makes the bus monitor's window, not shown. The button test watches
    // the bus through it, so it is made for the button test too.
    void MakeMonitor();
    // A flashing row's timer, made at its first flash.
    QTimer* FlashTimers[kRowCount] = {};
    void CreateControls();
    // Records the user's changes of the image for undo, and puts the
    // unsaved-edits question before loading, reading and closing.
    void InstallEditHistory();
    // With edits that would be lost, asks whether to save them first. True
    // when the action may go on: no edits, saved, or the user lets them go.
    bool MayLoseEdits();
};

extern TForm1* Form1;

// Makes the program's forms as its start does: Form1. The pickers Form2 and
// Form3 are made at their first use (ActionPicker, OutputPicker) and kept
// from then on: a start that opens no picker does not wait for them or hold
// their lists in memory.
void CreateForms();
// The open port; INVALID_HANDLE_VALUE while none is.
extern HANDLE PortHandle;
// The line to the device on PortHandle, which every exchange goes through.
extern DeviceLine PortLine;
