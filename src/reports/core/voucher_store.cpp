/*
 * Persists and reads accounting vouchers. SaveVoucher and DeleteVoucher write AccountIndex headers
 * and AccountTable lines inside a db::Transaction, while the remaining functions only build query
 * text or classify field names.
 */
#include "reports/core/voucher_store.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

int SaveVoucher(db::Connection& Connection, const VoucherHeader& Header, const std::vector<VoucherLine>& Lines,
                const QList<int>& DeletedLines)
{
    // commit is reached only after every write. Any exec that throws skips it and leaves the
    // transaction uncommitted.
    db::Transaction transaction(Connection);
    int id = Header.id;
    // Header values are in column order and shared by the INSERT and the UPDATE; the UPDATE
    // appends the ID for its WHERE.
    const QVariantList header{Header.mode, Header.date, Header.userCode, Header.accessory, Header.memo,
                              Header.makerId};
    if (id == 0) {
        Connection.exec(QStringLiteral("INSERT INTO AccountIndex (\"Mode\", \"Date\", UserCode, Accessory, Memo, "
                                       "EmployeID1) VALUES (?, ?, ?, ?, ?, ?)"),
                        db::Dialect::Sqlite, header);
        // The new header's ID becomes the IndexID of every line written below, so the header
        // insert must precede the lines.
        id = int(Connection.lastInsertId());
    } else if (Header.changed) {
        Connection.exec(QStringLiteral("UPDATE AccountIndex SET \"Mode\"=?, \"Date\"=?, UserCode=?, Accessory=?, "
                                       "Memo=?, EmployeID1=? WHERE ID=?"),
                        db::Dialect::Sqlite, QVariantList(header) << id);
    }
    // Deleted lines are removed by their own ID alone, without checking which voucher they belong
    // to, and this happens before any line is written.
    for (int lineId : DeletedLines)
        Connection.exec(QStringLiteral("DELETE FROM AccountTable WHERE ID=?"), db::Dialect::Sqlite, {lineId});
    for (const VoucherLine& line : Lines) {
        // Updates also rewrite IndexID, so an existing line given here is attached to this voucher
        // whatever it belonged to before.
        const QVariantList values{id, line.summary, line.subjectName, line.subjectId, line.debit, line.credit};
        if (line.id == 0)
            Connection.exec(QStringLiteral("INSERT INTO AccountTable (IndexID, Summary, SubjectName, SubjectID, "
                                           "DebitTotal, LenderTotal) VALUES (?, ?, ?, ?, ?, ?)"),
                            db::Dialect::Sqlite, values);
        else
            Connection.exec(QStringLiteral("UPDATE AccountTable SET IndexID=?, Summary=?, SubjectName=?, "
                                           "SubjectID=?, DebitTotal=?, LenderTotal=? WHERE ID=?"),
                            db::Dialect::Sqlite, QVariantList(values) << line.id);
    }
    transaction.commit();
    return id;
}

bool DeleteVoucher(db::Connection& Connection, int ID)
{
    try {
        db::Transaction transaction(Connection);
        // A DbError from either delete returns false without committing. Exceptions of any other
        // type are not caught.
        Connection.exec(QStringLiteral("DELETE FROM AccountIndex WHERE ID=?"), db::Dialect::Sqlite, {ID});
        Connection.exec(QStringLiteral("DELETE FROM AccountTable WHERE IndexID=?"), db::Dialect::Sqlite, {ID});
        transaction.commit();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

QString VoucherSQL(QChar Kind, int Number)
{
    // Kind is compared case-sensitively, so 'm' or 'l' gives an empty string.
    if (Kind == u'M')
        return QStringLiteral("Select * from AccountIndex Where ID=") + QString::number(Number);
    if (Kind == u'L')
        return QStringLiteral("Select * from AccountTable Where IndexID=") + QString::number(Number);
    return QString();
}

QString AccountQuerySQL(const QDate& From, const QDate& To)
{
    const QString format = QStringLiteral("yyyy/MM/dd");
    // Dates are inlined as #yyyy/MM/dd# literals. The WHERE repeats the join condition, which
    // drops vouchers without a matching employee despite the LEFT JOIN.
    return QStringLiteral("SELECT A.ID, A.UserCode, A.Date, A.Accessory, A.Memo, E1.Name AS EName1 "
                          "FROM AccountIndex AS A LEFT JOIN Employe AS E1 ON A.EmployeID1 = E1.ID "
                          "WHERE (A.EmployeID1=E1.[ID]) AND (A.[Date] BETWEEN #")
           + From.toString(format) + QStringLiteral("# AND #") + To.toString(format) + QStringLiteral("#)");
}

bool IsMoneyField(const QString& FieldName)
{
    // Only the two line amount columns count as money.
    return FieldName == QLatin1String("DebitTotal") || FieldName == QLatin1String("LenderTotal");
}
