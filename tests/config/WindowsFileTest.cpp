// Configuration files on Windows: names the system takes for devices or
// would shorten, and what a replaced file keeps of its attributes.

#include "ConfigFile.h"
#include "FilePlatform.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "WindowsFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <windows.h>

namespace {

using testsupport::ImageData;
using testsupport::ReadFile;
using testsupport::WriteFile;

const QString kDevice = QStringLiteral("Это не обычный файл, а устройство");

class WindowsFiles : public testsupport::WindowsFolder {
  protected:
    static ConfigImage Image(uint8_t seed) {
        ConfigImage img;
        InitImage(img);
        for (int i = 3; i < kImageSize; ++i)
            ImageBytes(img)[i] = uint8_t(i * 5 + seed);
        return img;
    }

    // Every way in refuses name with the same reason, and nothing is made.
    void ExpectRefusedEverywhere(const QString& name, const QString& reason) {
        SCOPED_TRACE(name.toStdString());
        const std::string expected = reason.toStdString();
        const QStringList before = Entries();
        EXPECT_EQ(SaveRefusal(name).toStdString(), expected);
        QString error;
        EXPECT_FALSE(SaveConfigFile(name, Image(1), error));
        EXPECT_EQ(error.toStdString(), expected);
        error.clear();
        EXPECT_FALSE(UpdateConfigFile(name.toUtf8(), Image(1), error));
        EXPECT_EQ(error.toStdString(), expected);
        ConfigImage img = Image(2);
        error.clear();
        EXPECT_EQ(LoadConfigFile(name, img, error), LoadStatus::Failed);
        EXPECT_EQ(error.toStdString(), expected);
        EXPECT_EQ(ImageData(img), ImageData(Image(2)));
        QByteArray data;
        error.clear();
        EXPECT_FALSE(fileplatform::ReadRegularFile(name.toUtf8(), 1000, data, error));
        EXPECT_EQ(error.toStdString(), expected);
        EXPECT_EQ(Entries().join(' ').toStdString(), before.join(' ').toStdString())
            << "nothing is made or left behind";
    }
};

// Names that the system takes for a device in any folder: a save made a
// regular file of that name that nothing could open or delete afterwards.
TEST_F(WindowsFiles, DeviceNamesAreRefusedInEveryFolder) {
    const QStringList names = {"NUL",      "nul",           "CON",      "AUX",    "PRN",
                               "COM1",     "COM7",          "com0",     "LPT1",   "nul.tvr",
                               "LPT1.tvr", "Aux.tar.gz",    "CONOUT$",  "conin$", "COM1 .tvr",
                               "nul:",     "COM\u00B9.tvr", "lpt\u00B3"};
    for (const QString& name : names)
        ExpectRefusedEverywhere(Path(name), kDevice);
    // Relative to the current folder, and after a drive without a folder.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const char* name : {"NUL", "com7.tvr", "CONOUT$", "C:nul"})
        ExpectRefusedEverywhere(name, kDevice);
    QDir::setCurrent(current);
    // Names that only start or end like one are files.
    for (const char* name : {"NULL.tvr", "COM10.tvr", "xnul.tvr", "console.tvr", "COM1x.tvr"}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_TRUE(SaveConfigFile(Path(name), Image(3), error)) << error.toStdString();
        EXPECT_EQ(ReadFile(Path(name)), ImageData(Image(3)));
    }
}

// The system's device namespace leads to files only through a drive, a
// volume or a network share.
TEST_F(WindowsFiles, DevicePathsAreRefused) {
    for (const char* name :
         {"\\\\.\\COM7", "//./NUL", "\\\\.\\C:", "\\\\.\\PhysicalDrive0",
          "\\\\.\\pipe\\tavrel-test", "\\\\?\\GLOBALROOT\\Device\\Null", "\\\\?\\CONOUT$"})
        ExpectRefusedEverywhere(name, kDevice);
    // The same namespace with a drive: the file itself.
    const QString name = "\\\\.\\" + Path("dotted.tvr");
    QString error;
    ASSERT_TRUE(SaveConfigFile(name, Image(4), error)) << error.toStdString();
    ConfigImage img = Image(0);
    EXPECT_EQ(LoadConfigFile(name, img, error), LoadStatus::Loaded) << error.toStdString();
    EXPECT_EQ(ImageData(img), ImageData(Image(4)));
    EXPECT_EQ(ReadFile(Path("dotted.tvr")), ImageData(Image(4)));
}

// The system drops the dots and blanks that end a part of a name: a load
// read "x.tvr" while the save wrote a new "x.tvr.", and the edit seemed lost.
TEST_F(WindowsFiles, NamesTheSystemWouldShortenAreRefusedAlike) {
    ASSERT_TRUE(WriteFile(Path("x.tvr"), ImageData(Image(5))));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(WriteFile(Path("sub\\x.tvr"), ImageData(Image(6))));
    const QString reason = fileplatform::UnrepresentableNameText();
    for (const char* name :
         {"x.tvr.", "x.tvr ", "x.tvr..", "x.tvr. .", "sub.\\x.tvr", "sub \\x.tvr", "sub\\x.tvr."})
        ExpectRefusedEverywhere(Path(name), reason);
    EXPECT_EQ(ReadFile(Path("x.tvr")), ImageData(Image(5)));
    EXPECT_EQ(ReadFile(Path("sub\\x.tvr")), ImageData(Image(6)));
    // "." and ".." are no such parts.
    QString error;
    EXPECT_TRUE(SaveConfigFile(Path("sub\\..\\.\\x.tvr"), Image(7), error)) << error.toStdString();
    EXPECT_EQ(ReadFile(Path("x.tvr")), ImageData(Image(7)));
}

// A name after "\\?\" reaches the system as it is: load and save agree.
TEST_F(WindowsFiles, VerbatimNamesAreTakenAsGiven) {
    const QString name = "\\\\?\\" + Path("y.tvr.");
    QString error;
    ASSERT_TRUE(SaveConfigFile(name, Image(8), error)) << error.toStdString();
    ConfigImage img = Image(0);
    EXPECT_EQ(LoadConfigFile(name, img, error), LoadStatus::Loaded) << error.toStdString();
    EXPECT_EQ(ImageData(img), ImageData(Image(8)));
    EXPECT_FALSE(QFile::exists(Path("y.tvr"))) << "not saved under the shortened name";
    DeleteFileW(reinterpret_cast<const wchar_t*>(name.utf16()));
}

TEST_F(WindowsFiles, ReplacedFileKeepsHiddenAndSystemAttributes) {
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    for (const DWORD attributes : {DWORD(FILE_ATTRIBUTE_HIDDEN), DWORD(FILE_ATTRIBUTE_SYSTEM),
                                   DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)}) {
        SCOPED_TRACE(attributes);
        const QString file = Path("car.tvr");
        ASSERT_TRUE(WriteFile(file, ImageData(Image(9)) + "tail"));
        ASSERT_TRUE(SetAttributes(file, attributes));
        QString error;
        ASSERT_TRUE(SaveConfigFile(file, Image(10), error)) << error.toStdString();
        EXPECT_EQ(Attributes(file) & kKept, attributes);
        EXPECT_EQ(ReadFile(file), ImageData(Image(10)));
        ASSERT_TRUE(UpdateConfigFile(file.toUtf8(), Image(11), error)) << error.toStdString();
        EXPECT_EQ(Attributes(file) & kKept, attributes);
        EXPECT_EQ(Entries(), QStringList{"car.tvr"}) << "no temporary file is left";
        ASSERT_TRUE(SetAttributes(file, FILE_ATTRIBUTE_NORMAL));
        ASSERT_TRUE(QFile::remove(file));
    }
    // A new file is an ordinary one.
    QString error;
    ASSERT_TRUE(SaveConfigFile(Path("new.tvr"), Image(12), error)) << error.toStdString();
    EXPECT_EQ(Attributes(Path("new.tvr")) & (kKept | FILE_ATTRIBUTE_READONLY), 0u);
}

TEST_F(WindowsFiles, ReadOnlyFileIsNotReplaced) {
    const QString file = Path("ro.tvr");
    const QByteArray old = ImageData(Image(13)) + "tail";
    ASSERT_TRUE(WriteFile(file, old));
    ASSERT_TRUE(SetAttributes(file, FILE_ATTRIBUTE_READONLY));
    const QString refusal = SaveRefusal(file);
    EXPECT_FALSE(refusal.isEmpty());
    QString error;
    EXPECT_FALSE(SaveConfigFile(file, Image(14), error));
    EXPECT_EQ(error, refusal);
    EXPECT_FALSE(UpdateConfigFile(file.toUtf8(), Image(14), error));
    EXPECT_EQ(error, refusal);
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_TRUE(Attributes(file) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Entries(), QStringList{"ro.tvr"}) << "no temporary file is left";
    // It is read as any other.
    ConfigImage img = Image(0);
    EXPECT_EQ(LoadConfigFile(file, img, error), LoadStatus::Loaded);
    EXPECT_EQ(ImageData(img), ImageData(Image(13)));
    SetAttributes(file, FILE_ATTRIBUTE_NORMAL);
}

} // namespace
