#include "AppInit.h"

#include "Toolkit.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

#include <future>

QTranslator* InstallQtTranslations(const QLocale& locale) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

namespace {

// The icon's pictures. The build renders the icon at the sizes that title
// bars, task bars and menus ask for, so that none of them scales a picture
// down. The folder holds nothing else: a name filter would bring in the
// regular expression engine at start for nothing.
QList<QImage> IconImages() {
    QList<QImage> images;
    QDirIterator it(QStringLiteral(":/icon"));
    while (it.hasNext()) {
        // Read as PNG with no guessing, which would load every image format
        // plugin to ask it.
        QImageReader reader(it.next(), "png");
        reader.setAutoDetectImageFormat(false);
        images.append(reader.read());
    }
    return images;
}

QIcon IconOf(const QList<QImage>& images) {
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace

QIcon ProgramIcon() {
    return IconOf(IconImages());
}

void InitializeApplication(QApplication& app) {
    // Decoding the larger pictures costs about what loading the font does:
    // images need no main thread, so they are read on another core meanwhile.
    // (Not before the application exists: the image reader's plugin list
    // asks it for the library paths.)
    std::future<QList<QImage>> images = std::async(std::launch::async, IconImages);
    FormFont();
    InstallQtTranslations(QLocale::system());
    app.setWindowIcon(IconOf(images.get()));
}
