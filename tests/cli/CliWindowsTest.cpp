// The tool on Windows: Russian on a console, names the system takes for
// devices or would shorten, and the attributes of a file it replaces.

#include "CliRun.h"
#include "FilePlatform.h"
#include "WindowsFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

class CliWindows : public testsupport::WindowsFolder {
  protected:
    // The tool run in the test's folder.
    CliResult Run(const QStringList& args) const {
        return RunCli(args, [this](QProcess& p) { p.setWorkingDirectory(dir.path()); });
    }

    // An image whose row C4 is the output "Всегда 0".
    static QByteArray RussianImage() {
        ConfigImage img;
        InitImage(img);
        img.dirMask[2] = 1 << 4;
        img.slots[20] = {0, 0, 0};
        return ImageData(img);
    }
};

// On a console the texts are shown whole: the C runtime handed the console
// one byte at a time, and every Cyrillic letter came out as two replacement
// characters.
TEST_F(CliWindows, RussianIsReadableOnAConsole) {
    WriteFile(Path("car.tvr"), RussianImage());
    WriteFile(Path("short.tvr"), RussianImage().left(10));
    // Short names: the console breaks rows at its width.
    for (const QStringList& args :
         {QStringList{"show", "car.tvr"}, QStringList{"show", "short.tvr"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // The helper has a console of its own, without a window, and shows
        // what the tool left on it.
        const CliResult r = RunCli(args, [&](QProcess& p) {
            p.setWorkingDirectory(dir.path());
            p.setProgram(QStringLiteral(CONSOLE_CAPTURE_EXE));
            p.setArguments(QStringList{QStringLiteral(TAVREL_EXE)} + args);
            p.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* a) {
                a->flags = (a->flags & ~(CREATE_NEW_CONSOLE | DETACHED_PROCESS)) | CREATE_NO_WINDOW;
            });
        });
        EXPECT_FALSE(r.out.contains(QChar::ReplacementCharacter)) << r.out.toStdString();
        if (args[1] == "car.tvr") {
            EXPECT_EQ(r.code, 0);
            EXPECT_TRUE(r.out.contains(QStringLiteral("Всегда 0"))) << r.out.toStdString();
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.out.contains(QStringLiteral("Формат файла не соответсвует")))
                << r.out.toStdString();
        }
    }
    // Into a pipe the bytes stay as they were.
    const CliResult piped = Run({"show", Path("car.tvr")});
    EXPECT_TRUE(piped.out.contains(QStringLiteral("C4\tout\tВсегда 0\n")));
}

// A device name is refused as a device before the port is asked, and
// nothing is made; a name the system would shorten is refused, and the file
// it would have reached stays as it was.
TEST_F(CliWindows, NamesAreRefusedBeforeAnythingHappens) {
    const QString device = QStringLiteral("Это не обычный файл, а устройство");
    const QString shortened = fileplatform::UnrepresentableNameText();
    WriteFile(Path("x.tvr"), RussianImage());
    struct Case {
        QStringList args;
        QString reason;
    };
    const Case cases[] = {
        // The port does not exist: a reply about it would mean it was tried.
        {{"read", "COM250", "NUL"}, device},
        {{"read", "COM250", "nul.tvr"}, device},
        {{"read", "COM250", "CONOUT$"}, device},
        {{"read", "COM250", Path("COM7")}, device},
        {{"read", "COM250", "x.tvr."}, shortened},
        {{"show", "LPT1.tvr"}, device},
        {{"write", "COM250", "AUX"}, device},
        {{"set", "x.tvr.", "B4", "key", "z"}, shortened},
        {{"set", "x.tvr ", "B4", "key", "z"}, shortened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join('|').toStdString());
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Не подключено"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(Entries(), QStringList{"x.tvr"});
        EXPECT_EQ(ReadFile(Path("x.tvr")), RussianImage());
    }
}

TEST_F(CliWindows, SetKeepsHiddenAndRefusesReadOnly) {
    const QString file = Path("car.tvr");
    WriteFile(file, RussianImage());
    ASSERT_TRUE(SetAttributes(file, FILE_ATTRIBUTE_HIDDEN));
    CliResult r = Run({"set", "car.tvr", "B4", "key", "z"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(Attributes(file) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_NE(ReadFile(file), RussianImage());

    const QByteArray kept = ReadFile(file);
    ASSERT_TRUE(SetAttributes(file, FILE_ATTRIBUTE_READONLY));
    r = Run({"set", "car.tvr", "B4", "none"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Ошибка при сохранении конфигурации")))
        << r.err.toStdString();
    EXPECT_EQ(ReadFile(file), kept);
    EXPECT_TRUE(Attributes(file) & FILE_ATTRIBUTE_READONLY);
    r = Run({"read", "COM250", "car.tvr"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.contains(QStringLiteral("Не подключено"))) << "refused before the port";
    EXPECT_EQ(Entries(), QStringList{"car.tvr"});
    SetAttributes(file, FILE_ATTRIBUTE_NORMAL);
}

} // namespace
