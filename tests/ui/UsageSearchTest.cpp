// The action picker's search field: typing a part of a name or a number,
// choosing a hit with the mouse or the keyboard, and where the field sits.

#include "PickerFixture.h"
#include "Unit2.h"
#include "UsageLists.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace uitest;

namespace {

// The state of the picker that a choice sets.
struct Choice {
    bool none, keyboard, consumer, modifiersEnabled;
    // Rows are list indexes and values are number box contents. They are held apart so that a
    // choice which moves one without the other is noticed.
    int keyboardRow, consumerRow, keyboardValue, consumerValue;
    QString result;
    bool operator==(const Choice& o) const {
        return none == o.none && keyboard == o.keyboard && consumer == o.consumer &&
               modifiersEnabled == o.modifiersEnabled && keyboardRow == o.keyboardRow &&
               consumerRow == o.consumerRow && keyboardValue == o.keyboardValue &&
               consumerValue == o.consumerValue && result == o.result;
    }
};

// googletest finds this overload by argument lookup and uses it in failure messages. A consumer
// choice prints as "radio 001", the flags being in the order none, keyboard, consumer.
void PrintTo(const Choice& c, std::ostream* os) {
    *os << "{radio " << c.none << c.keyboard << c.consumer << ", rows " << c.keyboardRow << "/"
        << c.consumerRow << ", values " << c.keyboardValue << "/" << c.consumerValue << ", \""
        << c.result.toStdString() << "\"}";
}

// The values are matched to the members of Choice by position, so the order here must follow the
// struct. Swapping two of the same type would still compile.
Choice StateOf(TForm2* f) {
    return {f->rbNone->Checked(),       f->rbKeyboard->Checked(),   f->rbConsumer->Checked(),
            f->lbModifers->isEnabled(), f->lbKeyboard->ItemIndex(), f->lbConsumer->ItemIndex(),
            f->seKeyboard->Value(),     f->seConsumer->Value(),     f->lRes->text()};
}

// The rows of both lists whose name holds part, ignoring case, as the hits
// list shows them.
QStringList RowsNaming(const QString& part) {
    // Keyboard rows are gathered before consumer rows, and the tests compare whole lists, so this
    // order is also required of the hits.
    QStringList rows;
    for (const QStringList* list : {&KeyboardList(), &ConsumerList()})
        for (const QString& row : *list)
            if (row.mid(row.indexOf('=') + 1).contains(part, Qt::CaseInsensitive))
                rows << row;
    return rows;
}

class Search : public PickerTest<TForm2> {
  protected:
    // Runs get on (pg, kc, md) with inside acting while the picker is shown.
    QString Get(int& pg, int& kc, int& md, std::function<void(TForm2*)> inside) {
        ModalScript script;
        script.Then([this, inside](QWidget*) {
            WaitActive();
            inside(form.get());
            // Steps that neither apply nor close would leave get waiting, so the picker is closed
            // for them. Steps that have already ended it are left alone.
            if (form->isVisible())
                form->close();
        });
        const QString text = form->get(pg, kc, md);
        EXPECT_TRUE(script.Finished());
        return text;
    }
    // Selecting everything first makes the typed keys replace the old text. Key events also make
    // the field emit textEdited, which setText would not do.
    static void Type(TForm2* f, const QString& text) {
        FocusOn(f->Search->Field);
        f->Search->Field->selectAll();
        QTest::keyClicks(f->Search->Field, text);
    }
};

} // namespace

TEST_F(Search, APartOfANameFindsEveryUsageHoldingIt) {
    int pg = 0, kc = 0, md = 0;
    Get(pg, kc, md, [](TForm2* f) {
        EXPECT_TRUE(f->Search->Field->text().isEmpty());
        EXPECT_EQ(f->Search->Hits->Count(), 0);
        for (const QString& part :
             {QStringLiteral("vol"), QStringLiteral("VOLUME INC"), QStringLiteral("a and a"),
              QStringLiteral("Consumer Control")}) {
            SCOPED_TRACE(part.toStdString());
            Type(f, part);
            // Compares content and order with a separate scan of the source lists, so both a
            // missing and a surplus hit fail.
            EXPECT_EQ(f->Search->Hits->Items(), RowsNaming(part));
        }
        Type(f, "vol");
        const QStringList hits = f->Search->Hits->Items();
        // Rows are also named outright, because the comparison above would pass if both sides were
        // empty.
        EXPECT_TRUE(hits.contains("0x00e9=Volume Increment"));
        EXPECT_TRUE(hits.contains("0x00ea=Volume Decrement"));
        EXPECT_TRUE(hits.contains("0x80=Keyboard Volume Up"));
        Type(f, "no such usage");
        EXPECT_EQ(f->Search->Hits->Count(), 0);
        // Searching chooses nothing by itself.
        EXPECT_TRUE(f->rbNone->Checked());
    });
}

TEST_F(Search, ATypedTextHasAButtonThatClearsIt) {
    int pg = 0, kc = 0, md = 0;
    Get(pg, kc, md, [](TForm2* f) {
        Type(f, "vol");
        ASSERT_GT(f->Search->Hits->Count(), 0);
        QToolButton* clear = nullptr;
        // Qt creates the clear button as a child of the line edit and offers no accessor for it,
        // so it is looked up by type. Visibility tells it apart from a button that is present but
        // not shown.
        for (QToolButton* button : f->Search->Field->findChildren<QToolButton*>())
            if (button->isVisible())
                clear = button;
        ASSERT_NE(clear, nullptr) << "no clear button over the text";
        QTest::mouseClick(clear, Qt::LeftButton);
        EXPECT_TRUE(f->Search->Field->text().isEmpty());
        EXPECT_EQ(f->Search->Hits->Count(), 0);
    });
}

TEST_F(Search, ANumberFindsItsUsagesFirst) {
    int pg = 0, kc = 0, md = 0;
    Get(pg, kc, md, [](TForm2* f) {
        // 233 is 14 × 16 + 9, that is 0xe9, so the four spellings mean one number. The prefix may
        // be in either case, and leading zeros and surrounding blanks make no difference.
        for (const QString& number : {QStringLiteral("233"), QStringLiteral("0xe9"),
                                      QStringLiteral("0XE9"), QStringLiteral(" 0x00E9 ")}) {
            SCOPED_TRACE(number.toStdString());
            Type(f, number);
            const QStringList hits = f->Search->Hits->Items();
            // Fatal, because hits[0] and hits[1] are read next. The number exists in both lists,
            // and the keyboard usage comes first.
            ASSERT_GE(hits.size(), 2);
            EXPECT_EQ(hits[0], "0xe9=KEY_STOPCD");
            EXPECT_EQ(hits[1], "0x00e9=Volume Increment");
        }
        // Only the consumer list reaches this far.
        Type(f, "0x183");
        // value(0) yields an empty string for an empty list, so a search without hits fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(f->Search->Hits->Items().value(0), "0x0183=AL Consumer Control Config.");
        // A nameless key is still found by its number.
        Type(f, "252");
        // 252 is 15 × 16 + 12, or 0xfc. Nothing follows the '=' in this row, so no typed part of a
        // name could match it.
        EXPECT_EQ(f->Search->Hits->Items().value(0), "0xfc=");
        // Digits are also part of names: "1" finds 0x01 first, then names with a 1.
        Type(f, "1");
        EXPECT_EQ(f->Search->Hits->Items().value(0), KeyboardList().at(0));
        EXPECT_TRUE(f->Search->Hits->Items().contains("0x1e=Keyboard 1 and !"));
    });
}

// Makes each choice twice from equal starts, first on the row in its own list and then on the hit,
// and requires the same state of the picker after both.
TEST_F(Search, AHitIsTakenUpAsAClickOnItsRow) {
    struct Case {
        const char* typed;
        QString hit;
        // A pointer to member and not to a widget, because the form is rebuilt between the two
        // uses and each must reach the list of the current form.
        TListBox* TForm2::*list;
        int pg, kc, md;
    };
    const Case cases[] = {
        {"volume inc", "0x00e9=Volume Increment", &TForm2::lbConsumer, 2, 0xe9, 0},
        {"a and A", "0x04=Keyboard a and A", &TForm2::lbKeyboard, 1, 0x04, 0x03},
        {"0x183", "0x0183=AL Consumer Control Config.", &TForm2::lbConsumer, 2, 0x183, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The same start each time: no action, with two modifiers.
        Choice byRow, byHit;
        // Modifiers 3 tell the two kinds of usage apart: the keyboard case is expected to return
        // them as 0x03, the consumer cases to return 0.
        int pg = 0, kc = 0, md = 3;
        Get(pg, kc, md, [&](TForm2* f) {
            TListBox* list = f->*c.list;
            ClickRow(list, list->Items().indexOf(c.hit));
            byRow = StateOf(f);
        });
        // A fresh form, so that the selection left by the click on the row cannot make the hit
        // look effective.
        form = std::make_unique<TForm2>();
        pg = 0, kc = 0, md = 3;
        const QString text = Get(pg, kc, md, [&](TForm2* f) {
            Type(f, c.typed);
            const int at = f->Search->Hits->Items().indexOf(c.hit);
            // A failed ASSERT leaves only this lambda. Get then finds the picker still visible and
            // closes it, so the test ends instead of waiting.
            ASSERT_GE(at, 0);
            ClickRow(f->Search->Hits, at);
            byHit = StateOf(f);
            QTest::mouseClick(f->Button1, Qt::LeftButton);
        });
        EXPECT_EQ(byHit, byRow);
        EXPECT_EQ(pg, c.pg);
        EXPECT_EQ(kc, c.kc);
        EXPECT_EQ(md, c.md);
        EXPECT_EQ(text, form->MakeStr(c.pg, c.kc, c.md));
        form = std::make_unique<TForm2>();
    }
}

TEST_F(Search, KeyboardAndDoubleClick) {
    int pg = 0, kc = 0, md = 0;
    // Enter takes the first hit; Down goes on to the hits and moves along them.
    Get(pg, kc, md, [](TForm2* f) {
        Type(f, "volume");
        QTest::keyClick(f->Search->Field, Qt::Key_Return);
        // section('=', 1) is everything after the first '=', so the result line shows the name
        // without its number.
        EXPECT_EQ(f->lRes->text(), f->Search->Hits->Items().value(0).section('=', 1));
        EXPECT_TRUE(f->Search->Field->hasFocus());
        Type(f, "0xe9");
        QTest::keyClick(f->Search->Field, Qt::Key_Down);
        EXPECT_TRUE(f->Search->Hits->hasFocus());
        // Down from the field already chooses the first hit, not just focuses it. The next Down
        // crosses from a keyboard usage to the consumer one with the same number.
        EXPECT_EQ(f->lRes->text(), "KEY_STOPCD");
        QTest::keyClick(f->Search->Hits, Qt::Key_Down);
        EXPECT_EQ(f->lRes->text(), "Volume Increment");
        EXPECT_TRUE(f->rbConsumer->Checked());
        EXPECT_EQ(f->seConsumer->Value(), 0xe9);
        f->close();
    });
    EXPECT_EQ(pg, 0) << "closed without applying";
    // A double click on a hit applies it at once.
    Get(pg, kc, md, [](TForm2* f) {
        Type(f, "mute");
        const int at = f->Search->Hits->Items().indexOf("0x00e2=Mute");
        ASSERT_GE(at, 0);
        DoubleClickRow(f->Search->Hits, at);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(pg, 2);
    EXPECT_EQ(kc, 0xe2);
}

// The same form serves both uses. The first leaves text and hits behind when Get closes it, and
// the second must open without them.
TEST_F(Search, StartsEmptyEachTimeThePickerOpens) {
    int pg = 1, kc = 4, md = 0;
    Get(pg, kc, md, [](TForm2* f) {
        Type(f, "vol");
        EXPECT_GT(f->Search->Hits->Count(), 0);
    });
    Get(pg, kc, md, [](TForm2* f) {
        EXPECT_EQ(f->Search->Field->text(), "");
        EXPECT_EQ(f->Search->Hits->Count(), 0);
        // Page 1 with code 4 is the keyboard usage 0x04. The abandoned search must not have
        // changed what the picker shows for it.
        EXPECT_EQ(f->lRes->text(), "Keyboard a and A") << "the slot's action as given";
    });
}

TEST_F(Search, PlacedBesideTheGivenControlsInTheTabOrder) {
    const QRect search = form->Search->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), form->size()).contains(search));
    for (QWidget* w : std::initializer_list<QWidget*>{
             form->lbKeyboard, form->lbConsumer, form->rbNone, form->rbKeyboard, form->rbConsumer,
             form->seKeyboard, form->seConsumer, form->Label1, form->lbModifers, form->Button1,
             form->lRes})
        EXPECT_FALSE(search.intersects(w->geometry())) << w->objectName().toStdString();
    // Its caption fits, and the field and the list lie inside it.
    const TLabel* caption = form->Search->Caption;
    // Measured in the caption's own font; a wider text would be cut off at the label's edge.
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
    for (QWidget* part :
         {static_cast<QWidget*>(form->Search->Field), static_cast<QWidget*>(form->Search->Hits)})
        EXPECT_TRUE(form->Search->rect().contains(part->geometry()));

    // Tab goes from the modifier list to the field, the hits, then the apply
    // button.
    std::vector<QWidget*> chain;
    // The modifier list itself is the first entry, and widgets that do not take Tab are passed
    // over. The focus chain is a ring, so with fewer than four tab stops the walk would repeat
    // some of them and the comparison would fail.
    for (QWidget* w = form->lbModifers; chain.size() < 4; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain.push_back(w);
    EXPECT_EQ(chain, (std::vector<QWidget*>{form->lbModifers, form->Search->Field,
                                            form->Search->Hits, form->Button1}));
}
