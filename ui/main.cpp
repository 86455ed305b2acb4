// Program start: the main window, then the action and output pickers; the
// program runs until the main window closes.
//
// Option: --port NAME offers NAME in the port box after the system's ports
// (a simulated device's pseudo-terminal, say).

#include "AppInit.h"
#include "FilePlatform.h"
#include "IdleProbe.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>

int main(int argc, char** argv) {
    fileplatform::EnsureStandardDescriptors();
    QApplication app(argc, argv);
    InitializeApplication(app);

    QStringList extraPorts;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--port"))
            extraPorts << args[++i];

    Form1 = new TForm1;
    Form1->ExtraPorts = extraPorts;
    Form2 = new TForm2;
    Form3 = new TForm3;
    if (qEnvironmentVariableIsSet("TAVREL_BENCH_IDLE"))
        new IdleProbe(Form1); // start-up measurement, see bench/README.md
    Form1->show();
    Form1->activateWindow(); // also where no window manager hands out the focus
    const int code = app.exec();
    delete Form3;
    delete Form2;
    delete Form1;
    return code;
}
