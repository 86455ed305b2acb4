// The main of widget tests: runs without a display unless one is asked for.

#include "AppInit.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
        // There Qt's offscreen platform takes its fonts from the files of one
        // folder, by default one beside Qt's libraries: the system's own hold
        // the forms' font, as on the Windows platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
            qputenv("QT_QPA_FONTDIR",
                    QStandardPaths::writableLocation(QStandardPaths::FontsLocation).toUtf8());
#endif
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    InitializeApplication(app);
    return RUN_ALL_TESTS();
}
