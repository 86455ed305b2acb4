#pragma once
// Packets as people type them: `SRC DST DATA...` in hex (modules also by
// their names), or a whole packet whose length and checksum are checked.

#include <cstdint>
#include <string>
#include <vector>

namespace bus {

// Hex bytes from words; a word may hold several bytes ("3211"), and blanks,
// colons and commas between bytes are allowed. False with a reason when a
// word holds something else or an odd number of digits.
bool ParseHex(const std::vector<std::string>& words, std::vector<uint8_t>& bytes,
              std::string& error);

// A module by its short name (any case) or as one hex byte; -1 if neither.
int ParseModule(const std::string& word);

// The packet that words describe: SRC DST DATA... (LEN and CK computed), or
// with raw the whole packet as it goes on the bus, whose LEN and CK must
// agree. False with a reason otherwise.
bool PacketFromWords(const std::vector<std::string>& words, bool raw, std::vector<uint8_t>& packet,
                     std::string& error);

} // namespace bus
