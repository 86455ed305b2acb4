#pragma once
// What went wrong on the link, as data. The link never words a failure: the
// window and the tool make the text where they show it, each in its own
// words and translation context.

#include <QString>

enum class LinkFault {
    None,
    NotOpened,    // the port could not be opened: the reason holds the system's words
    WrongAnswer,  // the device did not identify itself (no answer, or a wrong one)
    ReadFailed,   // no reply proven to be the device's configuration
    WriteFailed,  // the device did not answer 00, or does not hold what was written
    LineBusy,     // the line did not come to rest before a request or a packet
    WriteStalled, // the port took nothing for its time: the device does not read
    DeviceGone,   // the device has failed or is gone
};

// A fault with its reason where the system gave one.
struct LinkFailure {
    LinkFault fault = LinkFault::None;
    QString reason;

    bool failed() const { return fault != LinkFault::None; }
};
