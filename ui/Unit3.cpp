/*
 * Lets the user pick an output function and an invert flag in one reused modal dialog. Its get
 * loads the caller's values into the controls and waits; the button, or a double-click that
 * presses it, sets apply and closes the dialog, and only then are the controls read back.
 */
#include "Unit3.h"

#include "SlotTexts.h"
#include "UsageLists.h"

TForm3* Form3 = nullptr;

TForm3* OutputPicker() {
    if (!Form3)
        Form3 = new TForm3;
    return Form3;
}

TForm3::TForm3()
    : TForm(QStringLiteral("Form3"), tr("Назначение выхода"), 162, 269, TBorderStyle::Single,
            biSystemMenu, TPosition::MainFormCenter) {
    lbOutputs = new TListBox(this, QStringLiteral("lbOutputs"), 8, 8, 145, 202, 13);
    lbOutputs->SetItems(ShownOutputFunctionList());
    lbOutputs->OnDblClick = Handler(this, &TForm3::lbOutputsDblClick);

    cbInvert =
        new TCheckBox(this, QStringLiteral("cbInvert"), 8, 216, 146, 17, tr("Инвертировать"));

    btApply = new TButton(this, QStringLiteral("btApply"), 8, 239, 146, 25, tr("Применить"));
    btApply->OnClick = Handler(this, &TForm3::btApplyClick);

    SetTabOrder({lbOutputs, btApply, cbInvert});
}

QString TForm3::get(int& code, bool& invert) {
    apply = false;
    // The row index is the code itself, so code 3 selects row 3 and the list's order must match
    // the codes.
    if (code >= 0 && code < lbOutputs->Count())
        lbOutputs->SetItemIndex(code);
    cbInvert->SetChecked(invert);
    ShowModal();
    if (apply) {
        code = lbOutputs->ItemIndex();
        invert = cbInvert->Checked();
    }
    return MakeStr(code, invert);
}

QString TForm3::MakeStr(int code, bool invert) const {
    return OutputText(code, invert);
}

void TForm3::btApplyClick(TObject*) {
    apply = true;
    Close();
}

void TForm3::lbOutputsDblClick(TObject*) {
    btApply->Click();
}
