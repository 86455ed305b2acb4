#pragma once
// What the system shows of a port that could not be used, looked at without
// opening it: whether it is there, who may use it and who holds it. The
// reasons a user can act on are judged from these (PortTrouble.h).

#include <QString>

struct PortFacts {
    bool exists = false;    // the path leads to something
    bool serial = false;    // it is a serial device (the unit opens nothing else)
    bool accessible = true; // this program may read and write it
    QString userName;       // who runs this program
    QString owner;          // the device's owner and group, by name
    QString group;
    unsigned mode = 0;              // its permission bits (0660)
    bool groupMayUse = false;       // its group may read and write it, and is no system group
    bool sessionHasGroup = false;   // this program runs with that group
    bool userListedInGroup = false; // the system's list of groups gives the user that group
    bool busy = false;              // the system says another program has it
    qint64 holderPid = 0;           // another program that has it open, when seen
    QString holderProgram;
    bool modemManagerRunning = false; // a modem manager is running on this computer
    bool usb = false;                 // a USB device is behind the port
};
