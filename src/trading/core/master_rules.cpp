/*
 * Master-data rules checked against the account set without a window: whether a master row is
 * still referenced, whether a goods code is taken, and what a goods pick returns under the costing
 * setting. IsBaseInfoUsed builds a per-kind query with usageQuery and stops at the first row
 * found. ChooseStockBatch hands settings 1 and 2 to AutomaticStockBatch. For setting 3 it counts
 * the ware's stock rows and calls the caller's pickBatch only when there is more than one.
 */
#include "trading/core/master_rules.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/text/gbk_codec.h"

namespace {

// Binds params in order to the Jet-dialect ? markers and answers true as soon as one row comes
// back, so callers never count rows; errors from prepare or step are not caught here.
bool hasRow(db::Connection& connection, const QString& sql, const QVariantList& params)
{
    db::Statement statement = connection.prepare(sql, db::Dialect::Jet);
    statement.bindAll(params);
    return statement.step();
}

// The rows that name a row of the kind, as plain SQLite with ?1 the row's ID:
// purchase, sales and money bills, stock bills, their lines and, for goods and
// warehouses, the stock rows that hold stock (the opening stock included).
QString usageQuery(int code)
{
    // a stock row whose quantity or value is not nothing (what sums of fractions leave over is nothing)
    const QString holdsStock = QStringLiteral(" AND (abs(ifnull(\"Number\", 0)) > 1e-9 OR abs(ifnull(Total, 0)) >= 0.005)");
    // Both WareStock and WareStock0 are searched, and only for rows that hold stock, so an emptied
    // batch or an empty opening row does not block a deletion.
    auto stockRows = [&](const char* column) {
        return QStringLiteral(" UNION ALL SELECT ID FROM WareStock WHERE %1 = ?1").arg(QLatin1String(column)) + holdsStock +
               QStringLiteral(" UNION ALL SELECT ID FROM WareStock0 WHERE %1 = ?1").arg(QLatin1String(column)) + holdsStock;
    };
    // A code without a case gives an empty query, which IsBaseInfoUsed reads as not used; 41 and
    // 42 share the UnitID query.
    switch (code) {
    case 41:
    case 42:
        return QStringLiteral("SELECT ID FROM BillIndex WHERE UnitID = ?1 UNION ALL SELECT ID FROM ExistIndex WHERE UnitID = ?1");
    case 43:
        return QStringLiteral(
            "SELECT ID FROM BillIndex WHERE EmployeID = ?1 UNION ALL SELECT ID FROM ExistIndex WHERE EmployeID = ?1");
    // 44 and 112 both search by WareID; 45 matches either warehouse of a bill (DepotID or
    // DepotID2) and the stock rows' DepotID.
    case 44:
    case 112:
        return QStringLiteral("SELECT ID FROM BillStock WHERE WareID = ?1 UNION ALL SELECT ID FROM BillSale WHERE WareID = ?1"
                              " UNION ALL SELECT ID FROM ExistList WHERE WareID = ?1"
                              " UNION ALL SELECT ID FROM ExistIndex WHERE WareID = ?1") +
               stockRows("WareID");
    case 45:
        return QStringLiteral("SELECT ID FROM BillIndex WHERE DepotID = ?1 OR DepotID2 = ?1"
                              " UNION ALL SELECT ID FROM ExistIndex WHERE DepotID = ?1 OR DepotID2 = ?1") +
               stockRows("DepotID");
    case 46:
        return QStringLiteral("SELECT ID FROM AccountTable WHERE SubjectID = ?1"
                              " UNION ALL SELECT ID FROM BillMoney WHERE WareID = ?1");
    default: return QString();
    }
}

}  // namespace

QString ShortNameOf(const QString& name) { return text::gbkLeft(name, 8); }

bool IsBaseInfoUsed(db::Connection& accountSet, int Code, int ID)
{
    const QString sql = usageQuery(Code);
    // An unknown code or an ID below 1 answers false before the database is touched.
    if (sql.isEmpty() || ID < 1)
        return false;
    try {
        db::Statement statement = accountSet.prepare(sql, db::Dialect::Sqlite, {ID});
        return statement.step();
    } catch (const db::DbError&) {
        return true;
    }
}

bool WareCodeTaken(db::Connection& accountSet, const QString& userCode, qlonglong ownId)
{
    // With ownId above 0 the edited row is excluded, so saving a ware under its own code is not a
    // clash; a new row (0) is compared with every row.
    if (ownId > 0)
        return hasRow(accountSet, QStringLiteral("Select ID From Ware WHERE Usercode=? and ID<>?"),
                      {userCode, ownId});
    return hasRow(accountSet, QStringLiteral("Select ID From Ware WHERE Usercode=?"), {userCode});
}

int AutomaticStockBatch(db::Connection& accountSet, qlonglong wareId, int outOrder, int depotId)
{
    // Returning -1 before any read lets callers tell "not an automatic setting" apart from batch
    // 0, which means the ware has no row.
    if (outOrder != 1 && outOrder != 2)
        return -1;
    return AutomaticStockRow(accountSet, wareId, outOrder, depotId).batch;
}

BatchChoice ChooseStockBatch(db::Connection& accountSet, qlonglong wareId, int outOrder, int depotId,
                             const std::function<int()>& pickBatch)
{
    // The result starts as the bare ware ID; moving average (0) and any setting other than 1, 2 or
    // 3 return it unchanged, not cancelled.
    BatchChoice choice;
    choice.result = QString::number(wareId);
    if (outOrder == 1 || outOrder == 2) {
        choice.result += QLatin1Char(',') + QString::number(AutomaticStockBatch(accountSet, wareId, outOrder, depotId));
        return choice;
    }
    if (outOrder != 3)
        return choice;
    // the batches a bill of the warehouse can issue from: that warehouse's
    db::Statement rows = accountSet.prepare(
        QStringLiteral("SELECT count(*) FROM WareStock WHERE WareID = ?1 AND (?2 < 1 OR DepotID = ?2)"),
        db::Dialect::Sqlite, {wareId, depotId});
    rows.step();
    // With one stock row or none there is nothing to choose, so the bare ID is returned. With two
    // rows and pickBatch returning 5, ware 17 gives "17,5"; a return of 0 gives "17" with
    // cancelled set.
    if (rows.value(0).toInt() <= 1)
        return choice;
    // A missing pickBatch counts as no choice and so cancels.
    const int batch = pickBatch ? pickBatch() : 0;
    if (batch > 0)
        choice.result += QLatin1Char(',') + QString::number(batch);
    else
        choice.cancelled = true;
    return choice;
}
