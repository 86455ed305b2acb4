// The bash completion of tavrel: what it offers after the words typed so far.

#include "TestProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Completion : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // A stand-in tool whose `ports` lists two ports, so that port names
        // are seen to come from the tool.
        tool_ = dir_.filePath(QStringLiteral("tavrel"));
        QFile tool(tool_);
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n[ \"$1\" = ports ] && printf 'ttyACM0\\nttyUSB1\\n'\n");
        tool.close();
        tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
        for (const char* name : {"car.tvr", "notes.txt", "backup.TVR"})
            QFile(dir_.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("saved")));
    }

    // The words after the command's name; the last one is being typed.
    QStringList Complete(const QStringList& words, const QString& tool = QString()) {
        const QString script = QStringLiteral(
            "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _tavrel; "
            "printf '%s\\n' \"${COMPREPLY[@]}\"");
        QStringList args = {QStringLiteral("--norc"),     QStringLiteral("--noprofile"),
                            QStringLiteral("-c"),         script,
                            QStringLiteral("bash"),       QStringLiteral(COMPLETION_SCRIPT),
                            tool.isEmpty() ? tool_ : tool};
        args += words;
        const testsupport::ProgramResult r =
            testsupport::RunProgram(QStringLiteral("bash"), args,
                                    [this](QProcess& p) { p.setWorkingDirectory(dir_.path()); });
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        QStringList offered = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        offered.sort();
        return offered;
    }

    QTemporaryDir dir_;
    QString tool_;
};

QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

TEST_F(Completion, OffersWhatEachPlaceTakes) {
    const QStringList rows = {"B4", "B5",   "B6",    "B7",   "C2",   "C4",       "C5",      "C6",
                              "C7", "D0",   "D1",    "D4",   "D5",   "D6",       "D7",      "+",
                              "-",  "plus", "minus", "next", "prev", "ibus2cdc", "cdc2ibus"};
    struct {
        QStringList words;
        QStringList offered;
    } const cases[] = {
        {{""}, {"help", "identify", "monitor", "ports", "read", "send", "set", "show", "write"}},
        {{"m"}, {"monitor"}},
        {{"help", "se"}, {"send", "set"}},
        {{"s"}, {"send", "set", "show"}},
        {{"help", "w"}, {"write"}},
        {{"identify", ""}, {"ttyACM0", "ttyUSB1"}},
        {{"read", "ttyU"}, {"ttyUSB1"}},
        {{"read", "ttyACM0", ""}, {"backup.TVR", "car.tvr", "saved"}},
        {{"show", "c"}, {"car.tvr"}},
        {{"write", "ttyACM0", "car.tvr", "--"}, {"--help", "--verify"}},
        {{"show", "car.tvr", "--"}, {"--help", "--json"}},
        {{"ports", "--"}, {"--help", "--long"}},
        {{"set", "car.tvr", ""}, rows},
        {{"set", "car.tvr", "ibus"}, {"ibus2cdc"}},
        {{"set", "car.tvr", "IBUS2CDC", ""}, {"off", "on"}},
        {{"set", "car.tvr", "B4", ""}, {"consumer", "in", "key", "none", "out"}},
        {{"set", "car.tvr", "C2", "out", ""},
         {"always0", "always1", "blink", "capslock", "ibusactivity", "ibuspacket", "numlock",
          "scrolllock"}},
        {{"set", "car.tvr", "C2", "out", "capslock", ""}, {"invert"}},
        {{"set", "car.tvr", "B4", "key", "a", "ls"}, {"lshift"}},
        {{"set", "car.tvr", "B4", "key", "a", "lshift", "r"}, {"ralt", "rctrl", "rgui", "rshift"}},
        {{"set", "car.tvr", "+", "consumer", ""}, {}},
        {{"ports", ""}, {}},

        // The bus: ports, switches and their values, modules by name.
        {{"monitor", ""}, {"ttyACM0", "ttyUSB1"}},
        {{"monitor", "--count", "5", ""}, {"ttyACM0", "ttyUSB1"}},
        {{"monitor", "ttyACM0", "--"},
         {"--count", "--from", "--help", "--json", "--only", "--save", "--seconds", "--send"}},
        {{"monitor", "ttyACM0", "--only", "M"}, {"MFL", "MID", "MM0", "MM1", "MM2"}},
        {{"monitor", "ttyACM0", "--only", "ra"}, {"RAD"}},
        {{"monitor", "ttyACM0", "--count", ""}, {}},
        {{"monitor", "ttyACM0", "--save", ""},
         {"backup.TVR", "car.tvr", "notes.txt", "saved", "tavrel"}},
        {{"monitor", "--from", "n"}, {"notes.txt"}},
        {{"monitor", "--from", "notes.txt", ""}, {}},
        {{"send", "ttyU"}, {"ttyUSB1"}},
        {{"send", "ttyACM0", "T"}, {"TEL", "TV"}},
        {{"send", "ttyACM0", "MFL", "r"}, {"RAD", "RLS"}},
        {{"send", "ttyACM0", "MFL", "RAD", ""}, {}},
        {{"send", "ttyACM0", "--raw", ""}, {}},
        {{"send", "ttyACM0", "--"}, {"--help", "--interval", "--raw", "--repeat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(Complete(c.words), Sorted(c.offered));
    }
}

TEST_F(Completion, PortNamesAreThoseTheRealToolLists) {
    const testsupport::ProgramResult ports =
        testsupport::RunProgram(QStringLiteral(TAVREL_EXE), {QStringLiteral("ports")});
    ASSERT_EQ(ports.code, 0);
    EXPECT_EQ(Complete({"identify", ""}, QStringLiteral(TAVREL_EXE)),
              Sorted(ports.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)));
}

} // namespace
