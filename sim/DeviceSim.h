#pragma once
// A simulated device on a pseudo-terminal, for tests, benchmarks and trying
// the configurator without hardware.
//
// It answers the three requests the way the device does: identify
// (FF FF 01 01 00) with its firmware version, a read request (155 bytes,
// command 2) with the 151 bytes of its stored configuration, and a write
// request (155 bytes, command 3) by storing the configuration and answering
// 00, or 01 when the request's checksum is wrong. Its behaviour can be bent
// at run time (silence, short or padded replies, delays, vanishing) to play
// a faulty device. All methods are thread-safe; the device runs on a thread
// of its own.
//
// With FLAG_CDC_TO_IBUS set it takes every whole bus packet among the bytes
// that are no request as "put on the bus" (BusSent). The bus is one wire,
// so every sender reads its own packet: with FLAG_IBUS_TO_CDC set as well
// the packet comes back among the bus traffic passed to the serial port,
// between two packets, once its time on the bus has passed.
//
// POSIX only.

#include "BusPlayer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

inline constexpr int kSimConfigSize = 151; // image bytes 4 to 154
using SimConfig = std::array<uint8_t, kSimConfigSize>;

// How the device behaves; changeable between exchanges.
struct SimBehaviour {
    int version = 1;               // the byte answered to identify, any of 0 to 255
    bool silent = false;           // answer nothing and store nothing
    int shortReply = -1;           // send only the first N bytes of every reply; -1: whole
    std::vector<uint8_t> extra;    // sent right after every reply
    int replyDelayMs = 0;          // pause between a request and its reply
    int writeStatus = -1;          // status byte of every write reply; -1: 00, 01 if checksum wrong
    int busIntervalMs = 0;         // with FLAG_IBUS_TO_CDC set: a bus packet this often while
                                   // idle; a packet also follows every reply once a packet's
                                   // time on the bus has passed, unless the next request
                                   // comes first (0: only that)
    int randomBusSeed = -1;        // >= 0, with FLAG_IBUS_TO_CDC set: bus packets at random
                                   // moments instead, drawn from this seed: while idle (on
                                   // average every busIntervalMs) and before half the replies
    bool busInsideReplies = false; // with random bus packets or a replay: also a packet
                                   // inside half the replies, at a random place
    int busInsideAt = -1;          // >= 0: that packet inside every reply, after this many
                                   // of its bytes
    bool forgetWrites = false;     // answer writes as usual but store nothing
    bool pace = false;             // every byte sent and received at 19200 baud 8N1
    int vanishAfter = -1;          // once: during the next reply, after N bytes, vanish
    int pauseAtReplysLengthMs = 0; // once: pause this long inside the next reply's burst
                                   // after as many bytes as a read reply holds (a device
                                   // that stalls, or a machine that keeps this one from
                                   // running)
    int pauseAfterBytes = 151;     // where that pause falls: after this many bytes since the
                                   // request (a read reply's length; 1: inside a bus packet
                                   // in front of a one-byte answer)
    int reappearAfterMs = -1;      // after vanishing, come back this much later; -1: only on
                                   // Reappear()

    // With FLAG_IBUS_TO_CDC set: a whole bus packet between every request
    // and its reply.
    bool busBeforeEveryReply = false;
    // The raw bytes of a bus as recorded, replayed in a loop in place of
    // BusPacket() while FLAG_IBUS_TO_CDC is set: packet by packet (runs of
    // noise as they are), each byte once it has wholly come in off the bus
    // (bus::kByteNanos). A reply never cuts a packet: it waits for the end
    // of the packet under way. Empty: no replay.
    std::vector<uint8_t> busCapture;
    // The pause between two replayed packets, drawn evenly from [min, max]
    // milliseconds; 0, 0: back to back.
    int busGapMinMs = 0;
    int busGapMaxMs = 0;
};

class DeviceSim {
  public:
    // The bytes of one bus packet passed on to the serial port.
    static const std::vector<uint8_t>& BusPacket();

    DeviceSim();
    ~DeviceSim();
    DeviceSim(const DeviceSim&) = delete;
    DeviceSim& operator=(const DeviceSim&) = delete;

    // Before Start: a file that keeps the configuration across runs (151
    // bytes, or a 155-byte configuration file to start from), and a
    // symbolic link that always leads to the current pseudo-terminal.
    void SetStateFile(const std::string& path);
    void SetLinkPath(const std::string& path);

    // The configuration a state file holds: zeros when there is no file yet.
    // The file is read by the rules of the configurator's files (a regular
    // file, or a link to one; nothing else is opened, nothing waited for),
    // and it must be one that a save may replace (not read-only). False
    // with the reason otherwise, or when it holds no configuration.
    static bool ReadStateFile(const std::string& path, SimConfig* config, std::string* error);

    // Why path cannot be the device's link, or an empty text: the link may
    // only take the place of nothing, or of a link that this program made
    // and left (one that leads to a pseudo-terminal which is gone). Anything
    // else there is somebody's and is never replaced.
    static std::string LinkRefusal(const std::string& path);

    // Opens the pseudo-terminal and starts answering.
    bool Start(std::string* error = nullptr);
    // Stops answering, closes the pseudo-terminal and removes the link.
    void Stop();

    // The pseudo-terminal's path (changes when the device comes back).
    std::string PortPath() const;
    // The link if one was set, else PortPath().
    std::string DevicePath() const;

    void SetBehaviour(const SimBehaviour& behaviour);
    void Update(const std::function<void(SimBehaviour&)>& change);

    SimConfig Config() const;
    void SetConfig(const SimConfig& config);

    // Every request recognised, in order, byte for byte.
    std::vector<std::vector<uint8_t>> Requests() const;
    // Every byte received, requests and anything else, in order.
    std::vector<uint8_t> Received() const;
    // Every bus packet put on the bus (FLAG_CDC_TO_IBUS), in order.
    std::vector<std::vector<uint8_t>> BusSent() const;
    void ClearRecords();
    // Waits until at least count requests have been recorded.
    bool WaitForRequests(size_t count, int timeoutMs) const;
    // Waits until at least count packets have been put on the bus.
    bool WaitForBusSent(size_t count, int timeoutMs) const;

    // How often this device paused inside a burst right after as many bytes
    // since a request as a read reply holds: told to (pauseAtReplysLengthMs)
    // or, sending paced byte by byte, kept from running by a busy machine.
    // A reader that reads one reply's length finds the line quiet there, as
    // after a whole reply; a device never pauses so, and a read around such
    // a pause proves nothing.
    int PausesAtAReplysLength() const;
    // Waits until PausesAtAReplysLength reaches count (it is counted once
    // the byte after the pause has gone out); false after timeoutMs.
    bool WaitForPausesAtAReplysLength(int count, int timeoutMs) const;

    // Vanished: the pseudo-terminal is closed and its path is gone.
    bool Gone() const;
    // Vanishes at once, wherever the traffic stands, as a device that is
    // unplugged; comes back as after vanishAfter.
    void VanishNow();
    // Comes back on a new pseudo-terminal; the link is moved to it.
    bool Reappear(std::string* error = nullptr);

    // Called with the new path whenever the device comes back.
    void SetPathListener(std::function<void(const std::string&)> listener);
    // Called with a line of text for every request and reply.
    void SetLogger(std::function<void(const std::string&)> logger);

  private:
    using Clock = std::chrono::steady_clock;

    bool OpenTerminal(std::string* error); // under mutex_
    void CloseTerminal();                  // under mutex_
    // What the device's loop works with in one turn, taken under mutex_.
    struct LoopState {
        int fd = -1;
        bool gone = false;
        bool reappearPending = false;
        Clock::time_point reappearAt{};
        bool busOn = false;                                  // bus packets while idle
        std::shared_ptr<const std::vector<uint8_t>> capture; // the capture to replay
        SimBehaviour behaviour;                              // without its capture
    };

    // The device's thread: waits for bytes and timers, answers requests,
    // sends bus traffic, vanishes and comes back.
    void Run();
    LoopState Snapshot();
    // The behaviour without its capture, which may be large and is copied
    // only when it changes (NoteCapture); under mutex_.
    SimBehaviour BehaviourCopy();
    void NoteCapture();
    // When the loop must wake up next at the latest.
    Clock::time_point NextWake(const LoopState& st, Clock::time_point now);
    // Reads what has come in, with the time each byte has wholly arrived.
    void Receive(int fd, bool pace);
    void DropReceived(size_t count);
    // Takes the next whole request from the start of the input, skipping
    // bytes in front of its header; with FLAG_CDC_TO_IBUS, the whole bus
    // packets among those go on the bus.
    bool TakeRequest(std::vector<uint8_t>* request, Clock::time_point* arrived);
    // A packet from the serial port goes on the bus: it is recorded and,
    // while the device passes bus data, comes back from it.
    void PutOnBus(const std::vector<uint8_t>& packet, Clock::time_point arrived);
    // Bytes that were neither a request nor a packet put on the bus.
    void NoteSkipped(size_t count, bool toBus);
    // Sends the packets put on the bus that have come back by now.
    void SendEchoes(int fd, const SimBehaviour& b);
    uint8_t Flags() const;
    void AnswerRequests(const LoopState& st);
    // Drops an unfinished request left too long, then sends the bus packets
    // that are due.
    void SendDueBusTraffic(const LoopState& st);
    void HandleRequest(const std::vector<uint8_t>& request);
    void Send(int fd, const std::vector<uint8_t>& bytes, bool pace);
    // Counts a pause after the byte just sent where PausesAtAReplysLength
    // says; started: when the write of the byte before it began.
    void NotePause(Clock::time_point started);
    void SendBusPacket(int fd, bool pace);
    // The next whole bus packet: from the replay when there is one.
    std::vector<uint8_t> TakeBusPacket();
    // The replay: true while the device passes bus data (FLAG_IBUS_TO_CDC).
    bool PassesBusData() const;
    // Sends the replayed bytes that have come in off the bus by until,
    // waiting for each; with on false (no bus data passed) only the rest
    // of the item under way.
    void PlayBus(int fd, const SimBehaviour& b, Clock::time_point until, bool on);
    // Sends the rest of the item under way at the bus's pace.
    void FinishBusItem(int fd, const SimBehaviour& b);
    void SendBusByte(int fd, const SimBehaviour& b);
    // With random bus packets: true with chance 1/2; a number in [low, high];
    // all drawn from the generator seeded with randomBusSeed (or a fixed
    // seed without one, so that runs repeat).
    bool Chance(const SimBehaviour& b);
    int Draw(const SimBehaviour& b, int low, int high);
    std::mt19937& Random(const SimBehaviour& b);
    Clock::time_point NextIdlePacket(const SimBehaviour& b, Clock::time_point now);
    void Vanish();
    void SleepUntil(Clock::time_point when);
    void Wake();
    void Log(const std::string& line);
    bool LoadState(std::string* error);
    void SaveState(const SimConfig& config);
    bool PlaceLink(const std::string& terminal, std::string* error);

    mutable std::mutex mutex_;
    mutable std::condition_variable recorded_;
    SimBehaviour behaviour_;
    std::shared_ptr<const std::vector<uint8_t>> capture_; // behaviour_.busCapture
    SimConfig config_{};
    std::vector<std::vector<uint8_t>> requests_;
    std::vector<uint8_t> received_;
    std::vector<std::vector<uint8_t>> busSent_;
    std::string statePath_;
    std::string linkPath_;
    std::string linkedTo_; // the terminal the link was made to lead to
    std::string portPath_;
    int master_ = -1;
    int slave_ = -1;
    bool gone_ = false;
    Clock::time_point reappearAt_{};
    bool reappearPending_ = false;
    std::function<void(const std::string&)> pathListener_;
    std::function<void(const std::string&)> logger_;

    std::mutex sleepMutex_;
    std::condition_variable sleepCv_;
    std::atomic<bool> stop_{false};
    std::atomic<int> pausesAtAReplysLength_{0};
    std::atomic<bool> vanishNow_{false};
    int wake_[2] = {-1, -1};
    std::thread thread_;
    bool running_ = false;

    // Owned by the device's thread.
    std::vector<uint8_t> rx_;
    std::vector<Clock::time_point> rxDone_; // when each byte has fully arrived
    Clock::time_point rxFree_{};
    Clock::time_point lastRx_{};
    bool rxQuiet_ = false; // the input has been quiet for long: nothing waits for more
    Clock::time_point txFree_{};
    size_t sentSinceRequest_ = 0; // bytes sent since the last request came
    int pauseOnceMs_ = 0;         // pauseAtReplysLengthMs of the reply being sent
    size_t pauseAt_ = 0;          // and its pauseAfterBytes
    Clock::time_point nextBus_{};
    bool trailingBus_ = false; // a packet is due after the last reply
    Clock::time_point trailingAt_{};
    std::mt19937 random_;
    int seededWith_ = -1;
    BusPlayer player_;
    std::shared_ptr<const std::vector<uint8_t>> playerCapture_; // what player_ holds
    bool replaying_ = false;        // busByteAt_ holds: the replay is under way
    Clock::time_point busByteAt_{}; // when the next replayed byte has come in
    bool busLost_ = false;          // replayed bytes found the terminal full
    // Packets put on the bus, coming back without a replay: each is passed
    // on once its time on the bus has passed. (With a replay they are played
    // between its items.)
    struct Echo {
        std::vector<uint8_t> packet;
        Clock::time_point due;
    };
    std::deque<Echo> echoes_;
};
