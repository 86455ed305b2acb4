// The window, the pickers and the messages in English, made as the program
// makes them once it has chosen English; and back in Russian afterwards.

#include "AppInit.h"
#include "ConfigImage.h"
#include "ConfigRows.h"
#include "Language.h"
#include "ProgramForms.h"
#include "TestFiles.h"
#include "UiTestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UsageSearchBox.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace uitest;

namespace {

// The program's texts and Qt's own in language for the test's time; Russian,
// the test program's language, again after it.
class InLanguage {
  public:
    explicit InLanguage(Language language) { Speak(language); }
    // Goes back to Russian and not to whatever was set before, so objects of this class cannot be
    // nested usefully. As a destructor it also runs when a failed assertion leaves the test early.
    ~InLanguage() { Speak(Language::Russian); }

  private:
    // Both calls belong together: the first covers the program's own texts, the second those that
    // Qt supplies, such as the Yes and No of a message box.
    static void Speak(Language language) {
        InstallLanguage(language);
        SpeakQtTexts(language);
    }
};

// The order of lifetimes matters. The language member is built with the fixture, before SetUp
// makes the forms, so they are made in English. TearDown ends the forms before the member's
// destructor brings Russian back.
class EnglishWindow : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::StartProgramForms(); }
    void TearDown() override { testsupport::EndProgramForms(); }

    InLanguage english_{Language::English};
};

// The shown text is taken when the list is built, so later changes to a form do not reach it.
struct TextCase {
    QString shown;
    const char* english;
};

// A mismatch does not stop the loop, so one run reports each wrong text in the list.
void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(c.shown, QString::fromUtf8(c.english));
}

TEST_F(EnglishWindow, MainWindowTexts) {
    // Each forwarding sentence is split between a check box and the label that continues it, so
    // both halves are compared. The filters are checked here in the form's own notation, with bars
    // and *.*; the dialog shows them differently. The accessible names join a pin with its
    // column's heading, as in B4 and Output.
    TForm1* f = Form1;
    ExpectTexts({
        {f->Caption(), "Tavrel Configurator"},
        {f->Label16->Caption(), "Pin"},
        {f->Label17->Caption(), "Output"},
        {f->Label18->Caption(), "Action"},
        {f->Label19->Caption(), "I-BUS"},
        {f->Label20->Caption(), "Action"},
        {f->cbIbus2cdc->text(), "Pass data from the IBUS"},
        {f->Label25->Caption(), "to the virtual serial port"},
        {f->cbCdc2ibus->text(), "Pass data from the virtual"},
        {f->Label26->Caption(), "serial port to the IBUS"},
        {f->btFindDev->text(), "Search again"},
        {f->btConnect->text(), "Connect"},
        {f->btDisconnect->text(), "Disconnect"},
        {f->stState->Caption(), "Not connected"},
        {f->btReadConf->text(), "Read from device"},
        {f->btWriteConf->text(), "Write to device"},
        {f->btLoad->text(), "Load from file"},
        {f->btSave->text(), "Save to file"},
        {f->SaveDialog1->Title, "Save the key configuration"},
        {f->SaveDialog1->Filter, "Configuration files|*.tvr|All files|*.*"},
        {f->OpenDialog1->Filter, "Configuration files|*.tvr|All files|*.*"},
        {f->CheckBox1->accessibleName(), "B4 Output"},
        {f->Edit1->accessibleName(), "B4 Action"},
        {f->Edit16->accessibleName(), "+ Action"},
    });
}

TEST_F(EnglishWindow, PickerTexts) {
    // Item 3 of the keyboard list is usage 0x04, so at that place the index is one less than the
    // usage number.
    TForm2* a = ActionPicker();
    ExpectTexts({
        {a->Caption(), "Choose an action"},
        {a->rbNone->text(), "No action"},
        {a->rbKeyboard->text(), "Keyboard"},
        {a->rbConsumer->text(), "Consumer"},
        {a->Label1->Caption(), "Modifiers"},
        {a->Button1->text(), "Apply"},
        {a->Search->Caption->Caption(), "Search by name or number"},
        // The usage names are English already and stay as they are.
        {a->lbKeyboard->item(3)->text(), "0x04=Keyboard a and A"},
        {a->lbModifers->item(0)->text(), "Left Control"},
    });
    TForm3* o = OutputPicker();
    ExpectTexts({
        {o->Caption(), "Output function"},
        {o->cbInvert->text(), "Invert"},
        {o->btApply->text(), "Apply"},
    });
    // Row order is part of the check, since a row's index is also the number of the function: row
    // 6 is the one that the next test stores as 6.
    QStringList rows;
    for (int i = 0; i < o->lbOutputs->Count(); ++i)
        rows << o->lbOutputs->item(i)->text();
    EXPECT_EQ(rows, QStringList({"Always 0", "Always 1", "Num Lock", "Caps Lock", "Scroll Lock",
                                 "IBUS activity", "IBUS packet received", "Blinking"}));
}

// What the rows show comes from the same names as the output picker's list.
TEST_F(EnglishWindow, RowsShowOutputFunctionsInEnglish) {
    // A reference to the program's own image, not a copy, so the writes below are what Refresh
    // draws.
    ConfigImage& img = ProgramImage();
    // Byte 1, bit 4 of the mask is pin 1 * 8 + 4 = 12, the index that WriteOutput gets next. The
    // bit makes the row show an output function instead of an action.
    SetMaskBit(img.dirMask[1], 4, true); // B4, an output
    // Function 6 with the invert flag set: the row puts the word Invert in front of the function's
    // name.
    WriteOutput(img, 12, 6, true);
    Form1->Refresh();
    EXPECT_EQ(Form1->Edit1->Text(), QStringLiteral("Invert IBUS packet received"));
}

TEST_F(EnglishWindow, MessagesAndQtsOwnTexts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bad = dir.filePath("bad.tvr");
    // 155 zero bytes have the right length, so the file is refused for its content and the format
    // message appears.
    testsupport::WriteFile(bad, QByteArray(155, '\0'));
    SeenBox seen;
    {
        ModalScript script;
        script.Then(AnswerBox(QMessageBox::Ok, &seen));
        // Called directly, without the button, so no file dialog opens and the script needs only
        // the message box.
        Form1->LoadFromFile(bad);
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(seen.caption, QStringLiteral("Error loading the configuration"));
    EXPECT_EQ(seen.text, QStringLiteral("The file does not have the expected format"));

    // Saving: the dialog's title and filters, then the success message.
    QString title;
    QStringList filters;
    SeenBox saved;
    {
        ModalScript script;
        script.Then(ChooseFile(dir.filePath("car.tvr"), &title, &filters))
            .Then(AnswerBox(QMessageBox::Ok, &saved));
        Form1->btSave->Click();
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(title, QStringLiteral("Save the key configuration"));
    // The bars of the form's filter are gone here: each name carries its pattern in brackets, and
    // *.* has become (*).
    EXPECT_EQ(filters, QStringList({"Configuration files (*.tvr)", "All files (*)"}));
    EXPECT_EQ(saved.text, QStringLiteral("Configuration saved successfully"));

    // The overwrite question, with Qt's own buttons in English.
    SeenBox question;
    QStringList buttons;
    {
        ModalScript script;
        // Relies on the save above having created car.tvr; without that file no question would
        // come up. The second step is written out because it has to look at the buttons as well.
        script.Then(ChooseFile(dir.filePath("car.tvr"))).Then([&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            // Qt marks a button's shortcut letter with an ampersand, which is removed so that only
            // the words are compared.
            for (auto b : {QMessageBox::Yes, QMessageBox::No})
                buttons << box->button(b)->text().remove(QLatin1Char('&'));
            // Answering closes the box, so the button texts have to be collected first.
            AnswerBox(QMessageBox::No, &question)(w);
        });
        Form1->btSave->Click();
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(question.caption, QStringLiteral("File already exists"));
    EXPECT_EQ(question.text,
              QStringLiteral("Replace the existing file %1?").arg(dir.filePath("car.tvr")));
    EXPECT_EQ(buttons, QStringList({"Yes", "No"}));
}

TEST_F(EnglishWindow, ConnectionStatusInEnglish) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder is a path that exists but can never be a serial port, so the connection fails the
    // same way on each run and needs no device.
    Form1->cbComPorts->SetText(dir.path());
    Form1->btConnect->Click();
    // The beginning and the end are checked separately, which leaves the part in between open.
    EXPECT_TRUE(Form1->stState->Caption().startsWith(QStringLiteral("Not connected: ")))
        << Form1->stState->Caption().toStdString();
    EXPECT_TRUE(
        Form1->stState->Caption().endsWith(QStringLiteral("is not a serial port (it is a folder)")))
        << Form1->stState->Caption().toStdString();
}

// Forms made after English was left speak Russian again, Qt's texts too.
TEST(LanguageSwitch, RussianAgainAfterEnglish) {
    { InLanguage english(Language::English); }
    // Started only after the block above has ended, so the forms are made in Russian. This test
    // has no fixture and must start and end them itself.
    testsupport::StartProgramForms();
    EXPECT_EQ(Form1->btConnect->text(), QStringLiteral("Подключиться"));
    // Item 7 is the one that reads Blinking in English.
    EXPECT_EQ(OutputPicker()->lbOutputs->item(7)->text(), QStringLiteral("Мигание"));
    QString yes;
    {
        ModalScript script;
        script.Then([&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            // Read before the click, which closes the box.
            yes = box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&'));
            box->button(QMessageBox::Yes)->click();
        });
        // Returns only once the box is answered, so the script must exist beforehand and the
        // button's text is known afterwards.
        MessageBoxW(Form1, "q", "c", MB_ICONQUESTION | MB_YESNO);
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(yes, QStringLiteral("Да"));
    // The checks above do not leave the test when they fail, so the forms are ended in that case
    // too.
    testsupport::EndProgramForms();
}

} // namespace
