// Following the system's ports: what appeared and what went, from a table
// of what the system reports, and the poll where the system gives no notice.
#include "PortWatch.h"
#include "PortDiscovery.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One step of the table. The lists are relative to the row before, so the order of rows matters;
// appeared and vanished are not compared when changed is false.
struct Look {
    QStringList system;
    bool changed;
    QStringList appeared;
    QStringList vanished;
};

class PortWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The function captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        SetPortNameSource([this] {
            ++reads;
            return system;
        });
    }
    void TearDown() override { SetPortNameSource({}); }

    QStringList system;
    int reads = 0;
};

TEST_F(PortWatchTest, TellsWhatAppearedAndWhatWent) {
    PortWatch watch;
    int changes = 0;
    QStringList appeared, vanished, now;
    // A functor connected without a context object is called directly, so the results can be read
    // as soon as Check returns.
    QObject::connect(&watch, &PortWatch::Changed,
                     [&](const QList<PortInfo>& ports, const QStringList& a, const QStringList& v) {
                         ++changes;
                         appeared = a;
                         vanished = v;
                         now.clear();
                         for (const PortInfo& p : ports)
                             now << p.name;
                     });
    // COM names: they pass the port list's rule on every platform.
    const Look looks[] = {
        {{"COM1"}, true, {"COM1"}, {}},
        {{"COM1"}, false, {}, {}},
        {{"COM1", "COM3"}, true, {"COM3"}, {}},
        {{"COM3", "COM7", "COM8"}, true, {"COM7", "COM8"}, {"COM1"}},
        {{}, true, {}, {"COM3", "COM7", "COM8"}},
        {{}, false, {}, {}},
        // The same device back under another name.
        {{"COM4"}, true, {"COM4"}, {}},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.system.join(' ').toStdString());
        system = look.system;
        // Comparing against the count before the look also catches a change reported twice.
        const int before = changes;
        watch.Check();
        EXPECT_EQ(changes, before + (look.changed ? 1 : 0));
        // After a look without a change the lists still hold the previous report, so they are not
        // compared.
        if (!look.changed)
            continue;
        EXPECT_EQ(appeared, look.appeared);
        EXPECT_EQ(vanished, look.vanished);
        EXPECT_EQ(now, look.system);
        EXPECT_EQ(watch.Known().size(), look.system.size());
    }
    // Seven looks must give exactly seven readings, so neither creating the watch nor Known() may
    // read the source.
    EXPECT_EQ(reads, int(std::size(looks))) << "one reading of the list a look";
}

TEST_F(PortWatchTest, WithoutTheSystemsNoticeAPollSeesAPortAppearWithinASecond) {
    PortWatch watch;
    system = {"COM1"};
    // Makes COM1 known beforehand; otherwise it would be reported as appeared together with COM3.
    watch.SetKnown(AvailablePorts());
    if (watch.Start() || !watch.Polling())
        GTEST_SKIP() << "this system tells of its devices: nothing is polled";
    EXPECT_LT(PortWatch::kPollMs, 1000);
    QEventLoop loop;
    QStringList appeared;
    QObject::connect(&watch, &PortWatch::Changed,
                     [&](const QList<PortInfo>&, const QStringList& a, const QStringList&) {
                         appeared = a;
                         loop.quit();
                     });
    // On a time-out appeared stays empty, so the comparison below fails instead of the test
    // hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit); // a poll that never comes fails
    system = {"COM1", "COM3"};
    loop.exec();
    EXPECT_EQ(appeared, QStringList({"COM3"}));
}

TEST_F(PortWatchTest, TheTestsSwitchTurnsNoticesAndPollOff) {
    PortWatch::SetSystemNotices(false);
    PortWatch watch;
    EXPECT_FALSE(watch.Start());
    EXPECT_FALSE(watch.Polling());
    // The switch is static and outlives this test, so it is turned on again for the others. The
    // checks above are EXPECT, which do not return early, so this line is reached even when they
    // fail.
    PortWatch::SetSystemNotices(true);
}

} // namespace
