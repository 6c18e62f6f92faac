#pragma once

#include "platform/db/data_set.h"
#include "reports/core/report_catalogue.h"

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

// Saving the editable reports (53, 59, 303, 304) and the wage recalculation
// of report 59. Widget-free.

// Writes the given rows of the report data set into the entry's table, in one
// transaction: a row whose skip field is empty is passed over; a row whose key
// names an existing table row updates it, any other row is inserted. Every
// column the table and the data set share is copied, except ID. Only the
// rows given are written, so an unedited row never overwrites what another
// row of the same key changed. False when a row could not be written (the
// others are written).
bool SaveReportRows(db::DataSet& rows, const TReportEdit& edit, const std::vector<db::Bookmark>& changed);

// The expression with every item name replaced by its value in parentheses,
// scanned token by token with the longest name first, so a name inside a
// longer one stays part of that one. A blank value reads 0.
QString SubstituteWageItems(const QString& expression, const QStringList& names, const QStringList& values);

// The computed wage items of a recalculation: each item's formula is compiled
// once, with the items as variables, and run for every row.
class TWageCalculator {
public:
    explicit TWageCalculator(const TWageItemLists& wage);
    ~TWageCalculator();
    TWageCalculator(const TWageCalculator&) = delete;
    TWageCalculator& operator=(const TWageCalculator&) = delete;
    // Recomputes the current row (see CalcWageRow).
    void calcRow(db::DataSet& rows);

private:
    struct Item;
    QStringList m_fields;
    std::vector<std::string> m_variables;  // V0, V1, ...: one per field
    std::vector<Item> m_items;
};

// Recomputes the computed wage items of the current row: each item with an
// expression, in list order, gets the formula's value over the row's current
// item values. The row goes into edit state (not posted) only when a value
// changes.
void CalcWageRow(db::DataSet& rows, const TWageItemLists& wage);

// Report 304: the current row's Total becomes Number × Price (a blank reads 0;
// a row with neither and no Total stays blank). The row goes into edit state
// (not posted) only when the value changes.
void CalcOpeningTotalRow(db::DataSet& rows);
