#pragma once
// The bus traffic that the simulated device replays from a capture: the raw
// bytes of the bus as recorded, split into packets and runs of noise and
// played item by item in a loop. It keeps the place in the loop and draws
// the pauses between items; the device does the timing and the writing.

#include "BusFramer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

class BusPlayer {
  public:
    // Splits the capture into packets and runs of noise and starts at its
    // first item; an empty capture plays nothing.
    void Load(const std::vector<uint8_t>& capture);
    bool Empty() const { return items_.empty(); }
    const std::vector<bus::BusItem>& Items() const { return items_; }

    // A packet that the device itself put on the bus: played after the item
    // under way, before the capture's next one, and the capture goes on
    // after it.
    void Insert(const std::vector<uint8_t>& packet);
    // Forgets the inserted packets not yet begun.
    void DropInserted();
    bool HasInserted() const { return !inserted_.empty(); }

    // Part of an item has gone out: the rest must follow before anything
    // else does, so that nothing cuts a packet.
    bool InsideItem() const { return offset_ > 0; }
    // The next byte of the loop; *endsItem tells whether it is the last of
    // its item.
    uint8_t TakeByte(bool* endsItem);
    // The rest of the loop up to the end of the next packet: a whole packet
    // when called between items, with any run of noise in front of it.
    std::vector<uint8_t> TakePacket();

    // A pause between two items, drawn evenly from [minMs, maxMs] (maxMs
    // below minMs counts as minMs); none for 0, 0.
    static std::chrono::microseconds DrawGap(std::mt19937& random, int minMs, int maxMs);

    // Whether bytes are an unbroken piece of capture played in a loop,
    // starting anywhere in it: nothing lost, changed or added on the way
    // from the player to whoever recorded them.
    static bool PieceOfTheLoop(const std::vector<uint8_t>& bytes,
                               const std::vector<uint8_t>& capture);

  private:
    // The bytes of the item being played or next to play.
    const std::vector<uint8_t>& Current() const;
    // The item being played is done: on to the next.
    void Next();

    std::vector<bus::BusItem> items_;
    bool hasPacket_ = false;
    size_t item_ = 0;                           // the capture's item being played or next to play
    size_t offset_ = 0;                         // bytes of the current item already taken
    std::deque<std::vector<uint8_t>> inserted_; // the front one plays before item_
    bool playingInserted_ = false;              // the current item is inserted_.front()
};
