#pragma once
// The bus monitor: a window of its own beside the main window that shows
// the vehicle bus as the device passes it to the serial port, a row a
// packet, and puts packets on the bus. It reads the main window's port as
// input comes, from the event loop, so the windows never wait for it; the
// configurator's own exchanges borrow the port from it (HandOver, TakeBack)
// and give back the bus traffic they read through.

#include "BusSession.h"
#include "BusTable.h"
#include "MessageTable.h"
#include "MessageView.h"
#include "UComPort.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class TBusMonitorForm : public QWidget {
    Q_OBJECT
  public:
    explicit TBusMonitorForm(QWidget* owner);
    ~TBusMonitorForm() override;

    // Starts watching an open port (after a connect) whose line the
    // exchanges use; what the connect's exchange read through is shown
    // first.
    void Attach(HANDLE port, DeviceLine& line);
    // Before the port is closed: takes what has come and stops with a line
    // that says so.
    void Detach();
    // An exchange is about to use the port: what has come is taken first,
    // and what the exchange reads through is kept for TakeBack.
    void HandOver();
    void TakeBack();
    // What the configuration shows of the pass-through switches: the note
    // and the question before sending follow them.
    void ShowSwitches(bool ibus2cdc, bool cdc2ibus);

    // Watching a port and not stopped.
    bool Watching() const { return port_ != INVALID_HANDLE_VALUE && !stopped_; }
    bool Paused() const { return paused_; }
    // The port attached, stopped or not; INVALID_HANDLE_VALUE after Detach.
    HANDLE Port() const { return port_; }

    // Controls, named as their objectName.
    QPushButton* btPause;
    QPushButton* btClear;
    QLineEdit* edFilter;
    QLabel* lbNote;
    // The two views: the packets as they came ("Пакеты") and a row for each
    // message ("По сообщениям"); the filter, Pause and "Очистить" act on both.
    QTabWidget* tabViews;
    QTableView* tvPackets;
    QTableView* tvMessages;
    QLineEdit* edSend;
    QPushButton* btSend;
    QPushButton* btSaveCapture;
    QLabel* lbSend;
    QLabel* lbState;
    QLabel* lbStatus;

    BusTable* Table() const { return table_; }
    BusTableFilter* Filter() const { return filter_; }
    MessageModel* Messages() const { return messages_; }
    MessageFilter* MessagesShown() const { return messagesShown_; }
    // The seconds the rows' times count from the window's start with.
    double Now() const;

    // Sends the packet typed in the send line, as "Отправить" does.
    void SendTyped();
    // Saves as "Сохранить" does once a file has been chosen: the capture
    // or, when text is set, the rows the table shows as lines.
    bool SaveTo(const QString& name, bool text, QString& error) const;
    // Saves the message view's table as text, its rows as the view shows
    // them (filtered and sorted), as "Сохранить" does in that view.
    bool SaveMessagesTo(const QString& name, QString& error) const;
    bool MessagesShownNow() const;

  Q_SIGNALS:
    // Every packet and run of noise taken, paused or not, as it is taken:
    // for the button test, which watches the bus through the monitor.
    void Arrived(const std::vector<TimedItem>& items);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    // Takes what has come from the port.
    void Pull();
    void Add(std::vector<TimedItem>& items);
    void Stop(const QString& why);
    void ShowStatus();
    // What became of the last packet sent, under the send line.
    void ShowSent(const QString& text);
    void SaveClick();
    void SaveMessagesClick();
    void PauseClick();
    void ClearClick();
    // The window's size and column widths, in the user's settings of the
    // program (QSettings, organisation "tavrel").
    void KeepSettings() const;
    void RestoreSettings();

    BusTable* table_;
    BusTableFilter* filter_;
    bus::MessageTable messageTable_; // counts on while paused
    MessageModel* messages_;
    MessageFilter* messagesShown_;
    // The message view is redrawn only while it is shown; it catches up when
    // it is shown again.
    bool messagesBehind_ = false;
    void CatchUpMessages();
    HANDLE port_ = INVALID_HANDLE_VALUE;
    DeviceLine* line_ = nullptr; // the exchanges' line on port_
    std::unique_ptr<BusMonitor> monitor_;
    double monitorStart_ = 0;  // seconds since epoch_ when monitor_ began
    QElapsedTimer epoch_;      // the rows' times count from here
    QObject* input_ = nullptr; // lives while OnInputArrived calls back
    QTimer batch_;             // gathers input for a while before taking it
    QTimer tick_;              // the rate, and a device that went quietly
    bool handedOver_ = false;
    bool stopped_ = false;
    bool paused_ = false;
    bool ibus2cdc_ = true;
    bool cdc2ibus_ = true;
    // Since the start or the last clear.
    long long packets_ = 0;
    long long noiseBytes_ = 0;
    long long bytes_ = 0;
    long long dropped_ = 0;
    int removedShown_ = 0;
    // The view shows the last row and follows new ones. Kept as the scroll
    // bar moves, so that a layout that grows the range later (new rows laid
    // out, the window resized) does not read as the user scrolling up.
    bool followBottom_ = true;
    long long bytesAtTick_ = 0;
    double rate_ = 0;
    QElapsedTimer tickClock_;
};
