#pragma once
// What the monitor's views have in common: rows let through by the filter
// the user types (bus::ItemFilter, read as ShownFilter reads it). A view's
// proxy says which bus item a row stands for.

#include "BusFilter.h"

#include <QSortFilterProxyModel>

#include <string>

class ItemFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Sifts the rows anew when the text, its blanks folded, is another.
    void SetFilter(const QString& text);

  protected:
    const bus::ItemFilter& Filter() const { return filter_; }

  private:
    std::string text_;
    bus::ItemFilter filter_;
};
