// Reasons a user can act on, judged from what the system shows of a port:
// each cause gives its kind and a text that names the remedy.
#include "PortTrouble.h"
#include "DeviceProtocol.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Baseline for the table: a root:dialout port with mode 0660. The last case passes it unchanged
// and expects Trouble::None, so these values must not amount to a cause by themselves. An edit
// here reaches all cases but the two built from a bare PortFacts{}.
PortFacts Serial() {
    PortFacts f;
    f.exists = true;
    f.serial = true;
    f.userName = "anna";
    f.owner = "root";
    f.group = "dialout";
    f.mode = 0660;
    // Kept apart from the mode: a case that changes mode to 0600 has to clear this flag as well,
    // since nothing here derives one from the other.
    f.groupMayUse = true;
    return f;
}

// Each call starts from a fresh Serial(), so a case states only what differs and cannot affect
// another.
PortFacts With(std::function<void(PortFacts&)> change) {
    PortFacts f = Serial();
    change(f);
    return f;
}

struct TroubleCase {
    // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    PortFacts facts;
    bool anyUsbPort;
    Trouble kind;
    QStringList says; // pieces the text holds, in this order
    // Pieces the text must not hold anywhere. The default lets a case leave the list out.
    QStringList never = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TroubleCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const TroubleCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenFailure : public ::testing::TestWithParam<TroubleCase> {};

// Runs both halves together: the facts are judged into a PortTrouble, and the text is made from
// that result, so a wrong kind usually shows up as missing pieces too.
TEST_P(OpenFailure, GivesTheCauseAndItsRemedy) {
    const TroubleCase& c = GetParam();
    const PortTrouble trouble = JudgeOpenFailure("ttyACM0", c.facts, c.anyUsbPort);
    EXPECT_EQ(trouble.kind, c.kind);
    const QString text = TroubleText(trouble);
    // The search position moves past each piece found, which is what enforces the order: after
    // "ttyACM0" at position n the next search starts at n + 7.
    qsizetype at = 0;
    for (const QString& piece : c.says) {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, 0) << "\"" << piece.toStdString() << "\" in:\n" << text.toStdString();
        // A missing piece leaves the position where it was, so the pieces after it are still
        // looked for and reported on their own.
        if (found >= 0)
            at = found + piece.size();
    }
    for (const QString& piece : c.never)
        EXPECT_FALSE(text.contains(piece)) << piece.toStdString() << " in:\n" << text.toStdString();
    // Checks both directions: a cause must have a text, and None must have none. For the None
    // cases, whose lists are empty, this is the only check of the text.
    EXPECT_EQ(text.isEmpty(), c.kind == Trouble::None);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, OpenFailure,
    ::testing::Values(
        TroubleCase{"OutsideTheGroup",
                    With([](PortFacts& f) { f.accessible = false; }),
                    true,
                    Trouble::NoPermission,
                    {"ttyACM0", "группе dialout", "(anna)", "sudo usermod -aG dialout $USER",
                     "войдите в систему заново"}},
        // Joined, but this session began before: only a new login helps.
        TroubleCase{"JoinedButNotLoggedInAgain",
                    With([](PortFacts& f) {
                        f.accessible = false;
                        // The only difference from OutsideTheGroup, and it must turn the advice
                        // from usermod to a new login.
                        f.userListedInGroup = true;
                    }),
                    true,
                    Trouble::NoPermission,
                    {"уже в группе dialout", "Войдите в систему заново"},
                    {"usermod"}},
        // Mode 600: the group may not use it, joining it does not help.
        TroubleCase{"OwnerOnlyUsbDevice",
                    With([](PortFacts& f) {
                        f.accessible = false;
                        f.mode = 0600;
                        f.groupMayUse = false;
                        // Selects the udev-rule command as the remedy; the next case leaves it
                        // unset and expects the rule spelled out.
                        f.usb = true;
                    }),
                    true,
                    Trouble::OwnerOnly,
                    {"только его владелец root", "права 0600", "не поможет",
                     "sudo tavrel udev-rule ttyACM0 --install"},
                    {"usermod"}},
        // Root's group is no remedy either, and a port with no USB device
        // gets a rule by its kernel name.
        TroubleCase{"RootsGroupBuiltInPort",
                    With([](PortFacts& f) {
                        f.accessible = false;
                        f.group = "root";
                        // The mode stays 0660 here, so the verdict has to come from this flag and
                        // not from the mode bits.
                        f.groupMayUse = false;
                    }),
                    true,
                    Trouble::OwnerOnly,
                    {"не поможет", "KERNEL==\"ttyACM0\", GROUP=\"dialout\", MODE=\"0660\"",
                     "/etc/udev/rules.d/"},
                    {"usermod -aG root", "udev-rule"}},
        TroubleCase{"HeldByAProgram",
                    With([](PortFacts& f) {
                        f.busy = true;
                        f.holderPid = 4242;
                        // Name and process number both appear in the text. The next case leaves
                        // them unset and must not mention a process.
                        f.holderProgram = "minicom";
                    }),
                    true,
                    Trouble::Held,
                    {"занят другой программой: minicom (процесс 4242)", "Закройте её"}},
        TroubleCase{"HeldByAnUnseenProgram",
                    With([](PortFacts& f) { f.busy = true; }),
                    true,
                    Trouble::Held,
                    {"занят другой программой", "Закройте программу"},
                    {"процесс"}},
        TroubleCase{"ProbedByTheModemManager",
                    With([](PortFacts& f) {
                        f.busy = true;
                        f.holderPid = 812;
                        // Same facts as HeldByAProgram apart from the values and the USB flag, yet
                        // the kind must change: this program gets advice of its own instead of
                        // "close it".
                        f.holderProgram = "ModemManager";
                        f.usb = true;
                    }),
                    true,
                    Trouble::ModemManager,
                    {"ModemManager (процесс 812)", "принимая его за модем", "Подождите",
                     "sudo tavrel udev-rule ttyACM0 --install"}},
        // A modem manager runs as root: its open ports are not seen.
        TroubleCase{"ModemManagerRunningAndAUsbPortInUse",
                    With([](PortFacts& f) {
                        // No holder is given, so the text may only call ModemManager probable.
                        f.modemManagerRunning = true;
                        f.usb = true;
                    }),
                    true,
                    Trouble::ModemManager,
                    {"вероятно, это ModemManager", "udev-rule ttyACM0"}},
        TroubleCase{"Vanished",
                    PortFacts{},
                    true,
                    Trouble::Missing,
                    {"Порта ttyACM0 нет в системе", "не подключено", "только питание"},
                    {"ни одного USB-порта"}},
        TroubleCase{"NoUsbPortAtAll",
                    PortFacts{},
                    false,
                    Trouble::Missing,
                    {"не подключено", "нет ни одного USB-порта"}},
        // Refused as no serial port: the status line's reason says all.
        TroubleCase{"NotASerialPort",
                    With([](PortFacts& f) {
                        f.serial = false;
                        // Lack of access alone would give NoPermission, as in the first case; a
                        // port that is not serial must not get that advice.
                        f.accessible = false;
                    }),
                    true,
                    Trouble::None,
                    {}},
        TroubleCase{"NothingToAdd", Serial(), true, Trouble::None, {}}),
    [](const ::testing::TestParamInfo<TroubleCase>& info) { return info.param.name; });

// The last argument tells whether bytes came that were no answer. With the same empty result it
// decides between NoAnswer and ForeignData.
TEST(IdentifyFailure, BytesOfItsOwnSilenceAndAWrongAnswer) {
    IdentifyResult silent;
    const PortTrouble quiet = JudgeIdentifyFailure("ttyUSB1", silent, false);
    EXPECT_EQ(quiet.kind, Trouble::NoAnswer);
    EXPECT_TRUE(TroubleText(quiet).contains("не ответило на запрос версии"));

    const PortTrouble gps = JudgeIdentifyFailure("ttyUSB1", silent, true);
    EXPECT_EQ(gps.kind, Trouble::ForeignData);
    EXPECT_TRUE(TroubleText(gps).startsWith("Устройство на порту ttyUSB1 само передаёт данные"));

    IdentifyResult wrong;
    // One byte came but ok was not set: a wrong answer, for which no text is added.
    wrong.received = 1;
    EXPECT_EQ(JudgeIdentifyFailure("ttyUSB1", wrong, false).kind, Trouble::None);

    IdentifyResult good;
    good.ok = true;
    good.version = 3;
    good.received = 1;
    // A successful result outranks the bytes of its own: even with true there is no trouble.
    EXPECT_EQ(JudgeIdentifyFailure("ttyUSB1", good, true).kind, Trouble::None);
}

} // namespace
