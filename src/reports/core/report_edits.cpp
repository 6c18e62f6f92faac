/*
 * Writes edited report rows back to their table and recomputes the derived values of the current
 * row. SaveReportRows builds one INSERT and one UPDATE over the columns the table and the data set
 * share. For each changed bookmark, it updates when the key finds a table row and inserts
 * otherwise. TWageCalculator rewrites item names to V0, V1, ... and compiles each expression once;
 * calcRow feeds it the row's values and writes back only the results that changed.
 */
#include "reports/core/report_edits.h"

#include "formula/compile_calc.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <cmath>

namespace {

// Items are positional: "a,,b," gives a, blank, b, so index i pairs across the names, fields and
// expressions lists of one wage item set.
QStringList PairedItems(const QString& list)
{
    // Every item counts (blank ones too); the list ends with a comma.
    QStringList items = list.split(QLatin1Char(','));
    if (!items.isEmpty() && list.endsWith(QLatin1Char(',')))
        items.removeLast();
    return items;
}

QStringList TableColumns(db::Connection& connection, const QString& table)
{
    db::Statement s =
        connection.prepare(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(db::quotedName(table)), db::Dialect::Sqlite);
    QStringList columns;
    for (int c = 0; c < s.columnCount(); ++c)
        columns << s.columnName(c);
    return columns;
}

bool TableRowExists(db::Connection& connection, const QString& table, const QVariant& key)
{
    db::Statement s = connection.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(db::quotedName(table)),
                                         db::Dialect::Sqlite, {key});
    return s.step();
}

}  // namespace

bool SaveReportRows(db::DataSet& rows, const TReportEdit& edit, const std::vector<db::Bookmark>& changed)
{
    db::Connection& connection = rows.connection();
    QStringList columns;
    // ID is never copied: an update finds its row through the key, and an insert leaves ID out.
    for (const QString& column : TableColumns(connection, edit.table))
        if (column.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 && rows.findField(column))
            columns << column;
    QStringList quoted, marks, sets;
    for (const QString& column : columns) {
        quoted << db::quotedName(column);
        marks << QStringLiteral("?");
        sets << db::quotedName(column) + QStringLiteral(" = ?");
    }
    const QString table = db::quotedName(edit.table);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(table, sets.join(QLatin1Char(',')));

    bool allWritten = true;
    db::Transaction transaction(connection);
    // Each step moves the data set's current row. Rows whose bookmark is no longer valid, and rows
    // with a blank skip field, are passed over.
    for (db::Bookmark bookmark : changed) {
        if (!rows.bookmarkValid(bookmark))
            continue;
        rows.gotoBookmark(bookmark);
        if (!edit.skip.isEmpty() && rows.fieldByName(edit.skip).isNull())
            continue;
        QVariantList values;
        for (const QString& column : columns)
            values << rows.fieldByName(column).value();
        const QVariant key = rows.fieldByName(edit.key).value();
        try {
            // A null or zero key, or one with no table row, inserts: a row read with WSID 0 or a
            // null WID becomes a new table row.
            if (key.isValid() && key.toLongLong() != 0 && TableRowExists(connection, edit.table, key)) {
                values << key;
                connection.exec(update, db::Dialect::Sqlite, values);
            } else {
                connection.exec(insert, db::Dialect::Sqlite, values);
            }
        } catch (const db::DbError&) {
            allWritten = false;
        }
    }
    transaction.commit();
    return allWritten;
}

QString SubstituteWageItems(const QString& expression, const QStringList& names, const QStringList& values)
{
    std::vector<int> order;
    for (int i = 0; i < names.size(); ++i)
        if (!names[i].trimmed().isEmpty())
            order.push_back(i);
    // Longest name first; stable_sort keeps list order among names of equal length, and blank
    // names never match.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return names[a].size() > names[b].size(); });
    QString result;
    // At each position the first, longest, matching name is replaced and skipped; otherwise one
    // character is copied. With names A and AB and values V0 and V1, "AB+A" becomes "(V1)+(V0)".
    for (int pos = 0; pos < expression.size();) {
        bool replaced = false;
        for (int i : order) {
            if (QStringView(expression).mid(pos).startsWith(names[i])) {
                const QString value = values.value(i).trimmed();
                result += QLatin1Char('(') + (value.isEmpty() ? QStringLiteral("0") : value) + QLatin1Char(')');
                pos += int(names[i].size());
                replaced = true;
                break;
            }
        }
        if (!replaced)
            result += expression[pos++];
    }
    return result;
}

// An item's formula with the item names as variables V0, V1, ... (in field
// list order), compiled once.
struct TWageCalculator::Item {
    int field = 0;
    std::unique_ptr<TCompile> compiler;
    // False when compiling fails; calcRow then writes 0 for the item.
    bool compiled = false;
};

TWageCalculator::TWageCalculator(const TWageItemLists& wage)
{
    const QStringList names = PairedItems(wage.names);
    m_fields = PairedItems(wage.fields);
    const QStringList expressions = PairedItems(wage.expressions);
    QStringList variables;
    // Variable Vi stands for field i whether or not that item has an expression, so any item can
    // be referenced.
    for (int i = 0; i < m_fields.size(); ++i) {
        m_fields[i] = m_fields[i].trimmed();
        variables << QStringLiteral("V%1").arg(i);
        m_variables.push_back(variables.last().toStdString());
    }
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString expression = expressions.value(i).trimmed();
        if (expression.isEmpty())
            continue;
        Item item;
        item.field = i;
        item.compiler = std::make_unique<TCompile>();
        item.compiled = item.compiler->CompileText(SubstituteWageItems(expression, names, variables));
        m_items.push_back(std::move(item));
    }
}

TWageCalculator::~TWageCalculator() = default;

void TWageCalculator::calcRow(db::DataSet& rows)
{
    std::vector<double> values;
    values.reserve(size_t(m_fields.size()));
    for (const QString& field : m_fields) {
        const db::Field& f = rows.fieldByName(field);
        values.push_back(f.isNull() ? 0.0 : f.asFloat());
    }
    // One pass in list order: an item sees the new values of earlier items. A formula naming a
    // later computed item reads that item's value from before this pass.
    for (Item& item : m_items) {
        double value = 0;
        if (item.compiled) {
            for (int v = 0; v < int(values.size()); ++v)
                item.compiler->SetVariable(m_variables[size_t(v)], values[size_t(v)]);
            const long double result = item.compiler->Run();
            // A failed compile, a run error or a non-finite result each write 0.
            if (item.compiler->ErrorCode == 0 && std::isfinite(double(result)))
                value = double(result);
        }
        // A later item that names this one reads its new value.
        values[size_t(item.field)] = value;
        db::Field& target = rows.fieldByName(m_fields[item.field]);
        if (!target.isNull() && target.asFloat() == value)
            continue;  // unchanged: the row is not put into edit
        // Only a browsing row is put into edit; a row already in edit or insert is written
        // directly.
        if (rows.state() == db::DataSetState::Browse)
            rows.edit();
        target.setValue(value);
    }
}

// Compiles every expression on each call; keep one TWageCalculator to recompute many rows.
void CalcWageRow(db::DataSet& rows, const TWageItemLists& wage) { TWageCalculator(wage).calcRow(rows); }

void CalcOpeningTotalRow(db::DataSet& rows)
{
    if (rows.isReadOnly() || rows.isEmpty())
        return;
    const db::Field& number = rows.fieldByName(QStringLiteral("Number"));
    const db::Field& price = rows.fieldByName(QStringLiteral("Price"));
    db::Field& total = rows.fieldByName(QStringLiteral("Total"));
    const double product = (number.isNull() ? 0 : number.asFloat()) * (price.isNull() ? 0 : price.asFloat());
    // The row is left alone when Total already equals the product, or when all three fields are
    // blank. Number 3, Price 2.5 and a blank Total write 7.5; a blank Number with Price 4 writes
    // 0.
    if (total.isNull() ? (number.isNull() && price.isNull()) : total.asFloat() == product)
        return;
    if (rows.state() == db::DataSetState::Browse)
        rows.edit();
    total.setValue(product);
}
