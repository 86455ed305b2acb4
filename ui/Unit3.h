#pragma once
// The output picker: the dialog in which the user chooses the output function
// of a pin set as an output, and whether the output is inverted.

#include "Toolkit.h"

class TForm3 : public TForm {
    Q_OBJECT
  public:
    TForm3();

    TListBox* lbOutputs;
    TCheckBox* cbInvert;
    TButton* btApply;

    // Shows the dialog with code selected (when it names a row) and the
    // invert flag; hands back the choice only when the user applied it, and
    // returns the text of the values as they then stand.
    QString get(int& code, bool& invert);
    // The row text of an output slot.
    QString MakeStr(int code, bool invert) const;

    void btApplyClick(TObject* Sender);
    void lbOutputsDblClick(TObject* Sender);

  private:
    bool apply = false;
};

extern TForm3* Form3;

// Form3, made here if it has not been made yet (as ActionPicker).
TForm3* OutputPicker();
