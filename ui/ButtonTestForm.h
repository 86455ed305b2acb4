#pragma once
// The button test: a window of its own beside the main window that shows
// every key press it receives as the USB HID usage it came from, and every
// steering-wheel packet that a bus button reacts to, each with the rows of
// the configuration that hold it; the main window flashes those rows. It
// takes the bus from the bus monitor (BusItems), which goes on as usual.

#include "BusSession.h"
#include "ButtonTestTable.h"
#include "KeyUsage.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTableView;

class TButtonTestForm : public QWidget {
    Q_OBJECT
  public:
    // native: what the system's codes of the key events are; by default
    // what the platform the program runs on passes.
    explicit TButtonTestForm(QWidget* owner);
    TButtonTestForm(QWidget* owner, NativeKeys native);
    ~TButtonTestForm() override;

    // Packets and noise as the bus monitor took them: the steering wheel's
    // packets for the bus buttons become rows.
    void BusItems(const std::vector<TimedItem>& items);
    // Whether the bus can be seen: connected, with the switch that passes
    // the bus to the port on in the configuration.
    void ShowBus(bool connected, bool ibus2cdc);

    ButtonTestTable* Table() const { return table_; }

    // Controls, named as their objectName.
    QLabel* lbHint;
    QLabel* lbBus;
    QPushButton* btClear;
    QTableView* tvPresses;

  Q_SIGNALS:
    // The rows (indices of kRows) that a press or packet came from.
    void Matched(const std::vector<int>& rows);

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    // The window's size and column widths, in the user's settings of the
    // program, as the bus monitor keeps its own.
    void KeepSettings() const;
    void RestoreSettings();
    void Key(const class QKeyEvent* e, bool down);
    void Add(ButtonTestRow row, const std::vector<int>& rows);

    KeyPresses presses_;
    ButtonTestTable* table_;
};
