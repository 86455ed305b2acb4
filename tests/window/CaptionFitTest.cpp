// Every caption fits its control in both languages. The window's and the
// pickers' geometry is fixed, so a longer text is cut off, not given room:
// each text is measured with the control's font (the form's) against the
// room the style leaves it, and no caption that grows with its text runs
// into its neighbour on the same line.

#include "AppInit.h"
#include "DeviceSession.h"
#include "Language.h"
#include "ProgramForms.h"
#include "UiTestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

namespace {

int TextWidth(const QWidget* w, const QString& text) {
    QString shown = text;
    shown.remove(QLatin1Char('&'));
    return w->fontMetrics().horizontalAdvance(shown);
}

QString Where(const QWidget* w) {
    return w->window()->objectName() + '.' + w->objectName();
}

// The width a button's caption may take: the style's contents rectangle.
int ButtonRoom(const QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        element = QStyle::SE_RadioButtonContents;
    const QRect r = b->style()->subElementRect(element, &opt, b);
    // A push button's text keeps the button's margin on either side.
    if (element == QStyle::SE_PushButtonContents)
        return r.width() - b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
    return r.width();
}

// The clipped captions of window and its children, one line each.
QStringList Clipped(QWidget* window) {
    QStringList found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty() && TextWidth(b, b->text()) > ButtonRoom(b))
                found << QStringLiteral("%1 \"%2\": %3 > %4")
                             .arg(Where(b), b->text())
                             .arg(TextWidth(b, b->text()))
                             .arg(ButtonRoom(b));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label that cuts its text on purpose (the picker's result,
            // whole in its tool tip) is left out.
            auto* label = qobject_cast<TLabel*>(l);
            if (l->text().isEmpty() || (label && label->ShownText() != label->Caption()))
                continue;
            const int room = l->contentsRect().width() - 2 * qMax(0, l->indent()) - 2 * l->margin();
            if (TextWidth(l, l->text()) > room)
                found << QStringLiteral("%1 \"%2\": %3 > %4")
                             .arg(Where(l), l->text())
                             .arg(TextWidth(l, l->text()))
                             .arg(room);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            // The program's own lists (output functions, modifiers) show all
            // their rows at once; the usage lists scroll and are left out.
            const int frame = list->frameWidth();
            const int rows = list->count() * list->sizeHintForRow(0);
            if (list->count() == 0 || rows > list->height() - 2 * frame)
                continue;
            const int room =
                list->width() - 2 * frame -
                2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            for (int i = 0; i < list->count(); ++i) {
                const QString text = list->item(i)->text();
                if (TextWidth(list, text) > room)
                    found << QStringLiteral("%1 row \"%2\": %3 > %4")
                                 .arg(Where(list), text)
                                 .arg(TextWidth(list, text))
                                 .arg(room);
            }
        }
    }
    // Captions that grow with their text must not reach the next control on
    // their line, nor leave the window.
    for (TLabel* l : window->findChildren<TLabel*>()) {
        const QRect r = l->geometry();
        if (l->mapTo(window, QPoint(r.width(), 0)).x() > window->width())
            found << QStringLiteral("%1 \"%2\" leaves the window").arg(Where(l), l->text());
        for (QWidget* other :
             l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect o = other->geometry();
            if (other == l || o.center().y() < r.top() || o.center().y() > r.bottom())
                continue;
            if (o.left() > r.left() && o.left() < r.right())
                found << QStringLiteral("%1 \"%2\" runs into %3")
                             .arg(Where(l), l->text(), other->objectName());
        }
    }
    return found;
}

class CaptionsFit : public ::testing::TestWithParam<Language> {
  protected:
    void SetUp() override {
        Speak(GetParam());
        testsupport::StartProgramForms();
    }
    void TearDown() override {
        testsupport::EndProgramForms();
        Speak(Language::Russian);
    }
    static void Speak(Language language) {
        InstallLanguage(language);
        SpeakQtTexts(language);
    }
};

TEST_P(CaptionsFit, InTheWindowAndThePickers) {
    for (QWidget* form : std::initializer_list<QWidget*>{Form1, ActionPicker(), OutputPicker()})
        EXPECT_EQ(Clipped(form), QStringList()) << form->objectName().toStdString();
}

// The status line's own texts: not connected, and connected with the
// longest version number.
TEST_P(CaptionsFit, InTheStatusLine) {
    const QString texts[] = {
        Form1->stState->Caption(),
        QCoreApplication::translate("TForm1", "Подключено, версия: %1").arg(255),
    };
    for (const QString& text : texts) {
        Form1->stState->SetCaption(text);
        EXPECT_EQ(Clipped(Form1), QStringList()) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionsFit,
                         ::testing::Values(Language::Russian, Language::English),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param == Language::Russian ? "Russian"
                                                                                : "English");
                         });

} // namespace
