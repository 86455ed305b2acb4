#include "ConfigFile.h"

#include "SystemText.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

bool IsAcceptedFile(const QByteArray& delivered) {
    return delivered.size() == kImageSize && uint8_t(delivered[0]) == 0xFF &&
           uint8_t(delivered[1]) == 0xFF && uint8_t(delivered[2]) == 0x01;
}

bool ReadFileHead(const QString& path, QByteArray& delivered, QString& error) {
    delivered.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = TrimSystemText(file.errorString());
        return false;
    }
    // A single read may deliver less than asked for on pipes and special files.
    while (delivered.size() < kImageSize) {
        const QByteArray part = file.read(kImageSize - delivered.size());
        if (part.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                error = TrimSystemText(file.errorString());
                return false;
            }
            break;
        }
        delivered += part;
    }
    return true;
}

LoadStatus LoadConfigFile(const QString& path, ConfigImage& img, QString& error) {
    QByteArray delivered;
    if (!ReadFileHead(path, delivered, error))
        return LoadStatus::Failed;
    if (!IsAcceptedFile(delivered))
        return LoadStatus::NotAccepted;
    std::memcpy(ImageBytes(img), delivered.constData(), kImageSize);
    return LoadStatus::Loaded;
}

bool SaveConfigFile(const QString& path, const ConfigImage& img, QString& error) {
    QSaveFile file(path);
    // Unbuffered, so that a write the system cuts short shows here and not as
    // a silent short file after the commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = TrimSystemText(file.errorString());
        return false;
    }
    const char* data = reinterpret_cast<const char*>(ImageBytes(img));
    qint64 written = 0;
    while (written < kImageSize) {
        const qint64 n = file.write(data + written, kImageSize - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != kImageSize) {
        error =
            file.error() != QFileDevice::NoError ? TrimSystemText(file.errorString()) : QString();
        if (error.isEmpty())
            error = QStringLiteral("Записано %1 байт из %2").arg(written).arg(kImageSize);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = TrimSystemText(file.errorString());
        return false;
    }
    return true;
}
