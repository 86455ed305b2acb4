#include "CommandLine.h"

#include "Usage.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

// Letters to change, add, remove or swap to make a into b.
int Distance(const QString& a, const QString& b) {
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const size_t x = size_t(i), y = size_t(j);
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[x][y] = std::min({d[x - 1][y] + 1, d[x][y - 1] + 1, d[x - 1][y - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[x][y] = std::min(d[x][y], d[x - 2][y - 2] + 1);
        }
    }
    return d[size_t(n)][size_t(m)];
}

bool IsLanguage(const QString& word) {
    return word == QLatin1String("--lang") || word.startsWith(QLatin1String("--lang="));
}

} // namespace

QString Nearest(const QString& typed, const QStringList& candidates) {
    const QString folded = typed.toLower();
    QString best;
    int bestDistance = 0;
    for (const QString& c : candidates) {
        const int d = Distance(folded, c.toLower());
        if (best.isEmpty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    // Near: a letter or two wrong, fewer than half the word's.
    const int letters =
        int(folded.startsWith(QLatin1String("--")) ? folded.size() - 2 : folded.size());
    if (!best.isEmpty() && bestDistance <= std::min(2, std::max(1, letters / 2)))
        return best;
    // Or the start of one candidate only.
    QString started;
    for (const QString& c : candidates) {
        if (letters < 2 || !c.toLower().startsWith(folded))
            continue;
        if (!started.isEmpty())
            return QString();
        started = c;
    }
    return started;
}

QList<OptionForm> OptionForms(const char* declaration) {
    QList<OptionForm> forms;
    for (const QString& word :
         QString::fromLatin1(declaration).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool valued = word.endsWith(QLatin1Char('='));
        forms.append({valued ? word.chopped(1) : word, valued});
    }
    return forms;
}

bool ReadCommandLine(const Command& command, const Words& words, Words& args, bool& help,
                     QString& error) {
    const QList<OptionForm> forms = OptionForms(command.options);
    QStringList known = {QStringLiteral("--help"), QStringLiteral("--lang")};
    for (const OptionForm& s : forms)
        known.append(s.name);
    help = false;
    bool ended = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.text[i];
        if (ended || word == QLatin1String("-") || !word.startsWith(QLatin1Char('-'))) {
            args.Append(word, words.names[i]);
            continue;
        }
        if (word == QLatin1String("--")) {
            ended = true;
            continue;
        }
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            help = true;
            continue;
        }
        if (IsLanguage(word)) {
            // Read before anything else (main.cpp); its value is no argument.
            if (!word.contains(QLatin1Char('=')))
                ++i;
            continue;
        }
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? word : word.left(equals);
        const auto form = std::find_if(forms.begin(), forms.end(),
                                       [&](const OptionForm& s) { return s.name == name; });
        if (form == forms.end()) {
            const QString near = Nearest(name, known);
            error = near.isEmpty()
                        ? Cli::tr("неизвестный параметр %1").arg(name)
                        : Cli::tr("неизвестный параметр %1; может быть, «%2»?").arg(name, near);
            return false;
        }
        if (!form->valued) {
            if (equals >= 0) {
                error = Cli::tr("параметр %1 не принимает значения").arg(name);
                return false;
            }
            args.options.append({name, QByteArray()});
            continue;
        }
        if (equals >= 0) {
            args.options.append({name, words.names[i].mid(equals + 1)});
            continue;
        }
        if (i + 1 >= words.size()) {
            error = Cli::tr("параметру %1 нужно значение").arg(name);
            return false;
        }
        ++i;
        args.options.append({name, words.names[i]});
    }
    if (help)
        return true;
    // The arguments the command declares: "PORT FILE", "[COMMAND]",
    // "FILE ROW VALUE..." (the last one repeated).
    const QStringList declared =
        QString::fromLatin1(command.arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList required;
    bool repeated = false;
    for (const QString& d : declared) {
        if (!d.startsWith(QLatin1Char('[')))
            required.append(d);
        repeated = repeated || d.endsWith(QLatin1String("..."));
    }
    if (args.size() < required.size()) {
        error = Cli::tr("не хватает аргументов: %1").arg(required.mid(args.size()).join(' '));
        return false;
    }
    if (!repeated && args.size() > declared.size()) {
        error = Cli::tr("лишние аргументы: %1").arg(args.text.mid(declared.size()).join(' '));
        return false;
    }
    return true;
}
