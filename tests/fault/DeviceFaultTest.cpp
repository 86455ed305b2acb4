// A faulty device met through the main window: the window is driven by
// clicking its buttons, message boxes are answered as a user would, and the
// simulated device on a pseudo-terminal plays the fault.
#include "DeviceProtocol.h"
#include "DeviceSim.h"
#include "FaultSupport.h"
#include "Unit1.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace fault;
using uitest::SeenBox;

namespace {

// Plays device faults against the main window and checks the message box, the status line, the
// enabled buttons and the program's image byte by byte. A test sets the fault in the simulated
// device, clicks a button through the fixture, then compares the image with a copy taken before
// the click. The fixture's device vector stands for the configuration the simulator holds, so a
// test that changes one has to change the other before the next successful read is checked. Most
// tests end by clearing the fault and proving that reading, disconnecting and connecting work
// again.
const QString kBadReply = QStringLiteral("От устройства получен не правильный отклик");
const QString kReadOk = QStringLiteral("Конфигурация считана успешно");
const QString kReadFailed = QStringLiteral("Ошибка при считывании конфигурации");
const QString kWriteOk = QStringLiteral("Конфигурация записана успешно");
const QString kWriteFailed = QStringLiteral("Ошибка во время записи конфигурации");
// The whole status line after a disconnect or a refused identify. When the port cannot be opened,
// the line goes on after these words with a colon and the reason, so that case is matched by its
// start only.
const QString kNotConnected = QStringLiteral("Не подключено");

// Loose bounds: a reply that never comes ends the read at its 500 ms
// time-out; nothing may wait much longer than that.
constexpr long long kTimeoutLow = 450;
// Together the bounds tell two kinds of failure apart: 450 ms or more means the window waited for
// bytes that did not come, less than 450 ms means it judged an answer it already had.
constexpr long long kTimeoutHigh = 1500;

// The target has a fixed size and the copy does not check it, so c must not be longer than a
// SimConfig. A shorter c leaves the rest zero.
SimConfig ToSim(const std::vector<uint8_t>& c) {
    SimConfig s{};
    std::copy(c.begin(), c.end(), s.begin());
    return s;
}

// Ties the window to the simulated device. The tests share Form1, PortHandle and the program's
// image with the program itself, so the helpers compare with a state saved just before a click,
// not with fixed contents.
class DeviceWindow : public SimWindow {
  protected:
    DeviceWindow() : SimWindow(0x90) {}
    // The base class is set up first, then the simulator gets the configuration that device
    // remembers. ToSim copies, so a later change to device reaches the simulator only through
    // another SetConfig.
    void SetUp() override {
        SimWindow::SetUp();
        device = Pattern(0x31);
        sim.SetConfig(ToSim(device));
    }

    // Clicks button; the box that comes up is answered with OK. Returns the
    // milliseconds from the click to the box.
    long long ClickForBox(QWidget* button, SeenBox& seen) {
        // Stays -1 when no box comes up. The value returned is then -1 too, which would pass an
        // upper limit such as ms < 1500; the check of script.Finished() is what makes that case
        // fail.
        long long shownAt = -1;
        uitest::ModalScript script;
        script.Then(AnswerBoxAt(QMessageBox::Ok, &seen, &shownAt));
        // Taken after the script is ready, so that only the click and the exchange behind it are
        // measured.
        const long long start = NowMs();
        ClickThrough(button, script);
        EXPECT_TRUE(script.Finished()) << "no message box came up";
        return shownAt < 0 ? -1 : shownAt - start;
    }

    // Connects with a device that answers well.
    void Connect(int version = 1) {
        // With an empty script a connect that works must pass without a question to the user. The
        // version is compared as decimal text, so 254 has to appear as "254".
        uitest::ModalScript script; // no box expected
        ClickThrough(Form1->btConnect, script);
        ASSERT_EQ(Form1->stState->Caption(),
                  QStringLiteral("Подключено, версия: ") + QString::number(version));
        ExpectConnectedState(true);
    }

    // The controls form two groups that are enabled in turn: disconnect, read and write while
    // connected; connect, the port list and the search while not. The port handle is checked as
    // well, so the window cannot show one state while the port is in the other.
    void ExpectConnectedState(bool on) {
        EXPECT_EQ(Form1->btDisconnect->isEnabled(), on);
        EXPECT_EQ(Form1->btReadConf->isEnabled(), on);
        EXPECT_EQ(Form1->btWriteConf->isEnabled(), on);
        EXPECT_EQ(Form1->btConnect->isEnabled(), !on);
        EXPECT_EQ(Form1->cbComPorts->isEnabled(), !on);
        EXPECT_EQ(Form1->btFindDev->isEnabled(), !on);
        EXPECT_EQ(PortHandle != INVALID_HANDLE_VALUE, on);
    }

    // The connect tests pass seen.caption as the expected caption, which compares it with itself:
    // for those boxes only the text, the icon and the owner count.
    void ExpectBox(const SeenBox& seen, const QString& text, const QString& caption,
                   QMessageBox::Icon icon) {
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.caption, caption);
        EXPECT_EQ(seen.icon, icon);
        EXPECT_EQ(seen.owner, Form1);
    }

    // The image as a read that failed leaves it: command 2, checksum 0, the
    // rest as before.
    static Bytes AfterFailedRead(Bytes before) {
        // Byte 3 of the image is the command and the last byte the checksum; the configuration
        // lies between them, from byte 4 to kImageSize - 2. The parameter is a copy, so the
        // caller's bytes stay as they were.
        before[3] = CMD_READ_CONFIG;
        before[kImageSize - 1] = 0;
        return before;
    }
    // The command goes in before the checksum is worked out, because the sum covers every byte
    // before the last, the command included. In the other order the expected checksum would belong
    // to the old command.
    static Bytes AfterWrite(Bytes before) {
        before[3] = CMD_WRITE_CONFIG;
        before[kImageSize - 1] = XorChecksum(before.data(), kImageSize - 1);
        return before;
    }

    // Checks a successful read in three places: the configuration bytes against device, the
    // command left in the image, and the rows shown in the window. It is only as good as device,
    // which must match what the simulator holds at that moment.
    void ExpectImageHoldsDevice() {
        EXPECT_EQ(ImageRange(ProgramImage(), 4, kImageSize - 1), device);
        EXPECT_EQ(ProgramImage().command, CMD_READ_CONFIG);
        EXPECT_EQ(RowTexts(), ExpectedRowTexts());
    }

    // The steps of a good read. The port must be open already, and device must be up to date.
    void ReadSucceeds() {
        SeenBox seen;
        ClickForBox(Form1->btReadConf, seen);
        ExpectBox(seen, kReadOk, QStringLiteral("Успех"), QMessageBox::Information);
        ExpectImageHoldsDevice();
    }

    // After a fault: with the device well again the window reads, and a
    // disconnect and a new connect work.
    void ExpectRecovers(int version = 1) {
        // A default behaviour clears every fault at once but also the version, which is therefore
        // set again in a second step.
        sim.SetBehaviour(SimBehaviour{});
        sim.Update([&](SimBehaviour& b) { b.version = version; });
        // After a failed read or write the window is still connected and reads over the same port;
        // after a failed connect or a disconnect it has to connect first. Both ways then go
        // through the disconnect and the new connect below.
        if (!Form1->btReadConf->isEnabled())
            Connect(version);
        ReadSucceeds();
        Form1->btDisconnect->click();
        EXPECT_EQ(Form1->stState->Caption(), kNotConnected);
        ExpectConnectedState(false);
        Connect(version);
        ReadSucceeds();
    }

    std::vector<uint8_t> device;
};

// --- Connecting ------------------------------------------------------------------

TEST_F(DeviceWindow, SilentDeviceFailsTheConnectAfterTheTimeout) {
    // With no reply at all, the identify must run to its time-out, hence the lower limit on the
    // time as well as the upper one.
    sim.Update([](SimBehaviour& b) { b.silent = true; });
    const Bytes before = ImageVector(ProgramImage());
    SeenBox seen;
    const long long ms = ClickForBox(Form1->btConnect, seen);
    ExpectBox(seen, kBadReply, seen.caption, QMessageBox::NoIcon);
    EXPECT_GE(ms, kTimeoutLow);
    EXPECT_LT(ms, kTimeoutHigh);
    EXPECT_EQ(Form1->stState->Caption(), kNotConnected);
    ExpectConnectedState(false);
    // The checksum is left alone here, unlike after a read or a write: only byte 3 may differ from
    // the copy taken before the click.
    Bytes expected = before;
    expected[3] = CMD_IDENTIFY;
    EXPECT_EQ(ImageVector(ProgramImage()), expected) << "identify changes only the command";
    ExpectRecovers();
}

TEST_F(DeviceWindow, WrongIdentifyByteDisconnects) {
    // 00 and FF are the two answers that are no version. The recovery below uses 254, one under
    // FF, to show that the neighbouring value is accepted.
    for (int answer : {0x00, 0xFF}) {
        SCOPED_TRACE(answer);
        sim.Update([&](SimBehaviour& b) { b.version = answer; });
        SeenBox seen;
        const long long ms = ClickForBox(Form1->btConnect, seen);
        ExpectBox(seen, kBadReply, seen.caption, QMessageBox::NoIcon);
        EXPECT_LT(ms, kTimeoutLow) << "a wrong byte needs no time-out";
        EXPECT_EQ(Form1->stState->Caption(), kNotConnected);
        ExpectConnectedState(false);
    }
    ExpectRecovers(254);
}

TEST_F(DeviceWindow, ExtraBytesAfterEveryReplyAreNeverTaken) {
    // A reply that runs on cannot be told from a misframed one: with bytes
    // after every reply no version is taken, no configuration either and no
    // write counts.
    sim.Update([](SimBehaviour& b) {
        b.version = 9;
        b.extra = {0x55, 0xAA, 0x00, 0xFF, 0xFF, 0x01};
    });
    // The connect is refused although the version byte itself, 9, is a good one: the six bytes
    // behind it spoil the reply.
    SeenBox refused;
    ClickForBox(Form1->btConnect, refused);
    ExpectBox(refused, kBadReply, refused.caption, QMessageBox::NoIcon);
    ExpectConnectedState(false);
    sim.Update([](SimBehaviour& b) { b.extra.clear(); });
    Connect(9);
    // One tail of six mixed bytes and one of 400 equal ones, so that the result does not depend on
    // how long the tail is or what it holds.
    for (const Bytes& extra : {Bytes{0x55, 0xAA, 0x00, 0xFF, 0xFF, 0x01}, Bytes(400, 0xEE)}) {
        sim.Update([&](SimBehaviour& b) { b.extra = extra; });
        Bytes before = ImageVector(ProgramImage());
        SeenBox seen;
        ClickForBox(Form1->btReadConf, seen);
        ExpectBox(seen, kReadFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
        EXPECT_EQ(ImageVector(ProgramImage()), AfterFailedRead(before));

        // Copied anew, since the failed read has just changed the command and the checksum.
        before = ImageVector(ProgramImage());
        ClickForBox(Form1->btWriteConf, seen);
        ExpectBox(seen, kWriteFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
        EXPECT_EQ(ImageVector(ProgramImage()), AfterWrite(before));
        // The write is reported as failed, yet the simulator now holds the image's configuration.
        // Without this line the next good read would be compared with the configuration from
        // SetUp.
        device = ImageRange(ProgramImage(), 4, kImageSize - 1); // stored, but not provably
        ExpectConnectedState(true);
    }
    ExpectRecovers(9);
}

// --- Reading ---------------------------------------------------------------------

TEST_F(DeviceWindow, ShortReadsOfEveryLengthClassLeaveTheImage) {
    Connect();
    // No byte, a single byte, and a longer part of the reply. In each case the window waits for
    // the rest until the time-out.
    for (int length : {0, 1, 150}) {
        SCOPED_TRACE(length);
        sim.Update([&](SimBehaviour& b) { b.shortReply = length; });
        // Gives each length its own image: 0x40, 0x41 and, for 150, 64 + 150 = 214 or 0xD6, which
        // still fits in a byte. Bytes left over from the round before would show in the
        // comparison.
        FillProgramImage(static_cast<uint8_t>(0x40 + length));
        const Bytes before = ImageVector(ProgramImage());
        SeenBox seen;
        const long long ms = ClickForBox(Form1->btReadConf, seen);
        ExpectBox(seen, kReadFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
        EXPECT_GE(ms, kTimeoutLow);
        EXPECT_LT(ms, kTimeoutHigh);
        EXPECT_EQ(ImageVector(ProgramImage()), AfterFailedRead(before));
        EXPECT_EQ(RowTexts(), ExpectedRowTexts()) << "the window is redrawn from the image";
        ExpectConnectedState(true);
    }
    ExpectRecovers();
}

TEST_F(DeviceWindow, SilenceDuringReadAndWrite) {
    Connect();
    // Set only after the connect, which needs an answer.
    sim.Update([](SimBehaviour& b) { b.silent = true; });
    Bytes before = ImageVector(ProgramImage());
    SeenBox seen;
    long long ms = ClickForBox(Form1->btReadConf, seen);
    ExpectBox(seen, kReadFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
    EXPECT_GE(ms, kTimeoutLow);
    EXPECT_LT(ms, kTimeoutHigh);
    EXPECT_EQ(ImageVector(ProgramImage()), AfterFailedRead(before));

    // A second copy, because the read has set the command to read and the checksum to 0; the write
    // is compared with the image as it is now.
    before = ImageVector(ProgramImage());
    const QStringList rows = RowTexts();
    ms = ClickForBox(Form1->btWriteConf, seen);
    ExpectBox(seen, kWriteFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
    EXPECT_GE(ms, kTimeoutLow);
    EXPECT_LT(ms, kTimeoutHigh);
    EXPECT_EQ(ImageVector(ProgramImage()), AfterWrite(before));
    EXPECT_EQ(RowTexts(), rows);
    ExpectConnectedState(true);
    ExpectRecovers();
}

// --- Writing ---------------------------------------------------------------------

TEST_F(DeviceWindow, WriteStatusOtherThan00IsAFailure) {
    Connect();
    // Any status but 00 counts as a failure, whether it is one off, has only the top bit set or
    // has all bits set. The status does arrive, so the box must come up before the time-out.
    for (int status : {0x01, 0x02, 0x80, 0xFF}) {
        SCOPED_TRACE(status);
        sim.Update([&](SimBehaviour& b) { b.writeStatus = status; });
        const Bytes before = ImageVector(ProgramImage());
        const QStringList rows = RowTexts();
        SeenBox seen;
        const long long ms = ClickForBox(Form1->btWriteConf, seen);
        ExpectBox(seen, kWriteFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
        EXPECT_LT(ms, kTimeoutLow);
        EXPECT_EQ(ImageVector(ProgramImage()), AfterWrite(before));
        EXPECT_EQ(RowTexts(), rows) << "a write redraws nothing";
        ExpectConnectedState(true);
    }
    // With -1 no status is forced on the simulator, and the same write over the same connection
    // now succeeds.
    sim.Update([](SimBehaviour& b) { b.writeStatus = -1; });
    SeenBox seen;
    ClickForBox(Form1->btWriteConf, seen);
    ExpectBox(seen, kWriteOk, QStringLiteral("Успех"), QMessageBox::Information);
    device = ImageRange(ProgramImage(), 4, kImageSize - 1); // what the device stored
    ExpectRecovers();
}

// --- Late replies ------------------------------------------------------------------

// A reply that arrives after its exchange gave up must never be taken, whole
// or in part, for the reply of the next request.
class LateReply : public DeviceWindow,
                  public ::testing::WithParamInterface<int /* exchange that is late */> {};

TEST_P(LateReply, NextRequestRightAfterTheTimeOut) {
    Connect();
    const int late = GetParam();
    // 700 ms is past the 500 ms time-out: the exchange gives up, and its reply arrives about 200
    // ms later, when the next request may already be running.
    sim.Update([](SimBehaviour& b) { b.replyDelayMs = 700; });
    SeenBox seen;
    const Bytes before = ImageVector(ProgramImage());
    if (late == CMD_READ_CONFIG) {
        const long long ms = ClickForBox(Form1->btReadConf, seen);
        ExpectBox(seen, kReadFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
        EXPECT_LT(ms, kTimeoutHigh);
        EXPECT_EQ(ImageVector(ProgramImage()), AfterFailedRead(before));
    } else if (late == CMD_WRITE_CONFIG) {
        const long long ms = ClickForBox(Form1->btWriteConf, seen);
        ExpectBox(seen, kWriteFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
        EXPECT_LT(ms, kTimeoutHigh);
        EXPECT_EQ(ImageVector(ProgramImage()), AfterWrite(before));
        device = ImageRange(ProgramImage(), 4, kImageSize - 1); // stored all the same
    } else {
        // The connect at the start has to be undone before an identify can be made late.
        Form1->btDisconnect->click();
        const long long ms = ClickForBox(Form1->btConnect, seen);
        ExpectBox(seen, kBadReply, seen.caption, QMessageBox::NoIcon);
        EXPECT_LT(ms, kTimeoutHigh);
        ExpectConnectedState(false);
    }
    // The device now holds another configuration: a late reply taken for
    // the next one, whole or in part, cannot look right.
    device = Pattern(0x5E);
    // Must come before the next request, so that an old configuration can be told from the new one
    // by its bytes.
    sim.SetConfig(ToSim(device));
    // The next request at once, while the late reply is still on its way.
    sim.Update([](SimBehaviour& b) { b.replyDelayMs = 0; });
    // Only after a late identify is the window disconnected here; after a late read or write the
    // port is still open and the read follows at once.
    if (!Form1->btReadConf->isEnabled())
        Connect();
    const Bytes beforeRead = ImageVector(ProgramImage());
    const long long ms = ClickForBox(Form1->btReadConf, seen);
    EXPECT_LT(ms, kTimeoutHigh);
    // Both outcomes are allowed, since the late reply may spoil the next exchange. Ruled out are a
    // success that shows the old or a mixed configuration, and a failure that changes the image
    // beyond its command and checksum.
    if (seen.text == kReadOk)
        ExpectImageHoldsDevice();
    else
        EXPECT_EQ(ImageVector(ProgramImage()), AfterFailedRead(beforeRead))
            << "a failed read keeps the image";
    ExpectRecovers();
}

INSTANTIATE_TEST_SUITE_P(Exchanges, LateReply,
                         ::testing::Values(CMD_IDENTIFY, CMD_READ_CONFIG, CMD_WRITE_CONFIG),
                         [](const auto& info) {
                             // These become part of the test names, which may hold only letters,
                             // digits and underscores.
                             return std::string(info.param == CMD_IDENTIFY      ? "Identify"
                                                : info.param == CMD_READ_CONFIG ? "Read"
                                                                                : "Write");
                         });

// --- Bus traffic -------------------------------------------------------------------

TEST_F(DeviceWindow, BusTrafficBeforeARequestIsNotTakenForTheReply) {
    // The first byte of device is byte 4 of the image, the flags. The simulator has its own copy,
    // so it is given the configuration again.
    device[0] |= FLAG_IBUS_TO_CDC; // the device passes bus data after its replies
    sim.SetConfig(ToSim(device));
    Connect();
    // The connect that ends one round is the one the next round reads over, so bus data left from
    // one round meets the requests of the next.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ReadSucceeds();
        EXPECT_TRUE(Form1->cbIbus2cdc->Checked());
        SeenBox seen;
        ClickForBox(Form1->btWriteConf, seen);
        ExpectBox(seen, kWriteOk, QStringLiteral("Успех"), QMessageBox::Information);
        device = ImageRange(ProgramImage(), 4, kImageSize - 1);
        // The bus packet after the write reply lies in the queue when the
        // next connect identifies.
        Form1->btDisconnect->click();
        Connect();
    }
}

TEST_F(DeviceWindow, RandomBusTrafficInsideRepliesNeverShowsAsSuccess) {
    device[0] |= FLAG_IBUS_TO_CDC;
    sim.SetConfig(ToSim(device));
    sim.Update([](SimBehaviour& b) {
        b.randomBusSeed = 5;
        b.busInsideReplies = true;
        b.busIntervalMs = 20;
    });
    // A bus byte may be shown as the version on such a line, but none of
    // them is 00 or FF: the connect succeeds.
    uitest::ModalScript none;
    // Connect() would not do here: it insists on version 1 in the status line, and a bus byte may
    // stand there instead.
    ClickThrough(Form1->btConnect, none);
    ExpectConnectedState(true);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        Bytes before = ImageVector(ProgramImage());
        SeenBox seen;
        ClickForBox(Form1->btReadConf, seen);
        if (seen.text == kReadOk)
            ExpectImageHoldsDevice();
        else
            EXPECT_EQ(ImageVector(ProgramImage()), AfterFailedRead(before));

        // A different image each round, 0x20 to 0x23, so that a configuration stored in an earlier
        // round cannot pass for this one. Filling it overwrites the flags too, so the bus flag is
        // put back before the write.
        FillProgramImage(static_cast<uint8_t>(0x20 + round));
        ProgramImage().flags |= FLAG_IBUS_TO_CDC;
        ClickForBox(Form1->btWriteConf, seen);
        const Bytes stored = ImageRange(ProgramImage(), 4, kImageSize - 1);
        // Asked from the simulator itself, because the box does not settle it: a write shown as
        // failed may still have been stored.
        const SimConfig holds = sim.Config();
        if (seen.text == kWriteOk)
            EXPECT_EQ(Bytes(holds.begin(), holds.end()), stored) << "success means stored";
        else
            EXPECT_EQ(seen.text, kWriteFailed);
        // Takes what the simulator really holds, not what was sent, as the next round's read is
        // compared with it.
        device.assign(holds.begin(), holds.end());
    }
}

// --- A device that vanishes --------------------------------------------------------

TEST_F(DeviceWindow, VanishingMidReplyAndComingBack) {
    Connect();
    // The device goes away after 40 bytes of the reply, so the read has a beginning but no end.
    sim.Update([](SimBehaviour& b) { b.vanishAfter = 40; });
    Bytes before = ImageVector(ProgramImage());
    SeenBox seen;
    long long ms = ClickForBox(Form1->btReadConf, seen);
    ExpectBox(seen, kReadFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
    EXPECT_LT(ms, kTimeoutHigh);
    EXPECT_TRUE(sim.Gone());
    EXPECT_EQ(ImageVector(ProgramImage()), AfterFailedRead(before))
        << "the 40 bytes that came are not taken";
    ExpectConnectedState(true); // nothing closes the port but the user

    // While the device is away every exchange fails, and none waits long.
    ms = ClickForBox(Form1->btWriteConf, seen);
    ExpectBox(seen, kWriteFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
    EXPECT_LT(ms, kTimeoutHigh);
    before = ImageVector(ProgramImage());
    ms = ClickForBox(Form1->btReadConf, seen);
    ExpectBox(seen, kReadFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
    EXPECT_LT(ms, kTimeoutHigh);
    EXPECT_EQ(ImageVector(ProgramImage()), AfterFailedRead(before));

    // The open port belongs to the device that went away; it has to be closed before the window
    // can be asked to connect again.
    Form1->btDisconnect->click();
    ExpectConnectedState(false);
    // Connecting while it is away fails in the status line, and the whole
    // reason says what to do.
    {
        // A new SeenBox, so that the text checked below cannot be left over from the failed read
        // before it.
        uitest::SeenBox seen;
        uitest::ModalScript script;
        script.Then(uitest::AnswerBox(QMessageBox::Ok, &seen));
        ClickThrough(Form1->btConnect, script);
        EXPECT_TRUE(seen.text.contains(QStringLiteral("нет в системе: устройство не подключено")))
            << seen.text.toStdString();
        EXPECT_TRUE(Form1->stState->Caption().startsWith(QStringLiteral("Не подключено: ")))
            << Form1->stState->Caption().toStdString();
        ExpectConnectedState(false);
    }
    std::string error;
    // Ends the test if the device cannot be brought back, as the recovery would then fail for a
    // reason that has nothing to do with the window.
    ASSERT_TRUE(sim.Reappear(&error)) << error;
    ExpectRecovers();
}

TEST_F(DeviceWindow, VanishingDuringIdentifyAndComingBackByItself) {
    // With 0 the device goes before the first byte of its reply, and it returns 300 ms later
    // without a call to Reappear.
    sim.Update([](SimBehaviour& b) {
        b.vanishAfter = 0;
        b.reappearAfterMs = 300;
    });
    SeenBox seen;
    const long long ms = ClickForBox(Form1->btConnect, seen);
    ExpectBox(seen, kBadReply, seen.caption, QMessageBox::NoIcon);
    EXPECT_LT(ms, kTimeoutHigh);
    ExpectConnectedState(false);
    // The recovery connects at once, so the device must be back before it starts.
    ASSERT_TRUE(WaitUntilBack(sim, 2000)) << "the device did not come back by itself";
    ExpectRecovers();
}

TEST_F(DeviceWindow, VanishingDuringTheWriteReply) {
    Connect();
    sim.Update([](SimBehaviour& b) { b.vanishAfter = 0; });
    const Bytes before = ImageVector(ProgramImage());
    SeenBox seen;
    const long long ms = ClickForBox(Form1->btWriteConf, seen);
    ExpectBox(seen, kWriteFailed, QStringLiteral("Ошибка"), QMessageBox::Critical);
    EXPECT_LT(ms, kTimeoutHigh);
    EXPECT_EQ(ImageVector(ProgramImage()), AfterWrite(before));
    device = ImageRange(ProgramImage(), 4, kImageSize - 1); // stored before it vanished
    // Disconnecting leaves the read button disabled, which makes ExpectRecovers open the port anew
    // instead of reading over the one that was open when the device went away.
    Form1->btDisconnect->click();
    std::string error;
    ASSERT_TRUE(sim.Reappear(&error)) << error;
    ExpectRecovers();
}

} // namespace
