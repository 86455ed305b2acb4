// Why a port cannot be used, from its real causes, as the tool tells it: a
// device node made with the modes that refuse a user, run as that user;
// a port that is not there.
#include "CliRun.h"
#include "DeviceSim.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// Holds the simulated device, a folder for the nodes and the setpriv program that drops root. Node
// copies the device number of the running simulation, so SetUp has to start sim before a test
// calls Node. A skip or a failed ASSERT in SetUp ends it early, and the test body is then not run.
class CliReasons : public ::testing::Test {
  protected:
    DeviceSim sim;
    QTemporaryDir dir;
    QString setpriv;

    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "making device nodes and running as another user needs root";
        setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "setpriv is not installed";
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        ASSERT_TRUE(dir.isValid());
        // The user the tool runs as must reach the nodes.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }

    // A node of the simulated device's terminal with an owner, group and mode.
    QString Node(const char* name, gid_t group, mode_t mode) {
        // The new node gets the device number (st_rdev) of the simulated terminal, so it leads to
        // the same terminal but has permissions of its own. The checks are EXPECT because ASSERT
        // returns without a value, which does not compile in a function returning a QString.
        struct stat st;
        EXPECT_EQ(::stat(sim.PortPath().c_str(), &st), 0);
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        EXPECT_EQ(::mknod(path.constData(), S_IFCHR | mode, st.st_rdev), 0) << std::strerror(errno);
        EXPECT_EQ(::chown(path.constData(), 0, group), 0);
        // mknod applies the umask to its mode: 0660 under a umask of 022 would become 0640. chmod
        // sets the exact bits the test asked for.
        EXPECT_EQ(::chmod(path.constData(), mode), 0);
        return QString::fromLocal8Bit(path);
    }

    // The tool run as nobody, in no group but its own.
    CliResult AsNobody(const QStringList& args) {
        // Without --clear-groups the tool would keep root's supplementary groups, and one of them
        // could be the node's group. setpriv replaces itself with the tool, so the exit code is
        // the tool's own.
        return testsupport::RunProgram(
            setpriv,
            QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", TAVREL_EXE} + args, {},
            20000);
    }
};

} // namespace

TEST_F(CliReasons, AUserOutsideTheGroupIsToldWhichGroupAndHowToJoinIt) {
    // getgrnam returns null on a system without a dialout group. The node then belongs to group
    // 20, and the messages are expected to show that number in place of a name.
    const struct group* dialout = ::getgrnam("dialout");
    const gid_t gid = dialout ? dialout->gr_gid : 20;
    const QString group = dialout ? QStringLiteral("dialout") : QString::number(gid);
    // With owner root and mode 0660, nobody falls under the bits for others, which are 0, so the
    // open is refused, while a member of the group would get in.
    const QString node = Node("ttyACM9", gid, 0660);
    const CliResult r = AsNobody({"identify", node, "--lang", "ru"});
    EXPECT_EQ(r.code, 1);
    // The system's own text (in the language of the run), then the group.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("tavrel: %1: Не подключено: ").arg(node)))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral(" (устройство принадлежит группе %1)\n").arg(group)))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("\n    sudo usermod -aG %1 $USER\n").arg(group)))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("войдите в систему заново"))) << r.err.toStdString();
    EXPECT_TRUE(sim.Received().empty()) << "nothing reached the device";
}

TEST_F(CliReasons, ADeviceOnlyItsOwnerMayUseGetsTheUdevRuleNotAGroup) {
    // Mode 0600 gives the group no bits, so joining one would change nothing. This is the
    // difference from the test above that must turn the advice from usermod to a udev rule.
    const QString node = Node("ttyS9", 0, 0600);
    const CliResult r = AsNobody({"identify", node, "--lang", "ru"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("tavrel: %1: Не подключено: ").arg(node)))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral(" (устройство доступно только владельцу root)\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("права 0600"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("вступление в группу не поможет")))
        << r.err.toStdString();
    // The rule names the node by its file name, ttyS9, without the folder it lies in.
    EXPECT_TRUE(r.err.contains(QStringLiteral("KERNEL==\"ttyS9\", GROUP=\"dialout\"")))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("usermod"))) << r.err.toStdString();
}

TEST_F(CliReasons, APortThatIsNotThereIsAnUnpluggedDevice) {
    // This run keeps root's rights, since the fixture skips for other users. Permissions therefore
    // cannot be the cause, and the absent file is the reason left to report.
    const CliResult r = RunCli({"identify", dir.filePath("ttyACM7"), "--lang", "ru"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("нет в системе: устройство не подключено, или его "
                                              "кабель передаёт только питание")))
        << r.err.toStdString();
}

namespace {

// A pseudo-terminal whose far end stays silent.
class SilentPty {
  public:
    // When openpty fails, path_ stays empty, which the tests check before they use the port.
    SilentPty() {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0)
            path_ = QString::fromLocal8Bit(::ttyname(slave_));
    }
    // Both ends stay open as long as the object lives, so the path stays valid while the tool
    // runs. master_ is still -1 if no terminal was opened.
    ~SilentPty() {
        if (master_ >= 0) {
            ::close(master_);
            ::close(slave_);
        }
    }
    const QString& Path() const { return path_; }

  private:
    int master_ = -1, slave_ = -1;
    QString path_;
};

} // namespace

TEST(CliFind, NamesTheDevicesPortAndVersionAndEachOtherPortsReason) {
    DeviceSim sim;
    sim.Update([](SimBehaviour& b) { b.version = 5; });
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    const QString device = QString::fromStdString(sim.PortPath());
    SilentPty silent;
    ASSERT_FALSE(silent.Path().isEmpty());
    const QString missing = QStringLiteral("/dev/tavrel-no-such-port");

    // The device is named second on purpose: its line must still come first, with the silent and
    // the missing port after it.
    const CliResult r = RunCli({"find", silent.Path(), device, missing, "--lang", "ru"});
    // One device found is enough for status 0, although the other two ports failed.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // An ASSERT, because lines[0] to lines[2] are indexed below.
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    // The device's port first, then the others in the order named.
    EXPECT_TRUE(lines[0].startsWith(device + ' ')) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("устройство, версия 5")));
    EXPECT_TRUE(lines[1].startsWith(silent.Path() + ' ')) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("не отвечает")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("порта нет в системе")));
    EXPECT_EQ(sim.Requests().size(), 1u) << "only the identify request";

    // No device among them: each reason, and exit status 1.
    const CliResult none = RunCli({"find", silent.Path(), "--lang", "en"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.out.startsWith(silent.Path() + ' ')) << none.out.toStdString();
    EXPECT_TRUE(none.out.endsWith(QStringLiteral("no answer\n"))) << none.out.toStdString();
    EXPECT_EQ(none.err, QStringLiteral("tavrel: the device was not found\n"));
}

TEST(CliUdevRule, APortWithNoUsbDeviceIsRefusedWithItsReason) {
    SilentPty pty;
    ASSERT_FALSE(pty.Path().isEmpty());
    // Both forms must end in the same refusal, so --install has to check the port before it
    // installs anything.
    for (const QStringList& args : {QStringList{"udev-rule", pty.Path()},
                                    QStringList{"udev-rule", pty.Path(), "--install"}}) {
        const CliResult r = RunCli(args + QStringList{"--lang", "ru"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.isEmpty()) << "no rule is printed or written";
        EXPECT_EQ(r.err, QStringLiteral("tavrel: %1: за портом нет USB-устройства (встроенный порт "
                                        "или псевдотерминал): правило udev по производителю и "
                                        "серийному номеру к нему не применить\n")
                             .arg(pty.Path()));
    }
    const CliResult missing = RunCli({"udev-rule", "/dev/tavrel-no-such-port", "--lang", "en"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("no such port")) << missing.err.toStdString();
    // Leaving out the port is an error in the command line and gives 2, unlike the 1 for a port
    // that cannot be used.
    EXPECT_EQ(RunCli({"udev-rule"}).code, 2);
}

TEST(CliReport, OneFileWithThePortsTheDeviceItsConfigurationAndTheBus) {
    DeviceSim sim;
    SimConfig config{};
    config[0] = FLAG_IBUS_TO_CDC; // the bus passed to the port
    // Slots start at byte 6 here and take three bytes each, so 6 + 36 + 1 = 43 is the middle byte,
    // the key code, of slot 12. In a whole image the same byte is at 47, after four more leading
    // bytes.
    config[6 + 3 * 12 + 1] = 4;   // B4: a key
    sim.SetConfig(config);
    sim.Update([](SimBehaviour& b) {
        b.version = 6;
        b.busIntervalMs = 50;
    });
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    const QString port = QString::fromStdString(sim.PortPath());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("report.txt");

    const CliResult r = RunCli({"report", port, file, "--seconds", "1", "--lang", "ru"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QString report = QString::fromUtf8(ReadFile(file));
    // Each piece is looked for on its own, so the order of the sections is not tested. The
    // hexadecimal piece is the start of the image: marker ff ff 01, command 02, then flags 01 for
    // the bus passed to the port.
    for (const QString& piece :
         {QStringLiteral("Отчёт tavrel "), QStringLiteral("\nСистема: "),
          QStringLiteral("\n== Порты ==\n"), QStringLiteral("\n== Порт %1 ==\n").arg(port),
          QStringLiteral("права 0"), QStringLiteral("\nверсия 6\n"),
          QStringLiteral("\n== Конфигурация ==\nB4\tin\t"), QStringLiteral("\nibus2cdc\ton\n"),
          QStringLiteral("\nff ff 01 02 01 00 "), QStringLiteral("\n== Шина, 1 с ==\n")})
        EXPECT_TRUE(report.contains(piece)) << piece.toStdString() << " in\n"
                                            << report.toStdString();
    // The bus as the monitor prints it: a line per packet after the heading.
    const QString bus = report.section(QStringLiteral("== Шина, 1 с ==\n"), 1);
    // At an interval of 50 ms one second has room for about 20 packets; asking for 5 lines leaves
    // slack for a slow machine.
    EXPECT_GE(bus.count('\n'), 5) << bus.toStdString();
    // Only the version and the configuration were asked for; nothing written.
    for (const auto& request : sim.Requests()) {
        // Byte 3 of a request is its command, so a shorter one must stop the test before it is
        // indexed.
        ASSERT_GE(request.size(), 4u);
        EXPECT_NE(request[3], 0x03) << "a write was sent";
    }
    // With no requests the loop above would pass without checking anything.
    EXPECT_FALSE(sim.Requests().empty());

    // A port that does not open is described with its reason, in the report.
    const CliResult missing = RunCli({"report", "/dev/tavrel-no-such-port", "--lang", "ru"});
    // Without a file name the report goes to standard output. The status is 0 because describing a
    // port that fails to open is still a finished report.
    EXPECT_EQ(missing.code, 0);
    EXPECT_TRUE(missing.out.contains(QStringLiteral("порта нет в системе")))
        << missing.out.toStdString();
    EXPECT_TRUE(missing.out.contains(QStringLiteral("Не подключено: ")));
}
