#pragma once
// A test's own folder on Windows, named as the system names it, with every
// entry it holds (hidden and system ones included) and the attributes of
// its files.

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <windows.h>

namespace testsupport {

class WindowsFolder : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // name inside the folder, with the system's separators.
    QString Path(const QString& name) const {
        return QDir::toNativeSeparators(dir.path()) + QLatin1Char('\\') + name;
    }

    // Every entry of the folder, hidden and system ones included.
    QStringList Entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static DWORD Attributes(const QString& path) {
        return GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.utf16()));
    }
    static bool SetAttributes(const QString& path, DWORD attributes) {
        return SetFileAttributesW(reinterpret_cast<const wchar_t*>(path.utf16()), attributes);
    }

    QTemporaryDir dir;
};

} // namespace testsupport
