/*
 * Gives tables a common look of one line a row and carries their column widths over through the
 * settings.
 */
#include "RowViews.h"

#include "TouchScroll.h"

#include <QHeaderView>
#include <QTableView>

void SetUpRowView(QTableView* view, std::initializer_list<int> widths) {
    view->verticalHeader()->hide();
    // Fixed heights spare the view from measuring rows by their contents; each is the font's
    // height plus 4 pixels.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setWordWrap(false);
    ScrollByTouch(view);
    int column = 0;
    for (int width : widths)
        view->setColumnWidth(column++, width);
}

QSettings ProgramSettings() {
    return {QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tavrel"),
            QStringLiteral("tavrel-configurator")};
}

// The last column's width is stored too, so that the length of the list tells how many columns it
// was made for.
void KeepColumnWidths(QSettings& settings, const char* key, const QTableView* view) {
    QVariantList widths;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        widths << view->columnWidth(c);
    settings.setValue(QLatin1String(key), widths);
}

// With 8 columns, a list of 8 sets the first 7. A width of zero, as a hidden column gives, or one
// that is no number is passed over.
void RestoreColumnWidths(const QSettings& settings, const char* key, QTableView* view) {
    const int columns = view->model()->columnCount();
    const QVariantList widths = settings.value(QLatin1String(key)).toList();
    if (widths.size() == columns)
        for (int c = 0; c < columns - 1; ++c)
            if (const int w = widths[c].toInt(); w > 0)
                view->setColumnWidth(c, w);
}
