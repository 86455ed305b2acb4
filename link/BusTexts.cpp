/*
 * Supplies the words for the bus texts, while the bus functions do the layout. Those functions
 * take std::string and know meanings only as source texts, so the code here translates and
 * converts between them and Qt. Texts for people pass through MeaningText and NoiseText and follow
 * the installed language; the JSON texts take their meanings from EnglishText, so they stay the
 * same when the language changes. Noise is given no meaning in either.
 */
#include "BusTexts.h"

#include "BusNames.h"
#include "BusText.h"
#include "Language.h"

#include <QCoreApplication>

// The source text that PacketMeaning returns is itself the key of the translation, so changing its
// wording there loses the translation until the "BusMeaning" context has the new one. A packet
// with no meaning gives an empty text.
QString MeaningText(const std::vector<uint8_t>& packet) {
    const std::string source = bus::PacketMeaning(packet);
    return source.empty() ? QString() : QCoreApplication::translate("BusMeaning", source.c_str());
}

QString NoiseText() {
    return QCoreApplication::translate("BusTable", "шум");
}

// A noise item's bytes are no packet, so they are not looked up; an empty meaning is passed on
// instead.
std::string ShownItemText(const bus::BusItem& item) {
    const bool packet = item.kind == bus::BusItem::Packet;
    return bus::ItemText(item, packet ? MeaningText(item.bytes).toStdString() : std::string(),
                         NoiseText().toStdString());
}

std::string ItemLineText(double seconds, const bus::BusItem& item) {
    const bool packet = item.kind == bus::BusItem::Packet;
    return bus::ItemLine(seconds, item,
                         packet ? MeaningText(item.bytes).toStdString() : std::string(),
                         NoiseText().toStdString());
}

std::string ItemJsonText(double seconds, const bus::BusItem& item) {
    std::string meaning;
    if (item.kind == bus::BusItem::Packet) {
        const std::string source = bus::PacketMeaning(item.bytes);
        if (!source.empty())
            meaning = EnglishText("BusMeaning", source.c_str()).toStdString();
    }
    return bus::ItemJson(seconds, item, meaning);
}

namespace {

// The meaning of a packet in English, for scripts.
std::string EnglishMeaning(const std::vector<uint8_t>& packet) {
    const std::string source = bus::PacketMeaning(packet);
    return source.empty() ? std::string() : EnglishText("BusMeaning", source.c_str()).toStdString();
}

} // namespace

// Works as the overload without deltas, but also passes on the deltas and the translated word for
// a message seen for the first time.
std::string ItemLineText(double seconds, const bus::BusItem& item, const bus::Deltas& deltas) {
    const bool packet = item.kind == bus::BusItem::Packet;
    return bus::ItemLine(seconds, item,
                         packet ? MeaningText(item.bytes).toStdString() : std::string(),
                         NoiseText().toStdString(), deltas,
                         // A message that had not come before.
                         QCoreApplication::translate("BusTable", "новое").toStdString());
}

std::string ItemJsonText(double seconds, const bus::BusItem& item, const bus::Deltas& deltas) {
    return bus::ItemJson(
        seconds, item,
        item.kind == bus::BusItem::Packet ? EnglishMeaning(item.bytes) : std::string(), deltas);
}

// The heads are translated now, but the two functions stored below translate each time they are
// called. After a change of language the words must therefore be made again, or old heads would
// stand beside new meanings.
bus::MessageTableWords MessageTableShownWords() {
    bus::MessageTableWords words;
    for (const char* head :
         {QT_TRANSLATE_NOOP("MessageTable", "ОТ"), QT_TRANSLATE_NOOP("MessageTable", "КОМУ"),
          QT_TRANSLATE_NOOP("MessageTable", "ТИП"), QT_TRANSLATE_NOOP("MessageTable", "СКОЛЬКО"),
          QT_TRANSLATE_NOOP("MessageTable", "СРЕДН. мс"),
          QT_TRANSLATE_NOOP("MessageTable", "ПОСЛ. мс"),
          QT_TRANSLATE_NOOP("MessageTable", "БЫЛО, с"), QT_TRANSLATE_NOOP("MessageTable", "ДАННЫЕ"),
          QT_TRANSLATE_NOOP("MessageTable", "ЗНАЧЕНИЕ")})
        words.heads.push_back(QCoreApplication::translate("MessageTable", head).toStdString());
    words.noise = NoiseText().toStdString();
    // A noise row has no packet to explain, so it tells its size instead: 12 bytes in 3 runs fill
    // the text as "12 байт, серий: 3". The function captures nothing, so it may outlive this call.
    words.meaning = [](const bus::MessageRow& row) {
        if (row.noise)
            return QCoreApplication::translate("MessageTable", "%1 байт, серий: %2")
                .arg(row.bytes)
                .arg(row.count)
                .toStdString();
        return MeaningText(row.latest).toStdString();
    };
    words.unlisted = [](long long packets, size_t limit) {
        return QCoreApplication::translate(
                   "MessageTable",
                   "ещё %1 пакетов сообщений сверх %2 посчитаны, но в таблицу не вошли")
            .arg(packets)
            .arg(qulonglong(limit))
            .toStdString();
    };
    return words;
}

// The meaning is that of the row's latest packet, in English; for noise it is left empty.
std::string MessageRowJsonText(double at, const bus::MessageRow& row) {
    return bus::MessageRowJson(at, row, row.noise ? std::string() : EnglishMeaning(row.latest));
}

// The filter gets a packet's meaning through this function, in the language installed when it is
// called, so typed words are held against the meanings people see and not against the English of
// the JSON texts.
bus::ItemFilter ShownFilter(const QString& text) {
    return bus::ItemFilter(text.toStdString(), [](const std::vector<uint8_t>& packet) {
        return MeaningText(packet).toStdString();
    });
}

QString InputFaultText(const bus::InputFault& fault) {
    const QString word = QString::fromStdString(fault.word);
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a kind added without a text here.
    switch (fault.kind) {
    case bus::InputFault::NotHex:
        return QCoreApplication::translate("BusInput", "«%1» — не шестнадцатеричные байты")
            .arg(word);
    case bus::InputFault::OddDigits:
        return QCoreApplication::translate("BusInput",
                                           "В «%1» нечётное число шестнадцатеричных цифр")
            .arg(word);
    case bus::InputFault::NoSuchModule:
        return QCoreApplication::translate(
                   "BusInput", "Нет модуля «%1»: краткое имя (MFL, RAD) или один байт в hex")
            .arg(word);
    case bus::InputFault::NoData:
    case bus::InputFault::TooFewWords:
        return QCoreApplication::translate(
            "BusInput", "Нужны отправитель, получатель и хотя бы один байт данных: MFL RAD 32 11");
    case bus::InputFault::TooMuchData:
        return QCoreApplication::translate("BusInput", "В пакете не больше %1 байт данных")
            .arg(fault.count);
    case bus::InputFault::TooShort:
        return QCoreApplication::translate("BusInput", "В пакете не меньше %1 байт")
            .arg(fault.count);
    // The length byte counts the receiver, the data and the checksum: for two data bytes it is 1 +
    // 2 + 1 = 4.
    case bus::InputFault::LengthWrong:
        return QCoreApplication::translate("BusInput",
                                           "Байт длины %1 не подходит к %2 данным байтам "
                                           "(он считает байты после себя)")
            .arg(word)
            .arg(fault.count);
    // The expected value is the XOR of the bytes before the checksum: 50 04 68 32 11 gives 1F.
    // Both strings go into one arg() call, which fills the places in a single pass, so a percent
    // sign in the word cannot be taken for a placeholder.
    case bus::InputFault::ChecksumWrong:
        return QCoreApplication::translate(
                   "BusInput", "Неверная контрольная сумма %1: XOR байтов перед ней — %2")
            .arg(word, QString::fromStdString(fault.expected));
    case bus::InputFault::None:
        break;
    }
    // Reached for None, and for a value that no case above handles, so the caller gets a non-empty
    // text even then.
    return QCoreApplication::translate("BusInput", "Это не пакет шины");
}
