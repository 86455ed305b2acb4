#include "BusInput.h"

#include "BusFrame.h"
#include "BusNames.h"
#include "BusText.h"

#include <cctype>

namespace bus {

namespace {

int Digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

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
        std::string digits;
        for (char c : word) {
            if (c == ' ' || c == ':' || c == ',')
                continue;
            if (Digit(c) < 0)
                return Fail(fault, InputFault::NotHex, word);
            digits += c;
        }
        if (digits.size() % 2 != 0)
            return Fail(fault, InputFault::OddDigits, word);
        for (size_t i = 0; i < digits.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(Digit(digits[i]) * 16 + Digit(digits[i + 1])));
    }
    return true;
}

int ParseModule(const std::string& word) {
    const int named = AddressByName(word);
    if (named >= 0)
        return named;
    if (word.size() == 2 && Digit(word[0]) >= 0 && Digit(word[1]) >= 0)
        return Digit(word[0]) * 16 + Digit(word[1]);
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
        if (packet.size() < kMinPacketSize)
            return Fail(fault, InputFault::TooShort, {}, kMinPacketSize);
        const size_t expected = static_cast<size_t>(packet[1]) + 2;
        if (packet[1] < kMinLength || packet[1] > kMaxLength || expected != packet.size())
            return Fail(fault, InputFault::LengthWrong, HexByte(packet[1]), packet.size());
        if (FrameAt(packet.data(), packet.size(), &length) != Frame::Whole) {
            uint8_t x = 0;
            for (size_t i = 0; i + 1 < packet.size(); ++i)
                x ^= packet[i];
            return Fail(fault, InputFault::ChecksumWrong, HexByte(packet.back()), 0, HexByte(x));
        }
        return true;
    }
    if (words.size() < 3)
        return Fail(fault, InputFault::TooFewWords);
    const int src = ParseModule(words[0]);
    const int dst = ParseModule(words[1]);
    if (src < 0 || dst < 0)
        return Fail(fault, InputFault::NoSuchModule, words[src < 0 ? 0 : 1]);
    std::vector<uint8_t> data;
    if (!ParseHex(std::vector<std::string>(words.begin() + 2, words.end()), data, fault))
        return false;
    packet = MakePacket(static_cast<uint8_t>(src), static_cast<uint8_t>(dst), data);
    if (packet.empty())
        return data.empty() ? Fail(fault, InputFault::NoData)
                            : Fail(fault, InputFault::TooMuchData, {}, size_t(kMaxDataBytes));
    return true;
}

} // namespace bus
