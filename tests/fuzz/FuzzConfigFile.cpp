// Loading a configuration file of any content: the acceptance rule on the
// delivered bytes, and the whole load through a real file.
#include "ConfigFile.h"
#include "FuzzCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstring>

namespace {

QString ScratchPath(const char* name) {
    return QDir::temp().filePath(QStringLiteral("tavrel-fuzz-%1-%2")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QLatin1String(name)));
}

struct Scratch {
    QString in = ScratchPath("in.tvr");
    QString out = ScratchPath("out.tvr");
    ~Scratch() {
        QFile::remove(in);
        QFile::remove(out);
    }
};

bool HasHeader(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xFF && data[2] == 0x01;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The rule on what a read delivered.
    FUZZ_CHECK(IsAcceptedFile(bytes) == (size == kImageSize && HasHeader(data, size)));

    // The same bytes as a file: only the first 155 are read.
    {
        QFile file(scratch.in);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    QByteArray delivered;
    QString error;
    FUZZ_CHECK(ReadFileHead(scratch.in, delivered, error));
    const size_t head = size < size_t(kImageSize) ? size : size_t(kImageSize);
    FUZZ_CHECK(size_t(delivered.size()) == head);
    FUZZ_CHECK(std::memcmp(delivered.constData(), data, head) == 0);

    // A load changes the image only when it accepts the file, and then to
    // exactly its first 155 bytes.
    ConfigImage img;
    for (int i = 0; i < kImageSize; ++i)
        ImageBytes(img)[i] = static_cast<uint8_t>(0xA5 ^ i);
    ConfigImage before = img;
    const LoadStatus status = LoadConfigFile(scratch.in, img, error);
    FUZZ_CHECK(status != LoadStatus::Failed);
    const bool accepted = size >= size_t(kImageSize) && HasHeader(data, size);
    FUZZ_CHECK((status == LoadStatus::Loaded) == accepted);
    if (accepted) {
        FUZZ_CHECK(std::memcmp(ImageBytes(img), data, kImageSize) == 0);
        // And what is loaded saves back byte for byte.
        FUZZ_CHECK(SaveConfigFile(scratch.out, img, error));
        QFile saved(scratch.out);
        FUZZ_CHECK(saved.open(QIODevice::ReadOnly));
        FUZZ_CHECK(saved.readAll() == bytes.left(kImageSize));
    } else {
        FUZZ_CHECK(std::memcmp(ImageBytes(img), ImageBytes(before), kImageSize) == 0);
    }
    return 0;
}
