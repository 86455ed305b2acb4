// Shows one of the pickers on the display for a look at it:
//     ui_show Form2 [page key modifiers]
//     ui_show Form3 [code invert]
// It prints what the picker handed back once it is closed.

#include "AppInit.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitializeApplication(app);
    const QStringList args = app.arguments();
    const QString which = args.value(1, QStringLiteral("Form2"));
    auto number = [&args](int i, int fallback) {
        bool ok = false;
        const int v = args.value(i).toInt(&ok, 0);
        return ok ? v : fallback;
    };
    Form2 = new TForm2;
    Form3 = new TForm3;
    QString text;
    if (which == QLatin1String("Form3")) {
        int code = number(2, 3);
        bool invert = number(3, 1) != 0;
        text = Form3->get(code, invert);
        std::printf("%d %d %s\n", code, int(invert), qPrintable(text));
    } else {
        int pg = number(2, 1), kc = number(3, 4), md = number(4, 3);
        text = Form2->get(pg, kc, md);
        std::printf("%d %d %d %s\n", pg, kc, md, qPrintable(text));
    }
    delete Form3;
    delete Form2;
    return 0;
}
