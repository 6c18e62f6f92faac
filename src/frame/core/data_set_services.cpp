/*
 * Moves rows between data sets and tables of the account set, built on a few data-set steps:
 * opening a query on a connection, posting and applying edits, copying rows field by field, and
 * finding rows. Opening turns a database error into a false result, while the copy loops match
 * fields only by name through copyCommonFields. Several functions detach the data set's controls
 * while they scroll, and SaveToTable and FindRecNo put the caller's current row back afterwards
 * through a saved bookmark. OpenQuery and SaveToTable reach the account set through the global
 * frmData, so they need it to exist first.
 */
#include "frame/core/data_set_services.h"

#include "frame/core/comma_list.h"
#include "frame/core/data_module.h"
#include "frame/core/text_convert.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"

#include <algorithm>

namespace {

// The comparison ignores case, so "id" and "Id" columns are also kept out of every copy and the
// target table keeps its own key.
bool isIdField(const db::Field& field) { return field.name().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; }

// Copies every field of from that to also has, except ID, into to's current row.
void copyCommonFields(const db::DataSet& from, db::DataSet& to)
{
    // The loop runs over the target's fields, so a source field the target lacks is ignored, and
    // calculated and read-only target fields are skipped because they cannot take a value.
    for (int i = 0; i < to.fieldCount(); ++i) {
        db::Field& target = to.field(i);
        if (isIdField(target) || target.isCalculated() || target.isReadOnly())
            continue;
        if (const db::Field* source = from.findField(target.name()))
            target.setValue(source->value());
    }
}

}  // namespace

bool OpenConnQuery(db::Connection& Connection, db::DataSet& DataSet, const QString& SQL)
{
    try {
        // Closing first lets an open data set be reused for another query or another connection.
        DataSet.close();
        DataSet.setConnection(Connection);
        DataSet.open(SQL);
        return true;
    } catch (const db::DbError&) {
        // Closed again so a half-opened data set never stays open; the caller sees only false.
        DataSet.close();
        return false;
    }
}

bool OpenQuery(db::DataSet& DataSet, const QString& SQL) { return OpenConnQuery(frmData->ADOConnet, DataSet, SQL); }

bool DeleteAllRecords(db::DataSet& DataSet)
{
    if (!DataSet.isOpen())
        return false;
    // The guard keeps the attached controls from redrawing for every deleted row and reattaches
    // them on return.
    db::ControlsDisabled quiet(DataSet);
    DataSet.first();
    // Deleting moves the current row on by itself, so the loop ends when the set is empty instead
    // of stepping with next.
    while (!DataSet.isEmpty())
        DataSet.deleteRecord();
    return true;
}

bool SaveDataSet(db::DataSet& DataSet, bool ApplyBatch)
{
    // Only a pending edit or insert is posted; a failing post is not caught here.
    if (DataSet.state() == db::DataSetState::Edit || DataSet.state() == db::DataSetState::Insert)
        DataSet.post();
    if (ApplyBatch) {
        try {
            // Only the batch write is guarded; its failure becomes false.
            DataSet.applyUpdates();
        } catch (const db::DbError&) {
            return false;
        }
    }
    return true;
}

bool SaveToTable(db::DataSet& DataSet, const QString& Table, const QString& KeyField, const QString& SkipField)
{
    bool result = true;
    // One target data set serves every row; OpenQuery closes it and opens it again for each key.
    db::DataSet target(frmData->ADOConnet);
    db::ControlsDisabled quiet(DataSet);
    const db::Bookmark mark = DataSet.bookmark();
    DataSet.first();
    while (!DataSet.eof()) {
        try {
            // An empty SkipField turns skipping off; otherwise a row whose SkipField text is empty
            // is left out.
            const bool skip = !SkipField.isEmpty() && DataSet.fieldByName(SkipField).asString().isEmpty();
            if (!skip) {
                // The key goes into the statement as an integer, so a KeyField value of 12 gives
                // "where ID=12".
                const QString key = QString::number(DataSet.fieldByName(KeyField).asInteger());
                if (!OpenQuery(target, QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" where ID=") + key))
                    throw db::DbError(QStringLiteral("不能打开表 %1").arg(Table));
                // Key 0 always appends, as does a key with no matching row; the new row keeps the
                // ID the table gives it, since ID is never copied.
                if (key == QLatin1String("0") || target.isEmpty())
                    target.append();
                else
                    target.edit();
                copyCommonFields(DataSet, target);
                target.post();
            }
        } catch (const std::exception&) {
            // A failed row cancels the pending append or edit so the next row starts from Browse;
            // the loop then goes on with the next row.
            if (target.isOpen() && target.state() != db::DataSetState::Browse)
                target.cancel();
            result = false;
        }
        // Stepping stays outside the try so a failing row still advances the loop.
        DataSet.next();
    }
    // A bookmark of 0 is taken as none, and a bookmark that is no longer valid is not followed.
    if (mark != 0 && DataSet.bookmarkValid(mark))
        DataSet.gotoBookmark(mark);
    return result;
}

void AppendDataSet(db::DataSet& Source, db::DataSet& Target)
{
    Source.first();
    while (!Source.eof()) {
        Target.append();
        copyCommonFields(Source, Target);
        Source.next();
        Target.post();
    }
}

void CopyDataSet(db::DataSet& Source, db::DataSet& Target, const QString& SourceFields,
                 const QString& TargetFields, const QString& Constants)
{
    // The item count of SourceFields sets how many positions are read; items are numbered from 1.
    // With SourceFields "Code,!CONST", TargetFields "No,Kind" and Constants ",1", each row gets No
    // from Code and Kind set to "1".
    const int count = GetItemCount(SourceFields);
    Source.first();
    while (!Source.eof()) {
        Target.insert();
        for (int i = 1; i <= count; ++i) {
            const QString t = TrimBlanks(GetListItem(TargetFields, i));
            const QString s = TrimBlanks(GetListItem(SourceFields, i));
            const QString c = TrimBlanks(GetListItem(Constants, i));
            // An empty target item skips its position; an empty source item that is not "!CONST"
            // leaves the target field unset.
            if (t.isEmpty())
                continue;
            if (s == QLatin1String("!CONST"))
                Target.fieldByName(t).setValue(c);
            else if (!s.isEmpty())
                Target.fieldByName(t).setValue(Source.fieldByName(s).value());
        }
        Source.next();
        Target.post();
    }
}

bool JoinDataSetFields(db::DataSet& DataSet, QString& F1, QString& F2, QString& F3, const QString& Sep)
{
    // A closed data set leaves the three field names in place.
    if (!DataSet.isOpen())
        return true;
    QString* lists[3] = {&F1, &F2, &F3};
    if (DataSet.isEmpty()) {
        for (QString* list : lists)
            list->clear();
        return false;
    }
    // Fields are looked up once by name, before the loop walks the rows.
    db::Field* fields[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!lists[i]->isEmpty())
            fields[i] = &DataSet.fieldByName(*lists[i]);
    QString joined[3];
    // The walk starts at the current row, not the first, and leaves the data set at its end.
    while (!DataSet.eof()) {
        for (int i = 0; i < 3; ++i)
            if (fields[i])
                joined[i] += TrimBlanks(fields[i]->asString()) + Sep;
        DataSet.next();
    }
    // Each name is replaced by its list; a list not wanted comes back empty.
    for (int i = 0; i < 3; ++i)
        *lists[i] = joined[i];
    return true;
}

QString GetFieldTypeName(const db::Field& Field)
{
    switch (Field.kind()) {
    case db::FieldKind::Unknown:
        return QStringLiteral("Unk");
    case db::FieldKind::Memo:  // shown as text, but named by no kind
    case db::FieldKind::AutoInc:
    case db::FieldKind::Blob:
        return {};
    default:
        // Every other kind is named by the grid kind it maps to.
        return db::gridKindName(db::gridKindOf(Field.kind()));
    }
}

int FindRecNo(db::DataSet& DataSet, const QString& Field, const QVariant& Value)
{
    if (!DataSet.isOpen())
        return 0;
    db::ControlsDisabled quiet(DataSet);
    const db::Bookmark mark = DataSet.bookmark();
    // The first row holding the value or no value at all.
    const int withValue = DataSet.locate(Field, Value) ? DataSet.recNo() : 0;
    const int withNull = DataSet.locate(Field, QVariant()) ? DataSet.recNo() : 0;
    if (mark != 0 && DataSet.bookmarkValid(mark))
        DataSet.gotoBookmark(mark);
    // When only one search found a row its number is the sum, since the other is 0. With the value
    // at row 5 and a NULL at row 2 the result is 2.
    if (withValue == 0 || withNull == 0)
        return withValue + withNull;
    return std::min(withValue, withNull);
}

bool LocateRecord(db::DataSet& DataSet, const QString& Field, const QVariant& Value)
{
    db::ControlsDisabled quiet(DataSet);
    return DataSet.locate(Field, Value);
}
