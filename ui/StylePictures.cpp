#include "StylePictures.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleFactory>

QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

namespace {

const QString kPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

// The name under which QPixmap(path) looks for a file's picture in the pixmap
// cache: the path, the time of the last change and the size (each written as
// hex digits, low nibble first), and the kind of pixmap.
//
// This rebuilds a format private to Qt (that of Qt 6.4), and is kept for what
// it was measured to save: without it the Fusion style's first group box
// frame loads every image plugin (libqjpeg with libjpeg among them) to read
// one PNG; with it none is loaded, and a start to idle peaks 0.18 to 0.28 MB
// lower (32.6 MB against 32.8 to 32.9 MB, medians of 15 and 21 starts under
// Xvfb, 2026-12-15), about the distance of the start's memory from its goal
// in bench/README.md; the time to the first paint and to idle does not move
// out of the noise. Should Qt change the format, the entry is merely never
// found and the plugins load as before, and the test
// GroupBoxFrameIsDrawnWithoutLoadingTheImagePlugins fails and says so.
QString PixmapCacheKey(const QString& path) {
    const QFileInfo info(path);
    QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath();
    const auto hex = [&key](auto value) {
        for (unsigned i = 0; i < sizeof value; ++i) {
            const unsigned byte = (value >> (8 * i)) & 0xFF;
            key += QLatin1Char("0123456789abcdef"[byte & 0xF]);
            key += QLatin1Char("0123456789abcdef"[byte >> 4]);
        }
    };
    hex(static_cast<quint32>(info.lastModified().toSecsSinceEpoch()));
    hex(static_cast<quint64>(info.size()));
    hex(static_cast<quint32>(0)); // a pixmap, not a bitmap
    return key;
}

// The application's style, with Qt's own clear button picture.
class OwnClearPictureStyle : public QProxyStyle {
  public:
    OwnClearPictureStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
        // As Qt makes it: the small picture, the large one, and the large one
        // again for screens of twice the density.
        picture_.addPixmap(
            QPixmap::fromImage(ReadPng(kPictures + QStringLiteral("cleartext-16.png"))));
        QPixmap large = QPixmap::fromImage(ReadPng(kPictures + QStringLiteral("cleartext-32.png")));
        picture_.addPixmap(large);
        large.setDevicePixelRatio(2);
        picture_.addPixmap(large);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_LineEditClearButton)
            return picture_;
        return QProxyStyle::standardIcon(which, option, widget);
    }

  private:
    QIcon picture_;
};

} // namespace

void PreloadStylePictures() {
    if (QApplication::style()->name() != QLatin1String("fusion"))
        return;
    const QString path = kPictures + QStringLiteral("fusion_groupbox.png");
    QPixmapCache::insert(PixmapCacheKey(path), QPixmap::fromImage(ReadPng(path)));
}

void EnableClearButton(QLineEdit* field) {
    if (field->isClearButtonEnabled())
        return;
    if (QIcon::themeName() == QIcon::fallbackThemeName()) {
        auto* style = new OwnClearPictureStyle;
        style->setParent(field);
        field->setStyle(style);
    }
    field->setClearButtonEnabled(true);
}
