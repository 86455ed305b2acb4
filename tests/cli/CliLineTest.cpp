// The tool on ports whose far side is no device that answers: a receiver
// that sends text lines on its own, and a device that stops reading.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// A pseudo-terminal whose far end the test writes, or leaves unread.
class FarEnd {
  public:
    FarEnd() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[256];
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
            ::ptsname_r(master_, name, sizeof name) != 0)
            return;
        path_ = QString::fromLocal8Bit(name);
        // Raw, so that nothing written is echoed back to the tool.
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        struct termios tio;
        if (slave_ >= 0 && ::tcgetattr(slave_, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(slave_, TCSANOW, &tio);
        }
    }
    ~FarEnd() {
        stop_ = true;
        if (talker_.joinable())
            talker_.join();
        if (slave_ >= 0)
            ::close(slave_);
        if (master_ >= 0)
            ::close(master_);
    }
    bool ok() const { return slave_ >= 0; }
    const QString& path() const { return path_; }

    // Sends a position line every 100 to 500 ms, as a navigation receiver does.
    void StartTalking() {
        talker_ = std::thread([this] {
            std::mt19937 random(36);
            const std::string line = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,"
                                     "003.1,W*6A\r\n";
            while (!stop_) {
                if (::write(master_, line.data(), line.size()) < 0)
                    return;
                const int pause = 100 + static_cast<int>(random() % 401);
                for (int slept = 0; slept < pause && !stop_; slept += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
    std::atomic<bool> stop_{false};
    std::thread talker_;
};

TEST(CliLine, AReceiverThatSendsTextIsNotIdentified) {
    FarEnd line;
    ASSERT_TRUE(line.ok());
    line.StartTalking();
    const CliResult r = RunCli({"identify", line.path()});
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("От устройства получен не правильный отклик")))
        << r.err.toStdString();
}

TEST(CliLine, PacketsThatNeverLeaveAreNotReportedAsSent) {
    FarEnd line; // nobody reads what the tool writes
    ASSERT_TRUE(line.ok());
    const CliResult r = RunCli(
        {"send", line.path(), "MFL", "RAD", "32", "11", "--repeat", "6000", "--interval", "0"});
    EXPECT_EQ(r.code, 1);
    const qsizetype sent = r.out.count(QStringLiteral("sent "));
    EXPECT_LT(sent, 6000) << "packets that never left were reported as sent";
    EXPECT_TRUE(r.err.contains(QStringLiteral("устройство не принимает данные")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("не отправлено, до того отправлено: %1").arg(sent)))
        << r.err.toStdString();
}

} // namespace
