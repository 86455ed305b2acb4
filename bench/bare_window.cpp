// The yardstick of the start-up measurement: a bare Qt window of the main
// window's size, shown and activated the same way, ending once idle.
#include "IdleProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavrel Configurator"));
    window.resize(654, 511);
    new IdleProbe(&window);
    window.show();
    window.activateWindow();
    return app.exec();
}
