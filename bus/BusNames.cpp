#include "BusNames.h"

#include <algorithm>
#include <cctype>

namespace bus {

namespace {

struct Named {
    uint8_t value;
    const char* name;
};

const Named kAddresses[] = {
    {0x00, "GM"},   {0x08, "SHD"},  {0x18, "CDC"},  {0x24, "HKM"},  {0x28, "FUH"}, {0x30, "CCM"},
    {0x3B, "GT"},   {0x3F, "DIA"},  {0x40, "FBZV"}, {0x43, "GTF"},  {0x44, "EWS"}, {0x46, "CID"},
    {0x50, "MFL"},  {0x51, "MM0"},  {0x5B, "IHKA"}, {0x60, "PDC"},  {0x68, "RAD"}, {0x6A, "DSP"},
    {0x72, "SM0"},  {0x76, "CDCD"}, {0x7F, "NAVE"}, {0x80, "IKE"},  {0x9B, "MM1"}, {0x9C, "MM2"},
    {0xA0, "FMID"}, {0xA4, "ABM"},  {0xB0, "SES"},  {0xBB, "NAVJ"}, {0xBF, "GLO"}, {0xC0, "MID"},
    {0xC8, "TEL"},  {0xD0, "LCM"},  {0xE0, "IRIS"}, {0xE7, "ANZV"}, {0xE8, "RLS"}, {0xED, "TV"},
    {0xF0, "BMBT"}, {0xFF, "LOC"},
};

const Named kMessageTypes[] = {
    {0x01, "device status request"},     {0x02, "device status ready"},
    {0x10, "ignition status request"},   {0x11, "ignition status"},
    {0x12, "IKE sensor status request"}, {0x13, "IKE sensor status"},
    {0x18, "speed and engine speed"},    {0x19, "temperatures"},
    {0x1A, "IKE text display, gong"},    {0x23, "display title"},
    {0x24, "update front display text"}, {0x32, "MFL volume buttons"},
    {0x38, "CD changer status request"}, {0x39, "CD changer status"},
    {0x3B, "MFL media buttons"},         {0x47, "on-board monitor SELECT/INFO buttons"},
    {0x48, "on-board monitor buttons"},  {0x49, "navigation knob turned"},
    {0x4E, "audio source selection"},    {0x51, "check control messages"},
    {0x5A, "lamp status request"},       {0x5B, "lamp status"},
    {0x72, "remote key buttons"},        {0x74, "immobiliser key status"},
    {0x76, "external lights"},           {0x79, "doors and windows status request"},
    {0x7A, "doors and windows status"},  {0xA5, "header fields on the display"},
};

template <size_t N> std::string Find(const Named (&table)[N], uint8_t value) {
    for (const Named& n : table)
        if (n.value == value)
            return n.name;
    return {};
}

constexpr uint8_t kMfl = 0x50;
constexpr uint8_t kTel = 0xC8;

// The steering wheel's packets: 32 for volume, 3B for the media buttons
// (bits 0 to 3 the button, bits 4 and 5 its state), and its two questions
// and modes for the telephone.
std::string SteeringWheel(uint8_t dst, const uint8_t* data, size_t size) {
    if (size == 1 && data[0] == 0x01 && dst == kTel)
        return "telephone present?";
    if (size != 2)
        return {};
    const uint8_t type = data[0], value = data[1];
    if (type == 0x32)
        return value & 0x01 ? "volume +" : "volume -";
    if (type != 0x3B)
        return {};
    if (dst == kTel && (value == 0x40 || value == 0x00))
        return value == 0x40 ? "R/T: telephone mode" : "R/T: radio mode";
    const char* button = (value & 0x0F) == 0x01   ? "forward"
                         : (value & 0x0F) == 0x08 ? "back"
                                                  : nullptr;
    const char* state = (value & 0x30) == 0x00   ? "press"
                        : (value & 0x30) == 0x10 ? "hold"
                        : (value & 0x30) == 0x20 ? "release"
                                                 : nullptr;
    if (!button || !state || (value & 0xC0) != 0)
        return {};
    return std::string(button) + " " + state;
}

} // namespace

std::string AddressName(uint8_t address) {
    return Find(kAddresses, address);
}

int AddressByName(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const Named& n : kAddresses)
        if (upper == n.name)
            return n.value;
    return -1;
}

std::vector<uint8_t> NamedAddresses() {
    std::vector<uint8_t> all;
    for (const Named& n : kAddresses)
        all.push_back(n.value);
    return all;
}

std::string MessageTypeName(uint8_t type) {
    return Find(kMessageTypes, type);
}

std::string PacketMeaning(const std::vector<uint8_t>& packet) {
    // SRC LEN DST DATA... CK
    if (packet.size() < 5)
        return {};
    const uint8_t* data = packet.data() + 3;
    const size_t size = packet.size() - 4;
    if (packet[0] == kMfl) {
        const std::string button = SteeringWheel(packet[2], data, size);
        if (!button.empty())
            return button;
    }
    return MessageTypeName(data[0]);
}

} // namespace bus
