#pragma once
// The bus a message at a time, as people who work out what a car's modules
// say watch it: one row for each message (the sender, the receiver and the
// message type, the first data byte) with how often it came, how far apart,
// when it was last seen and its latest data, the bytes that changed since the
// one before it marked. Runs of noise are counted in a row of their own.
//
// Pure, over items and their times; the window and the tool present it.

#include "BusFramer.h"
#include "BusText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace bus {

struct MessageRow {
    bool noise = false;
    uint8_t src = 0, dst = 0, type = 0;
    long long count = 0;           // packets; for noise, runs
    long long bytes = 0;           // for noise: the bytes of every run
    double first = 0;              // seconds: when the first came
    double last = 0;               // when the latest came
    double lastInterval = -1;      // seconds between the latest two; -1 before the second
    std::vector<uint8_t> latest;   // the latest whole packet (for noise, the latest run)
    std::vector<uint8_t> previous; // the one before it; empty before the second

    // Seconds between two of them on average, over every one seen (the
    // first to the latest); -1 before the second.
    double MeanInterval() const {
        return count > 1 ? (last - first) / static_cast<double>(count - 1) : -1;
    }
    // The data: the bytes between DST and CK, the type first (for noise, the
    // run's bytes). Before() is the same of the previous one.
    std::vector<uint8_t> Data() const { return DataOf(latest); }
    size_t DataSize() const {
        return noise ? latest.size() : latest.size() >= kMinPacketSize ? latest.size() - 4 : 0;
    }
    std::vector<uint8_t> Before() const { return DataOf(previous); }
    // Whether data byte i differs from the same byte of the previous one,
    // or the previous one had no such byte. Never before the second, and
    // never for noise.
    bool Changed(size_t i) const;
    // The latest as an item, for the filter.
    BusItem Item() const { return BusItem{noise ? BusItem::Noise : BusItem::Packet, latest}; }

  private:
    std::vector<uint8_t> DataOf(const std::vector<uint8_t>& bytes) const;
};

class MessageTable {
  public:
    // A bus holds a few dozen messages; a line that frames random bytes
    // as packets could make millions. Packets of messages past this many
    // are counted (Unlisted) but get no row, so memory stays bounded.
    static constexpr size_t kMaxMessages = 4096;

    // Takes an item that came at seconds (not before the one before it);
    // gives the times since the previous item and since the previous one of
    // the same message.
    Deltas Add(double seconds, const BusItem& item);
    // The rows in the order their messages first came.
    size_t Size() const { return rows_.size(); }
    const MessageRow& Row(size_t i) const { return rows_[i]; }
    // Packets of messages that got no row.
    long long Unlisted() const { return unlisted_; }
    long long Packets() const { return packets_; }
    void Clear();
    // The rows changed since the last call, new ones included, each once,
    // for a view that redraws only those.
    std::vector<size_t> TakeTouched();
    // The rows in the order people read them: by sender, receiver and type,
    // noise last.
    std::vector<size_t> Sorted() const;

  private:
    std::vector<MessageRow> rows_;
    std::unordered_map<uint32_t, size_t> index_;
    std::vector<size_t> touched_;
    std::vector<bool> isTouched_;
    double lastSeconds_ = -1;
    long long unlisted_ = 0;
    long long packets_ = 0;
};

// The words of the table as it is to be read, in the reader's language,
// from the caller (link/BusTexts.h).
struct MessageTableWords {
    // The heads of the columns: from, to, type, count, mean interval (ms),
    // last interval (ms), last seen (s), data, meaning.
    std::vector<std::string> heads;
    // The sender's place of the noise row.
    std::string noise;
    // What a row means: its latest packet's meaning (empty: none); for the
    // noise row, its bytes and runs.
    std::function<std::string(const MessageRow&)> meaning;
    // The line for the packets of messages that got no row.
    std::function<std::string(long long packets, size_t limit)> unlisted;
};

// The table for people: a line of column heads, then a line for each row of
// rows (indices into the table), with the changed bytes between markOn and
// markOff (such as the terminal's bold; empty for none), and a line for the
// unlisted packets where there are any. Columns are aligned by characters
// (UTF-8), not bytes.
std::string MessageTableText(const MessageTable& table, const std::vector<size_t>& rows,
                             const MessageTableWords& words, const std::string& markOn = {},
                             const std::string& markOff = {});
// One row as a JSON object on one line; at: the seconds the table stands at;
// meaning: as scripts read it.
std::string MessageRowJson(double at, const MessageRow& row, const std::string& meaning);

} // namespace bus
