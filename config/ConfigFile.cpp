/*
 * Moves the 155-byte image between memory and files or standard input. Loading reads into a
 * buffer, checks it and copies it into the image last; saving turns the image into bytes and hands
 * them to one replace routine. Overloads that take a text name convert it to the system's bytes
 * first, then share the path of the byte names. Failures come back as text in error.
 */
#include "ConfigFile.h"

#include "FilePlatform.h"
#include "StreamRead.h"
#include "SystemText.h"

#include <cstring>

namespace {

// The size test in IsAcceptedFile keeps the fixed-length copy within delivered, and a refusal
// leaves img untouched.
LoadStatus Take(const QByteArray& delivered, ConfigImage& img) {
    if (!IsAcceptedFile(delivered))
        return LoadStatus::NotAccepted;
    std::memcpy(ImageBytes(img), delivered.constData(), kImageSize);
    return LoadStatus::Loaded;
}

QByteArray Content(const ConfigImage& img) {
    return QByteArray(reinterpret_cast<const char*>(ImageBytes(img)), kImageSize);
}

bool NameOf(const QString& text, QByteArray& name, QString& error) {
    if (fileplatform::NameFromText(text, name))
        return true;
    error = fileplatform::UnrepresentableNameText();
    return false;
}

bool Replace(const QByteArray& name, const QByteArray& content, bool keepTail, QString& error) {
    const bool ok = fileplatform::ReplaceRegularFile(name, content, keepTail, error);
    if (!ok)
        error = TrimSystemText(error);
    return ok;
}

bool Save(const QByteArray& name, const ConfigImage& img, bool keepTail, QString& error) {
    return Replace(name, Content(img), keepTail, error);
}

} // namespace

bool IsAcceptedFile(const QByteArray& delivered) {
    // The casts matter where char is signed: byte FF would read as -1 and not equal 0xFF. A
    // 200-byte file still passes through ReadFileHead, which delivers its first 155 bytes.
    return delivered.size() == kImageSize && uint8_t(delivered[0]) == 0xFF &&
           uint8_t(delivered[1]) == 0xFF && uint8_t(delivered[2]) == 0x01;
}

bool ReadFileHead(const QByteArray& name, QByteArray& delivered, QString& error) {
    if (fileplatform::ReadRegularFile(name, kImageSize, delivered, error))
        return true;
    error = TrimSystemText(error);
    return false;
}

bool ReadFileHead(const QString& name, QByteArray& delivered, QString& error) {
    // Cleared before the name is converted, so a refused name leaves no bytes of an earlier read
    // behind.
    delivered.clear();
    QByteArray native;
    return NameOf(name, native, error) && ReadFileHead(native, delivered, error);
}

LoadStatus LoadConfigFile(const QByteArray& name, ConfigImage& img, QString& error) {
    QByteArray delivered;
    if (!ReadFileHead(name, delivered, error))
        return LoadStatus::Failed;
    return Take(delivered, img);
}

LoadStatus LoadConfigFile(const QString& name, ConfigImage& img, QString& error) {
    QByteArray native;
    if (!NameOf(name, native, error))
        return LoadStatus::Failed;
    return LoadConfigFile(native, img, error);
}

LoadStatus LoadConfigStandardInput(ConfigImage& img, QString& error) {
    QByteArray delivered;
    if (!ReadStandardInput(kImageSize, delivered, error))
        return LoadStatus::Failed;
    return Take(delivered, img);
}

QString SaveRefusal(const QByteArray& name) {
    return TrimSystemText(fileplatform::ReplaceRefusal(name));
}

QString SaveRefusal(const QString& name) {
    QByteArray native;
    QString error;
    // A name the system cannot represent is itself a refusal, so its error text is the answer.
    if (!NameOf(name, native, error))
        return error;
    return SaveRefusal(native);
}

bool SaveConfigFile(const QByteArray& name, const ConfigImage& img, QString& error) {
    return Save(name, img, false, error);
}

bool SaveConfigFile(const QString& name, const ConfigImage& img, QString& error) {
    QByteArray native;
    return NameOf(name, native, error) && Save(native, img, false, error);
}

bool SaveFileContent(const QString& name, const QByteArray& content, QString& error) {
    QByteArray native;
    return NameOf(name, native, error) && Replace(native, content, false, error);
}

// Passing true for keepTail is the difference from SaveConfigFile: in a 200-byte file the first
// 155 bytes are replaced and the last 45 stay.
bool UpdateConfigFile(const QByteArray& name, const ConfigImage& img, QString& error) {
    return Save(name, img, true, error);
}
