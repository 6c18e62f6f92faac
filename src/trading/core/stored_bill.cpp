/*
 * Refuses a bill's save when others changed it after it was read. CheckStoredBill compares the
 * stored header with the header data set's original values and refuses a final bill unless its
 * kind is saved as an order. It then reruns the lines query to find lines it did not read, and
 * reads each kept or deleted line by ID. Such a line must still belong to the bill, with its
 * copied columns unchanged. Any mismatch throws BillStateChangedError with one fixed message.
 */
#include "trading/core/stored_bill.h"

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "trading/core/bill_kinds.h"

#include <QSet>
#include <QStringList>

namespace {

QString quotedName(const QString& name) { return u'"' + name + u'"'; }

// Two nulls match, and a null never matches a value. Numbers compare as doubles when neither side
// is a string, so 5 and 5.0 match; otherwise the text is compared, so the string "5.0" and 5
// differ.
bool sameStoredValue(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber), y = b.toDouble(&bNumber);
    const bool numeric = a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString;
    return numeric && aNumber && bNumber ? x == y : a.toString() == b.toString();
}

BillStateChangedError storedBillChanged()
{
    return BillStateChangedError(QStringLiteral("单据状态已改变，不能保存，请重新打开单据后重试！"));
}

// The stored header: still there, as the header data set read it, and not final.
void checkStoredHeader(db::Connection& connection, const BillKind& kind, const db::DataSet& header)
{
    const QString table = QLatin1String(kind.headerTable);
    db::Statement& stored = connection.cachedStatement(QStringLiteral("SELECT * FROM %1 WHERE ID = ?1").arg(table),
                                                       {header.fieldByName(QStringLiteral("ID")).value()});
    if (!stored.step()) {
        stored.reset();
        throw storedBillChanged();  // deleted meanwhile
    }
    // The data set's current record, as the 0-based row that originalValueAt takes.
    const int row = header.recNo() - 1;
    bool same = true;
    int type = 0;
    // A stored column is compared only with fields that come from that column of the header table,
    // so calculated fields and fields of joined tables are skipped. After the first difference the
    // inner loop stops, but Type is still read.
    for (int column = 0; column < stored.columnCount(); ++column) {
        const QString name = stored.columnName(column);
        if (name.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
            type = stored.value(column).toInt();
        for (int i = 0; i < header.fieldCount() && same; ++i) {
            const db::Field& field = header.field(i);
            if (!field.isCalculated() && field.originColumn().compare(name, Qt::CaseInsensitive) == 0 &&
                field.originTable().compare(table, Qt::CaseInsensitive) == 0)
                same = sameStoredValue(stored.value(column), header.originalValueAt(row, i));
        }
    }
    stored.reset();
    // posted, reversed and reversing bills are final; orders stay editable
    const bool final = type == kBillPosted || type == kBillReversed || type == kBillReversing;
    // A posted bill of a kind not saved as an order is refused even when every value matches.
    if (!same || (final && !kind.savedAsOrder))
        throw storedBillChanged();
}

// No line came into the bill since its lines were read: their query shows no
// line now that it did not show then. Lines the query never shows (allocation
// lines for reversed bills) are no lines of the editor's and stay out of it.
void checkNoLineAdded(db::Connection& connection, const BillKind& kind, const db::DataSet& lines,
                      const std::vector<PostedLine>& rows, const QVariantList& deleted)
{
    // The IDs the editor knows: lines read with a stored ID, plus deleted ones. New lines, with ID
    // 0 or below, are left out.
    QSet<qint64> read;
    for (const PostedLine& row : rows)
        if (row.id > 0)
            read.insert(row.id);
    for (const QVariant& id : deleted)
        read.insert(id.toLongLong());
    // Reruns the data set's own query with its parameters, so the same filter decides which lines
    // count.
    db::Statement again = connection.prepare(lines.sql(), lines.dialect(), lines.params());
    int key = -1;
    for (int i = 0; i < again.columnCount() && key < 0; ++i)
        if (again.originColumn(i).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
            again.originTable(i).compare(QLatin1String(kind.lineTable), Qt::CaseInsensitive) == 0)
            key = i;
    // Without the line table's ID column the query's lines cannot be compared at all.
    if (key < 0)
        throw PostingError(QStringLiteral("单据明细的查询没有ID"));
    while (again.step())
        if (!read.contains(again.value(key).toLongLong()))
            throw storedBillChanged();
}

}  // namespace

void CheckStoredBill(db::Connection& connection, const BillKind& kind, const db::DataSet& header,
                     const std::vector<CopiedColumn>& columns, const std::vector<PostedLine>& rows,
                     const QVariantList& deleted, const db::DataSet& lines)
{
    checkStoredHeader(connection, kind, header);
    const qint64 billId = header.fieldByName(QStringLiteral("ID")).asInteger();
    checkNoLineAdded(connection, kind, lines, rows, deleted);
    // every line read with the bill is still one of its lines, as it was read
    QStringList names = {QStringLiteral("IndexID")};
    for (const CopiedColumn& column : columns)
        names << quotedName(column.column);
    db::Statement line = connection.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?1")
                                                .arg(names.join(u','), QLatin1String(kind.lineTable)),
                                            db::Dialect::Sqlite);
    auto unchanged = [&](qint64 id, const QVariantList& read) {
        line.reset();
        line.bind(1, id);
        // A missing line, or one now under another bill, fails. For deleted lines read is empty,
        // so only the owner is checked.
        bool same = line.step() && line.value(0).toLongLong() == billId;
        for (int i = 0; same && i < read.size(); ++i)
            same = sameStoredValue(line.value(i + 1), read.at(i));
        line.reset();
        return same;
    };
    for (const PostedLine& row : rows)
        if (row.id > 0 && !unchanged(row.id, row.read))
            throw storedBillChanged();
    // A deleted line must still be stored under this bill, so a line that someone else removed or
    // moved also refuses the save.
    for (const QVariant& id : deleted)
        if (id.toLongLong() > 0 && !unchanged(id.toLongLong(), {}))
            throw storedBillChanged();
}
