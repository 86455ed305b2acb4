/*
 * Searches both usage lists and gathers the hits in one vector. A query that parses as a number is
 * looked up by key first, so those hits lead; the pass over the names then adds the rest.
 */
#include "UsageSearch.h"

#include "UsageLists.h"

#include <algorithm>

namespace {

struct Page {
    int page;
    const QStringList& list;
    int width;
    // Largest number looked up on this page; a bigger one skips it.
    qint64 max;
};

} // namespace

bool ParseNumber(const QString& text, qint64& value) {
    bool ok = false;
    // A bare "0x" falls through to the decimal branch, which rejects it. After a failure value may
    // be untouched, so read it only when the result is true.
    if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) && text.size() > 2)
        value = text.mid(2).toLongLong(&ok, 16);
    else if (!text.isEmpty() && text.at(0).isDigit())
        value = text.toLongLong(&ok, 10);
    return ok;
}

std::vector<UsageHit> FindUsages(const QString& query) {
    std::vector<UsageHit> hits;
    const QString q = query.trimmed();
    if (q.isEmpty())
        return hits;
    const Page pages[2] = {{1, KeyboardList(), kKeyboardKeyWidth, 0xFF},
                           {2, ConsumerList(), kConsumerKeyWidth, 0xFFFF}};
    qint64 number;
    if (ParseNumber(q, number))
        for (const Page& p : pages)
            if (number >= 0 && number <= p.max) {
                // The key must have the page's own width to match: 16 becomes "0x10" for the
                // keyboard and "0x0010" for the consumer list.
                const int row = RowOfKey(p.list, KeyText(number, p.width));
                if (row >= 0)
                    hits.push_back({p.page, row});
            }
    for (const Page& p : pages)
        for (int row = 0; row < p.list.size(); ++row) {
            const QString& text = p.list.at(row);
            const QStringView name = QStringView(text).mid(text.indexOf(QLatin1Char('=')) + 1);
            const UsageHit hit{p.page, row};
            // The number lookup may already have added this row, hence the search through hits.
            if (name.contains(q, Qt::CaseInsensitive) &&
                std::find(hits.begin(), hits.end(), hit) == hits.end())
                hits.push_back(hit);
        }
    return hits;
}
