#pragma once
// The action picker: the dialog in which the user chooses the action of an
// action slot: no action, a keyboard key with any of the eight modifier keys,
// or a consumer-control usage.

#include "Toolkit.h"
#include "UsageSearchBox.h"

class TForm2 : public TForm {
    Q_OBJECT
  public:
    TForm2();

    TListBox* lbKeyboard;
    TListBox* lbConsumer;
    TRadioButton* rbNone;
    TRadioButton* rbKeyboard;
    TRadioButton* rbConsumer;
    TSpinEdit* seKeyboard;
    TSpinEdit* seConsumer;
    TLabel* Label1;
    TListBox* lbModifers;
    TButton* Button1;
    TLabel* lRes;
    // Finds a keyboard or consumer usage by name or number; a hit chosen
    // there is taken up as a click on its row would.
    TUsageSearchBox* Search;

    // Shows the dialog for page pg, key kc and modifier bits md; hands the
    // choice back in them only when the user applied it, and returns the
    // action text of the three as they then stand.
    QString get(int& pg, int& kc, int& md);
    // The row text of an action slot.
    QString MakeStr(int page, int key, int modifer) const;

    // The click handler of all three radio buttons, rbNone, rbKeyboard and
    // rbConsumer (the window's definition names it after the first): the
    // modifier list is usable only for a keyboard key.
    void rbNoneClick(TObject* Sender);
    void seKeyboardChange(TObject* Sender);
    void lbKeyboardClick(TObject* Sender);
    void lbConsumerClick(TObject* Sender);
    void seConsumerChange(TObject* Sender);
    void lbModifersClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    // The double-click handler of both usage lists and of the search's hits
    // (named after the first list, as the window's definition has it):
    // applies the row double-clicked, which the first click chose.
    void lbKeyboardDblClick(TObject* Sender);

  private:
    // The controls of one usage page, keyboard or consumer: its list, its
    // spin edit, its radio button, the rows of the list and the width of
    // their key texts. The two pages' handlers are the same on these.
    struct UsagePage {
        TListBox* list;
        TSpinEdit* spin;
        TRadioButton* radio;
        const QStringList& rows;
        int width;
    };
    // Page 1 is the keyboard, page 2 the consumer page.
    UsagePage Page(int pg) const;
    // The spin edit's value changed: its list selects the value's row (no
    // row when it has none) and the page becomes the chosen one.
    void UsageChange(const UsagePage& p);
    // The user selected a row of the list: the spin edit takes its number
    // (which runs UsageChange) and the page becomes the chosen one.
    void UsageRowClick(const UsagePage& p);
    // Reads the choice from the controls and shows its text.
    void UpdateResult();
    // Selects a hit's row in its list and runs that list's click handler.
    void SearchChoose(const UsageHit& hit);

    int page = 0;
    int keycode = 0;
    int modifers = 0;
    bool apply = false;
};

extern TForm2* Form2;

// Form2, made here at its first use and kept until the program ends.
TForm2* ActionPicker();
