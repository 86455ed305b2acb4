// Program start: the main window (the action and output pickers are made at
// their first use); the program runs until the main window closes.
//
//   tavrel-configurator [--port NAME]... [--lang ru|en] [FILE]
//
// --port NAME offers NAME in the port box after the system's ports (a
// simulated device's pseudo-terminal, say); FILE is loaded into the window as
// "Загрузить из файла" loads a chosen file. --lang chooses the language of
// the windows over the system's.

#include "AppInit.h"
#include "FilePlatform.h"
#include "IdleProbe.h"
#include "Language.h"
#include "StartSchedule.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The command line, and the text of --help.
class StartLine {
  public:
    StartLine()
        : port_(QStringLiteral("port"),
                QCoreApplication::translate(
                    "StartLine", "Предложить NAME в поле порта после последовательных портов "
                                 "системы (например, псевдотерминал имитатора устройства). "
                                 "Можно указать несколько раз."),
                QStringLiteral("NAME")),
          lang_(QStringLiteral("lang"), LanguageOptionHelp(), QStringLiteral("ru|en")) {
        parser_.setApplicationDescription(QCoreApplication::translate(
            "StartLine",
            "Настраивает клавиатурное устройство шины I-Bus: читает его конфигурацию через\n"
            "последовательный порт, правит действия его выводов и кнопок шины, записывает\n"
            "её обратно, сохраняет и загружает её файлом .tvr."));
        parser_.addHelpOption();
        parser_.addVersionOption();
        parser_.addOption(port_);
        parser_.addOption(lang_);
        parser_.addPositionalArgument(
            QStringLiteral("FILE"),
            QCoreApplication::translate("StartLine",
                                        "Файл конфигурации (.tvr), который загрузить при старте, "
                                        "как это сделала бы «Загрузить из файла»."),
            QStringLiteral("[FILE]"));
    }

    // Reads the command line of app. Prints the help, the version or what is
    // wrong with the command line and ends the program where asked or needed.
    void Process(const QCoreApplication& app) {
        parser_.process(app);
        if (parser_.isSet(lang_) && !LanguageNamed(parser_.value(lang_))) {
            std::fprintf(
                stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                qPrintable(QCoreApplication::translate("StartLine", "--lang принимает ru или en")));
            std::exit(1);
        }
        if (parser_.positionalArguments().size() > 1) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                         qPrintable(QCoreApplication::translate("StartLine",
                                                                "можно открыть только один FILE")));
            std::exit(1);
        }
    }

    QStringList Ports() const { return parser_.values(port_); }
    QString File() const {
        const QStringList files = parser_.positionalArguments();
        return files.isEmpty() ? QString() : files.first();
    }

  private:
    QCommandLineParser parser_;
    QCommandLineOption port_;
    QCommandLineOption lang_;
};

// --help and --version only print; they are answered before the windowing
// system is reached, so that they work in a terminal without a display.
// (Windows always has a display, and there Qt shows the texts in a box.)
[[maybe_unused]] bool AsksForTextOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--"))
            break;
        for (const char* text : {"-h", "--help", "--help-all", "-v", "--version"})
            if (!std::strcmp(a, text))
                return true;
    }
    return false;
}

// While the application is made, Qt meets the windowing system: where no
// display can be opened it says so in a few lines of its own and aborts
// ("Reinstalling the application may fix this problem"), which helps nobody
// on a machine without a screen. Its messages are held back meanwhile; a
// fatal one is told instead as one line that says what to use, and the
// program ends with status 1. Once the application stands, what was held
// back goes on as usual.
class DisplayGuard {
  public:
    explicit DisplayGuard(int argc, char** argv) {
        QStringList words;
        for (int i = 0; i < argc; ++i)
            words << QString::fromLocal8Bit(argv[i]);
        gLanguage = ChooseLanguage(words, QLocale::system().uiLanguages()).language;
        gHeld = new QList<Held>;
        gPrevious = qInstallMessageHandler(Hold);
    }
    ~DisplayGuard() {
        qInstallMessageHandler(gPrevious);
        for (const Held& m : *gHeld) {
            const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                             m.category.constData());
            gPrevious(m.type, context, m.text);
        }
        delete gHeld;
        gHeld = nullptr;
    }
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

  private:
    struct Held {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            static const char* const kNoDisplay = QT_TRANSLATE_NOOP(
                "Start", "не удаётся открыть дисплей, окну негде показаться; без дисплея "
                         "настраивайте устройство программой командной строки tavrel "
                         "(tavrel --help)");
            const QString line = gLanguage == Language::English ? EnglishText("Start", kNoDisplay)
                                                                : QString::fromUtf8(kNoDisplay);
            std::fprintf(stderr, "tavrel-configurator: %s\n", line.toLocal8Bit().constData());
            std::fflush(stderr);
            std::_Exit(1);
        }
        gHeld->append({type, context.file, context.function, context.category, context.line, text});
    }

    static inline Language gLanguage = Language::Russian;
    static inline QList<Held>* gHeld = nullptr;
    static inline QtMessageHandler gPrevious = nullptr;
};

// Names the program and chooses its language (--lang or the system's), before
// any text of it is made.
void StartProgram(const QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("tavrel-configurator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVREL_VERSION));
    const Language language =
        ChooseLanguage(app.arguments(), QLocale::system().uiLanguages()).language;
    InstallLanguage(language);
    // Qt's own texts too (the help's headings), before the first of them.
    SpeakQtTexts(language);
}

} // namespace

int main(int argc, char** argv) {
    fileplatform::EnsureStandardDescriptors();
    fileplatform::RemoveUnfinishedFilesOnInterrupt();
#ifndef Q_OS_WIN
    if (AsksForTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        StartProgram(app);
        StartLine().Process(app);
    }
#endif

    auto guard = std::make_unique<DisplayGuard>(argc, argv);
    QApplication app(argc, argv);
    guard.reset();
    StartProgram(app);
    // Ties the windows to the desktop entry, whose icon a Wayland shell shows.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVREL_APP_ID));
    StartLine line;
    line.Process(app);
    InitializeApplication(app);

    CreateForms();
    AfterStart(Form1, KeepFreedBlocksForReuse);
    Form1->ExtraPorts = line.Ports();
    if (qEnvironmentVariableIsSet("TAVREL_BENCH_IDLE"))
        new IdleProbe(Form1, StartWorkPending); // start-up measurement, see bench/README.md
    Form1->show();
    Form1->activateWindow(); // also where no window manager hands out the focus
    if (const QString file = line.File(); !file.isEmpty())
        // Once the loop runs, so that the load's message stands over the window.
        QTimer::singleShot(0, Form1, [file] { Form1->LoadFromFile(file); });
    const int code = app.exec();
    delete Form3;
    delete Form2;
    delete Form1;
    return code;
}
