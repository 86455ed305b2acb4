#include "ItemFilterProxy.h"

#include "BusTexts.h"

void ItemFilterProxy::SetFilter(const QString& text) {
    const std::string filter = text.simplified().toStdString();
    if (filter == text_)
        return;
    text_ = filter;
    filter_ = ShownFilter(QString::fromStdString(filter));
    // Sifted anew as one change of the layout: told row range by row range,
    // as a filter that only narrows would be, the view spends time on every
    // range, seconds for a full table.
    invalidate();
}
