// The device buttons of the main window against the simulated device on a
// pseudo-terminal: connect, disconnect, read, write, and closing the window.

#include "DeviceSim.h"
#include "WindowFixture.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace uitest;
using namespace wintest;

namespace {

const QString kNotConnected = QStringLiteral("Не подключено");
// The full status text for version 1. Connect() compares against it, so tests that use Connect()
// rely on the simulated device answering with version 1 at that moment.
const QString kVersion1 = QStringLiteral("Подключено, версия: 1");

// A configuration as the device would hold it; no bus data is passed on.
SimConfig DeviceConfig(uint8_t seed) {
    // Byte i starts as (seed * 7 + i * 11) mod 256, so different seeds give different
    // configurations. With seed 0x30, byte 6 is 336 + 66 = 402, which is stored as 0x92. The fixed
    // bytes below are written after the loop because it would overwrite them.
    SimConfig c;
    for (int i = 0; i < kSimConfigSize; ++i)
        c[size_t(i)] = uint8_t(seed * 7 + i * 11);
    // Sets one direction flag and clears the other, whatever the seed put there. The read test
    // relies on this when it expects cbCdc2ibus checked and cbIbus2cdc unchecked.
    c[0] = uint8_t((c[0] | FLAG_CDC_TO_IBUS) & ~FLAG_IBUS_TO_CDC);
    c[2] = 0x10;          // port A
    c[3] = uint8_t(seed); // port B
    c[4] = 0x04;          // port C: C2 an output
    c[5] = 0x81;          // port D: D0 and D7
    return c;
}

// The configuration part of an image, without its four leading bytes, the last of which is the
// command. The image must hold at least four bytes. The final byte at index 154 is included, so a
// 155-byte image gives 151 bytes to compare with a SimConfig.
Bytes Tail(const Bytes& image) {
    return Bytes(image.begin() + 4, image.end());
}

// Answers a message box with OK after running meanwhile, which sees the
// window as it is while the box is up.
Step AnswerOk(SeenBox* seen, std::function<void()> meanwhile = {}) {
    // The step runs later, when the box is up, so meanwhile is captured by value. seen is captured
    // as a pointer and has to outlive the script. An empty meanwhile is skipped because calling an
    // empty std::function throws.
    return [seen, meanwhile](QWidget* modal) {
        if (meanwhile)
            meanwhile();
        // Answering comes last: meanwhile has to look at the window before the box closes and the
        // code behind it goes on.
        AnswerBox(QMessageBox::Ok, seen)(modal);
    };
}

// True when this program can open path, that is when no port of it holds
// the device; the port is closed again at once.
bool PortFree(const QString& path) {
    // PortSettings is shared by the whole program, and this replaces what it held, the port name
    // included. The window's own open handle is not touched, so the helper can also be called
    // while connected, to show that a second open is refused.
    SetDefaultSettings();
    PortSettings.PortName = path;
    HANDLE h = OpenPort();
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ClosePort(h);
    return true;
}

// Fixture that pairs the main window with a running simulated device. Tests put path into the port
// box, click the window's buttons, then compare the window's state with the requests the
// simulation recorded.
class Device : public MainWindow {
  protected:
    void SetUp() override {
        MainWindow::SetUp();
        std::string error;
        // A failed start ends SetUp here with path still empty. GoogleTest then skips the test
        // body but still runs TearDown.
        ASSERT_TRUE(sim.Start(&error)) << error;
        path = QString::fromStdString(sim.PortPath());
    }
    void TearDown() override {
        // An enabled btDisconnect means the test left the connection open, as the successful
        // Identify cases do. The click comes first because it needs Form1 and should close the
        // port while the simulated device still runs; the device is stopped last.
        if (Form1->btDisconnect->isEnabled())
            Form1->btDisconnect->Click();
        MainWindow::TearDown();
        sim.Stop();
    }

    // Types the port's path into the port box as a user would.
    void TypePort(const QString& text) {
        // The box is emptied first, otherwise the keys would be added to the text already there.
        // An empty text types nothing and leaves the box empty, which one of the failing-port
        // cases uses.
        Form1->cbComPorts->setEditText(QString());
        QTest::keyClicks(Form1->cbComPorts, text);
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on.
        ASSERT_EQ(Form1->cbComPorts->Text(), text);
    }
    // Connects to the simulated device; the records start empty afterwards.
    void Connect() {
        TypePort(path);
        Click(Form1->btConnect);
        ASSERT_EQ(Form1->stState->text(), kVersion1);
        ASSERT_EQ(ConnectionEnables(), ConnectedEnables());
        // Drops the identify exchange, so that FirstRequest(), Requests() and Received()
        // afterwards show just what the test itself caused. Behaviour that breaks the identify
        // reply, such as silence, therefore has to be set after Connect().
        sim.ClearRecords();
    }
    Bytes FirstRequest() const {
        // The list is taken once, so the check for emptiness and the access use the same one. With
        // no request the result is an empty Bytes, which makes a comparison with an expected image
        // fail instead of reading front() of an empty vector.
        const auto requests = sim.Requests();
        return requests.empty() ? Bytes() : requests.front();
    }
    Bytes LastRequest() const {
        const auto requests = sim.Requests();
        return requests.empty() ? Bytes() : requests.back();
    }

    DeviceSim sim;
    QString path;
};

// --- Connect -------------------------------------------------------------------

struct IdentifyCase {
    const char* name;
    int version;
    // When set, the device is meant to give no reply at all, so version has no influence on the
    // expected result.
    bool silent;
    // Whether the window should stay connected. Otherwise the test expects a message box followed
    // by a disconnect.
    bool good;
};

// GoogleTest finds this overload by its argument type and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const IdentifyCase& c, std::ostream* os) {
    *os << c.name;
}

// Device already derives from testing::Test through MainWindow, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class Identify : public Device, public ::testing::WithParamInterface<IdentifyCase> {};

TEST_P(Identify, StatusLineOrMessageThenDisconnect) {
    const IdentifyCase& c = GetParam();
    // The behaviour is set before the click because the identify request goes out as part of
    // connecting.
    sim.Update([&](SimBehaviour& b) {
        b.version = c.version;
        b.silent = c.silent;
    });
    SetImage(PatternImage(3));
    Form1->Refresh();
    MarkRowsStale();
    // The image is given a pattern so that any byte changed by connecting shows up. Only index 3,
    // the command, may differ afterwards.
    Bytes expectedImage = PatternImage(3);
    expectedImage[3] = CMD_IDENTIFY;

    SeenBox seen;
    std::vector<bool> enablesMeanwhile;
    ModalScript script;
    // The box is expected for bad replies alone. The script must be in place before the click,
    // since the checks right after the click already need the box to have been answered.
    if (!c.good)
        script.Then(AnswerOk(&seen, [&] { enablesMeanwhile = ConnectionEnables(); }));
    TypePort(path);
    Click(Form1->btConnect);
    EXPECT_TRUE(script.Finished());

    // A reply of 00 or FF is asked for once more.
    const size_t asked = c.version == 0 || c.version == 255 ? 2 : 1;
    // The cases Zero and FF expect the same five bytes twice. Silence expects them once: its
    // version is 1, and a missing reply is not asked for again.
    EXPECT_EQ(sim.Requests(), std::vector<Bytes>(asked, Bytes{0xFF, 0xFF, 0x01, 0x01, 0x00}));
    EXPECT_EQ(ImageVector(), expectedImage) << "identify sets only the command byte";
    EXPECT_TRUE(RowsStale()) << "connecting redraws nothing";
    if (c.good) {
        EXPECT_EQ(Form1->stState->text(),
                  QStringLiteral("Подключено, версия: ") + QString::number(c.version));
        EXPECT_EQ(ConnectionEnables(), ConnectedEnables());
        EXPECT_NE(PortHandle, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(PortFree(path)) << "the window holds the port";
        // The connection is left open on purpose here; TearDown clicks btDisconnect. The checks
        // below are for the cases that end disconnected.
        return;
    }
    EXPECT_EQ(seen.text, QStringLiteral("От устройства получен не правильный отклик"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(seen.owner, Form1);
    // The copy was taken while the box was up. It shows that the buttons switch to connected
    // before the reply is judged and switch back only after the box, as the next checks confirm.
    EXPECT_EQ(enablesMeanwhile, ConnectedEnables()) << "connected before the device answered";
    EXPECT_EQ(Form1->stState->text(), kNotConnected);
    EXPECT_EQ(ConnectionEnables(), DisconnectedEnables());
    EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(PortFree(path)) << "the port was closed";
}

INSTANTIATE_TEST_SUITE_P(Replies, Identify,
                         ::testing::Values(IdentifyCase{"Version1", 1, false, true},
                                           IdentifyCase{"Version254", 254, false, true},
                                           IdentifyCase{"Zero", 0, false, false},
                                           IdentifyCase{"FF", 255, false, false},
                                           IdentifyCase{"Silence", 1, true, false}),
                         [](const ::testing::TestParamInfo<IdentifyCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the case names have to keep to that and be unique.
                             return info.param.name;
                         });

TEST_F(Device, PortThatCannotBeOpenedShowsTheReasonInTheStatusLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plainFile = dir.filePath("not-a-port");
    ASSERT_TRUE(WriteFile(plainFile, "content"));
    // A port that is not there is also explained, with what to do; the
    // status line's reason says all for the others.
    const struct {
        QString name;
        // True when a message box is expected besides the status line. Of the three cases this is
        // just the path that does not exist; the empty name and the plain file get the status text
        // alone.
        bool explained;
    } cases[] = {{QString(), false}, {dir.filePath("missing"), true}, {plainFile, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        SeenBox seen;
        ModalScript script;
        if (c.explained)
            script.Then(AnswerBox(QMessageBox::Ok, &seen));
        TypePort(c.name);
        Click(Form1->btConnect);
        EXPECT_TRUE(script.Finished());
        // No step is scripted for the unexplained cases, so this check is what would notice a box
        // left open there.
        EXPECT_EQ(ActiveModal(), nullptr);
        const QString prefix = QStringLiteral("Не подключено: ");
        EXPECT_TRUE(Form1->stState->text().startsWith(prefix))
            << Form1->stState->text().toStdString();
        // The prefix alone would satisfy startsWith and, with an empty LastPortError, the equality
        // below as well. This line demands an actual reason.
        EXPECT_GT(Form1->stState->text().size(), prefix.size()) << "with the system's reason";
        EXPECT_EQ(Form1->stState->text(), prefix + LastPortError);
        if (c.explained) {
            EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Порта ") + c.name +
                                             QStringLiteral(" нет в системе: устройство не "
                                                            "подключено, или его кабель")))
                << seen.text.toStdString();
            EXPECT_EQ(seen.caption, QStringLiteral("Не подключено"));
            EXPECT_EQ(seen.icon, QMessageBox::Critical);
        }
        EXPECT_EQ(ConnectionEnables(), DisconnectedEnables());
        EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
    }
    EXPECT_EQ(ReadFile(plainFile), QByteArray("content")) << "nothing is written to a plain file";
    EXPECT_TRUE(sim.Received().empty());
}

namespace {

// While it lives, this program runs as nobody, in no group of root's; root
// is kept as the saved user, so that it can come back.
class AsNobody {
  public:
    // The order matters: groups, then group id, then user id. Once the effective user is no longer
    // root, the process may not change its groups or take on arbitrary ids. The third argument 0
    // keeps root as the saved id, and && stops at the first call that fails.
    AsNobody() {
        const int count = getgroups(0, nullptr);
        // getgroups with size 0 returns the number of groups without storing them, or -1 on
        // failure. The maximum with 0 keeps a failure from becoming a huge size.
        groups_.resize(size_t(std::max(count, 0)));
        if (count > 0)
            getgroups(count, groups_.data());
        const gid_t none = 65534;
        ok_ = setgroups(1, &none) == 0 && setresgid(65534, 65534, 0) == 0 &&
              setresuid(65534, 65534, 0) == 0;
    }
    // Undoes the constructor in reverse. The user id comes first, which the saved id 0 permits,
    // because restoring the group id and the group list needs root again. It also runs when a test
    // leaves the scope early through a failed assertion.
    ~AsNobody() {
        EXPECT_EQ(setresuid(0, 0, 0), 0);
        EXPECT_EQ(setresgid(0, 0, 0), 0);
        EXPECT_EQ(setgroups(groups_.size(), groups_.data()), 0);
    }
    // False when any step of the change failed. The test has to check it before relying on the
    // lowered rights, as the object exists either way.
    bool ok() const { return ok_; }

  private:
    std::vector<gid_t> groups_;
    bool ok_ = false;
};

} // namespace

TEST_F(Device, AUserOutsideThePortsGroupIsShownTheGroupAndTheCommand) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making a device node and using it as another user needs root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QTemporaryDir creates its directory for the owner alone. Without search permission for
    // others, nobody would be stopped at the directory and not at the node's own group.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // The simulated device's terminal, as a node of group dialout, mode 660.
    const struct group* dialout = ::getgrnam("dialout");
    // Systems without a group dialout use id 20, and the expected messages then contain the number
    // "20" in place of the name.
    const gid_t gid = dialout ? dialout->gr_gid : 20;
    const QString group = dialout ? QStringLiteral("dialout") : QString::number(gid);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    const QString node = dir.filePath("ttyACM0");
    const QByteArray nodePath = QFile::encodeName(node);
    // The new node carries the device number of the simulated terminal, so it refers to the same
    // device under another name with its own owner and mode.
    ASSERT_EQ(::mknod(nodePath.constData(), S_IFCHR | 0660, st.st_rdev), 0) << std::strerror(errno);
    ASSERT_EQ(::chown(nodePath.constData(), 0, gid), 0);
    // mknod applies the umask to its mode: with 022, 0660 would become 0640. chmod is not subject
    // to the umask and sets the exact mode.
    ASSERT_EQ(::chmod(nodePath.constData(), 0660), 0);

    TypePort(node);
    SeenBox seen;
    QString status;
    {
        // The lowered rights last for this block only. The status text is copied inside it, and
        // the comparisons and the removal of the directory happen as root again.
        AsNobody nobody;
        ASSERT_TRUE(nobody.ok()) << std::strerror(errno);
        ModalScript script;
        script.Then(AnswerBox(QMessageBox::Ok, &seen));
        Click(Form1->btConnect);
        EXPECT_TRUE(script.Finished());
        status = Form1->stState->text();
    }
    // The status line keeps its text; the box gives the whole reason.
    EXPECT_EQ(status, QStringLiteral("Не подключено: ") + LastPortError);
    EXPECT_TRUE(status.endsWith(QStringLiteral(" (устройство принадлежит группе %1)").arg(group)))
        << status.toStdString();
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Нет доступа к порту %1: устройство "
                                                    "принадлежит группе %2, а вы (nobody)")
                                         .arg(node, group)))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("\n    sudo usermod -aG %1 $USER\n").arg(group)))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("войдите в систему заново")));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(ConnectionEnables(), DisconnectedEnables());
    EXPECT_TRUE(sim.Received().empty()) << "nothing reached the device";
}

TEST_F(Device, FindDeviceSelectsThePortThatAnsweredAndSaysWhatEachPortDid) {
    const QString missing = QStringLiteral("/dev/tavrel-no-such-port");
    // With the system's list empty, the box holds exactly the two extra ports in this order: the
    // absent one at index 0 and the simulated device at index 1.
    SystemPorts() = {};
    Form1->ExtraPorts = {missing, path};
    Form1->ComPortList();
    // Starting from the absent port makes the later selection of index 1 a result of the search
    // and not something left from before.
    Form1->cbComPorts->SetItemIndex(0);
    ASSERT_EQ(Form1->cbComPorts->Text(), missing);
    SeenBox seen;
    ModalScript script;
    script.Then(AnswerBox(QMessageBox::Ok, &seen));
    Click(Form1->btFindDevice);
    // The window goes on while the ports are asked.
    EXPECT_FALSE(Form1->btFindDevice->isEnabled());
    EXPECT_FALSE(Form1->btConnect->isEnabled());
    // The search runs beside the event loop, so the test must keep events going. qWait does that,
    // in up to 300 steps of 10 ms, about 3 seconds, and the loop ends early once the box has been
    // answered.
    for (int i = 0; i < 300 && !script.Finished(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(script.Finished()) << "the search's results are shown";
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Устройство найдено: %1, версия 1.\n\nДругие "
                                                    "порты:\n%2: порта нет в системе")
                                         .arg(path, missing)))
        << seen.text.toStdString();
    EXPECT_EQ(seen.caption, QStringLiteral("Найти устройство"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    // The port found is selected; connecting stays the user's click.
    EXPECT_EQ(Form1->cbComPorts->Text(), path);
    EXPECT_EQ(Form1->cbComPorts->ItemIndex(), 1);
    EXPECT_EQ(ConnectionEnables(), DisconnectedEnables());
    EXPECT_TRUE(Form1->btFindDevice->isEnabled());
    EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Form1->stState->text(), kNotConnected);
    EXPECT_EQ(sim.Requests(), std::vector<Bytes>(1, Bytes{0xFF, 0xFF, 0x01, 0x01, 0x00}))
        << "only the identify request";
    EXPECT_TRUE(PortFree(path)) << "the search closed the port";
    Click(Form1->btConnect);
    EXPECT_EQ(Form1->stState->text(), kVersion1);
    EXPECT_FALSE(Form1->btFindDevice->isEnabled()) << "no search while connected";
}

TEST_F(Device, SaveReportWritesTheReportOfThePortInTheBoxAndWritesNothingToTheDevice) {
    TypePort(path);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("report.txt");
    SeenBox seen;
    QString title;
    ModalScript script;
    // Two dialogs are expected in this order: the file name, then the box saying that the report
    // was saved. As the file does not exist yet, no question about replacing it comes between
    // them.
    script.Then(TypeFileName(file, &title)).Then(AnswerBox(QMessageBox::Ok, &seen));
    Click(Form1->btSaveReport);
    // The file is asked for, then the report is gathered in the background.
    for (int i = 0; i < 500 && !script.Finished(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(title, QStringLiteral("Сохранить отчёт"));
    EXPECT_EQ(seen.text, QStringLiteral("Отчёт сохранён: %1").arg(file));
    const QString report = QString::fromUtf8(ReadFile(file));
    EXPECT_TRUE(report.contains(QStringLiteral("\n== Порт %1 ==\n").arg(path)))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\nверсия 1\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("\nibus2cdc\toff\n")));
    for (const Bytes& request : sim.Requests()) {
        // Index 3 holds the command and is read on the next line, so a shorter request has to stop
        // the test first. 0x03 is the write command.
        ASSERT_GE(request.size(), 4u);
        EXPECT_NE(request[3], 0x03) << "a write was sent";
    }
    EXPECT_EQ(ConnectionEnables(), DisconnectedEnables());
    EXPECT_TRUE(Form1->btSaveReport->isEnabled());
    EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
}

TEST_F(Device, SaveReportAsksBeforeReplacingAFileAndKeepsItOnNo) {
    TypePort(path);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("report.txt");
    {
        // The inner block closes the file, and so flushes its content, before the window looks at
        // it.
        QFile mine(file);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    SeenBox question;
    ModalScript script;
    script.Then(TypeFileName(file)).Then(AnswerBox(QMessageBox::No, &question));
    Click(Form1->btSaveReport);
    // No waiting loop is needed: after the answer No nothing is gathered in the background, so
    // both dialogs are done when the click returns.
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(question.text, QStringLiteral("Перезаписать имеющийся файл %1?").arg(file));
    EXPECT_EQ(ReadFile(file), QByteArray("mine"));
    EXPECT_TRUE(sim.Requests().empty()) << "nothing is asked of the device when no report is made";
    EXPECT_TRUE(Form1->btSaveReport->isEnabled());
}

TEST_F(Device, ConnectedWindowRefusesPortSearch) {
    Connect();
    // Taken after Connect(), so the comparison below covers the two clicks alone. An unchanged
    // count means that neither click looked up ports again.
    const int calls = SourceCalls();
    Click(Form1->btFindDev);
    Click(Form1->btConnect);
    EXPECT_EQ(SourceCalls(), calls);
    EXPECT_TRUE(sim.Requests().empty()) << "a second connect is not possible";
    EXPECT_EQ(Form1->stState->text(), kVersion1);
}

// --- Disconnect and closing the window ----------------------------------------

TEST_F(Device, DisconnectClosesThePortAndKeepsImageAndRows) {
    Connect();
    // Set after connecting, because identify writes its command into the image. Any change found
    // after the disconnect was then made by the disconnect itself.
    SetImage(PatternImage(9));
    MarkRowsStale();
    Click(Form1->btDisconnect);
    EXPECT_EQ(Form1->stState->text(), kNotConnected);
    EXPECT_EQ(ConnectionEnables(), DisconnectedEnables());
    EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(PortFree(path));
    EXPECT_EQ(ImageVector(), PatternImage(9));
    EXPECT_TRUE(RowsStale());
    EXPECT_TRUE(sim.Received().empty()) << "disconnecting sends nothing";

    // And the device can be connected again.
    Click(Form1->btConnect);
    EXPECT_EQ(Form1->stState->text(), kVersion1);
}

TEST_F(Device, ClosingTheWindowWhileConnectedClosesThePortFirst) {
    Connect();
    Form1->close();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Form1->stState->text(), kNotConnected);
    EXPECT_EQ(ConnectionEnables(), DisconnectedEnables());
    EXPECT_TRUE(PortFree(path)) << "a later open works";
    EXPECT_TRUE(sim.Received().empty());
}

TEST_F(Device, ClosingTheWindowWhileDisconnectedDoesNothing) {
    TypePort(QStringLiteral("/nonexistent/port"));
    {
        ModalScript script; // the reason, explained
        script.Then(AnswerBox(QMessageBox::Ok));
        Click(Form1->btConnect);
        EXPECT_TRUE(script.Finished());
    }
    const QString status = Form1->stState->text();
    ASSERT_TRUE(status.startsWith(QStringLiteral("Не подключено: ")));
    Form1->close();
    EXPECT_FALSE(Form1->isVisible());
    // A disconnect would have left the bare kNotConnected text. The reason still standing after
    // the prefix shows that closing skipped it.
    EXPECT_EQ(Form1->stState->text(), status) << "no disconnect ran";
    EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(sim.Received().empty());
}

// --- Read ----------------------------------------------------------------------

TEST_F(Device, ReadReplacesTheConfigurationAndRedrawsAfterTheBox) {
    Connect();
    const SimConfig config = DeviceConfig(0x30);
    sim.SetConfig(config);
    const Bytes before = PatternImage(5);
    SetImage(before);
    MarkRowsStale();

    SeenBox seen;
    bool staleMeanwhile = false;
    ModalScript script;
    // Samples the rows while the box is up. They must still be stale then, although the check
    // after the box finds them redrawn.
    script.Then(AnswerOk(&seen, [&] { staleMeanwhile = RowsStale(); }));
    Click(Form1->btReadConf);
    EXPECT_TRUE(script.Finished());

    EXPECT_EQ(seen.text, QStringLiteral("Конфигурация считана успешно"));
    EXPECT_EQ(seen.caption, QStringLiteral("Успех"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.owner, Form1);
    EXPECT_TRUE(staleMeanwhile) << "the rows are redrawn once the box is closed";

    // A read request is the whole image as it stood, with the read command at index 3 and 0 in the
    // last byte, not a short command like identify.
    Bytes request = before;
    request[3] = CMD_READ_CONFIG;
    request[154] = 0;
    EXPECT_EQ(LastRequest(), request);
    const Bytes now = ImageVector();
    EXPECT_EQ(Bytes(now.begin(), now.begin() + 4), (Bytes{0xFF, 0xFF, 0x01, CMD_READ_CONFIG}));
    // The reply replaces everything after the four leading bytes, byte 154 included. That byte
    // went out as 0 and now holds the configuration's last byte: for seed 0x30, (336 + 150 * 11)
    // mod 256 = 0xC2.
    EXPECT_EQ(Tail(now), Bytes(config.begin(), config.end()));
    EXPECT_EQ(RowTexts(), ExpectedRowTexts());
    EXPECT_EQ(CheckedDirections(), DirectionWord(ProgramImage()) & RowDirectionBits());
    EXPECT_EQ(Form1->CheckBox10->isChecked(), true);
    EXPECT_EQ(Form1->CheckBox15->isChecked(), true);
    EXPECT_FALSE(Form1->cbIbus2cdc->isChecked());
    EXPECT_TRUE(Form1->cbCdc2ibus->isChecked());
    EXPECT_EQ(ConnectionEnables(), ConnectedEnables());
    EXPECT_EQ(Form1->stState->text(), kVersion1);

    // A second read takes the second reply whole.
    const SimConfig second = DeviceConfig(0x51);
    sim.SetConfig(second);
    ModalScript again;
    again.Then(AnswerBox(QMessageBox::Ok));
    Click(Form1->btReadConf);
    EXPECT_TRUE(again.Finished());
    // Neither configuration ends with a write's checksum: each read took a
    // second reply to prove the first.
    EXPECT_EQ(sim.Requests().size(), 4u);
    EXPECT_EQ(LastRequest()[3], CMD_READ_CONFIG);
    EXPECT_EQ(Tail(ImageVector()), Bytes(second.begin(), second.end()));
    EXPECT_EQ(RowTexts(), ExpectedRowTexts());
}

struct ShortReadCase {
    const char* name;
    // Applied to the simulation after connecting, so that the identify exchange still succeeds and
    // only the read is disturbed.
    std::function<void(SimBehaviour&)> behaviour;
};

void PrintTo(const ShortReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortRead : public Device, public ::testing::WithParamInterface<ShortReadCase> {};

TEST_P(ShortRead, ErrorBoxKeepsTheConfigurationAndRedraws) {
    Connect();
    sim.SetConfig(DeviceConfig(0x44));
    sim.Update(GetParam().behaviour);
    const Bytes before = PatternImage(11);
    // Guards the check below that byte 154 ends as 0: had the pattern put 0 there already, that
    // check would prove nothing.
    ASSERT_NE(before[154], 0);
    SetImage(before);
    MarkRowsStale();

    SeenBox seen;
    ModalScript script;
    script.Then(AnswerOk(&seen));
    Click(Form1->btReadConf);
    EXPECT_TRUE(script.Finished());

    EXPECT_EQ(seen.text, QStringLiteral("Ошибка при считывании конфигурации"));
    EXPECT_EQ(seen.caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.owner, Form1);

    // The configuration bytes stay as they were; the request's checksum
    // byte 00 stays in the image.
    const Bytes now = ImageVector();
    // Compares the 150 bytes from index 4 to 153. Index 154 is left out because sending the
    // request set it to 0. In the case OneByteShort the reply also has 150 bytes, one less than
    // the full 151, and none of them may reach the image.
    EXPECT_EQ(Bytes(now.begin() + 4, now.begin() + 154),
              Bytes(before.begin() + 4, before.begin() + 154));
    EXPECT_EQ(now[3], CMD_READ_CONFIG);
    EXPECT_EQ(now[154], 0);
    EXPECT_FALSE(RowsStale()) << "the window is redrawn after a failed read too";
    EXPECT_EQ(RowTexts(), ExpectedRowTexts());
    EXPECT_EQ(ConnectionEnables(), ConnectedEnables()) << "a failed read keeps the connection";
    EXPECT_EQ(Form1->stState->text(), kVersion1);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ShortRead,
    ::testing::Values(ShortReadCase{"OneByteShort", [](SimBehaviour& b) { b.shortReply = 150; }},
                      ShortReadCase{"Silence", [](SimBehaviour& b) { b.silent = true; }}),
    [](const ::testing::TestParamInfo<ShortReadCase>& info) { return info.param.name; });

// --- Write ---------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::function<void(SimBehaviour&)> behaviour;
    // Whether the write should be reported as successful. A status other than 0 and a missing
    // reply both count as failures and show the same box.
    bool ok;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class Write : public Device, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(Write, SendsTheImageAndReportsTheStatus) {
    const WriteCase& c = GetParam();
    Connect();
    sim.Update(c.behaviour);
    Bytes image = PatternImage(21);
    // Clears the flag in the configuration's first byte, so the stored configuration does not
    // switch on passing bus data to the port, where the replies are read.
    image[4] &= uint8_t(~FLAG_IBUS_TO_CDC);
    SetImage(image);
    MarkRowsStale();

    SeenBox seen;
    ModalScript script;
    script.Then(AnswerOk(&seen));
    Click(Form1->btWriteConf);
    EXPECT_TRUE(script.Finished());

    image[3] = CMD_WRITE_CONFIG;
    // The checksum is the XOR of the first 154 bytes, so the command has to be in place before it
    // is computed.
    image[154] = XorChecksum(image.data(), kImageSize - 1);
    EXPECT_EQ(ImageVector(), image) << "command 3 and the checksum sent stay in the image";
    // The first request is checked because a successful write is followed by a read, which makes
    // the last request a different one.
    EXPECT_EQ(FirstRequest(), image);
    if (c.ok) {
        EXPECT_EQ(LastRequest()[3], CMD_READ_CONFIG) << "a write is read back";
        EXPECT_EQ(seen.text, QStringLiteral("Конфигурация записана успешно"));
        EXPECT_EQ(seen.caption, QStringLiteral("Успех"));
        EXPECT_EQ(seen.icon, QMessageBox::Information);
        const SimConfig stored = sim.Config();
        // The device stores all bytes after the command, so the checksum at index 154 becomes the
        // last byte of its configuration.
        EXPECT_EQ(Bytes(stored.begin(), stored.end()), Tail(image));
    } else {
        EXPECT_EQ(seen.text, QStringLiteral("Ошибка во время записи конфигурации"));
        EXPECT_EQ(seen.caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
    }
    EXPECT_EQ(seen.owner, Form1);
    EXPECT_TRUE(RowsStale()) << "a write redraws nothing";
    EXPECT_EQ(ConnectionEnables(), ConnectedEnables()) << "the connection stays";
    EXPECT_EQ(Form1->stState->text(), kVersion1);
    EXPECT_NE(PortHandle, INVALID_HANDLE_VALUE);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, Write,
    ::testing::Values(WriteCase{"StatusZero", [](SimBehaviour&) {}, true},
                      WriteCase{"StatusOne", [](SimBehaviour& b) { b.writeStatus = 1; }, false},
                      WriteCase{"Silence", [](SimBehaviour& b) { b.silent = true; }, false}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST_F(Device, WriteOfTheStartImage) {
    Connect();
    ModalScript script;
    script.Then(AnswerBox(QMessageBox::Ok));
    Click(Form1->btWriteConf);
    EXPECT_TRUE(script.Finished());
    Bytes expected(kImageSize, 0);
    expected[0] = expected[1] = 0xFF;
    expected[2] = 0x01;
    expected[3] = CMD_WRITE_CONFIG;
    // The XOR of the bytes before it: FF ^ FF = 00, then 00 ^ 01 = 01, then 01 ^ 03 = 02. The
    // zeros that follow change nothing.
    expected[154] = 0x02;
    EXPECT_EQ(FirstRequest(), expected);
}

} // namespace
