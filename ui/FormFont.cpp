#include "FormFont.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>

namespace {

struct FontChoice {
    QString family;
    bool tahoma = false;
};

const FontChoice& ChosenFont() {
    static const FontChoice choice = [] {
        FontChoice c;
        // Debian's Wine fonts (a dependency of the Linux package) hold
        // Tahoma outside fontconfig's folders: it is added to the program's
        // fonts, with its bold from the same folder.
        if (const QString regular = TahomaInDataFolders(); !regular.isEmpty()) {
            const int id = QFontDatabase::addApplicationFont(regular);
            const QString bold = QFileInfo(regular).dir().filePath(QStringLiteral("tahomabd.ttf"));
            if (QFile::exists(bold))
                QFontDatabase::addApplicationFont(bold);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                c.family = families.first();
                c.tahoma = true;
                return c;
            }
        }
        // Installed for the whole system: Windows has it, and so may a Linux
        // that has it among fontconfig's fonts.
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
            c.family = QStringLiteral("Tahoma");
            c.tahoma = true;
            return c;
        }
        // Arial-metric fallback: a little wider than Tahoma but no taller, so
        // the forms' sizes still hold their texts.
        c.family = QStringLiteral("Liberation Sans");
        return c;
    }();
    return choice;
}

} // namespace

QString TahomaInDataFolders() {
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("wine/fonts/tahoma.ttf"));
}

QFont FormFont() {
    QFont font(ChosenFont().family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

bool FormFontIsTahoma() {
    return ChosenFont().tahoma;
}
