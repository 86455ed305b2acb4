/*
 * Turns typed words into a checked packet, or into a fault that says why not. Raw words go through
 * the hex reader and are then tested for size, length and checksum, in that order; otherwise the
 * first two words become addresses and the rest the data of a newly built packet. The packet is
 * meant to be used only when the result is true.
 */
#include "BusInput.h"

#include "BusFrame.h"
#include "BusNames.h"
#include "Checksum.h"
#include "HexText.h"

namespace bus {

namespace {

std::string HexByte(uint8_t b) {
    return Hex(&b, 1);
}

bool Fail(InputFault* fault, InputFault::Kind kind, const std::string& word = {}, size_t count = 0,
          const std::string& expected = {}) {
    if (fault)
        *fault = InputFault{kind, word, expected, count};
    return false;
}

} // namespace

bool ParseHex(const std::vector<std::string>& words, std::vector<uint8_t>& bytes,
              InputFault* fault) {
    for (const std::string& word : words) {
        // The reader appends only on success, so after a fault bytes holds just the words before
        // the bad one.
        switch (ReadHex(word, bytes, " :,")) {
        case HexRead::Read:
            break;
        case HexRead::NotHex:
            return Fail(fault, InputFault::NotHex, word);
        case HexRead::OddDigits:
            return Fail(fault, InputFault::OddDigits, word);
        }
    }
    return true;
}

int ParseModule(const std::string& word) {
    const int named = AddressByName(word);
    if (named >= 0)
        return named;
    // Exactly two digits, nothing between them.
    std::vector<uint8_t> address;
    if (word.size() == 2 && ReadHex(word, address, {}) == HexRead::Read)
        return address[0];
    return -1;
}

bool PacketFromWords(const std::vector<std::string>& words, bool raw, std::vector<uint8_t>& packet,
                     InputFault* fault) {
    packet.clear();
    if (fault)
        *fault = InputFault{};
    if (raw) {
        if (!ParseHex(words, packet, fault))
            return false;
        size_t length = 0;
        // Must come first: the lines below read packet[1] and the last byte.
        if (packet.size() < kMinPacketSize)
            return Fail(fault, InputFault::TooShort, {}, kMinPacketSize);
        // For 50 04 68 32 11 1F, LEN 4 asks for 6 bytes, and 6 were given.
        const size_t expected = static_cast<size_t>(packet[1]) + 2;
        if (packet[1] < kMinLength || packet[1] > kMaxLength || expected != packet.size())
            return Fail(fault, InputFault::LengthWrong, HexByte(packet[1]), packet.size());
        // The length is known to fit by now, so only the checksum can fail here.
        if (FrameAt(packet.data(), packet.size(), &length) != Frame::Whole) {
            const uint8_t x = XorChecksum(packet.data(), static_cast<int32_t>(packet.size() - 1));
            return Fail(fault, InputFault::ChecksumWrong, HexByte(packet.back()), 0, HexByte(x));
        }
        return true;
    }
    if (words.size() < 3)
        return Fail(fault, InputFault::TooFewWords);
    const int src = ParseModule(words[0]);
    const int dst = ParseModule(words[1]);
    // When both names are unknown, SRC is the one reported.
    if (src < 0 || dst < 0)
        return Fail(fault, InputFault::NoSuchModule, words[src < 0 ? 0 : 1]);
    std::vector<uint8_t> data;
    if (!ParseHex(std::vector<std::string>(words.begin() + 2, words.end()), data, fault))
        return false;
    packet = MakePacket(static_cast<uint8_t>(src), static_cast<uint8_t>(dst), data);
    // An empty packet has two causes, told apart by the data: a word such as "," passes as hex but
    // yields no byte.
    if (packet.empty())
        return data.empty() ? Fail(fault, InputFault::NoData)
                            : Fail(fault, InputFault::TooMuchData, {}, size_t(kMaxDataBytes));
    return true;
}

} // namespace bus
