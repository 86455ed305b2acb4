#pragma once
// The vehicle bus as people read it, in the program's language: the meanings
// of its packets, the monitor's lines and filter, and why typed words are no
// packet. One wording for the window's monitor and the tool alike; what
// scripts read (the monitor's JSON) stays the same in every language.

#include "BusFilter.h"
#include "BusFramer.h"
#include "BusInput.h"
#include "BusText.h"
#include "MessageTable.h"

#include <QString>

#include <string>
#include <vector>

// What a packet means in the program's language; empty when nothing is known.
QString MeaningText(const std::vector<uint8_t>& packet);
// The word for a run of noise, as the monitor shows it.
QString NoiseText();
// An item without its time ("MFL -> RAD  32 11  громкость +").
std::string ShownItemText(const bus::BusItem& item);
// The monitor's line of an item ("12.345  MFL -> RAD  32 11  громкость +").
std::string ItemLineText(double seconds, const bus::BusItem& item);
// Its JSON, the meaning in English whatever the program's language.
std::string ItemJsonText(double seconds, const bus::BusItem& item);
// A filter that finds words of the meanings as they are shown.
bus::ItemFilter ShownFilter(const QString& text);
// Why words are no packet, as a sentence.
QString InputFaultText(const bus::InputFault& fault);

// The same with the deltas (bus::ItemLine, bus::ItemJson).
std::string ItemLineText(double seconds, const bus::BusItem& item, const bus::Deltas& deltas);
std::string ItemJsonText(double seconds, const bus::BusItem& item, const bus::Deltas& deltas);
// The words of the per-message table in the program's language: its heads,
// the meanings, the noise row and the unlisted packets.
bus::MessageTableWords MessageTableShownWords();
// A row of the per-message table as JSON, the meaning in English whatever
// the program's language.
std::string MessageRowJsonText(double at, const bus::MessageRow& row);
