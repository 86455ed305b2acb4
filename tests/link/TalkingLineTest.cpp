// Ports whose far side is no device that answers: a receiver that sends
// text lines on its own (a navigation receiver on the port beside the
// device), and a device that stops reading. The window's connect and the
// tool's identify both go through ConnectDevice.
#include "BusSession.h"
#include "DeviceSession.h"
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace {

// Sends a position line every 100 to 500 ms until it is told to stop.
class TextTalker {
  public:
    explicit TextTalker(TestPty& pty)
        : thread_([this, &pty] {
              std::mt19937 random(36);
              const std::string line =
                  "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
              while (!stop_) {
                  pty.Send(std::vector<uint8_t>(line.begin(), line.end()));
                  const auto pause = std::chrono::milliseconds(100 + random() % 401);
                  for (auto slept = std::chrono::milliseconds(0); slept < pause && !stop_;
                       slept += std::chrono::milliseconds(10))
                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    ~TextTalker() {
        stop_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(TalkingLine, AReceiverThatSendsTextIsNoDevice) {
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    TextTalker talker(pty);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ConfigImage img;
        InitImage(img);
        HANDLE handle = INVALID_HANDLE_VALUE;
        DeviceLine line;
        const ConnectOutcome outcome = ConnectDevice(pty.Path(), img, handle, line);
        EXPECT_TRUE(outcome.opened);
        EXPECT_FALSE(outcome.ok()) << "taken as version " << outcome.version;
        EXPECT_EQ(outcome.failure.fault, LinkFault::WrongAnswer);
        line.End();
        ClosePort(handle);
    }
}

TEST(TalkingLine, APacketThePortDoesNotTakeIsNotSent) {
    TestPty pty; // nobody reads its far end
    ASSERT_TRUE(pty.ok());
    HANDLE port = OpenAt(pty.Path());
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << LastPortError.toStdString();
    DeviceLine line(port);
    const std::vector<uint8_t> packet = {0x50, 0x04, 0x68, 0x32, 0x11, 0x1F};
    // Sends until the port takes no more; what the last send said.
    const auto sendUntilRefused = [&](const std::function<LinkFault()>& send) {
        LinkFault fault = LinkFault::None;
        for (int sent = 0; sent < 100000 && fault == LinkFault::None; ++sent)
            fault = send();
        return fault;
    };
    EXPECT_EQ(sendUntilRefused([&] { return SendBusPacket(line, packet); }),
              LinkFault::WriteStalled);
    BusMonitor monitor(port);
    EXPECT_EQ(sendUntilRefused([&] { return monitor.Put(packet); }), LinkFault::WriteStalled);
    line.End();
    ClosePort(port);
}

} // namespace
