#include "AppInit.h"

#include "FormFont.h"
#include "Language.h"
#include "StylePictures.h"
#include "Toolkit.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>

#ifdef __GLIBC__
#include <malloc.h>
#endif

QIcon ProgramIcon() {
    // The build renders the icon at the sizes that title bars, task bars and
    // menus ask for, so that none of them scales a picture down. The folder
    // holds nothing else: a name filter would bring in the regular expression
    // engine at start for nothing. The pictures are read as the PNG they are:
    // guessing their format would load every image plugin at start to ask it.
    QIcon icon;
    QDirIterator it(QStringLiteral(":/icon"));
    while (it.hasNext()) {
        const QImage image = ReadPng(it.next());
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void InitializeApplication(QApplication& app) {
    FormFont();
    // Qt's own texts (the buttons of message boxes, file dialogs) speak the
    // program's language, not the system's: a Russian window with "Cancel"
    // and "Open" beside its own texts reads as half translated. Qt's texts
    // are English by themselves.
    SpeakQtTexts(CurrentLanguage());
    app.setWindowIcon(ProgramIcon());
    PreloadStylePictures();
}

void KeepFreedBlocksForReuse() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
#endif
}
