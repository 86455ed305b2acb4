// What the main window gets from the program's start: its icon, the pickers
// made at their first use, and a file named on the command line, loaded as
// "Загрузить из файла" loads a chosen one.

#include "Unit2.h"
#include "Unit3.h"
#include "WindowFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

using namespace uitest;
using namespace wintest;

namespace {

struct StartFileCase {
    const char* name;
    QByteArray content; // null: no such file
    QString text;       // empty: the system's text for the failed open
    QString caption;    // empty: the program's name
    bool loaded;
};

void PrintTo(const StartFileCase& c, std::ostream* os) {
    *os << c.name;
}

class StartFile : public MainWindow, public ::testing::WithParamInterface<StartFileCase> {};

TEST_P(StartFile, LoadsWithTheButtonsRuleAndMessages) {
    const StartFileCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("start.tvr"));
    if (!c.content.isNull()) {
        ASSERT_TRUE(WriteFile(path, c.content));
    }
    const Bytes start = ImageVector();
    MarkRowsStale();

    SeenBox seen;
    ModalScript script;
    script.Then(AnswerBox(QMessageBox::Ok, &seen));
    Form1->LoadFromFile(path);
    EXPECT_TRUE(script.Finished());

    if (c.text.isEmpty())
        EXPECT_FALSE(seen.text.isEmpty());
    else
        EXPECT_EQ(seen.text, c.text);
    EXPECT_EQ(seen.caption,
              c.caption.isEmpty() ? QGuiApplication::applicationDisplayName() : c.caption);
    EXPECT_EQ(seen.owner, Form1);
    if (c.loaded) {
        EXPECT_EQ(AsBytes(ImageVector()), c.content.left(kImageSize));
        EXPECT_EQ(RowTexts(), ExpectedRowTexts());
    } else {
        EXPECT_EQ(ImageVector(), start) << "a refused file leaves the start image";
    }
}

const QByteArray kGood = AsBytes(PatternImage(0x21));
const QString kLoadCaption = QStringLiteral("Ошибка при загрузке конфигурации");

INSTANTIATE_TEST_SUITE_P(
    Window, StartFile,
    ::testing::Values(
        StartFileCase{
            "Accepted", kGood, QStringLiteral("Конфигурация загружена успешно"), {}, true},
        StartFileCase{"WrongFormat", kGood.left(100),
                      QStringLiteral("Формат файла не соответсвует"), kLoadCaption, false},
        StartFileCase{"Missing", QByteArray(), {}, kLoadCaption, false}),
    [](const ::testing::TestParamInfo<StartFileCase>& info) { return info.param.name; });

TEST_F(MainWindow, PickersAreMadeAtTheirFirstUse) {
    // A start that opens neither picker neither waits for them nor holds
    // their lists in memory.
    EXPECT_FALSE(PickersMadeByStart());
    // Made by the first use, with the search field's clear button once the
    // loop runs (the picker's own loop, when it is opened at once).
    delete Form2;
    Form2 = nullptr;
    TForm2* picker = ActionPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(Form2, picker);
    EXPECT_EQ(ActionPicker(), picker) << "made once, then kept";
    EXPECT_TRUE(RunLoopUntil([] { return Form2->Search->Field->isClearButtonEnabled(); }));
}

TEST_F(MainWindow, AFileOpenedAtStartShowsItsRowsWithoutMakingThePickers) {
    // The start loads a file named on the command line as LoadFromFile does;
    // its rows are drawn without the pickers, which wait for their first use.
    delete Form3;
    delete Form2;
    Form3 = nullptr;
    Form2 = nullptr;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("start.tvr"));
    ASSERT_TRUE(WriteFile(path, AsBytes(PatternImage(0x21)))); // outputs among the actions
    MarkRowsStale();
    ModalScript script;
    script.Then(AnswerBox(QMessageBox::Ok));
    Form1->LoadFromFile(path);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(Form3, nullptr);
    EXPECT_EQ(RowTexts(), ExpectedRowTexts());

    // The texts are the pickers' own, as their MakeStr gives them.
    const ConfigImage& img = ProgramImage();
    const QStringList rows = RowTexts();
    for (int r = 0; r < kRowCount; ++r) {
        const int s = kRows[r].slot;
        QString made;
        if (IsActionSlot(img, s)) {
            int32_t page, keycode, modifers;
            ReadAction(img, s, page, keycode, modifers);
            made = ActionPicker()->MakeStr(page, keycode, modifers);
        } else {
            int32_t code;
            bool invert;
            ReadOutput(img, s, code, invert);
            made = OutputPicker()->MakeStr(code, invert);
        }
        EXPECT_EQ(rows[r], made) << "row " << r;
    }
}

TEST_F(MainWindow, CarriesTheProgramsIconAtTheSizesTitleBarsAndMenusUse) {
    const QIcon icon = Form1->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 24, 32, 48, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // Drawn, not blank: the dark tile fills the middle. A size between two
    // pictures is the larger one scaled down; none is scaled up.
    const struct { int asked, given; } cases[] = {{16, 16}, {20, 20}, {256, 256}, {512, 256}};
    for (const auto& c : cases) {
        const QImage image = icon.pixmap(QSize(c.asked, c.asked)).toImage();
        ASSERT_EQ(image.size(), QSize(c.given, c.given)) << c.asked;
        EXPECT_EQ(icon.actualSize(QSize(c.asked, c.asked)), image.size()) << c.asked;
        EXPECT_EQ(image.pixelColor(c.given / 2, c.given * 7 / 8).alpha(), 255) << c.asked;
    }
}

} // namespace
