#include "Completion.h"

#include "BusNames.h"
#include "CommandLine.h"
#include "ConfigRows.h"
#include "PortDiscovery.h"
#include "Usage.h"

#include <algorithm>

namespace {

// What `set` takes after a row, an output's functions and a key's modifiers,
// as RowEdit.cpp reads them.
const char* const kKinds = "none key consumer out in";
const char* const kFunctions =
    "always0 always1 numlock capslock scrolllock ibusactivity ibuspacket blink";
const char* const kModifiers = "lctrl lshift lalt lgui rctrl rshift ralt rgui ctrl shift alt gui";
// The bus buttons spelled out, as FindRow takes them.
const char* const kButtonWords = "plus minus next prev";
const QString kPortPrefix = QStringLiteral("port:");

QStringList Split(const char* words) {
    return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList Modules() {
    QStringList names;
    for (uint8_t address : bus::NamedAddresses())
        names.append(QString::fromStdString(bus::AddressName(address)));
    return names;
}

QStringList RowsAndSwitches() {
    QStringList names;
    for (int r = 0; r < kRowCount; ++r)
        names.append(RowName(r));
    names += Split(kButtonWords);
    for (int n = 0; n < kSwitchCount; ++n)
        names.append(SwitchName(n));
    return names;
}

bool IsSwitch(const QString& word) {
    for (int n = 0; n < kSwitchCount; ++n)
        if (word.compare(SwitchName(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// What one place takes.
struct Offer {
    QStringList words;
    QString files; // a directive: ":files" and the extensions it keeps
    bool ports = false;
};

// The values of set after FILE: values[0] is ROW, the rest what it is set to.
Offer SetValue(const QStringList& values) {
    Offer offer;
    if (values.size() == 1) {
        offer.words = IsSwitch(values[0]) ? QStringList{"on", "off"} : Split(kKinds);
        return offer;
    }
    const QString verb = values[1].toLower();
    if (verb == QLatin1String("out")) {
        if (values.size() == 2)
            offer.words = Split(kFunctions);
        else if (values.size() == 3)
            offer.words = {QStringLiteral("invert")};
    } else if (verb == QLatin1String("key") && values.size() >= 3) {
        offer.words = Split(kModifiers);
    }
    return offer;
}

// What the argument declared as name takes (the names the commands' synopses
// use); before holds the arguments given before it, from the one declared
// before it on.
Offer Argument(const QString& name, const QStringList& before, bool raw, const QString& current) {
    Offer offer;
    // "[PORT]..." takes what PORT takes, any number of times.
    const QString bare = QString(name)
                             .remove(QLatin1Char('['))
                             .remove(QLatin1Char(']'))
                             .remove(QLatin1String("..."));
    if (bare == QLatin1String("PORT")) {
        offer.ports = true;
    } else if (bare == QLatin1String("FILE")) {
        offer.files = QStringLiteral(":files tvr");
    } else if (bare == QLatin1String("JSON")) {
        offer.files = QStringLiteral(":files json");
    } else if (bare == QLatin1String("CAPTURE")) {
        offer.files = QStringLiteral(":files");
    } else if (bare == QLatin1String("A") || bare == QLatin1String("B")) {
        // A file, or a device's configuration by port:PORT.
        if (current.startsWith(kPortPrefix)) {
            for (const QString& port : AvailablePortEntries())
                offer.words.append(kPortPrefix + port);
        } else {
            offer.files = QStringLiteral(":files tvr");
            offer.words = {kPortPrefix};
        }
    } else if (bare == QLatin1String("COMMAND")) {
        offer.words = CommandNames();
    } else if (bare == QLatin1String("ROW")) {
        offer.words = RowsAndSwitches();
    } else if (bare.startsWith(QLatin1String("VALUE"))) {
        return SetValue(before);
    } else if (bare.startsWith(QLatin1String("PACKET"))) {
        // SRC and DST by name (after PORT); the data is hex.
        if (!raw && before.size() < 3)
            offer.words = Modules();
    }
    return offer;
}

// What a valued option takes.
Offer OptionValue(const QString& option) {
    Offer offer;
    if (option == QLatin1String("--lang"))
        offer.words = {QStringLiteral("ru"), QStringLiteral("en")};
    else if (option == QLatin1String("--save") || option == QLatin1String("--from"))
        offer.files = QStringLiteral(":files");
    else if (option == QLatin1String("--only"))
        offer.words = Modules();
    return offer;
}

QStringList Matching(const QStringList& words, const QString& current) {
    QStringList matching;
    for (const QString& w : words)
        if (w.startsWith(current, Qt::CaseInsensitive))
            matching.append(w);
    return matching;
}

} // namespace

QStringList Completions(const QStringList& words) {
    const QString current = words.isEmpty() ? QString() : words.last();
    const QStringList done = words.mid(0, words.size() - 1);
    const Command* command = nullptr;
    QList<OptionForm> forms;
    QStringList arguments;
    QString valueOf; // the valued option whose value is being typed
    bool ended = false, raw = false;
    for (qsizetype i = 0; i < done.size(); ++i) {
        const QString& word = done[i];
        if (!ended && word == QLatin1String("--")) {
            ended = true;
            continue;
        }
        if (!ended && word.startsWith(QLatin1Char('-')) && word != QLatin1String("-")) {
            const bool valued = word == QLatin1String("--lang") ||
                                std::any_of(forms.begin(), forms.end(), [&](const OptionForm& s) {
                                    return s.valued && s.name == word;
                                });
            raw = raw || word == QLatin1String("--raw");
            if (valued) {
                if (i + 1 == done.size())
                    valueOf = word;
                ++i;
            }
            continue;
        }
        if (!command) {
            command = FindCommand(word);
            if (!command)
                return {};
            forms = OptionForms(command->options);
            continue;
        }
        arguments.append(word);
    }
    Offer offer;
    if (!valueOf.isEmpty()) {
        offer = OptionValue(valueOf);
    } else if (!ended && current.startsWith(QLatin1Char('-')) && current != QLatin1String("-")) {
        if (current.startsWith(QLatin1String("--lang=")))
            return {QStringLiteral("--lang=ru"), QStringLiteral("--lang=en")};
        QStringList options = {QStringLiteral("--help"), QStringLiteral("--lang")};
        if (!command)
            options.append(QStringLiteral("--version"));
        for (const OptionForm& s : forms)
            options.append(s.name);
        offer.words = options;
    } else if (!command) {
        offer.words = CommandNames();
    } else {
        const QStringList declared =
            QString::fromLatin1(command->arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // monitor --from CAPTURE takes no PORT.
        const bool from =
            std::find(done.begin(), done.end(), QStringLiteral("--from")) != done.end();
        if (!declared.isEmpty() && !(from && declared[0] == QLatin1String("[PORT]"))) {
            const qsizetype at = std::min(arguments.size(), declared.size() - 1);
            const bool repeated = declared.last().endsWith(QLatin1String("..."));
            if (arguments.size() < declared.size() || repeated)
                offer = Argument(declared[at], arguments.mid(std::max<qsizetype>(at - 1, 0)), raw,
                                 current);
        }
    }
    QStringList out = Matching(offer.words, current);
    if (offer.ports) {
        // An absolute path is a device's path: a file name to complete.
        if (current.startsWith(QLatin1Char('/')))
            out.append(QStringLiteral(":files"));
        else
            out += Matching(AvailablePortEntries(), current);
    }
    if (!offer.files.isEmpty())
        out.append(offer.files);
    return out;
}
