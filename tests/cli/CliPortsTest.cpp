// The tool's port commands as a user runs them: the ports with their
// details.
#include "CliRun.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(CliPorts, LongListsTheSamePortsWithAColumnForEachDetail) {
    const CliResult plain = RunCli({"ports"});
    const CliResult details = RunCli({"ports", "--long"});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    ASSERT_EQ(details.code, 0) << details.err.toStdString();
    EXPECT_TRUE(details.err.isEmpty()) << details.err.toStdString();
    const QStringList names = plain.out.split('\n', Qt::SkipEmptyParts);
    const QStringList lines = details.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), names.size()) << details.out.toStdString();
    // This machine's ports: the name first, then VID:PID or "-", and one
    // line each.
    static const QRegularExpression ids(QStringLiteral("^([0-9a-f]{4}:[0-9a-f]{4}|-)$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList columns = lines[i].split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5) << lines[i].toStdString();
        EXPECT_EQ(columns[0], names[i]);
        EXPECT_TRUE(ids.match(columns[1]).hasMatch()) << lines[i].toStdString();
    }
    EXPECT_EQ(RunCli({"ports", "--longer"}).code, 2);
}

} // namespace
