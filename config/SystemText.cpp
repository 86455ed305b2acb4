/*
 * Walks back from the end, so full stops inside the text stay.
 */
#include "SystemText.h"

QString TrimSystemText(const QString& text) {
    int n = text.size();
    while (n > 0 && (text.at(n - 1).unicode() <= 32 || text.at(n - 1) == QLatin1Char('.')))
        --n;
    return text.left(n);
}
