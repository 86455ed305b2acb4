/*
 * Keeps one row for each distinct message, that is each SRC, DST and type, with one more row
 * shared by all noise, and prints the rows as a text table or as JSON. Add finds or creates the
 * row by its key, moves the latest bytes to previous and notes the row as touched; the change
 * marks come from comparing those two. Rows are addressed by their number, in order of first
 * arrival, and TakeTouched and Sorted both return such numbers. The printing functions only read
 * the table and take the words and meanings from the caller.
 */
#include "MessageTable.h"

#include "BusNames.h"
#include "HexText.h"

#include <algorithm>
#include <cstdio>

namespace bus {

namespace {

// Noise has no sender: its key lies above every packet's 24 bits.
constexpr uint32_t kNoiseKey = 1u << 24;

uint32_t KeyOf(const BusItem& item) {
    if (item.kind == BusItem::Noise)
        return kNoiseKey;
    // SRC LEN DST DATA... CK: the type is the first data byte.
    const std::vector<uint8_t>& b = item.bytes;
    // For 50 04 68 32 11 1F the key is 506832 in hex. Byte 3 must exist, so Add turns short
    // packets away before it asks for a key.
    return uint32_t(b[0]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

std::string Format(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Milliseconds to a tenth, or "-" for none.
std::string Millis(double seconds) {
    return seconds < 0 ? "-" : Format("%.1f", seconds * 1000);
}

// Three decimals of a millisecond, finer than the tenth shown in the text table.
std::string JsonMillis(double seconds) {
    return seconds < 0 ? "null" : Format("%.3f", seconds * 1000);
}

// The characters of UTF-8 text: the bytes that start one.
size_t Characters(const std::string& text) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx only continue a character: two Cyrillic letters are four bytes
    // but count as 2, which keeps translated heads aligned.
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Text padded with blanks to width characters; left or right aligned.
std::string Pad(const std::string& text, size_t width, bool right = false) {
    const size_t size = Characters(text);
    if (size >= width)
        return text;
    const std::string blanks(width - size, ' ');
    return right ? blanks + text : text + blanks;
}

// A column as wide as its head, and at least width.
size_t Width(const MessageTableWords& words, size_t column, size_t width) {
    // The caller may give fewer heads than there are columns; a missing one leaves the least
    // width.
    return column < words.heads.size() ? std::max(width, Characters(words.heads[column])) : width;
}

std::string Head(const MessageTableWords& words, size_t column) {
    return column < words.heads.size() ? words.heads[column] : std::string();
}

// The data in hex, the changed bytes between the marks.
std::string MarkedData(const MessageRow& row, const std::string& on, const std::string& off) {
    const std::vector<uint8_t> data = row.Data();
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0)
            text += ' ';
        const std::string hex = Hex(&data[i], 1);
        // An empty on switches off both marks, so off is never written by itself.
        text += row.Changed(i) && !on.empty() ? on + hex + off : hex;
    }
    return text;
}

// The widest data column worth aligning: longer data sticks out on its
// own line rather than pushing every meaning to the right.
constexpr size_t kDataColumnBytes = 12;

} // namespace

std::vector<uint8_t> MessageRow::DataOf(const std::vector<uint8_t>& bytes) const {
    if (noise)
        return bytes;
    if (bytes.size() < kMinPacketSize)
        return {};
    return std::vector<uint8_t>(bytes.begin() + 3, bytes.end() - 1);
}

bool MessageRow::Changed(size_t i) const {
    // Runs of noise are not one message: their bytes are not compared.
    if (noise || previous.empty())
        return false;
    // SRC LEN DST DATA... CK: data byte i is byte 3 + i; read in place, as a
    // view asks for every byte of every row it paints.
    auto size = [](const std::vector<uint8_t>& b) {
        return b.size() >= kMinPacketSize ? b.size() - 4 : 0;
    };
    // A byte past the end of the previous data counts as changed. After 32 11, the data 32 10 05
    // has bytes 1 and 2 changed. Bytes that a shorter message has lost are not reported, as i must
    // lie inside the latest data.
    return i < size(latest) && (i >= size(previous) || latest[3 + i] != previous[3 + i]);
}

// Returns how long the item came after the one before it and after the last one with the same key,
// and updates the table on the way.
Deltas MessageTable::Add(double seconds, const BusItem& item) {
    Deltas deltas;
    // A time that runs backwards gives 0, because a negative delta would be read as none.
    if (lastSeconds_ >= 0)
        deltas.sincePrevious = std::max(0.0, seconds - lastSeconds_);
    // Set before the early returns, so an item that gets no row still counts as the previous one
    // for the next.
    lastSeconds_ = seconds;
    const bool noise = item.kind == BusItem::Noise;
    if (!noise && item.bytes.size() < kMinPacketSize)
        return deltas;
    // Counted ahead of the row limit, so packets that find no room are included.
    packets_ += !noise;
    const uint32_t key = KeyOf(item);
    auto found = index_.find(key);
    if (found == index_.end()) {
        // A full table refuses only new keys; messages already listed go on being updated. The
        // unlisted count is of packets, so one refused message seen five times adds 5.
        if (rows_.size() >= kMaxMessages) {
            unlisted_ += !noise;
            return deltas;
        }
        // The new row's number is the size before the push. Rows are only ever appended, so stored
        // numbers stay right, and isTouched_ must grow together with rows_.
        found = index_.emplace(key, rows_.size()).first;
        MessageRow row;
        row.noise = noise;
        if (!noise) {
            row.src = item.bytes[0];
            row.dst = item.bytes[2];
            row.type = item.bytes[3];
        }
        row.first = seconds;
        rows_.push_back(std::move(row));
        isTouched_.push_back(false);
    }
    const size_t index = found->second;
    MessageRow& row = rows_[index];
    if (row.count > 0) {
        deltas.sinceSame = std::max(0.0, seconds - row.last);
        row.lastInterval = deltas.sinceSame;
        // Has to happen before latest is overwritten below. The swap hands the old bytes to
        // previous without copying them.
        row.previous.swap(row.latest);
    }
    row.latest = item.bytes;
    row.last = seconds;
    ++row.count;
    if (noise)
        row.bytes += static_cast<long long>(item.bytes.size());
    // The flag keeps a row from being listed twice, however often its message comes between two
    // calls of TakeTouched.
    if (!isTouched_[index]) {
        isTouched_[index] = true;
        touched_.push_back(index);
    }
    return deltas;
}

// Replacing the whole object resets rows, index, flags and counters together, so they cannot fall
// out of step.
void MessageTable::Clear() {
    *this = MessageTable();
}

std::vector<size_t> MessageTable::TakeTouched() {
    // The flags are lowered along with emptying the list; a flag left up would keep its row from
    // ever being listed again.
    for (size_t i : touched_)
        isTouched_[i] = false;
    std::vector<size_t> touched;
    touched.swap(touched_);
    return touched;
}

std::vector<size_t> MessageTable::Sorted() const {
    std::vector<size_t> order(rows_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Must order as KeyOf does: by SRC, then DST, then type, with noise after every packet. Only
    // the numbers are sorted, so rows_ and the index into it stay as they are.
    auto key = [this](size_t i) {
        const MessageRow& r = rows_[i];
        return r.noise ? kNoiseKey : uint32_t(r.src) << 16 | uint32_t(r.dst) << 8 | r.type;
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    return order;
}

std::string MessageTableText(const MessageTable& table, const std::vector<size_t>& rows,
                             const MessageTableWords& words, const std::string& markOn,
                             const std::string& markOff) {
    // Data of n bytes takes 3n - 1 characters in hex: 2 bytes take 5, and the cap of 12 bytes
    // gives 35.
    size_t dataWidth = 4;
    for (size_t i : rows)
        dataWidth =
            std::max(dataWidth, std::min(table.Row(i).Data().size(), kDataColumnBytes) * 3 - 1);
    // Each column as wide as its head or its widest value, two blanks apart.
    const size_t widths[] = {Width(words, 0, 4), Width(words, 1, 4),        Width(words, 2, 4),
                             Width(words, 3, 7), Width(words, 4, 8),        Width(words, 5, 8),
                             Width(words, 6, 9), Width(words, 7, dataWidth)};
    // The word for noise spans the first three columns and the two blanks after each of them,
    // hence the 6: at the least widths, 4 + 4 + 4 + 6 = 18.
    const size_t noiseWidth = widths[0] + widths[1] + widths[2] + 6;
    std::string text =
        Pad(Head(words, 0), widths[0] + 2) + Pad(Head(words, 1), widths[1] + 2) +
        Pad(Head(words, 2), widths[2]) + "  " + Pad(Head(words, 3), widths[3], true) + "  " +
        Pad(Head(words, 4), widths[4], true) + "  " + Pad(Head(words, 5), widths[5], true) + "  " +
        Pad(Head(words, 6), widths[6], true) + "  " + Pad(Head(words, 7), widths[7]) + "  " +
        Head(words, 8);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    text += "\n";
    for (size_t i : rows) {
        const MessageRow& row = table.Row(i);
        const std::vector<uint8_t> data = row.Data();
        std::string line;
        if (row.noise)
            line = Pad(words.noise, noiseWidth);
        else
            line = Pad(Module(row.src), widths[0] + 2) + Pad(Module(row.dst), widths[1] + 2) +
                   Pad(Hex(&row.type, 1), widths[2]) + "  ";
        line += Pad(std::to_string(row.count), widths[3], true) + "  " +
                Pad(Millis(row.MeanInterval()), widths[4], true) + "  " +
                Pad(Millis(row.lastInterval), widths[5], true) + "  " +
                Pad(Format("%.3f", row.last), widths[6], true) + "  ";
        // The padding counts the bytes as shown, not the marks around them.
        const size_t shown = data.empty() ? 0 : data.size() * 3 - 1;
        line += MarkedData(row, markOn, markOff);
        // Compared before subtracting, as the sizes are unsigned and data beyond the cap can be
        // wider than its column.
        if (shown < widths[7])
            line += std::string(widths[7] - shown, ' ');
        // The callbacks in words are optional: without this one the column stays empty, and
        // without unlisted the closing line is left out.
        const std::string meaning = words.meaning ? words.meaning(row) : std::string();
        if (!meaning.empty())
            line += "  " + meaning;
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    if (table.Unlisted() > 0 && words.unlisted)
        text += words.unlisted(table.Unlisted(), MessageTable::kMaxMessages) + "\n";
    return text;
}

std::string MessageRowJson(double at, const MessageRow& row, const std::string& meaning) {
    const std::vector<uint8_t> data = row.Data(), before = row.Before();
    std::string changed;
    // Lists positions within the data, where 0 is the type: 32 11 followed by 32 10 gives [1]. For
    // noise the list stays empty.
    for (size_t i = 0; i < data.size(); ++i)
        if (row.Changed(i))
            changed += (changed.empty() ? "" : ",") + std::to_string(i);
    std::string json = "{\"time\":" + Format("%.3f", at);
    // Here bytes is the total over all runs of noise so far, while data further on holds only the
    // latest run.
    if (row.noise)
        json += ",\"noise\":true,\"bytes\":" + std::to_string(row.bytes);
    else
        json += ",\"src\":" + std::to_string(row.src) + ",\"dst\":" + std::to_string(row.dst) +
                ",\"type\":" + std::to_string(row.type) +
                ",\"src_name\":" + JsonString(AddressName(row.src)) +
                ",\"dst_name\":" + JsonString(AddressName(row.dst)) +
                ",\"meaning\":" + JsonString(meaning);
    // A message seen once has null for previous, which keeps it apart from one that has bytes to
    // compare with.
    return json + ",\"count\":" + std::to_string(row.count) +
           ",\"mean_ms\":" + JsonMillis(row.MeanInterval()) +
           ",\"last_ms\":" + JsonMillis(row.lastInterval) +
           ",\"last_seen\":" + Format("%.3f", row.last) + ",\"data\":\"" +
           Hex(data.data(), data.size(), false) + "\",\"previous\":" +
           (row.previous.empty() ? std::string("null")
                                 : "\"" + Hex(before.data(), before.size(), false) + "\"") +
           ",\"changed\":[" + changed + "]}";
}

} // namespace bus
