#pragma once
// The names that people who work on the bus use: modules by their short
// address names, message types by what they mean, and the steering wheel's
// buttons by what they do. Anything not named here is shown in hex.

#include <cstdint>
#include <string>
#include <vector>

namespace bus {

// The short name of an address ("MFL", "RAD"), or empty when it has none.
std::string AddressName(uint8_t address);
// The address of a short name, any case; -1 when no module is called so.
int AddressByName(const std::string& name);
// Every named address, in ascending order.
std::vector<uint8_t> NamedAddresses();

// What a message type (the first data byte) means, or empty. The meanings
// are the program's texts in the language of its code (Russian, UTF-8),
// translated in the context "BusMeaning" where they are shown.
std::string MessageTypeName(uint8_t type);

// What a whole packet means: the steering wheel's buttons by their meaning
// ("громкость +", "вперёд нажата"), and otherwise its message type's
// meaning; empty when nothing is known. Translated as MessageTypeName.
std::string PacketMeaning(const std::vector<uint8_t>& packet);

} // namespace bus
