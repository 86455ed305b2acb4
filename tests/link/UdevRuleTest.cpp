// The udev rule of the USB device behind a port, over a sysfs tree made by
// the test as the kernel lays it out: a USB modem-class port, a built-in
// port and a device whose serial number a rule cannot carry.
#include "UdevRule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SysfsTree : public ::testing::Test {
  protected:
    QTemporaryDir dir;

    QString Root() const { return dir.path(); }

    void Attribute(const QString& folder, const char* name, const QByteArray& value) {
        ASSERT_TRUE(QDir().mkpath(Root() + folder));
        QFile file(Root() + folder + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value + '\n'); // sysfs ends each value with a line end
    }

    // The tty under its device's folder, its class entry and its device link.
    void Tty(const QString& deviceFolder, const QString& name) {
        const QString ttyFolder = Root() + deviceFolder + "/tty/" + name;
        ASSERT_TRUE(QDir().mkpath(ttyFolder));
        ASSERT_TRUE(QDir().mkpath(Root() + "/class/tty"));
        ASSERT_TRUE(QFile::link(ttyFolder, Root() + "/class/tty/" + name));
        ASSERT_TRUE(QFile::link(Root() + deviceFolder, ttyFolder + "/device"));
    }

    void UsbPort(const QString& usb, const QString& name, const QByteArray& serial) {
        Attribute(usb, "idVendor", "16c0");
        Attribute(usb, "idProduct", "05E1");
        if (!serial.isNull())
            Attribute(usb, "serial", serial);
        Attribute(usb, "manufacturer", "Tavrel");
        Attribute(usb, "product", "IBUS Keyboard");
        Attribute(usb + "/" + usb.section('/', -1) + ":1.0", "bInterfaceClass", "02");
        Tty(usb + "/" + usb.section('/', -1) + ":1.0", name);
    }
};

TEST_F(SysfsTree, AUsbPortGetsAccessAStableNameAndNoModemManager) {
    ASSERT_TRUE(dir.isValid());
    UsbPort("/devices/pci0000:00/0000:00:14.0/usb1/1-2", "ttyACM0", "TV0042");
    const UdevRule rule = MakeUdevRule(Root(), "ttyACM0");
    ASSERT_EQ(rule.fault, UdevRule::None);
    EXPECT_TRUE(rule.usb.sysPath.endsWith("/usb1/1-2")) << rule.usb.sysPath.toStdString();
    EXPECT_EQ(rule.usb.productId, QStringLiteral("05e1")) << "in the case udev compares";
    EXPECT_EQ(rule.link, QStringLiteral("tavrel-TV0042"));
    EXPECT_EQ(rule.fileName, QStringLiteral("70-tavrel-TV0042.rules"));
    EXPECT_EQ(rule.text,
              QStringLiteral(
                  "# Tavrel IBUS Keyboard (16c0:05e1, TV0042), made by tavrel udev-rule ttyACM0\n"
                  "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"16c0\", ATTRS{idProduct}==\"05e1\", "
                  "ATTRS{serial}==\"TV0042\", TAG+=\"uaccess\", SYMLINK+=\"tavrel-TV0042\", "
                  "ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"));
}

TEST_F(SysfsTree, ASerialNumberARuleCannotCarryIsLeftOut) {
    ASSERT_TRUE(dir.isValid());
    UsbPort("/devices/pci0000:00/usb2/2-1", "ttyACM1", "A\"B\\C D");
    UsbPort("/devices/pci0000:00/usb2/2-3", "ttyACM2", QByteArray());
    for (const char* tty : {"ttyACM1", "ttyACM2"}) {
        SCOPED_TRACE(tty);
        const UdevRule rule = MakeUdevRule(Root(), tty);
        ASSERT_EQ(rule.fault, UdevRule::None);
        EXPECT_EQ(rule.link, QStringLiteral("tavrel-16c0-05e1"));
        EXPECT_EQ(rule.fileName, QStringLiteral("70-tavrel-16c0-05e1.rules"));
        EXPECT_FALSE(rule.text.contains("ATTRS{serial}")) << rule.text.toStdString();
        EXPECT_FALSE(rule.text.contains('\\')) << "nothing a rule would read as an escape";
        EXPECT_EQ(rule.text.count('\n'), 2) << "a comment and one rule";
    }
}

TEST_F(SysfsTree, APortWithNoUsbDeviceBehindItIsRefused) {
    ASSERT_TRUE(dir.isValid());
    // A built-in port: its device is a platform device, with no USB numbers.
    Attribute("/devices/platform/serial8250", "driver_override", "(null)");
    Tty("/devices/platform/serial8250", "ttyS0");
    EXPECT_EQ(MakeUdevRule(Root(), "ttyS0").fault, UdevRule::NotUsb);
    EXPECT_EQ(MakeUdevRule(Root(), "ttyUSB9").fault, UdevRule::NoPort);
    EXPECT_EQ(MakeUdevRule(Root(), "../../devices").fault, UdevRule::NoPort);
    EXPECT_EQ(MakeUdevRule(Root(), QString()).fault, UdevRule::NoPort);
    EXPECT_TRUE(MakeUdevRule(Root(), "ttyS0").text.isEmpty());
}

} // namespace
