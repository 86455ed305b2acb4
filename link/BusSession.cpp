#include "BusSession.h"

#include "PortPlatform.h"

#include <algorithm>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

BusMonitor::BusMonitor(HANDLE port) : port_(port), start_(Clock::now()), lastByte_(start_) {}

bool BusMonitor::Poll(int waitMs, std::vector<TimedItem>& items, std::vector<uint8_t>* raw) {
    // Right after a batch, the next one gathers in the driver first.
    const auto until = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    const auto batchAt = std::min(lastBatch_ + std::chrono::milliseconds(kBatchMs), until);
    if (batchAt > Clock::now())
        std::this_thread::sleep_until(batchAt);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    std::vector<uint8_t> bytes;
    if (!TakeInput(port_, bytes, static_cast<int>(std::max<long long>(left, 0))))
        return false;
    Feed(bytes, items, raw);
    return true;
}

bool BusMonitor::Take(std::vector<TimedItem>& items, std::vector<uint8_t>* raw) {
    std::vector<uint8_t> bytes;
    if (!TakeInput(port_, bytes, 0))
        return false;
    Feed(bytes, items, raw);
    return true;
}

void BusMonitor::Feed(const std::vector<uint8_t>& bytes, std::vector<TimedItem>& items,
                      std::vector<uint8_t>* raw) {
    if (bytes.empty())
        return;
    lastByte_ = lastBatch_ = Clock::now();
    if (raw)
        raw->insert(raw->end(), bytes.begin(), bytes.end());
    std::vector<bus::BusItem> done;
    framer_.Feed(bytes.data(), bytes.size(), &done);
    taken_ += static_cast<long long>(bytes.size());
    // The device passes each byte as it comes off the bus, so the bytes of a
    // batch came a byte's time apart, the last one just now: an item's time
    // is that of its last byte, counted back from the end of the batch, and
    // the items of one batch do not all share its time. Never before the
    // item before it.
    const double now = Seconds();
    for (bus::BusItem& item : done) {
        given_ += static_cast<long long>(item.bytes.size());
        lastItem_ = std::max(lastItem_, now - bus::BusSeconds(taken_ - given_));
        items.push_back(TimedItem{lastItem_, std::move(item)});
    }
}

void BusMonitor::Finish(std::vector<TimedItem>& items) {
    std::vector<bus::BusItem> done;
    framer_.Finish(&done);
    const double now = Seconds();
    for (bus::BusItem& item : done) {
        given_ += static_cast<long long>(item.bytes.size());
        lastItem_ = std::max(lastItem_, now);
        items.push_back(TimedItem{lastItem_, std::move(item)});
    }
}

namespace {

// Writes a packet; what it was when it did not all leave.
LinkFault Write(HANDLE port, const std::vector<uint8_t>& packet) {
    if (WriteBuffer(port, packet.data(), static_cast<int32_t>(packet.size())))
        return LinkFault::None;
    return portplatform::DeviceGone(port) ? LinkFault::DeviceGone : LinkFault::WriteStalled;
}

} // namespace

LinkFault BusMonitor::Put(const std::vector<uint8_t>& packet) {
    return Write(port_, packet);
}

double BusMonitor::Seconds() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

double BusMonitor::QuietSeconds() const {
    return std::chrono::duration<double>(Clock::now() - lastByte_).count();
}

LinkFault SendBusPacket(DeviceLine& line, const std::vector<uint8_t>& packet) {
    // As before every request.
    if (!line.BringToRest(kQuietGapMs, kRestLimitMs))
        return portplatform::DeviceGone(line.Port()) ? LinkFault::DeviceGone : LinkFault::LineBusy;
    return Write(line.Port(), packet);
}
