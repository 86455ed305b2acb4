#pragma once
// Packets as people type them: `SRC DST DATA...` in hex (modules also by
// their names), or a whole packet whose length and checksum are checked.

#include "BusFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bus {

// Why words are no packet, as a value: the reason is worded where it is
// shown (link/BusTexts.h), in the reader's language. The word at fault where
// there is one.
struct InputFault {
    enum Kind {
        None,
        NotHex,        // a word that is not hex
        OddDigits,     // a word with an odd number of hex digits
        TooShort,      // raw: fewer bytes than the shortest packet
        LengthWrong,   // raw: the length byte does not fit the bytes given
        ChecksumWrong, // raw: the last byte is not the XOR of those before it
        TooFewWords,   // SRC DST and no data
        NoSuchModule,  // SRC or DST names no module
        NoData,        // the data words hold no byte
        TooMuchData,   // more data bytes than a packet holds
    } kind = None;
    std::string word;     // the word at fault; the length or checksum byte given
    std::string expected; // ChecksumWrong: the XOR of the bytes before it
    size_t count = 0;     // LengthWrong: the bytes given; TooShort, TooMuchData: the limit
};

// Hex bytes from words; a word may hold several bytes ("3211"), and blanks,
// colons and commas between bytes are allowed. False with the fault when a
// word holds something else or an odd number of digits.
bool ParseHex(const std::vector<std::string>& words, std::vector<uint8_t>& bytes,
              InputFault* fault = nullptr);

// A module by its short name (any case) or as one hex byte; -1 if neither.
int ParseModule(const std::string& word);

// The packet that words describe: SRC DST DATA... (LEN and CK computed), or
// with raw the whole packet as it goes on the bus, whose LEN and CK must
// agree. False with the fault otherwise.
bool PacketFromWords(const std::vector<std::string>& words, bool raw, std::vector<uint8_t>& packet,
                     InputFault* fault = nullptr);

// The most data bytes a packet holds: LEN counts DST and CK besides them.
inline constexpr int kMaxDataBytes = kMaxLength - 2;

} // namespace bus
