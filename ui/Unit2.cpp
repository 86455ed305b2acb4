/*
 * Lets the user pick an action as a page, a key number and modifier bits, in one dialog that is
 * reused. A call to get loads the caller's values into the controls, blocks in a modal run and
 * copies the result out only after Apply. In between, the spin edits hold the number: a list row
 * or a search hit writes it there, and a change moves the list selection and checks the page's
 * radio button. UpdateResult reads the controls back into page, keycode and modifers.
 */
#include "Unit2.h"

#include "SlotTexts.h"
#include "UsageLists.h"

TForm2* Form2 = nullptr;

TForm2* ActionPicker() {
    if (!Form2)
        Form2 = new TForm2;
    return Form2;
}

namespace {
// The number of modifier rows that get and UpdateResult visit; row n stands for bit n, so
// ModifierList must keep its rows in bit order.
constexpr int kModifierBits = 8;
}

TForm2::TForm2()
    : TForm(QStringLiteral("Form2"), tr("Выберите действие"), 724, 450, TBorderStyle::Single,
            biSystemMenu | biMinimize, TPosition::MainFormCenter) {
    lbKeyboard = new TListBox(this, QStringLiteral("lbKeyboard"), 16, 72, 217, 329, 13);
    lbKeyboard->SetItems(KeyboardList());
    lbKeyboard->OnClick = Handler(this, &TForm2::lbKeyboardClick);
    lbKeyboard->OnDblClick = Handler(this, &TForm2::lbKeyboardDblClick);

    lbConsumer = new TListBox(this, QStringLiteral("lbConsumer"), 248, 72, 217, 329, 13);
    lbConsumer->SetItems(ConsumerList());
    lbConsumer->OnClick = Handler(this, &TForm2::lbConsumerClick);
    lbConsumer->OnDblClick = Handler(this, &TForm2::lbKeyboardDblClick);

    rbNone = new TRadioButton(this, QStringLiteral("rbNone"), 16, 16, 113, 17, tr("Нет действия"));
    // Checked before its handler is attached, because rbNoneClick uses lbModifers and lRes, which
    // do not exist yet at this point.
    rbNone->SetChecked(true);
    rbNone->OnClick = Handler(this, &TForm2::rbNoneClick);

    rbKeyboard = new TRadioButton(this, QStringLiteral("rbKeyboard"), 16, 49, 113, 17,
                                  QStringLiteral("Keyboard"));
    rbKeyboard->OnClick = Handler(this, &TForm2::rbNoneClick);

    rbConsumer = new TRadioButton(this, QStringLiteral("rbConsumer"), 248, 49, 113, 17,
                                  QStringLiteral("Consumer"));
    rbConsumer->OnClick = Handler(this, &TForm2::rbNoneClick);

    seKeyboard = new TSpinEdit(this, QStringLiteral("seKeyboard"), 16, 407, 97, 22, 0, 255, 0);
    seKeyboard->OnChange = Handler(this, &TForm2::seKeyboardChange);

    seConsumer = new TSpinEdit(this, QStringLiteral("seConsumer"), 248, 407, 97, 22, 0, 65535, 0);
    seConsumer->OnChange = Handler(this, &TForm2::seConsumerChange);

    Label1 = new TLabel(this, QStringLiteral("Label1"), 480, 53, 79, 13, tr("Модификаторы"));

    lbModifers = new TListBox(this, QStringLiteral("lbModifers"), 480, 72, 217, 129, 13,
                              TListBox::TSelectMode::Extended);
    lbModifers->SetItems(ModifierList());
    lbModifers->setEnabled(false);
    lbModifers->OnClick = Handler(this, &TForm2::lbModifersClick);
    lbModifers->setToolTip(
        tr("Несколько модификаторов: Ctrl+щелчок добавляет строку или снимает её,\n"
           "Shift+щелчок выбирает строки подряд, касание на сенсорном экране\n"
           "добавляет или снимает строку; с клавиатуры: Ctrl+стрелки и Ctrl+Пробел"));

    Button1 = new TButton(this, QStringLiteral("Button1"), 622, 407, 75, 25, tr("Применить"));
    Button1->OnClick = Handler(this, &TForm2::Button1Click);

    lRes = new TLabel(this, QStringLiteral("lRes"), 248, 17, 449, 13, QString(), false);
    QFont bold = lRes->font();
    bold.setBold(true);
    lRes->setFont(bold);
    lRes->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The key's name comes first and the modifiers follow it: a text too wide
    // (a key with many modifiers) loses its last modifiers, never the key.
    lRes->SetElideMode(Qt::ElideRight);

    // In the free space under the modifier list.
    Search = new TUsageSearchBox(this, QStringLiteral("Search"), 480, 213, 217, 188);
    Search->OnChoose = [this](const UsageHit& hit) { SearchChoose(hit); };
    Search->OnDblClick = Handler(this, &TForm2::lbKeyboardDblClick);

    SetTabOrder({lbKeyboard, lbConsumer, rbNone, rbKeyboard, rbConsumer, seKeyboard, seConsumer,
                 lbModifers, Search->Field, Search->Hits, Button1});
}

QString TForm2::get(int& pg, int& kc, int& md) {
    Search->Clear();
    // Sets or clears each of the eight rows, so a selection left from the last opening goes away.
    // With md = 5, rows 0 and 2 are selected; bits above 7 have no row and are lost on Apply.
    for (int n = 0; n < kModifierBits; ++n)
        lbModifers->SetSelected(n, (md >> n) & 1);
    switch (pg) {
    case 1:
        rbKeyboard->SetChecked(true);
        seKeyboard->SetValue(kc);
        break;
    case 2:
        rbConsumer->SetChecked(true);
        seConsumer->SetValue(kc);
        break;
    // Other page numbers count as no action, and Apply then gives back page 0, key 0 and no
    // modifiers unless the user chose something else.
    default:
        rbNone->SetChecked(true);
        break;
    }
    UpdateResult();
    // Cleared at each opening, since the dialog is reused: a leftover true would turn a later
    // cancel into a change.
    apply = false;
    ShowModal();
    if (apply) {
        pg = page;
        kc = keycode;
        md = modifers;
    }
    return MakeStr(pg, kc, md);
}

QString TForm2::MakeStr(int page, int key, int modifer) const {
    return ActionText(page, key, modifer);
}

void TForm2::UpdateResult() {
    // Stays 0 outside the keyboard page, even while modifier rows are still selected. On the
    // keyboard page, rows 0 and 2 give 1 | 4 = 5.
    modifers = 0;
    if (rbKeyboard->Checked()) {
        page = 1;
        keycode = seKeyboard->Value();
        for (int n = 0; n < kModifierBits; ++n) {
            if (lbModifers->Selected(n))
                modifers |= 1 << n;
        }
    } else if (rbConsumer->Checked()) {
        page = 2;
        keycode = seConsumer->Value();
    } else {
        page = 0;
        keycode = 0;
    }
    lRes->SetCaption(MakeStr(page, keycode, modifers));
}

void TForm2::rbNoneClick(TObject*) {
    lbModifers->setEnabled(rbKeyboard->Checked());
    UpdateResult();
}

// A pg other than 1 yields the consumer page, so page 0 must not be asked for here.
TForm2::UsagePage TForm2::Page(int pg) const {
    if (pg == 1)
        return {lbKeyboard, seKeyboard, rbKeyboard, KeyboardList(), kKeyboardKeyWidth};
    return {lbConsumer, seConsumer, rbConsumer, ConsumerList(), kConsumerKeyWidth};
}

void TForm2::UsageChange(const UsagePage& p) {
    const int r = RowOfKey(p.rows, KeyText(p.spin->Value(), p.width));
    // A number that came from a click on its row finds that row already selected, and the list is
    // left alone.
    if (r != p.list->ItemIndex())
        p.list->SetItemIndex(r);
    if (!p.radio->Checked())
        p.radio->SetChecked(true);
    UpdateResult();
}

void TForm2::UsageRowClick(const UsagePage& p) {
    const int row = p.list->ItemIndex();
    if (row < 0)
        return;
    const int v = NumberOfRow(p.list->item(row)->text(), p.width);
    if (v != p.spin->Value())
        p.spin->SetValue(v);
    // Needed when the spin edit already holds the clicked row's number, say 4: SetValue is then
    // skipped, UsageChange does not run from it, and the page would stay unchosen.
    if (!p.radio->Checked())
        p.radio->SetChecked(true);
}

void TForm2::seKeyboardChange(TObject*) {
    UsageChange(Page(1));
}

void TForm2::seConsumerChange(TObject*) {
    UsageChange(Page(2));
}

void TForm2::lbKeyboardClick(TObject*) {
    UsageRowClick(Page(1));
}

void TForm2::lbConsumerClick(TObject*) {
    UsageRowClick(Page(2));
}

void TForm2::SearchChoose(const UsageHit& hit) {
    const UsagePage p = Page(hit.page);
    p.list->SetItemIndex(hit.row);
    UsageRowClick(p);
}

void TForm2::lbModifersClick(TObject*) {
    UpdateResult();
}

void TForm2::Button1Click(TObject*) {
    // Set only here, so closing the dialog another way leaves the caller's values as they were.
    apply = true;
    Close();
}

void TForm2::lbKeyboardDblClick(TObject*) {
    Button1->Click();
}
