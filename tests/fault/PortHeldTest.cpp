// A port wanted by two programs at once: the window and a second program
// (the command-line tool, or a helper that only holds the port).
#include "DeviceSim.h"
#include "FaultSupport.h"
#include "TestProcess.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace fault;
using uitest::SeenBox;

namespace {

// Plays out a port conflict from both sides on one simulated device that reports version 5. In one
// test the window connects first and a second program must be refused without sending a byte; in
// the other a helper process holds the port and the window must fail to connect until the helper
// exits. Both end with ReadSucceeds, so a refusal also has to leave the connection, or the ability
// to make one, intact.
class PortHeld : public SimWindow {
  protected:
    PortHeld() : SimWindow(0x21) {}
    void SetUp() override {
        SimWindow::SetUp();
        sim.Update([](SimBehaviour& b) { b.version = 5; });
    }

    // The script is empty, so this suits only a connect that is expected to raise no message box;
    // the refused attempts below use a script of their own.
    void ClickConnect() {
        uitest::ModalScript none;
        ClickThrough(Form1->btConnect, none);
    }

    // The caption of the box is not enough: image bytes 4 to the last are also compared with the
    // configuration the simulator holds.
    void ReadSucceeds() {
        SeenBox seen;
        uitest::ModalScript script;
        script.Then(uitest::AnswerBox(QMessageBox::Ok, &seen));
        ClickThrough(Form1->btReadConf, script);
        EXPECT_EQ(seen.text, QStringLiteral("Конфигурация считана успешно"));
        const SimConfig config = sim.Config();
        EXPECT_EQ(ImageRange(ProgramImage(), 4, kImageSize - 1),
                  Bytes(config.begin(), config.end()));
    }
};

#ifdef TAVREL_CLI_EXE
TEST_F(PortHeld, SecondProgramCannotTakeThePortOfTheWindow) {
    ClickConnect();
    ASSERT_EQ(Form1->stState->Caption(), QStringLiteral("Подключено, версия: 5"));
    // Connecting has already sent requests; they are dropped here so that the emptiness check
    // after the loop counts the second program's alone.
    sim.ClearRecords();

    // Both names the simulator gives for its port are tried, so the refusal cannot depend on which
    // one the second program was given.
    for (const QString& name :
         {QString::fromStdString(sim.DevicePath()), QString::fromStdString(sim.PortPath())}) {
        SCOPED_TRACE(name.toStdString());
        const testsupport::ProgramResult second =
            testsupport::RunProgram(QStringLiteral(TAVREL_CLI_EXE), {"identify", name}, {}, 10000);
        const QString& errors = second.err;
        EXPECT_NE(second.code, 0);
        EXPECT_TRUE(errors.contains(QStringLiteral("Не подключено: Порт занят другой программой")))
            << errors.toStdString();
        // It names this program, so the user knows whom to close.
        EXPECT_TRUE(errors.contains(QString::number(QCoreApplication::applicationPid())))
            << errors.toStdString();
    }
    EXPECT_TRUE(sim.Requests().empty()) << "the second program sent nothing";
    // The window's connection is unharmed.
    EXPECT_EQ(Form1->stState->Caption(), QStringLiteral("Подключено, версия: 5"));
    // The second read shows that the first one left the connection usable.
    ReadSucceeds();
    ReadSucceeds();
}
#endif

#ifdef PORT_HOLDER_EXE
TEST_F(PortHeld, WindowCannotTakeAPortThatAnotherProgramHolds) {
    std::unique_ptr<QProcess> holder(new QProcess);
    holder->start(QStringLiteral(PORT_HOLDER_EXE),
                  {"hold", QString::fromStdString(sim.DevicePath())});
    ASSERT_TRUE(holder->waitForStarted(5000));
    // A started process has not necessarily opened the port yet. Waiting for its OPEN line keeps
    // the click below from getting there first.
    ASSERT_EQ(testsupport::NextLine(*holder), QStringLiteral("OPEN"));

    // The second attempt must fail exactly like the first, so a refused connect may leave nothing
    // behind that changes the next one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The whole reason names the program and its process.
        uitest::SeenBox seen;
        uitest::ModalScript script;
        script.Then(uitest::AnswerBox(QMessageBox::Ok, &seen));
        ClickThrough(Form1->btConnect, script);
        // The name stops at "link_port_holde" because Linux keeps only 15 characters of a process
        // name.
        EXPECT_TRUE(
            seen.text.startsWith(QStringLiteral("Порт %1 занят другой программой: link_port_holde")
                                     .arg(QString::fromStdString(sim.DevicePath()))))
            << seen.text.toStdString();
        EXPECT_TRUE(seen.text.contains(
            QStringLiteral("(процесс %1). Закройте её").arg(holder->processId())))
            << seen.text.toStdString();
        const QString state = Form1->stState->Caption();
        EXPECT_TRUE(state.startsWith(QStringLiteral("Не подключено: Порт занят другой программой")))
            << state.toStdString();
        EXPECT_TRUE(state.contains(QString::number(holder->processId()))) << state.toStdString();
        EXPECT_FALSE(Form1->btDisconnect->isEnabled());
        EXPECT_TRUE(Form1->btConnect->isEnabled());
        EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
    }
    EXPECT_TRUE(sim.Requests().empty()) << "nothing was sent to a port held by another";

    // Closing the helper's input is its signal to end. The wait for its exit comes before the
    // connect because the port is held until then.
    holder->closeWriteChannel();
    ASSERT_TRUE(holder->waitForFinished(5000));
    ClickConnect();
    EXPECT_EQ(Form1->stState->Caption(), QStringLiteral("Подключено, версия: 5"));
    ReadSucceeds();
}
#endif

} // namespace
