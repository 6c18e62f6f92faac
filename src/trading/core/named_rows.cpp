/*
 * Makes sure the master rows a bill names still exist before it is stored. CheckHeaderRows
 * collects one ID per kHeaderRows entry, zeroes those it need not check, and tests the rest in a
 * single EXISTS statement. CheckLineWares tests each line's ware, reading each distinct ID only
 * once and using the caller's exists callback when one is given. Both throw NamedRowGoneError,
 * worded for the header field or the line.
 */
#include "trading/core/named_rows.h"

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "trading/core/entry_kinds.h"
#include "trading/core/bill_kinds.h"

#include <QHash>
#include <QStringList>
#include <iterator>

namespace {

// A header field naming a master row, the table it names and its word.
struct NamedField {
    const char* field;
    const char* table;
    const char* what;
};

// Entry order is binding: entry n is bound as ?n by headerRowsSql and read back as result column
// n-1 by CheckHeaderRows.
const NamedField kHeaderRows[] = {
    {"UnitID", "Unit", "往来单位"},
    {"EmployeID", "Employe", "经手人"},
    {"DepotID", "Depot", "仓库"},
    {"DepotID2", "Depot", "调入仓库"},
    {"WareID", "Ware", "商品"},  // the assembled ware of 132
};

// Whether each field's row exists, in one statement: ?n is the ID of the n-th field.
QString headerRowsSql()
{
    QStringList exists;
    // With five entries this gives "SELECT EXISTS (SELECT 1 FROM Unit WHERE ID = ?1),…,EXISTS
    // (SELECT 1 FROM Ware WHERE ID = ?5)".
    for (size_t i = 0; i < std::size(kHeaderRows); ++i)
        exists << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE ID = ?%2)")
                      .arg(QLatin1String(kHeaderRows[i].table))
                      .arg(i + 1);
    return QStringLiteral("SELECT ") + exists.join(u',');
}

}  // namespace

QString HeaderRowGoneMessage(const QString& what)
{
    return QStringLiteral("单据的%1已被删除，不能保存，请重新选择%1后重试！").arg(what);
}

QString LineWareGoneMessage(int row)
{
    return QStringLiteral("表格第%1行的商品已被删除，不能保存，请重新选择商品后重试！").arg(row);
}

bool ModeLinesNameWares(int mode)
{
    return EntryFlag(mode, &PurchaseSaleEntry::wareButtons, &StockMoneyEntry::wareButtons);
}

void CheckHeaderRows(db::Connection& connection, const BillKind& kind, const db::DataSet& header, bool changedOnly)
{
    // recNo counts from 1, while originalValueAt takes a row from 0.
    const int row = header.recNo() - 1;
    QVariantList ids;
    bool any = false;
    for (const NamedField& named : kHeaderRows) {
        const db::Field* field = header.findField(QLatin1String(named.field));
        // A field that is absent or NULL counts as 0, and 0 is never checked.
        qint64 id = field && !field->isNull() ? field->asInteger() : 0;
        // the header's ware moves only in an assembly bill; other kinds leave it unread
        if (QLatin1String(named.table) == QLatin1String("Ware") && !kind.movesHeaderWare)
            id = 0;
        // Under changedOnly, an unchanged field is dropped; for example DepotID read as 3 and
        // still 3 becomes 0.
        if (changedOnly && field && header.originalValueAt(row, field->index()).toLongLong() == id)
            id = 0;
        any = any || id > 0;
        ids << id;
    }
    // When every ID is 0 no statement runs at all.
    if (!any)
        return;
    static const QString sql = headerRowsSql();
    // All five IDs are bound, zeros included; a zero's EXISTS result is ignored by the loop below.
    db::Statement& exists = connection.cachedStatement(sql, ids);
    exists.step();
    for (size_t i = 0; i < std::size(kHeaderRows); ++i) {
        if (ids.at(int(i)).toLongLong() > 0 && exists.value(int(i)).toInt() == 0) {
            // The cached statement is reset before the throw so that its next user does not find
            // it mid-step.
            exists.reset();
            throw NamedRowGoneError(HeaderRowGoneMessage(QString::fromUtf8(kHeaderRows[i].what)));
        }
    }
    exists.reset();
}

void CheckLineWares(db::Connection& connection, const std::vector<int>& wares, const std::function<bool(int)>& exists)
{
    // Caches each ware's answer, so a ware repeated on many lines is read once; lines are checked
    // in order and the first missing one throws.
    QHash<int, bool> stored;
    auto read = [&](int ware) {
        if (exists)
            return exists(ware);
        db::Statement& s = connection.cachedStatement(QStringLiteral("SELECT NULL FROM Ware WHERE ID = ?1"), {ware});
        const bool found = s.step();
        s.reset();
        return found;
    };
    for (size_t row = 0; row < wares.size(); ++row) {
        const int ware = wares[row];
        // Lines without a ware (0 or below) are skipped.
        if (ware <= 0)
            continue;
        auto known = stored.find(ware);
        if (known == stored.end())
            known = stored.insert(ware, read(ware));
        if (!known.value())
            throw NamedRowGoneError(LineWareGoneMessage(int(row) + 1));
    }
}
