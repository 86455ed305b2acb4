/*
 * Looks up names for addresses and message types in two fixed tables, and reads the steering
 * wheel's packets in more detail than the type table can. A packet's meaning is sought first among
 * the wheel's phrases, if the wheel sent it, and then by its type alone. An empty string means
 * nothing was found and lets the search go on to the next source. There is no state that changes,
 * so calls may come in any order.
 */
#include "BusNames.h"

#include "BusFrame.h"

#include <algorithm>
#include <cctype>

// The meanings are the program's texts, translated where they are shown
// (link/BusTexts.h); the bus itself has no translator, so the macro only
// marks them for lupdate here.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace bus {

namespace {

struct Named {
    uint8_t value;
    const char* name;
};

// Keep the rows ascending by value, since NamedAddresses gives them out in table order, and the
// names in upper case, since AddressByName compares them with upper-cased input.
const Named kAddresses[] = {
    {0x00, "GM"},   {0x08, "SHD"},  {0x18, "CDC"},  {0x24, "HKM"},  {0x28, "FUH"}, {0x30, "CCM"},
    {0x3B, "GT"},   {0x3F, "DIA"},  {0x40, "FBZV"}, {0x43, "GTF"},  {0x44, "EWS"}, {0x46, "CID"},
    {0x50, "MFL"},  {0x51, "MM0"},  {0x5B, "IHKA"}, {0x60, "PDC"},  {0x68, "RAD"}, {0x6A, "DSP"},
    {0x72, "SM0"},  {0x76, "CDCD"}, {0x7F, "NAVE"}, {0x80, "IKE"},  {0x9B, "MM1"}, {0x9C, "MM2"},
    {0xA0, "FMID"}, {0xA4, "ABM"},  {0xB0, "SES"},  {0xBB, "NAVJ"}, {0xBF, "GLO"}, {0xC0, "MID"},
    {0xC8, "TEL"},  {0xD0, "LCM"},  {0xE0, "IRIS"}, {0xE7, "ANZV"}, {0xE8, "RLS"}, {0xED, "TV"},
    {0xF0, "BMBT"}, {0xFF, "LOC"},
};

// The first row with a matching value wins, so a type needs a single row. The order does not
// matter for the lookup.
const Named kMessageTypes[] = {
    {0x01, QT_TRANSLATE_NOOP("BusMeaning", "запрос состояния устройства")},
    {0x02, QT_TRANSLATE_NOOP("BusMeaning", "устройство готово")},
    {0x10, QT_TRANSLATE_NOOP("BusMeaning", "запрос состояния зажигания")},
    {0x11, QT_TRANSLATE_NOOP("BusMeaning", "состояние зажигания")},
    {0x12, QT_TRANSLATE_NOOP("BusMeaning", "запрос состояния датчиков IKE")},
    {0x13, QT_TRANSLATE_NOOP("BusMeaning", "состояние датчиков IKE")},
    {0x18, QT_TRANSLATE_NOOP("BusMeaning", "скорость и обороты двигателя")},
    {0x19, QT_TRANSLATE_NOOP("BusMeaning", "температуры")},
    {0x1A, QT_TRANSLATE_NOOP("BusMeaning", "текст на дисплее IKE, гонг")},
    {0x23, QT_TRANSLATE_NOOP("BusMeaning", "заголовок на дисплее")},
    {0x24, QT_TRANSLATE_NOOP("BusMeaning", "обновить текст переднего дисплея")},
    {0x32, QT_TRANSLATE_NOOP("BusMeaning", "кнопки громкости MFL")},
    {0x38, QT_TRANSLATE_NOOP("BusMeaning", "запрос состояния CD-чейнджера")},
    {0x39, QT_TRANSLATE_NOOP("BusMeaning", "состояние CD-чейнджера")},
    {0x3B, QT_TRANSLATE_NOOP("BusMeaning", "медиакнопки MFL")},
    {0x47, QT_TRANSLATE_NOOP("BusMeaning", "кнопки SELECT/INFO бортового монитора")},
    {0x48, QT_TRANSLATE_NOOP("BusMeaning", "кнопки бортового монитора")},
    {0x49, QT_TRANSLATE_NOOP("BusMeaning", "ручка навигации повёрнута")},
    {0x4E, QT_TRANSLATE_NOOP("BusMeaning", "выбор источника звука")},
    {0x51, QT_TRANSLATE_NOOP("BusMeaning", "сообщения системы контроля")},
    {0x5A, QT_TRANSLATE_NOOP("BusMeaning", "запрос состояния ламп")},
    {0x5B, QT_TRANSLATE_NOOP("BusMeaning", "состояние ламп")},
    {0x72, QT_TRANSLATE_NOOP("BusMeaning", "кнопки ключа с пультом")},
    {0x74, QT_TRANSLATE_NOOP("BusMeaning", "состояние ключа иммобилайзера")},
    {0x76, QT_TRANSLATE_NOOP("BusMeaning", "наружное освещение")},
    {0x79, QT_TRANSLATE_NOOP("BusMeaning", "запрос состояния дверей и окон")},
    {0x7A, QT_TRANSLATE_NOOP("BusMeaning", "состояние дверей и окон")},
    {0xA5, QT_TRANSLATE_NOOP("BusMeaning", "поля заголовка на дисплее")},
};

// N is deduced from the array, so a table can grow without a separate count.
template <size_t N> std::string Find(const Named (&table)[N], uint8_t value) {
    for (const Named& n : table)
        if (n.value == value)
            return n.name;
    return {};
}

// These two repeat values from kAddresses (MFL and TEL) and have to stay equal to them.
constexpr uint8_t kMfl = 0x50;
constexpr uint8_t kTel = 0xC8;

// The steering wheel's packets: 32 for volume, 3B for the media buttons
// (bits 0 to 3 the button, bits 4 and 5 its state), and its two questions
// and modes for the telephone.
std::string SteeringWheel(uint8_t dst, const uint8_t* data, size_t size) {
    // The size counts the type byte too, so this is a packet with nothing after its type. The same
    // 01 sent to another address returns empty below and gets the general meaning of type 01.
    if (size == 1 && data[0] == 0x01 && dst == kTel)
        return QT_TRANSLATE_NOOP("BusMeaning", "телефон есть?");
    if (size != 2)
        return {};
    const uint8_t type = data[0], value = data[1];
    // Only bit 0 decides: 11 is louder, 10 is quieter. The other bits are not looked at.
    if (type == 0x32)
        return value & 0x01 ? QT_TRANSLATE_NOOP("BusMeaning", "громкость +")
                            : QT_TRANSLATE_NOOP("BusMeaning", "громкость -");
    if (type != 0x3B)
        return {};
    // Has to precede the button decoding, which would refuse both values: 40 has bit 6 set, and 00
    // has no button bit.
    if (dst == kTel && (value == 0x40 || value == 0x00))
        return value == 0x40 ? QT_TRANSLATE_NOOP("BusMeaning", "R/T: режим телефона")
                             : QT_TRANSLATE_NOOP("BusMeaning", "R/T: режим радио");
    // Each button with each state as one phrase, so that it is translated
    // whole.
    static const char* const kButtons[2][3] = {
        {QT_TRANSLATE_NOOP("BusMeaning", "вперёд нажата"),
         QT_TRANSLATE_NOOP("BusMeaning", "вперёд удерживается"),
         QT_TRANSLATE_NOOP("BusMeaning", "вперёд отпущена")},
        {QT_TRANSLATE_NOOP("BusMeaning", "назад нажата"),
         QT_TRANSLATE_NOOP("BusMeaning", "назад удерживается"),
         QT_TRANSLATE_NOOP("BusMeaning", "назад отпущена")},
    };
    // The low four bits must be exactly 1 or 8, so two buttons at once match neither. 21 gives
    // button 0 and state 2, "вперёд отпущена"; 18 gives button 1 and state 1, "назад
    // удерживается".
    const int button = (value & 0x0F) == 0x01 ? 0 : (value & 0x0F) == 0x08 ? 1 : -1;
    const int state = (value >> 4) & 0x03;
    // State 3 has no phrase and would index past the row of three. Whatever is refused here still
    // gets the general meaning of type 3B.
    if (button < 0 || state > 2 || (value & 0xC0) != 0)
        return {};
    return kButtons[button][state];
}

} // namespace

std::string AddressName(uint8_t address) {
    return Find(kAddresses, address);
}

int AddressByName(const std::string& name) {
    std::string upper = name;
    // The lambda takes unsigned char because toupper is undefined for negative values, which the
    // bytes of non-ASCII input can be where char is signed.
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
    // Five bytes is the least that holds a data byte: PacketData then gives a run of 5 - 4 = 1, so
    // data.bytes[0] below exists.
    if (packet.size() < kMinPacketSize)
        return {};
    const ByteRun data = PacketData(packet);
    if (packet[0] == kMfl) {
        const std::string button = SteeringWheel(packet[2], data.bytes, data.size);
        if (!button.empty())
            return button;
    }
    return MessageTypeName(data.bytes[0]);
}

} // namespace bus
