// The output picker driven as a user would: mouse on the list, the check box
// and the apply button, the title bar's close box, the keyboard.

#include "Unit3.h"
#include "PickerFixture.h"

#include <QTest>

using namespace uitest;

namespace {

// Drives the output picker through its blocking get call and checks what comes back in the two
// reference arguments and in the returned text. Apart from the check of the fixed layout, a test
// hands Get a starting code and flag together with steps that run while the dialog is up.
// Expectations inside the steps see the live controls; those after Get see the outcome. The
// fixture's form is reused by later Get calls within a test, so a row selected in one use is still
// there in the next, and some tests depend on that order.
class OutputPicker : public PickerTest<TForm3> {
  protected:
    // Runs get(code, invert) with the steps acting inside the dialog.
    QString Get(int& code, bool& invert, std::function<void(TForm3*)> inside) {
        // The step has to be queued before get is called, because get returns only after the
        // dialog has ended.
        ModalScript script;
        script.Then([this, inside](QWidget*) {
            WaitActive();
            inside(form.get());
        });
        const QString text = form->get(code, invert);
        // If get returned without running the step, the expectations inside it would be skipped
        // unnoticed; this check makes that a failure.
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(form->isVisible());
        return text;
    }
    static void ClickApply(TForm3* f) { QTest::mouseClick(f->btApply, Qt::LeftButton); }
};

TEST_F(OutputPicker, WindowAndControlsAsDefined) {
    ExpectWindow("Form3", QStringLiteral("Назначение выхода"), QSize(162, 269), false);

    struct Expected {
        QWidget* control;
        const char* name;
        QRect geometry;
    };
    const Expected controls[] = {
        {form->lbOutputs, "lbOutputs", QRect(8, 8, 145, 202)},
        {form->cbInvert, "cbInvert", QRect(8, 216, 146, 17)},
        {form->btApply, "btApply", QRect(8, 239, 146, 25)},
    };
    for (const Expected& e : controls) {
        EXPECT_EQ(e.control->objectName(), e.name);
        EXPECT_EQ(e.control->geometry(), e.geometry) << e.name;
        EXPECT_EQ(e.control->parentWidget(), form.get()) << e.name;
    }
    EXPECT_EQ(form->cbInvert->text(), QStringLiteral("Инвертировать"));
    EXPECT_EQ(form->btApply->text(), QStringLiteral("Применить"));
    EXPECT_FALSE(form->btApply->isDefault());
    EXPECT_FALSE(form->btApply->autoDefault());

    ASSERT_EQ(form->lbOutputs->Count(), 8);
    EXPECT_EQ(form->lbOutputs->item(0)->text(), QStringLiteral("Всегда 0"));
    EXPECT_EQ(form->lbOutputs->item(3)->text(), QStringLiteral("Caps Lock"));
    EXPECT_EQ(form->lbOutputs->item(7)->text(), QStringLiteral("Мигание"));
    EXPECT_EQ(form->lbOutputs->visualItemRect(form->lbOutputs->item(0)).height(), 13);
    EXPECT_EQ(form->lbOutputs->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(form->lbOutputs->ItemIndex(), -1) << "no row at start";
    EXPECT_FALSE(form->cbInvert->Checked());

    EXPECT_EQ(TabOrder(form.get()), QStringList({"lbOutputs", "btApply", "cbInvert"}));
}

// The code is the row index: 3 opens on row 3, Caps Lock, and applying writes the same index back.
TEST_F(OutputPicker, OpensOnTheCodeAndAppliesUnchanged) {
    int code = 3;
    bool invert = false;
    const QString text = Get(code, invert, [](TForm3* f) {
        EXPECT_EQ(f->lbOutputs->ItemIndex(), 3);
        EXPECT_FALSE(f->cbInvert->Checked());
        ClickApply(f);
    });
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(invert);
    EXPECT_EQ(text, QStringLiteral("Caps Lock"));
}

TEST_F(OutputPicker, UserChoiceIsAppliedWithTheButton) {
    int code = 0;
    bool invert = false;
    const QString text = Get(code, invert, [](TForm3* f) {
        ClickRow(f->lbOutputs, 6);
        QTest::mouseClick(f->cbInvert, Qt::LeftButton);
        EXPECT_TRUE(f->cbInvert->Checked());
        ClickApply(f);
    });
    EXPECT_EQ(code, 6);
    EXPECT_TRUE(invert);
    EXPECT_EQ(text, QStringLiteral("Invert Принят пакет IBUS"));
}

// The returned text follows the kept arguments and not the controls. Row 7 is selected and the box
// is unticked, yet code 2 with invert true still gives "Invert Num Lock".
TEST_F(OutputPicker, ClosingThroughTheTitleBarKeepsTheArguments) {
    int code = 2;
    bool invert = true;
    const QString text = Get(code, invert, [](TForm3* f) {
        ClickRow(f->lbOutputs, 7);
        QTest::mouseClick(f->cbInvert, Qt::LeftButton);
        f->close(); // the close box sends the same close event
    });
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(invert);
    EXPECT_EQ(text, QStringLiteral("Invert Num Lock"));
    // The form is hidden, not destroyed, and keeps the row chosen.
    EXPECT_EQ(form->lbOutputs->ItemIndex(), 7);
}

// Sends the event straight to the form instead of calling close(), so the form's own handling of
// it is what counts. Row 1 is selected but never applied, so the code stays 4.
TEST_F(OutputPicker, CloseEventFromTheWindowSystemEndsTheDialog) {
    int code = 4;
    bool invert = false;
    const QString text = Get(code, invert, [](TForm3* f) {
        ClickRow(f->lbOutputs, 1);
        QCloseEvent event;
        QApplication::sendEvent(f, &event);
        EXPECT_TRUE(event.isAccepted());
        // QWidget::close() hides the widget after an accepted event, while sendEvent only delivers
        // it. The step therefore does the hiding itself if the form is still visible.
        if (f->isVisible())
            f->hide();
    });
    EXPECT_EQ(code, 4);
    EXPECT_EQ(text, QStringLiteral("Scroll Lock"));
}

// The first use leaves row 5 selected. Code 255 matches no row and does not clear the selection,
// so applying at once replaces the caller's 255 with 5.
TEST_F(OutputPicker, RowOfAnEarlierUseStaysForAnUnknownCode) {
    int code = 5;
    bool invert = false;
    Get(code, invert, ClickApply);
    ASSERT_EQ(code, 5);

    code = 255;
    const QString text = Get(code, invert, [](TForm3* f) {
        EXPECT_EQ(f->lbOutputs->ItemIndex(), 5);
        ClickApply(f);
    });
    EXPECT_EQ(code, 5);
    EXPECT_EQ(text, QStringLiteral("Активность IBUS"));
}

// Both passes use the same form. Applying without a row leaves the selection at -1, so the second
// pass starts like the first, and the "Invert " prefix is still added to "unknown".
TEST_F(OutputPicker, ApplyingWithNoRowSelectedReturnsMinusOne) {
    for (const bool inv : {false, true}) {
        int code = 255; // first use of the program: no row was ever selected
        bool invert = inv;
        const QString text = Get(code, invert, [](TForm3* f) {
            EXPECT_EQ(f->lbOutputs->ItemIndex(), -1);
            ClickApply(f);
        });
        EXPECT_EQ(code, -1);
        EXPECT_EQ(invert, inv);
        EXPECT_EQ(text, inv ? QStringLiteral("Invert unknown") : QStringLiteral("unknown"));
    }
}

// Unlike the row, the check box carries nothing over: the first use leaves it ticked, and the
// second must open unticked because it passes false.
TEST_F(OutputPicker, InvertStartsFromTheArgumentEveryTime) {
    int code = 1;
    bool invert = false;
    Get(code, invert, [](TForm3* f) {
        QTest::mouseClick(f->cbInvert, Qt::LeftButton);
        ClickApply(f);
    });
    ASSERT_TRUE(invert);

    invert = false;
    Get(code, invert, [](TForm3* f) {
        EXPECT_FALSE(f->cbInvert->Checked());
        ClickApply(f);
    });
    EXPECT_FALSE(invert);
}

// No step presses the button, so get returns only because the double click itself ends the dialog.
// The flag keeps the value it came in with.
TEST_F(OutputPicker, DoubleClickOnARowAppliesIt) {
    int code = 0;
    bool invert = true;
    const QString text = Get(code, invert, [](TForm3* f) { DoubleClickRow(f->lbOutputs, 7); });
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(invert);
    EXPECT_EQ(text, QStringLiteral("Invert Мигание"));
}

TEST_F(OutputPicker, EnterInTheListAndEscapeDoNothing) {
    int code = 3;
    bool invert = false;
    const QString text = Get(code, invert, [](TForm3* f) {
        f->lbOutputs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->lbOutputs, Qt::Key_Down); // the keyboard moves the row
        QTest::keyClick(f->lbOutputs, Qt::Key_Return);
        QTest::keyClick(f->lbOutputs, Qt::Key_Enter);
        QTest::keyClick(f->lbOutputs, Qt::Key_Escape);
        QTest::keyClick(f, Qt::Key_Escape);
        // Had Enter applied or Escape closed the dialog, the form would be hidden here. Row 4 is
        // the starting row 3 moved once by Down.
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->lbOutputs->ItemIndex(), 4);
        ClickApply(f);
    });
    EXPECT_EQ(code, 4);
    EXPECT_EQ(text, QStringLiteral("Scroll Lock"));
}

TEST_F(OutputPicker, ClickBelowTheRowsKeepsTheSelection) {
    int code = 2;
    bool invert = false;
    Get(code, invert, [](TForm3* f) {
        QTest::mouseClick(f->lbOutputs->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, f->lbOutputs->viewport()->height() - 5));
        // In SingleSelection mode Qt normally lets a Ctrl click deselect the selected row; here
        // row 2 must stay selected.
        QTest::mouseClick(f->lbOutputs->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          f->lbOutputs->visualItemRect(f->lbOutputs->item(2)).center());
        EXPECT_EQ(f->lbOutputs->ItemIndex(), 2);
        ClickApply(f);
    });
    EXPECT_EQ(code, 2);
}

} // namespace
