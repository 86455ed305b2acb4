/*
 * Declares the row tables; the counts bound the loops that copy them.
 */
#pragma once

inline constexpr int kKeyboardRowCount = 255;
inline constexpr int kConsumerRowCount = 290;

extern const char* const kKeyboardRows[kKeyboardRowCount];
extern const char* const kConsumerRows[kConsumerRowCount];
