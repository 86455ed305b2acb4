/*
 * Formats a run of bytes as blank-separated hexadecimal; a count of zero gives an empty text.
 */
#include "HexText.h"

#include <QByteArray>

QString HexText(const uint8_t* bytes, int count) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes), count).toHex(' ').toUpper());
}
