#pragma once
// Bytes as people read them in messages and listings: upper-case hexadecimal,
// two digits a byte, separated by blanks ("FF FF 01").

#include <QString>

#include <cstdint>

QString HexText(const uint8_t* bytes, int count);
