// Terminals take UTF-8 as it comes: the bytes go out unchanged.
#include "Console.h"

bool WriteOutput(std::FILE* stream, const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
}
