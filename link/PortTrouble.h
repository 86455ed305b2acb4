#pragma once
// Why a port cannot be used, as a reason the user can act on: the cause
// judged from what the system shows of the port (PortFacts) or from how the
// device answered, and the text that says what to do about it. The window
// and the tool show the same texts.

#include "PortFacts.h"

#include <QString>

struct IdentifyResult;

enum class Trouble {
    None,         // nothing to add to the system's reason
    NoPermission, // the device's group may use it, and the user is not in it (yet)
    OwnerOnly,    // only its owner may use it: joining a group does not help
    Held,         // another program has it open
    ModemManager, // a modem manager has it, or probes it
    Missing,      // there is no such port: unplugged, or a cable without data
    NoAnswer,     // it opened, and nothing answered the identify request
    ForeignData,  // it opened, and its device sends data of its own
};

struct PortTrouble {
    Trouble kind = Trouble::None;
    QString port;           // the name as the user gave it
    PortFacts facts;        // what the system showed of it
    bool anyUsbPort = true; // the system lists at least one USB serial port
};

// The cause of a failed open, from the system's facts about the port.
PortTrouble JudgeOpenFailure(const QString& port, const PortFacts& facts, bool anyUsbPort);
// The same with the facts looked up now (the port as ConnectDevice opens it).
PortTrouble DiagnoseOpenFailure(const QString& port);

// The cause of an identify that settled no version: silence, or bytes of
// the device's own that were no answer (a wrong answer alone is no trouble
// of this kind: the message says it).
PortTrouble JudgeIdentifyFailure(const QString& port, const IdentifyResult& result,
                                 bool otherBytesCame);

// What a failed connect shows beyond its status: the whole reason of a port
// that could not be opened, or of a device that sends data of its own; a
// silent or wrong answer is told by its message alone (empty then).
QString ConnectAdvice(const PortTrouble& trouble);

// The whole reason and what to do, in the program's language, in lines to
// be shown whole; empty for Trouble::None.
QString TroubleText(const PortTrouble& trouble);
