/*
 * Turns a bill's line data set into PostedLine values that the posting can change without moving
 * the data set's cursor. CopiedColumns chooses the fields that come from the given line table and
 * are stored on save. ReadPostedLines reads every record's current values of those columns and,
 * for a stored line, the values it was read with. LineColumns maps price, quantity, batch and
 * totals to positions in those lists, so that setPrice and setTotal keep a line's own field and
 * its stored value in step.
 */
#include "trading/core/posted_lines.h"

#include "platform/db/data_set.h"
#include "trading/core/bill_kinds.h"

#include <QStringList>
#include <algorithm>

std::vector<CopiedColumn> CopiedColumns(const QString& table, const db::DataSet& lines)
{
    // The key and the columns the posting stamps itself are left out of the copied values.
    static const QStringList stamped = {QStringLiteral("ID"),   QStringLiteral("IndexID"), QStringLiteral("Mode"),
                                        QStringLiteral("Type"), QStringLiteral("StockID"), QStringLiteral("StockID2")};
    std::vector<CopiedColumn> columns;
    for (int i = 0; i < lines.fieldCount(); ++i) {
        const db::Field& field = lines.field(i);
        // Calculated fields and fields from other tables, such as the joined ware code and name,
        // are skipped; the table name is compared without case.
        if (field.isCalculated() || field.originTable().compare(table, Qt::CaseInsensitive) != 0 ||
            stamped.contains(field.originColumn(), Qt::CaseInsensitive))
            continue;
        // A column the data set reads twice is copied once, taking its first field.
        const bool seen = std::any_of(columns.begin(), columns.end(), [&](const CopiedColumn& c) {
            return c.column.compare(field.originColumn(), Qt::CaseInsensitive) == 0;
        });
        if (!seen)
            columns.push_back({field.originColumn(), i});
    }
    return columns;
}

std::vector<PostedLine> ReadPostedLines(const db::DataSet& lines, const std::vector<CopiedColumn>& columns)
{
    // An absent field gives -1, for which value() returns an empty QVariant that converts to 0.
    auto index = [&](const char* name) {
        const db::Field* field = lines.findField(QLatin1String(name));
        return field ? field->index() : -1;
    };
    const int id = index("ID"), ware = index("WareID"), number = index("Number"), total = index("Total");
    const int batch = index("PeiCi");
    int prices[3];
    for (int p = 0; p < 3; ++p)
        prices[p] = index(kPriceColumns[p]);
    auto value = [&](int row, int field) { return field < 0 ? QVariant() : lines.valueAt(row, field); };

    std::vector<PostedLine> out;
    out.reserve(size_t(lines.recordCount()));
    for (int row = 0; row < lines.recordCount(); ++row) {
        PostedLine line;
        line.id = value(row, id).toLongLong();
        line.wareId = value(row, ware).toInt();
        line.number = value(row, number).toDouble();
        line.total = value(row, total).toDouble();
        for (int p = 0; p < 3; ++p)
            line.price[p] = value(row, prices[p]).toDouble();
        // Without a PeiCi field the batch is 0.
        line.batch = value(row, batch).toInt();
        // what a stored line was read with, to find it changed meanwhile; a new line has none
        line.stored.reserve(qsizetype(columns.size()));
        // Only a stored line (ID above 0) gets a read list; a new line's stays empty.
        if (line.id > 0)
            line.read.reserve(qsizetype(columns.size()));
        for (const CopiedColumn& column : columns) {
            // stored and read are indexed like columns, which is what LineColumns' positions rely
            // on.
            line.stored << lines.valueAt(row, column.field);
            if (line.id > 0)
                line.read << lines.originalValueAt(row, column.field);
        }
        out.push_back(std::move(line));
    }
    return out;
}

LineColumns::LineColumns(const std::vector<CopiedColumn>& columns)
{
    // Case-insensitive linear search; -1 when the column is not copied.
    auto indexOf = [&](const char* name) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    for (int p = 0; p < 3; ++p)
        price[p] = indexOf(kPriceColumns[p]);
    number = indexOf("Number");
    batch = indexOf("PeiCi");
    total = indexOf("Total");
    taxTotal = indexOf("TaxTotal");
}

void LineColumns::store(PostedLine& line, int column, const QVariant& value)
{
    // For an uncopied column (-1) only the PostedLine field changes and nothing is stored.
    if (column >= 0)
        line.stored[column] = value;
}

void LineColumns::setPrice(PostedLine& line, MovePrice which, double value) const
{
    // MovePrice indexes both line.price and kPriceColumns, so the same slot names the field and
    // its column.
    line.price[int(which)] = value;
    store(line, price[int(which)], value);
}

void LineColumns::setTotal(PostedLine& line, double value) const
{
    line.total = value;
    store(line, total, value);
}
