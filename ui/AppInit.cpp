#include "AppInit.h"

#include "Toolkit.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InitializeApplication(QApplication& app) {
    FormFont();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"), dir))
        QApplication::installTranslator(translator);
    else
        delete translator;
}
