// The action picker driven as a user would: mouse on the lists, the radio
// buttons and the apply button, typing into the spin edits, moving the focus,
// double clicks, the title bar's close box.

#include "Unit2.h"
#include "PickerFixture.h"
#include "UsageLists.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace uitest;

namespace {

// The three values that go into TForm2::get by reference and are compared with what comes back. In
// these tests {1, 0x04, 3} opens as keyboard usage 4 with modifier rows 0 and 1 selected.
struct Action {
    int pg, kc, md;
    bool operator==(const Action& o) const { return pg == o.pg && kc == o.kc && md == o.md; }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Action.
// Numbers print in decimal: 0xe9 appears as 233.
void PrintTo(const Action& a, std::ostream* os) {
    *os << "{" << a.pg << ", " << a.kc << ", " << a.md << "}";
}

// A test may call Get several times on the same form, and what one opening leaves in the controls
// is there for the next. Several tests depend on that.
class ActionPicker : public PickerTest<TForm2> {
  protected:
    // Runs get on a, with inside acting in the dialog while it is shown.
    QString Get(Action& a, std::function<void(TForm2*)> inside) {
        // get blocks until the dialog closes, so the step has to be queued before the call and
        // runs inside the dialog's own loop.
        ModalScript script;
        script.Then([this, inside](QWidget*) {
            WaitActive();
            inside(form.get());
            // An inside that forgets to close the dialog would keep get from returning; closing it
            // here turns that into a plain failure.
            if (form->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                form->close();
            }
        });
        const QString text = form->get(a.pg, a.kc, a.md);
        // Fails if get returned without the script ever meeting a modal window, in which case the
        // checks in inside did not run.
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(form->isVisible());
        return text;
    }

    static void Apply(TForm2* f) { QTest::mouseClick(f->Button1, Qt::LeftButton); }
    static void CloseBox(TForm2* f) { f->close(); }

    static int KeyboardRow(int key) {
        // The row is searched by the key's text because codes and row numbers need not agree. Row
        // texts have two hex digits here (0x04) and four in the consumer list (0x00e9), so each
        // list needs its own width.
        return RowOfKey(KeyboardList(), KeyText(key, kKeyboardKeyWidth));
    }
    static int ConsumerRow(int key) {
        return RowOfKey(ConsumerList(), KeyText(key, kConsumerKeyWidth));
    }
    static QList<int> SelectedModifierRows(TForm2* f) {
        QList<int> rows;
        // Walks the rows from the top, so the result is ascending whatever the order of the
        // clicks, and can be compared with a plain list.
        for (int n = 0; n < f->lbModifers->Count(); ++n) {
            if (f->lbModifers->Selected(n))
                rows.append(n);
        }
        return rows;
    }
    // Replaces the text of a spin edit by typing, as a user who has selected
    // its text would.
    static void TypeInto(TSpinEdit* spin, const QString& text) {
        FocusOn(spin);
        // With everything selected, the first key replaces the old text and the following ones
        // append. Each key is a change of its own: "300" passes through 3 and 30.
        spin->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(spin, text);
    }
};

TEST_F(ActionPicker, WindowAndControlsAsDefined) {
    ExpectWindow("Form2", QStringLiteral("Выберите действие"), QSize(724, 450), true);

    struct Expected {
        QWidget* control;
        const char* name;
        QRect geometry;
        QString caption;
    };
    const Expected controls[] = {
        {form->rbNone, "rbNone", QRect(16, 16, 113, 17), QStringLiteral("Нет действия")},
        {form->rbKeyboard, "rbKeyboard", QRect(16, 49, 113, 17), "Keyboard"},
        {form->rbConsumer, "rbConsumer", QRect(248, 49, 113, 17), "Consumer"},
        {form->lRes, "lRes", QRect(248, 17, 449, 13), ""},
        {form->lbKeyboard, "lbKeyboard", QRect(16, 72, 217, 329), {}},
        {form->lbConsumer, "lbConsumer", QRect(248, 72, 217, 329), {}},
        {form->Label1, "Label1", QRect(480, 53, 79, 13), QStringLiteral("Модификаторы")},
        {form->lbModifers, "lbModifers", QRect(480, 72, 217, 129), {}},
        {form->seKeyboard, "seKeyboard", QRect(16, 407, 97, 22), {}},
        {form->seConsumer, "seConsumer", QRect(248, 407, 97, 22), {}},
        {form->Button1, "Button1", QRect(622, 407, 75, 25), QStringLiteral("Применить")},
    };
    for (const Expected& e : controls) {
        EXPECT_EQ(e.control->objectName(), e.name);
        EXPECT_EQ(e.control->parentWidget(), form.get()) << e.name;
        if (e.control == form->Label1) {
            // A label grows to its caption; it starts where it was put.
            EXPECT_EQ(e.control->pos(), e.geometry.topLeft());
            EXPECT_GE(e.control->width(), e.geometry.width());
        } else {
            EXPECT_EQ(e.control->geometry(), e.geometry) << e.name;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(e.control)) {
            EXPECT_EQ(b->text(), e.caption) << e.name;
        }
        if (auto* l = qobject_cast<QLabel*>(e.control)) {
            EXPECT_EQ(l->text(), e.caption) << e.name;
        }
    }
    EXPECT_TRUE(form->lRes->font().bold());
    EXPECT_TRUE(form->lRes->alignment() & Qt::AlignRight);

    EXPECT_TRUE(form->rbNone->Checked());
    EXPECT_FALSE(form->rbKeyboard->Checked());
    EXPECT_FALSE(form->rbConsumer->Checked());
    EXPECT_FALSE(form->lbModifers->isEnabled());
    EXPECT_FALSE(form->Button1->isDefault());
    EXPECT_FALSE(form->Button1->autoDefault());

    EXPECT_EQ(form->lbKeyboard->Items(), KeyboardList());
    EXPECT_EQ(form->lbConsumer->Items(), ConsumerList());
    EXPECT_EQ(form->lbModifers->Items(), ModifierList());
    for (TListBox* list : {form->lbKeyboard, form->lbConsumer, form->lbModifers}) {
        EXPECT_EQ(list->ItemIndex(), -1) << list->objectName().toStdString();
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 13);
    }
    EXPECT_EQ(form->lbKeyboard->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(form->lbConsumer->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(form->lbModifers->selectionMode(), QAbstractItemView::ExtendedSelection);

    EXPECT_EQ(form->seKeyboard->Text(), "0");
    EXPECT_EQ(form->seKeyboard->MinValue(), 0);
    EXPECT_EQ(form->seKeyboard->MaxValue(), 255);
    EXPECT_EQ(form->seConsumer->Text(), "0");
    EXPECT_EQ(form->seConsumer->MinValue(), 0);
    EXPECT_EQ(form->seConsumer->MaxValue(), 65535);

    EXPECT_EQ(TabOrder(form.get()),
              QStringList({"lbKeyboard", "lbConsumer", "rbNone", "rbKeyboard", "rbConsumer",
                           "seKeyboard", "seConsumer", "lbModifers", "Button1"}));
}

// The dialog was last closed with rbNone checked and both spin edits at 0 (as
// at the program's start); then a keyboard action is opened, the user picks a
// consumer usage with the mouse and applies it, or leaves by the close box.
TEST_F(ActionPicker, WorkedSequence) {
    const int volumeRow = ConsumerRow(0xe9);
    // Stops the test here if the lookup missed, since the clicks below would otherwise aim at a
    // wrong row.
    ASSERT_EQ(form->lbConsumer->item(volumeRow)->text(), "0x00e9=Volume Increment");

    int keyboardChanges = 0;
    // The form's own handler is kept and called from the wrapper; without it the list, radio
    // buttons and result text would no longer follow the spin edit.
    const TNotifyEvent change = form->seKeyboard->OnChange;
    form->seKeyboard->OnChange = [&](TObject* s) {
        ++keyboardChanges;
        change(s);
    };

    // Both passes make the same edits and differ in the way out alone, so any difference in the
    // results comes from that.
    for (const bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "apply" : "close box");
        // Back to the described starting state.
        form->rbNone->SetChecked(true);
        form->seKeyboard->SetValue(0);
        form->seConsumer->SetValue(0);
        // Cleared after the reset above, because in the second pass setting the spin edit from 4
        // back to 0 may itself be counted.
        keyboardChanges = 0;

        Action a{1, 0x04, 3};
        const QString text = Get(a, [&](TForm2* f) {
            // Bit n of the third value selects row n: 3 is 1 + 2, which gives rows 0 and 1, Left
            // Control and Left Shift.
            EXPECT_EQ(SelectedModifierRows(f), QList<int>({0, 1}));
            EXPECT_TRUE(f->rbKeyboard->Checked());
            EXPECT_FALSE(f->rbNone->Checked());
            EXPECT_TRUE(f->lbModifers->isEnabled());
            EXPECT_EQ(keyboardChanges, 1) << "the text went from 0 to 4";
            EXPECT_EQ(f->seKeyboard->Text(), "4");
            EXPECT_EQ(f->lbKeyboard->ItemIndex(), KeyboardRow(4));
            EXPECT_EQ(f->lbKeyboard->currentItem()->text(), "0x04=Keyboard a and A");
            EXPECT_EQ(f->lRes->text(), "Keyboard a and A + Left Control + Left Shift");

            // One click on a consumer row has to move the spin edit, the radio button, the
            // modifier list's enabled state and the result text together.
            ClickRow(f->lbConsumer, volumeRow);
            EXPECT_EQ(f->seConsumer->Value(), 233);
            EXPECT_EQ(f->lbConsumer->ItemIndex(), volumeRow);
            EXPECT_TRUE(f->rbConsumer->Checked());
            EXPECT_FALSE(f->rbKeyboard->Checked());
            EXPECT_FALSE(f->lbModifers->isEnabled());
            EXPECT_EQ(SelectedModifierRows(f), QList<int>({0, 1})) << "kept while disabled";
            EXPECT_EQ(f->lRes->text(), "Volume Increment");
            if (apply)
                Apply(f);
            else
                CloseBox(f);
        });
        if (apply) {
            // Rows 0 and 1 are still selected at this point, yet a consumer action comes back with
            // 0 for the modifiers.
            EXPECT_EQ(a, (Action{2, 233, 0}));
            EXPECT_EQ(text, "Volume Increment");
        } else {
            EXPECT_EQ(a, (Action{1, 4, 3}));
            // The returned text describes the action that was passed in, although the label read
            // "Volume Increment" when the dialog closed.
            EXPECT_EQ(text, "Keyboard a and A + Left Control + Left Shift");
        }
    }
}

TEST_F(ActionPicker, OpeningStatesForEachPage) {
    struct Case {
        const char* what;
        Action in;
        bool keyboard, consumer;
        // A value of -1 means that no row is selected, because the spin edit's number has no row
        // in that list.
        int keyboardRow, consumerRow;
        QList<int> modifierRows;
        QString shown;
    };
    // The order of the cases matters, as they share one form. The second leaves 0xe9 in the
    // consumer controls, so the keyboard cases after it expect that row, and the last one still
    // finds keyboard key 4 from the case before it.
    const Case cases[] = {
        {"no action", {0, 0, 0}, false, false, -1, -1, {}, ""},
        {"consumer usage",
         {2, 0xe9, 0},
         false,
         true,
         -1,
         ConsumerRow(0xe9),
         {},
         "Volume Increment"},
        {"nameless key",
         {1, 0xfc, 0},
         true,
         false,
         KeyboardRow(0xfc),
         ConsumerRow(0xe9),
         {},
         "0xFC"},
        {"no key", {1, 0, 0}, true, false, -1, ConsumerRow(0xe9), {}, "0x00"},
        {"all modifiers",
         {1, 4, 0xff},
         true,
         false,
         KeyboardRow(4),
         ConsumerRow(0xe9),
         {0, 1, 2, 3, 4, 5, 6, 7},
         "Keyboard a and A + Left Control + Left Shift + Left Alt + Left GUI + Right Control + "
         "Right Shift + Right Alt + Right GUI"},
        {"consumer usage between rows",
         {2, 0x35, 0x10},
         false,
         true,
         KeyboardRow(4),
         -1,
         {4},
         "0x0035"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Action a = c.in;
        const QString text = Get(a, [&](TForm2* f) {
            EXPECT_EQ(f->rbNone->Checked(), !c.keyboard && !c.consumer);
            EXPECT_EQ(f->rbKeyboard->Checked(), c.keyboard);
            EXPECT_EQ(f->rbConsumer->Checked(), c.consumer);
            EXPECT_EQ(f->lbModifers->isEnabled(), c.keyboard);
            EXPECT_EQ(f->lbKeyboard->ItemIndex(), c.keyboardRow);
            EXPECT_EQ(f->lbConsumer->ItemIndex(), c.consumerRow);
            // Modifier rows follow the value passed in even where the list is disabled: 0x10 on
            // the consumer page selects row 4.
            EXPECT_EQ(SelectedModifierRows(f), c.modifierRows);
            // A usage without a name is shown by its number in upper-case hex, padded to two
            // digits for the keyboard (0x00) and four for the consumer page (0x0035).
            EXPECT_EQ(f->lRes->text(), c.shown);
            Apply(f);
        });
        // Modifiers survive Apply on the keyboard page only, so the 0x10 of the last case comes
        // back as 0.
        const int md = c.keyboard ? c.in.md : 0;
        EXPECT_EQ(a, (Action{c.in.pg, c.in.kc, md}));
        EXPECT_EQ(text, c.shown);
    }
}

TEST_F(ActionPicker, ClosingThroughTheTitleBarReturnsTheArgumentsUnchanged) {
    struct Case {
        Action in;
        QString text;
    };
    // In the first case 0x11 is 1 + 16, bits 0 and 4, hence the left and the right Control.
    const Case cases[] = {
        {{1, 0x28, 0x11}, "Keyboard Return (ENTER) + Left Control + Right Control"},
        {{2, 0x183, 0}, "AL Consumer Control Config."},
        {{0, 0, 0}, ""},
        {{5, 4, 1}, ""}, // an unknown page opens with rbNone and comes back as it was
    };
    for (const Case& c : cases) {
        Action a = c.in;
        const QString text = Get(a, [](TForm2* f) {
            // Two edits change the selection before the close, so getting the arguments back
            // unchanged shows that the edits were dropped.
            ClickRow(f->lbKeyboard, 10);
            QTest::mouseClick(f->rbConsumer, Qt::LeftButton);
            CloseBox(f);
        });
        EXPECT_EQ(a, c.in);
        EXPECT_EQ(text, c.text);
    }
    // A second opening with the unknown page, this time to look at the controls before anything is
    // clicked.
    Action a{5, 4, 1};
    Get(a, [](TForm2* f) {
        EXPECT_TRUE(f->rbNone->Checked());
        EXPECT_EQ(f->lRes->text(), "");
        CloseBox(f);
    });
}

TEST_F(ActionPicker, OtherPageKeepsThePreviousUse) {
    Action a{1, 0, 0};
    Get(a, [](TForm2* f) {
        ClickRow(f->lbKeyboard, KeyboardRow(0x1e));
        // Row 2 stands for bit 2, so the expected modifier value is 4.
        ClickRow(f->lbModifers, 2);
        Apply(f);
    });
    ASSERT_EQ(a, (Action{1, 0x1e, 4}));

    // Page 0 leaves the key controls alone, so 0x1e from the first opening stays although 0 is
    // passed. The modifiers are loaded all the same: 0x2 replaces row 2 by row 1.
    a = {0, 0, 0x2};
    const QString text = Get(a, [](TForm2* f) {
        EXPECT_TRUE(f->rbNone->Checked());
        EXPECT_EQ(f->lRes->text(), "");
        EXPECT_EQ(f->seKeyboard->Value(), 0x1e);
        EXPECT_EQ(f->lbKeyboard->ItemIndex(), KeyboardRow(0x1e));
        EXPECT_EQ(SelectedModifierRows(f), QList<int>({1})) << "from md";
        // Switching to the keyboard page joins the key kept from the first opening with the
        // modifier loaded by this one.
        QTest::mouseClick(f->rbKeyboard, Qt::LeftButton);
        EXPECT_TRUE(f->lbModifers->isEnabled());
        EXPECT_EQ(f->lRes->text(), "Keyboard 1 and ! + Left Shift");
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 0x1e, 2}));
    EXPECT_EQ(text, "Keyboard 1 and ! + Left Shift");
}

TEST_F(ActionPicker, NoneAndBackKeepsKeyAndModifiers) {
    Action a{1, 0x04, 1};
    Get(a, [](TForm2* f) {
        ClickRow(f->lbKeyboard, KeyboardRow(0x2e));
        // Choosing no action empties the result text and disables the modifiers but clears neither
        // the key nor the selected rows, so the way back restores the whole combination.
        QTest::mouseClick(f->rbNone, Qt::LeftButton);
        EXPECT_EQ(f->lRes->text(), "");
        EXPECT_FALSE(f->lbModifers->isEnabled());
        EXPECT_EQ(f->seKeyboard->Value(), 0x2e);
        EXPECT_EQ(f->lbKeyboard->ItemIndex(), KeyboardRow(0x2e));
        EXPECT_EQ(SelectedModifierRows(f), QList<int>({0}));
        QTest::mouseClick(f->rbKeyboard, Qt::LeftButton);
        EXPECT_EQ(f->lRes->text(), "Keyboard = and + + Left Control");
        QTest::mouseClick(f->rbNone, Qt::LeftButton);
        Apply(f);
    });
    // The kept key 0x2e and row 0 do not leak into the result: with rbNone checked, Apply returns
    // zeros throughout.
    EXPECT_EQ(a, (Action{0, 0, 0}));
}

TEST_F(ActionPicker, TypingBeyondTheLimitIsShownUntilTheFocusLeaves) {
    Action a{1, 0x04, 0x01};
    Get(a, [](TForm2* f) {
        // While typing, the raw number counts: 300 is 0x12C, has no row, and is shown as it
        // stands.
        TypeInto(f->seKeyboard, "300");
        EXPECT_EQ(f->seKeyboard->Text(), "300");
        EXPECT_EQ(f->seKeyboard->Value(), 300);
        EXPECT_EQ(f->lRes->text(), "0x12C + Left Control");
        EXPECT_EQ(f->lbKeyboard->ItemIndex(), -1);

        FocusOn(f->seConsumer); // the focus moves on
        // Losing the focus cuts 300 down to 255, and the list and label follow. Row 0xff exists
        // but has an empty name, so the label falls back to the number.
        EXPECT_EQ(f->seKeyboard->Text(), "255");
        EXPECT_EQ(f->lbKeyboard->ItemIndex(), KeyboardRow(0xff));
        EXPECT_EQ(f->lbKeyboard->currentItem()->text(), "0xff=");
        EXPECT_EQ(f->lRes->text(), "0xFF + Left Control");
        EXPECT_TRUE(f->rbKeyboard->Checked());
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 255, 1}));
}

TEST_F(ActionPicker, ApplyingRightAfterTypingTakesTheLimitedValue) {
    Action a{2, 0x30, 0};
    const QString text = Get(a, [](TForm2* f) {
        // The dialog opened on the consumer page; typing into the keyboard spin edit is enough to
        // switch pages. 4000 is 0xFA0.
        TypeInto(f->seKeyboard, "4000");
        EXPECT_TRUE(f->rbKeyboard->Checked());
        EXPECT_EQ(f->lRes->text(), "0xFA0");
        Apply(f); // the button takes the focus first, which limits the value
    });
    EXPECT_EQ(a, (Action{1, 255, 0}));
    EXPECT_EQ(text, "0xFF");
}

TEST_F(ActionPicker, TypedTextThatIsNoNumberReadsAsZero) {
    Action a{1, 0x04, 0};
    Get(a, [](TForm2* f) {
        FocusOn(f->seKeyboard);
        f->seKeyboard->findChild<QLineEdit*>()->selectAll();
        QTest::keyClick(f->seKeyboard, Qt::Key_Backspace);
        EXPECT_EQ(f->seKeyboard->Text(), "");
        // An empty text reads as 0, and so does a lone minus sign further down.
        EXPECT_EQ(f->lRes->text(), "0x00");
        EXPECT_EQ(f->lbKeyboard->ItemIndex(), -1);
        QTest::keyClicks(f->seKeyboard, "x-");
        EXPECT_EQ(f->seKeyboard->Text(), "-") << "letters cannot be typed";
        EXPECT_EQ(f->lRes->text(), "0x00");
        QTest::keyClicks(f->seKeyboard, "7");
        // The text is now "-7", and the label shows the negative value as 32-bit two's complement:
        // 0x100000000 - 7 = 0xFFFFFFF9.
        EXPECT_EQ(f->lRes->text(), "0xFFFFFFF9");
        // Leaving the field limits -7 to the minimum, 0.
        FocusOn(f->Button1);
        EXPECT_EQ(f->seKeyboard->Text(), "0");
        EXPECT_EQ(f->lRes->text(), "0x00");
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 0, 0}));
}

TEST_F(ActionPicker, TypingIntoTheConsumerSpinChecksConsumerAtTheFirstChange) {
    Action a{1, 0x04, 0x03};
    Get(a, [](TForm2* f) {
        FocusOn(f->seConsumer);
        f->seConsumer->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(f->seConsumer, "2");
        EXPECT_TRUE(f->rbConsumer->Checked());
        EXPECT_FALSE(f->lbModifers->isEnabled());
        EXPECT_EQ(f->lRes->text(), "0x0002");
        // The 2 is no longer selected, so these digits append: 2 becomes 233, which is 0xe9 and
        // has a row.
        QTest::keyClicks(f->seConsumer, "33");
        EXPECT_EQ(f->lRes->text(), "Volume Increment");
        EXPECT_EQ(f->lbConsumer->ItemIndex(), ConsumerRow(0xe9));
        // Appending once more gives 233999, or 0x3920F, beyond the limit of 65535 and without a
        // row.
        QTest::keyClicks(f->seConsumer, "999");
        EXPECT_EQ(f->lRes->text(), "0x3920F");
        EXPECT_EQ(f->lbConsumer->ItemIndex(), -1);
        // The focus has to go to an enabled control, since a disabled one cannot take it and the
        // spin edit would then keep its unlimited text.
        FocusOn(f->lbModifers->isEnabled() ? static_cast<QWidget*>(f->lbModifers)
                                           : static_cast<QWidget*>(f->Button1));
        EXPECT_EQ(f->seConsumer->Text(), "65535");
        EXPECT_EQ(f->lRes->text(), "0xFFFF");
        Apply(f);
    });
    // The modifiers passed in as 0x03 come back as 0, since the applied action is a consumer one.
    EXPECT_EQ(a, (Action{2, 65535, 0}));
}

TEST_F(ActionPicker, ArrowKeysStepTheSpinEdit) {
    Action a{1, 254, 0};
    Get(a, [](TForm2* f) {
        FocusOn(f->seKeyboard);
        // Unlike typing, a step is limited at once: 254 goes to 255, stays there on the second Up,
        // and two Downs lead to 253.
        QTest::keyClick(f->seKeyboard, Qt::Key_Up);
        EXPECT_EQ(f->seKeyboard->Text(), "255");
        EXPECT_EQ(f->lRes->text(), "0xFF");
        QTest::keyClick(f->seKeyboard, Qt::Key_Up);
        EXPECT_EQ(f->seKeyboard->Text(), "255") << "stepping keeps to the limits";
        QTest::keyClick(f->seKeyboard, Qt::Key_Down);
        QTest::keyClick(f->seKeyboard, Qt::Key_Down);
        EXPECT_EQ(f->seKeyboard->Text(), "253");
        EXPECT_EQ(f->lRes->text(), "0xFD");
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 253, 0}));
}

TEST_F(ActionPicker, EmptyNinthModifierRowSelectsNoBit) {
    Action a{1, 0x04, 0x83};
    const QString text = Get(a, [](TForm2* f) {
        ASSERT_EQ(f->lbModifers->item(8)->text(), "");
        // A plain click drops the rows that 0x83 had selected (0, 1 and 7). Row 8 adds no bit, so
        // the modifiers come back as 0.
        ClickRow(f->lbModifers, 8);
        EXPECT_EQ(SelectedModifierRows(f), QList<int>({8}));
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A");
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 4, 0}));
    EXPECT_EQ(text, "Keyboard a and A");

    // The ninth row is not touched by get and stays selected with the bits.
    a = {1, 0x04, 0x02};
    Get(a, [](TForm2* f) {
        EXPECT_EQ(SelectedModifierRows(f), QList<int>({1, 8}));
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A + Left Shift");
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 4, 2}));
}

TEST_F(ActionPicker, ModifierRowsWithCtrlAndShift) {
    Action a{1, 0x04, 0};
    Get(a, [](TForm2* f) {
        ClickRow(f->lbModifers, 6);
        // Ctrl adds row 1 to row 6. The label lists them in row order, so Left Shift comes before
        // Right Alt although it was clicked later.
        ClickRow(f->lbModifers, 1, Qt::ControlModifier);
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A + Left Shift + Right Alt");
        // Shift selects the range from the last clicked row, 1, to row 3 and drops row 6.
        ClickRow(f->lbModifers, 3, Qt::ShiftModifier);
        EXPECT_EQ(SelectedModifierRows(f), QList<int>({1, 2, 3}));
        // Ctrl on a selected row takes it out again, leaving rows 1 and 3.
        ClickRow(f->lbModifers, 2, Qt::ControlModifier);
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A + Left Shift + Left GUI");
        // A plain click leaves row 7 alone, which is bit 7, or 0x80.
        ClickRow(f->lbModifers, 7);
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A + Right GUI");
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 4, 0x80}));
}

// A finger has no Ctrl: a tap on a modifier row adds or removes it. The list
// says how to choose several.
TEST_F(ActionPicker, ModifierRowsByTouchAndTheHintThatSaysHow) {
    static QPointingDevice* const touch = QTest::createTouchDevice();
    EXPECT_TRUE(form->lbModifers->toolTip().contains(QStringLiteral("Ctrl+щелчок")));
    Action a{1, 0x04, 0};
    Get(a, [](TForm2* f) {
        auto tap = [f](int row) {
            const QPoint at = f->lbModifers->viewport()->mapTo(
                f, f->lbModifers->visualItemRect(f->lbModifers->item(row)).center());
            QTest::touchEvent(f->windowHandle(), touch).press(0, at);
            QTest::touchEvent(f->windowHandle(), touch).release(0, at);
            QTest::qWait(1);
        };
        tap(1);
        tap(6);
        EXPECT_EQ(SelectedModifierRows(f), QList<int>({1, 6}));
        tap(1);
        EXPECT_EQ(SelectedModifierRows(f), QList<int>({6}));
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A + Right Alt");
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 4, 0x40}));
}

// Tab goes round every control of the order and back to the first: none
// holds the keyboard in a loop of its own.
TEST_F(ActionPicker, TabGoesRoundTheWholeOrder) {
    Action a{1, 0x04, 0};
    Get(a, [](TForm2* f) {
        FocusOn(f->lbKeyboard);
        QStringList visited;
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (focus == f->lbKeyboard)
                break;
            visited << (focus == f->Search->Field  ? QStringLiteral("Field")
                        : focus == f->Search->Hits ? QStringLiteral("Hits")
                                                   : focus->objectName());
        }
        EXPECT_EQ(QApplication::focusWidget(), f->lbKeyboard) << visited.join(' ').toStdString();
        EXPECT_TRUE(visited.contains("Button1") && visited.contains("Field"))
            << visited.join(' ').toStdString();
        CloseBox(f);
    });
}

TEST_F(ActionPicker, DoubleClickOnAUsageRowAppliesAtOnce) {
    struct Case {
        const char* what;
        bool keyboard;
        int key;
        Action out;
        QString text;
    };
    const Case cases[] = {
        {"keyboard row", true, 0x29, {1, 0x29, 0x20}, "Keyboard ESCAPE + Right Shift"},
        {"consumer row", false, 0xcd, {2, 0xcd, 0}, "Play / Pause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opens with no action but with bit 5 set. The keyboard case picks that up as Right Shift,
        // while the consumer case returns 0 for it.
        Action a{0, 0, 0x20};
        const QString text = Get(a, [&](TForm2* f) {
            // There is no Apply here: the double click has to close the dialog by itself, or Get
            // reports it as left open.
            if (c.keyboard)
                DoubleClickRow(f->lbKeyboard, KeyboardRow(c.key));
            else
                DoubleClickRow(f->lbConsumer, ConsumerRow(c.key));
        });
        EXPECT_EQ(a, c.out);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(ActionPicker, DoubleClickOnAModifierRowOnlySelects) {
    Action a{1, 0x04, 0};
    Get(a, [](TForm2* f) {
        DoubleClickRow(f->lbModifers, 5);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(SelectedModifierRows(f), QList<int>({5}));
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A + Right Shift");
        // Leaving by the close box also drops the selected row 5, so the modifiers stay 0.
        CloseBox(f);
    });
    EXPECT_EQ(a, (Action{1, 4, 0}));
}

TEST_F(ActionPicker, KeyAlreadyShownRaisesNoChange) {
    Action a{1, 0x04, 0};
    Get(a, Apply);

    int changes = 0;
    const TNotifyEvent change = form->seKeyboard->OnChange;
    form->seKeyboard->OnChange = [&](TObject* s) {
        ++changes;
        change(s);
    };
    int listClicks = 0;
    const TNotifyEvent click = form->lbKeyboard->OnClick;
    form->lbKeyboard->OnClick = [&](TObject* s) {
        ++listClicks;
        click(s);
    };
    a = {1, 0x04, 1};
    const QString text = Get(a, [&](TForm2* f) {
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(listClicks, 0) << "selection from code runs no handler";
        EXPECT_EQ(f->lbKeyboard->ItemIndex(), KeyboardRow(4));
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A + Left Control");
        // A click on the row that already matches is a choice, and changes
        // nothing.
        ClickRow(f->lbKeyboard, KeyboardRow(4));
        EXPECT_EQ(listClicks, 1);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A + Left Control");
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 4, 1}));
    EXPECT_EQ(text, "Keyboard a and A + Left Control");

    // A value beyond the limits passed in is limited, and the text changes.
    a = {1, 300, 0};
    Get(a, [&](TForm2* f) {
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(f->seKeyboard->Text(), "255");
        CloseBox(f);
    });
    EXPECT_EQ(a, (Action{1, 300, 0}));
}

TEST_F(ActionPicker, KeyboardSelectionInAUsageListFollowsIntoTheSpinEdit) {
    Action a{2, 0x30, 0};
    Get(a, [](TForm2* f) {
        FocusOn(f->lbConsumer);
        // Moving the selection by key works like a click: the spin edit goes from 0x30 to the next
        // row, 0x31.
        QTest::keyClick(f->lbConsumer, Qt::Key_Down);
        EXPECT_EQ(f->seConsumer->Value(), 0x31);
        EXPECT_EQ(f->lRes->text(), "Reset");
        FocusOn(f->lbKeyboard);
        // End reaches the last row, 0xff, and this also switches from the consumer to the keyboard
        // page.
        QTest::keyClick(f->lbKeyboard, Qt::Key_End);
        EXPECT_TRUE(f->rbKeyboard->Checked());
        EXPECT_EQ(f->seKeyboard->Value(), 255);
        EXPECT_EQ(f->lRes->text(), "0xFF");
        QTest::keyClick(f->lbKeyboard, Qt::Key_Up);
        EXPECT_EQ(f->seKeyboard->Value(), 254);
        Apply(f);
    });
    EXPECT_EQ(a, (Action{1, 254, 0}));
}

TEST_F(ActionPicker, EnterAndEscapeDoNothing) {
    Action a{1, 0x04, 0};
    Get(a, [](TForm2* f) {
        FocusOn(f->lbKeyboard);
        // A plain QDialog closes on Escape and presses its default button on Return. The keys go
        // to a list, a spin edit and the form itself, so that neither a child nor the form reacts
        // to them.
        for (QWidget* w : {static_cast<QWidget*>(f->lbKeyboard), static_cast<QWidget*>(f),
                           static_cast<QWidget*>(f->seKeyboard)}) {
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Escape);
        }
        EXPECT_TRUE(f->isVisible());
        CloseBox(f);
    });
    EXPECT_EQ(a, (Action{1, 4, 0}));
}

// Texts wider than their fixed-size control are not lost: the control's tool
// tip carries them whole.
TEST_F(ActionPicker, TextsTooWideForTheirControlHaveToolTips) {
    Action all{1, 0x04, 0xFF};
    const QString text = Get(all, [](TForm2* f) { CloseBox(f); });
    EXPECT_EQ(form->lRes->Caption(), text);
    EXPECT_EQ(form->lRes->toolTip(), text);
    // Drawn cut at its end, so that the key's name stays in sight, and within
    // the label's place and size.
    EXPECT_EQ(form->lRes->geometry(), QRect(248, 17, 449, 13));
    const QString shown = form->lRes->ShownText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Keyboard a and A + Left Control")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(form->lRes->fontMetrics().horizontalAdvance(shown),
              form->lRes->contentsRect().width());

    Action shortOne{1, 0x04, 0};
    Get(shortOne, [](TForm2* f) { CloseBox(f); });
    EXPECT_EQ(form->lRes->toolTip(), QString());
    EXPECT_EQ(form->lRes->ShownText(), form->lRes->Caption()) << "a text that fits is whole";

    const int wide = ConsumerRow(0x0197);
    ASSERT_GE(wide, 0);
    EXPECT_EQ(form->lbConsumer->item(wide)->toolTip(), form->lbConsumer->item(wide)->text());
    EXPECT_EQ(form->lbConsumer->item(ConsumerRow(0xe9))->toolTip(), QString());
}

} // namespace
