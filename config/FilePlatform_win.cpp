// File names, regular files and standard descriptors on Windows, through Qt:
// there are no pipes or devices among ordinary names to guard against.
#include "FilePlatform.h"

#include "SystemText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <string>

#include <windows.h>

namespace fileplatform {
namespace {

QString KindOf(const QFileInfo& info) {
    return info.isDir() ? QStringLiteral("каталог") : QStringLiteral("особый файл");
}

// Why an existing name is not a regular file, or an empty text (a missing
// one is left to the open's own error).
QString Refusal(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return NotRegularText(KindOf(info));
    return QString();
}

// The path in the form that lifts the system's limit of 260 characters.
std::wstring LongPath(const QString& path) {
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (native.startsWith(QLatin1String("\\\\")))
        return (QStringLiteral("\\\\?\\UNC\\") + native.mid(2)).toStdWString();
    return (QStringLiteral("\\\\?\\") + native).toStdWString();
}

} // namespace

bool NameFromText(const QString& text, QByteArray& name) {
    if (text.contains(QChar::ReplacementCharacter) || text.contains(QChar(0)))
        return false;
    name = text.toUtf8();
    return QString::fromUtf8(name) == text;
}

QString NameText(const QByteArray& name) {
    return QString::fromUtf8(name);
}

void CommandLineArguments(int, char**, QStringList& texts, QList<QByteArray>& names) {
    // Qt reads the wide command line here.
    texts = QCoreApplication::arguments().mid(1);
    for (const QString& text : texts)
        names << text.toUtf8();
}

bool ReadRegularFile(const QByteArray& name, qint64 maxBytes, QByteArray& data, QString& error) {
    data.clear();
    const QString path = NameText(name);
    error = Refusal(path);
    if (!error.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = TrimSystemText(file.errorString());
        return false;
    }
    while (data.size() < maxBytes) {
        const QByteArray part = file.read(maxBytes - data.size());
        if (part.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                error = TrimSystemText(file.errorString());
                data.clear();
                return false;
            }
            break;
        }
        data += part;
    }
    return true;
}

QString ReplaceRefusal(const QByteArray& name) {
    return Refusal(NameText(name));
}

bool ReplaceRegularFile(const QByteArray& name, const QByteArray& head, bool keepTail,
                        QString& error) {
    const QString path = NameText(name);
    error = Refusal(path);
    if (!error.isEmpty())
        return false;
    QByteArray content = head;
    if (keepTail && QFileInfo::exists(path)) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly) || !old.seek(head.size())) {
            error = TrimSystemText(old.errorString());
            return false;
        }
        content += old.readAll();
        if (old.error() != QFileDevice::NoError) {
            error = TrimSystemText(old.errorString());
            return false;
        }
    }
    // Written beside the file under a short name of its own, then moved over
    // it in one step: a name made from the file's own, as QSaveFile makes
    // one, would not fit beside a file whose name is near the longest.
    const QString folder = QFileInfo(path).absolutePath();
    QFile file;
    for (int attempt = 0; !file.isOpen(); ++attempt) {
        file.setFileName(folder +
                         QStringLiteral("/tavrel-%1.tmp")
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
            (file.error() != QFileDevice::OpenError || attempt >= 16)) {
            error = TrimSystemText(file.errorString());
            return false;
        }
    }
    if (file.write(content) != content.size() || !file.flush()) {
        error = TrimSystemText(file.errorString());
        file.close();
        file.remove();
        return false;
    }
    file.close();
    if (!MoveFileExW(LongPath(file.fileName()).c_str(), LongPath(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = TrimSystemText(qt_error_string(int(GetLastError())));
        file.remove();
        return false;
    }
    return true;
}

// A Windows program's ports and files are handles, not the C runtime's
// descriptor numbers: nothing can end up where standard output goes.
void EnsureStandardDescriptors() {}

} // namespace fileplatform
