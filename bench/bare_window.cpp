// The yardstick of the start-up measurement: a bare Qt window of the main
// window's size, shown and activated the same way, ending once idle.
//
//   bench_bare_window [--text | --field]
//
// --text puts one line of text into it: the cost of drawing any text at all
// (the font database, shaping and rasterising), which the bare window itself
// never pays and every real window does. --field puts one empty input field
// into it instead, which takes the focus: its frame changes when the window
// becomes active, so the window is painted a second time, and that paint
// waits until the display has taken the first one, as in any window whose
// look changes at its activation.
#include "IdleProbe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavrel Configurator"));
    window.resize(654, 511);
    if (argc > 1 && !std::strcmp(argv[1], "--text"))
        (new QLabel(QStringLiteral("Не подключено"), &window))->move(16, 16);
    if (argc > 1 && !std::strcmp(argv[1], "--field"))
        (new QLineEdit(&window))->move(16, 16);
    new IdleProbe(&window);
    window.show();
    window.activateWindow();
    return app.exec();
}
