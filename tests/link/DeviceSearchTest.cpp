// The search for the device over pseudo-terminals: the simulated device, a
// silent port, one that sends text of its own, one held by another program
// and one that is not there, all asked at once.
#include "DeviceSearch.h"
#include "DeviceSim.h"
#include "LinkTestSupport.h"
#include "PortDiscovery.h"
#include "TestProcess.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

const SearchResult* ResultFor(const QList<SearchResult>& results, const QString& port) {
    for (const SearchResult& r : results)
        if (r.port == port)
            return &r;
    return nullptr;
}

PortInfo Port(const char* name, bool usb) {
    PortInfo p;
    p.name = name;
    p.hasIds = usb;
    p.vendorId = usb ? 0x16c0 : 0;
    return p;
}

TEST(DeviceSearch, EachPortAnswersAsTheDeviceOrWithItsReason) {
    // The holder first, while this program runs no thread of its own yet.
    TestPty held;
    ASSERT_TRUE(held.ok());
    std::unique_ptr<QProcess> holder(StartHolder({"hold", held.Path()}));
    ASSERT_EQ(testsupport::NextLine(*holder), QStringLiteral("OPEN"));
    DeviceSim sim;
    sim.Update([](SimBehaviour& b) { b.version = 7; });
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    const QString device = QString::fromStdString(sim.PortPath());
    TestPty silent, talker;
    ASSERT_TRUE(silent.ok() && talker.ok());
    // A receiver that talks on its own, whatever it is asked.
    std::atomic<bool> stop{false};
    std::thread talking([&] {
        const std::string line =
            "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,*6A\r\n";
        while (!stop) {
            talker.Send(std::vector<uint8_t>(line.begin(), line.end()));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const QString missing = QStringLiteral("/dev/tavrel-no-such-port");
    const QList<SearchResult> results =
        SearchDevices({device, silent.Path(), held.Path(), talker.Path(), missing, device});
    stop = true;
    talking.join();

    ASSERT_EQ(results.size(), 5) << "each port once";
    EXPECT_EQ(results[0].port, device) << "in the order given";
    const SearchResult* found = ResultFor(results, device);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->found);
    EXPECT_EQ(found->version, 7);
    EXPECT_EQ(sim.Requests(), std::vector<std::vector<uint8_t>>(1, {0xFF, 0xFF, 0x01, 0x01, 0x00}))
        << "only the identify request, once";

    const SearchResult* quiet = ResultFor(results, silent.Path());
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->found);
    EXPECT_EQ(quiet->trouble.kind, Trouble::NoAnswer);
    EXPECT_EQ(SearchReason(*quiet), QStringLiteral("не отвечает"));
    // The silent port heard the identify request and nothing else.
    EXPECT_EQ(silent.Receive(64, 100), (std::vector<uint8_t>{0xFF, 0xFF, 0x01, 0x01, 0x00}));

    const SearchResult* busy = ResultFor(results, held.Path());
    ASSERT_NE(busy, nullptr);
    EXPECT_FALSE(busy->found);
    EXPECT_EQ(busy->trouble.kind, Trouble::Held);
    EXPECT_EQ(busy->trouble.facts.holderPid, holder->processId());
    EXPECT_TRUE(SearchReason(*busy).startsWith(QStringLiteral("занят другой программой: ")))
        << SearchReason(*busy).toStdString();
    EXPECT_TRUE(held.Receive(64, 50).empty()) << "nothing was sent to a held port";

    const SearchResult* gone = ResultFor(results, missing);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->trouble.kind, Trouble::Missing);
    EXPECT_EQ(SearchReason(*gone), QStringLiteral("порта нет в системе"));

    // Text of its own is no version, whatever its first byte.
    const SearchResult* text = ResultFor(results, talker.Path());
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->found);
    EXPECT_EQ(text->trouble.kind, Trouble::ForeignData);
    EXPECT_EQ(SearchReason(*text), QStringLiteral("само передаёт данные: это другое устройство"));

    // What the window says: the device first, then each other port.
    const QString summary = SearchSummary(results);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Устройство найдено: %1, версия 7.\n\nДругие "
                                                  "порты:\n%2: не отвечает\n")
                                       .arg(device, silent.Path())))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Закройте её"))) << "the holder's remedy";
    holder->closeWriteChannel();
    holder->waitForFinished(5000);
}

TEST(DeviceSearch, CandidatesAreTheUsbPortsInTheSystemsOrder) {
    EXPECT_EQ(SearchCandidates({Port("ttyS0", false), Port("ttyUSB1", true), Port("ttyACM0", true),
                                Port("ttyUSB1", true)}),
              QStringList({"ttyUSB1", "ttyACM0"}));
    EXPECT_TRUE(SearchCandidates({Port("ttyS0", false)}).isEmpty());
    const QList<SearchResult> none = SearchDevices({});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(SearchSummary(none), QStringLiteral("Устройство не найдено ни на одном порту."));
}

} // namespace
