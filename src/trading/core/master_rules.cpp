#include "trading/core/master_rules.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/text/gbk_codec.h"

namespace {

bool hasRow(db::Connection& connection, const QString& sql, const QVariantList& params)
{
    db::Statement statement = connection.prepare(sql, db::Dialect::Jet);
    statement.bindAll(params);
    return statement.step();
}

QString usageQuery(int code)
{
    switch (code) {
    case 41:
    case 42: return QStringLiteral("SELECT ID FROM BillIndex WHERE UnitID=?");
    case 43: return QStringLiteral("SELECT ID FROM BillIndex WHERE EmployeID=?");
    case 44:
    case 112: return QStringLiteral("SELECT ID FROM BillStock WHERE WareID=? UNION SELECT ID FROM BillSale WHERE WareID=?");
    case 45: return QStringLiteral("SELECT ID FROM BillIndex WHERE DepotID=?");
    case 46: return QStringLiteral("SELECT ID FROM AccountTable WHERE SubjectID=?");
    default: return QString();
    }
}

}  // namespace

QString ShortNameOf(const QString& name) { return text::gbkLeft(name, 8); }

bool IsBaseInfoUsed(db::Connection& accountSet, int Code, int ID)
{
    const QString sql = usageQuery(Code);
    if (sql.isEmpty() || ID < 1)
        return false;
    try {
        return hasRow(accountSet, sql, sql.count(QLatin1Char('?')) == 2 ? QVariantList{ID, ID} : QVariantList{ID});
    } catch (const db::DbError&) {
        return true;
    }
}

bool WareCodeTaken(db::Connection& accountSet, const QString& userCode, qlonglong ownId)
{
    if (ownId > 0)
        return hasRow(accountSet, QStringLiteral("Select ID From Ware WHERE Usercode=? and ID<>?"),
                      {userCode, ownId});
    return hasRow(accountSet, QStringLiteral("Select ID From Ware WHERE Usercode=?"), {userCode});
}

int AutomaticStockBatch(db::Connection& accountSet, qlonglong wareId, int outOrder, int depotId)
{
    if (outOrder != 1 && outOrder != 2)
        return -1;
    return AutomaticStockRow(accountSet, wareId, outOrder, depotId).batch;
}

BatchChoice ChooseStockBatch(db::Connection& accountSet, qlonglong wareId, int outOrder, int depotId,
                             const std::function<int()>& pickBatch)
{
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
    if (rows.value(0).toInt() <= 1)
        return choice;
    const int batch = pickBatch ? pickBatch() : 0;
    if (batch > 0)
        choice.result += QLatin1Char(',') + QString::number(batch);
    else
        choice.cancelled = true;
    return choice;
}
