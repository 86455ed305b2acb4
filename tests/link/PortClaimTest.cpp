// Windows: a port is known by its device, however its name is spelled, so
// that the claim of one program keeps out every spelling in another.

#include "PortDiscovery.h"
#include "PortPlatform.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <windows.h>

namespace {

uint64_t IdOf(const QString& name) {
    return portplatform::ExaminePath(DevicePath(name)).deviceId;
}

struct Spellings {
    const char* device;
    QStringList names;
};

void PrintTo(const Spellings& s, std::ostream* os) {
    *os << s.device;
}

class PortSpellings : public ::testing::TestWithParam<Spellings> {};

TEST_P(PortSpellings, OneDeviceOneId) {
    const Spellings& s = GetParam();
    const uint64_t id = IdOf(s.device);
    for (const QString& name : s.names)
        EXPECT_EQ(IdOf(name), id) << name.toStdString();
}

// The claim taken under one spelling refuses every other, naming this
// process, and is free again once released.
TEST_P(PortSpellings, ClaimKeepsOutEverySpelling) {
    const Spellings& s = GetParam();
    const portplatform::PathInfo held = portplatform::ExaminePath(DevicePath(s.device));
    QString reason;
    ASSERT_TRUE(portplatform::ClaimDevice(held, &reason)) << reason.toStdString();
    const QString expected = portplatform::HeldByProcessText(
        QCoreApplication::applicationPid(),
        QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1));
    for (const QString& name : s.names) {
        SCOPED_TRACE(name.toStdString());
        const portplatform::PathInfo other = portplatform::ExaminePath(DevicePath(name));
        reason.clear();
        if (portplatform::ClaimDevice(other, &reason)) {
            ADD_FAILURE() << "claimed twice";
            portplatform::ReleaseDevice(other.deviceId);
        }
        EXPECT_EQ(reason.toStdString(), expected.toStdString());
    }
    portplatform::ReleaseDevice(held.deviceId);
    const portplatform::PathInfo again = portplatform::ExaminePath(DevicePath(s.names.last()));
    EXPECT_TRUE(portplatform::ClaimDevice(again, &reason)) << reason.toStdString();
    portplatform::ReleaseDevice(again.deviceId);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PortSpellings,
    ::testing::Values(
        // As typed into the port box or given to the tool: the device path
        // is made of "\\.\" and the name.
        Spellings{"COM7",
                  {"com7", "//./COM7", "COM7 ", "COM7.", "\\\\.\\COM7", "\\\\.\\\\\\.\\COM7",
                   "Global\\COM7", "GLOBALROOT\\??\\COM7"}},
        Spellings{"COM123", {"//./COM123", "COM123 ", "\\\\.\\COM123"}},
        // Links of the object namespace: AUX leads to COM1; the null device
        // by its own name.
        Spellings{"COM1", {"AUX", "\\\\.\\aux", "Global\\AUX"}},
        Spellings{"NUL", {"nul", "GLOBALROOT\\Device\\Null", "\\\\.\\GLOBALROOT\\Device\\Null"}}),
    [](const ::testing::TestParamInfo<Spellings>& info) { return info.param.device; });

TEST(PortIds, DifferentDevicesDiffer) {
    const QStringList names = {"COM7", "COM8", "COM70", "COM17", "COM1", "NUL", "COM123"};
    for (const QString& a : names) {
        for (const QString& b : names) {
            if (a != b) {
                EXPECT_NE(IdOf(a), IdOf(b)) << a.toStdString() << " " << b.toStdString();
            }
        }
    }
}

} // namespace
