// Qt's style pictures read without image plugins and without the icon theme
// where no theme of the desktop is named; a named theme is still asked.
// Each test runs in a process of its own (CTest), so what a test loads shows
// in the process's memory map. Where the whole test program runs in one
// process, a test before may have loaded the plugins: what is left to see is
// then only whether the start loaded them.

#include "StylePictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kQtPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

// Whether image plugins are installed at all, and whether this process has
// loaded one. Without /proc (Windows) there is nothing to look at.
bool ImagePluginsInstalled() {
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
    return QFile::exists(QStringLiteral("/proc/self/maps")) &&
           !dir.entryList(QDir::Files).isEmpty();
}

bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// An icon theme folder holding a theme with a red edit-clear picture.
void WriteTheme(const QString& root, const QString& theme) {
    const QString dir = root + QLatin1Char('/') + theme;
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/16x16/actions")));
    QFile index(dir + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=" + theme.toUtf8() +
                "\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    // A 16 x 16 red PNG, written as bytes: Qt's image writer would load the
    // image plugins.
    static const char kRedPng[] =
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0\x90\x91"
        "\x68\x36\0\0\0\x16IDAT\x78\xda\x63\xf8\xcf\xc0\x40\x12\x62\x18\xd5\x30\xaa"
        "\x61\xf8\x6a\0\0\x90\xf9\xff\x01\xf2\xee\xe8\x57\0\0\0\0IEND\xae\x42\x60\x82";
    QFile picture(dir + QStringLiteral("/16x16/actions/edit-clear.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(kRedPng, sizeof kRedPng - 1);
}

// Whether the image plugins were loaded before any test ran, by the start
// that the test's main makes as the program does.
bool g_loadedByStart = false;

class StartLoads : public ::testing::Environment {
    void SetUp() override { g_loadedByStart = ImagePluginLoaded(); }
};

[[maybe_unused]] ::testing::Environment* const g_startLoads =
    ::testing::AddGlobalTestEnvironment(new StartLoads);

// False, with a skip noted, where a test before this one in the same process
// has loaded the plugins, so that this process's map no longer tells.
bool MapTellsThisTest() {
    EXPECT_FALSE(g_loadedByStart) << "the start loads the image plugins";
    return g_loadedByStart || !ImagePluginLoaded();
}

QImage ClearPicture(QLineEdit& field) {
    return field.style()
        ->standardIcon(QStyle::SP_LineEditClearButton, nullptr, &field)
        .pixmap(16, 16)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(StylePictures, GroupBoxFrameIsDrawnWithoutLoadingTheImagePlugins) {
    if (QApplication::style()->name() != QLatin1String("fusion") || !ImagePluginsInstalled())
        GTEST_SKIP() << "no Fusion style or no image plugins to load";
    if (!MapTellsThisTest())
        GTEST_SKIP() << "a test before this one in the process loaded the image plugins";
    // The test's main has prepared the application as the program does.
    QGroupBox box(QStringLiteral("Выходы"));
    box.resize(200, 100);
    const QImage drawn = box.grab().toImage();
    EXPECT_FALSE(ImagePluginLoaded());
    // The frame is there: its line crosses the middle of the left edge.
    bool frame = false;
    for (int x = 0; x < 6 && !frame; ++x)
        frame = drawn.pixelColor(x, 50) != drawn.pixelColor(100, 50);
    EXPECT_TRUE(frame);
}

struct ClearCase {
    const char* name;
    bool namedTheme;
};

class ClearButton : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearButton, ShowsQtsPictureUnlessTheDesktopNamesATheme) {
    const bool mapTells = !ImagePluginsInstalled() || MapTellsThisTest();
    QTemporaryDir icons;
    ASSERT_TRUE(icons.isValid());
    // Both themes hold an edit-clear picture; only a named one is asked.
    WriteTheme(icons.path(), QStringLiteral("hicolor"));
    WriteTheme(icons.path(), QStringLiteral("desktop"));
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
    QIcon::setThemeSearchPaths({icons.path()});
    // Where the desktop names none, Qt takes its fallback theme for the theme.
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    QIcon::setThemeName(GetParam().namedTheme ? QStringLiteral("desktop")
                                              : QStringLiteral("hicolor"));

    QLineEdit field;
    EnableClearButton(&field);
    EXPECT_TRUE(field.isClearButtonEnabled());
    const QImage shown = ClearPicture(field);
    if (GetParam().namedTheme) {
        EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
    } else {
        if (ImagePluginsInstalled() && mapTells) {
            EXPECT_FALSE(ImagePluginLoaded());
        }
        // As a pixmap holds it, premultiplied.
        QImageReader qts(kQtPictures + QStringLiteral("cleartext-16.png"), "png");
        EXPECT_EQ(shown,
                  QPixmap::fromImage(qts.read()).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    // Once is enough: a second call changes nothing.
    QStyle* style = field.style();
    EnableClearButton(&field);
    EXPECT_EQ(field.style(), style);

    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(fallback);
    QIcon::setThemeSearchPaths(paths);
}

INSTANTIATE_TEST_SUITE_P(StylePictures, ClearButton,
                         ::testing::Values(ClearCase{"NoThemeNamed", false},
                                           ClearCase{"ThemeNamed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
