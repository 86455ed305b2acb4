#pragma once
// What the system knows of a serial port besides its name: enough for the
// user to tell the device from a GPS receiver or a modem without trying it.

#include <QString>

#include <cstdint>

struct PortInfo {
    QString name;         // the bare name that the port box shows and connecting uses
    QString manufacturer; // the USB maker, as the device reports it
    QString description;  // the USB product, or the system's description of the
                          // port (on Windows the name the device manager shows)
    QString serialNumber; // the USB serial number
    bool hasIds = false;  // vendorId and productId are known: a USB device
    uint16_t vendorId = 0;
    uint16_t productId = 0;

    bool operator==(const PortInfo& o) const {
        return name == o.name && manufacturer == o.manufacturer && description == o.description &&
               serialNumber == o.serialNumber && hasIds == o.hasIds && vendorId == o.vendorId &&
               productId == o.productId;
    }
    bool operator!=(const PortInfo& o) const { return !(*this == o); }
};
