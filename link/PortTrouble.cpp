/*
 * Sorts a failed open or a failed identify into one Trouble value, then turns that value into a
 * text with the remedy. DiagnoseOpenFailure gathers the facts and passes them to JudgeOpenFailure,
 * which works from its arguments alone; JudgeIdentifyFailure works from the identify result
 * instead. The PortTrouble they return carries what TroubleText needs, so the text can be made
 * later without looking at the port again. ConnectAdvice is a filter in front of TroubleText.
 */
#include "PortTrouble.h"

#include "DeviceProtocol.h"
#include "PortDiscovery.h"
#include "PortPlatform.h"

#include <QCoreApplication>

namespace {

// A command to type, on a line of its own.
QString CommandLine(const QString& command) {
    return QStringLiteral("\n\n    ") + command + QStringLiteral("\n\n");
}

// The command stays outside translate, so a translation cannot alter what the user is to type.
QString UdevAdvice(const PortTrouble& t) {
    return CommandLine(QStringLiteral("sudo tavrel udev-rule %1 --install").arg(t.port));
}

bool IsModemManager(const QString& program) {
    return program == QLatin1String("ModemManager");
}

} // namespace

// The first test that fits wins, so each may rely on those before it having failed. A holder named
// ModemManager must be caught before the general holder test: process 812 with that name gives
// ModemManager, while process 812 named minicom gives Held even with a modem manager running. A
// port that is busy with no known holder is Held too.
PortTrouble JudgeOpenFailure(const QString& port, const PortFacts& facts, bool anyUsbPort) {
    PortTrouble t;
    t.port = port;
    t.facts = facts;
    t.anyUsbPort = anyUsbPort;
    if (!facts.exists)
        t.kind = Trouble::Missing;
    // What is no serial port is refused as such; that says all.
    else if (!facts.serial)
        t.kind = Trouble::None;
    else if (!facts.accessible)
        t.kind = facts.groupMayUse ? Trouble::NoPermission : Trouble::OwnerOnly;
    else if (IsModemManager(facts.holderProgram))
        t.kind = Trouble::ModemManager;
    else if (facts.holderPid > 0 || facts.busy)
        t.kind = Trouble::Held;
    // A modem manager runs as root: where its open ports cannot be seen, a
    // USB port that a program holds unseen is most likely probed by it.
    else if (facts.modemManagerRunning && facts.usb)
        t.kind = Trouble::ModemManager;
    return t;
}

PortTrouble DiagnoseOpenFailure(const QString& port) {
    const PortFacts facts = portplatform::ExaminePort(DevicePath(port));
    // Only a port that is not there asks the system for its ports: a search
    // diagnoses many ports at once, from threads of its own.
    bool anyUsb = true;
    // For a port that exists, anyUsb stays true without having been checked: only the Missing text
    // reads it. For a missing port, an empty list leaves it false.
    if (!facts.exists) {
        anyUsb = false;
        for (const PortInfo& info : SystemSerialPorts())
            anyUsb = anyUsb || info.hasIds;
    }
    return JudgeOpenFailure(port, facts, anyUsb);
}

// Foreign bytes are judged before silence, so they give ForeignData even when received is 0. With
// bytes received and no foreign ones, kind stays None. The facts keep their defaults, as the texts
// for these two causes use only the port name.
PortTrouble JudgeIdentifyFailure(const QString& port, const IdentifyResult& result,
                                 bool otherBytesCame) {
    PortTrouble t;
    t.port = port;
    if (result.ok)
        return t;
    // A wrong answer alone is told by the message that says so.
    if (otherBytesCame)
        t.kind = Trouble::ForeignData;
    else if (result.received == 0)
        t.kind = Trouble::NoAnswer;
    return t;
}

// NoAnswer does have a text, but a caller that wants it must call TroubleText itself; here it
// comes out empty, as None does.
QString ConnectAdvice(const PortTrouble& trouble) {
    return trouble.kind == Trouble::NoAnswer ? QString() : TroubleText(trouble);
}

QString TroubleText(const PortTrouble& t) {
    const PortFacts& f = t.facts;
    switch (t.kind) {
    case Trouble::None:
        return QString();
    case Trouble::NoPermission:
        // A session gets its groups at login, so a user already listed in the group needs only a
        // new login; usermod would change nothing.
        if (f.userListedInGroup && !f.sessionHasGroup)
            return QCoreApplication::translate(
                       "PortTrouble",
                       "Нет доступа к порту %1: вы (%2) уже в группе %3, которой принадлежит "
                       "устройство, но этот сеанс начат до вступления в неё. Войдите в систему "
                       "заново (выйдите из сеанса и войдите снова): группа действует только с "
                       "нового входа.")
                .arg(t.port, f.userName, f.group);
        // The shell expands $USER before sudo starts, so the command names the user who types it,
        // not root. Without -a, -G would replace the user's other supplementary groups.
        return QCoreApplication::translate(
                   "PortTrouble",
                   "Нет доступа к порту %1: устройство принадлежит группе %3, а вы (%2) в неё не "
                   "входите. Вступите в группу командой")
                   .arg(t.port, f.userName, f.group) +
               CommandLine(QStringLiteral("sudo usermod -aG %1 $USER").arg(f.group)) +
               QCoreApplication::translate(
                   "PortTrouble",
                   "и войдите в систему заново (выйдите из сеанса и войдите снова): группа "
                   "действует только с нового входа.");
    case Trouble::OwnerOnly: {
        // Base 8, zero-padded to four digits: a mode of 384 prints as 0600.
        const QString mode = QStringLiteral("%1").arg(f.mode, 4, 8, QLatin1Char('0'));
        QString text =
            QCoreApplication::translate(
                "PortTrouble", "Нет доступа к порту %1: устройством может пользоваться только его "
                               "владелец %2 (группа %3, права %4), вступление в группу не поможет.")
                .arg(t.port, f.owner, f.group, mode);
        if (f.usb)
            return text + QLatin1Char(' ') +
                   QCoreApplication::translate(
                       "PortTrouble",
                       "Дайте доступ к нему правилом udev, которое записывает команда") +
                   UdevAdvice(t) +
                   QCoreApplication::translate("PortTrouble", "и подключите устройство заново.");
        // The KERNEL key of udev matches the device name without its directory, so only the part
        // after the last slash goes into the rule: /dev/ttyS0 becomes ttyS0, and a bare ttyS0
        // stays as it is.
        return text + QLatin1Char(' ') +
               QCoreApplication::translate(
                   "PortTrouble", "Дайте группе dialout доступ к нему правилом udev: строкой") +
               CommandLine(QStringLiteral("KERNEL==\"%1\", GROUP=\"dialout\", MODE=\"0660\"")
                               .arg(t.port.section(QLatin1Char('/'), -1))) +
               QCoreApplication::translate(
                   "PortTrouble",
                   "в файле /etc/udev/rules.d/70-serial.rules, затем «sudo udevadm trigger»; "
                   "вступите в группу dialout и войдите в систему заново.");
    }
    case Trouble::Held:
        if (f.holderPid > 0 && !f.holderProgram.isEmpty())
            return QCoreApplication::translate(
                       "PortTrouble",
                       "Порт %1 занят другой программой: %2 (процесс %3). Закройте её и "
                       "подключитесь снова.")
                .arg(t.port, f.holderProgram)
                .arg(f.holderPid);
        if (f.holderPid > 0)
            return QCoreApplication::translate(
                       "PortTrouble",
                       "Порт %1 занят другой программой (процесс %2). Закройте её и подключитесь "
                       "снова.")
                .arg(t.port)
                .arg(f.holderPid);
        // With no process id, Held rests on the busy flag alone, so there is no program to name.
        return QCoreApplication::translate(
                   "PortTrouble",
                   "Порт %1 занят другой программой. Закройте программу, которая с ним работает "
                   "(терминал, другой конфигуратор), и подключитесь снова.")
            .arg(t.port);
    case Trouble::ModemManager: {
        // Without a process id the cause may be only inferred, from a running modem manager and a
        // USB port, so the text then says "probably".
        QString text =
            f.holderPid > 0
                ? QCoreApplication::translate("PortTrouble",
                                              "Порт %1 занят ModemManager (процесс %2).")
                      .arg(t.port)
                      .arg(f.holderPid)
                : QCoreApplication::translate(
                      "PortTrouble", "Порт %1 занят другой программой; вероятно, это ModemManager.")
                      .arg(t.port);
        return text + QLatin1Char(' ') +
               QCoreApplication::translate(
                   "PortTrouble",
                   "Он проверяет каждое новое USB-устройство с последовательным портом, принимая "
                   "его за модем, и держит порт несколько секунд после подключения. Подождите и "
                   "подключитесь снова. Чтобы он больше не трогал это устройство, запишите "
                   "правило udev командой") +
               UdevAdvice(t) +
               QCoreApplication::translate("PortTrouble", "и подключите устройство заново.");
    }
    case Trouble::Missing: {
        QString text =
            QCoreApplication::translate(
                "PortTrouble", "Порта %1 нет в системе: устройство не подключено, или его кабель "
                               "передаёт только питание, без данных. Подключите устройство кабелем "
                               "с данными; его порт появится в списке сам.")
                .arg(t.port);
        if (!t.anyUsbPort)
            text += QLatin1Char(' ') +
                    QCoreApplication::translate("PortTrouble",
                                                "Сейчас в системе нет ни одного USB-порта.");
        return text;
    }
    case Trouble::NoAnswer:
        return QCoreApplication::translate(
                   "PortTrouble",
                   "Устройство на порту %1 не ответило на запрос версии: на этом порту другое "
                   "устройство, или оно не отвечает. Выберите другой порт.")
            .arg(t.port);
    case Trouble::ForeignData:
        return QCoreApplication::translate(
                   "PortTrouble",
                   "Устройство на порту %1 само передаёт данные (как приёмник GPS или модем): это "
                   "не устройство конфигуратора. Выберите другой порт.")
            .arg(t.port);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a new
    // Trouble value without a text; such a value would end here, with an empty string.
    return QString();
}
