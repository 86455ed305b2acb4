#pragma once
// Finding keyboard and consumer usages by a part of their name or by their
// number, for the action picker's search field.

#include <QString>
#include <vector>

// A number as the user types it: decimal digits, or "0x" and hexadecimal
// digits. False for anything else.
bool ParseNumber(const QString& text, qint64& value);

// A usage found: page 1 keyboard or 2 consumer, and its row in that list.
struct UsageHit {
    int page;
    int row;
    bool operator==(const UsageHit& o) const { return page == o.page && row == o.row; }
};

// The usages that query finds, blanks at either end ignored. A query that
// reads as a number (ParseNumber) first finds the keyboard and the consumer
// usage of that number, where their lists have a row for it. Then every
// keyboard row, followed by every consumer row, whose name holds the query,
// ignoring letter case, in list order; nothing twice. An empty query finds
// nothing.
std::vector<UsageHit> FindUsages(const QString& query);
