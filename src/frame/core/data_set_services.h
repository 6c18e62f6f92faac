#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Connection;
class DataSet;
class Field;
}  // namespace db

// Database services over the program's data sets. Opening reports failure only
// by its result; a failed post throws db::DbError in SaveDataSet, AppendDataSet
// and CopyDataSet, while SaveToTable returns false and goes on.

// Closes the data set, points it at Connection and opens SQL on it. False (the
// data set closed) when the query cannot run.
bool OpenConnQuery(db::Connection& Connection, db::DataSet& DataSet, const QString& SQL);
// OpenConnQuery on the account set.
bool OpenQuery(db::DataSet& DataSet, const QString& SQL);

// Deletes every row; false when the data set is closed.
bool DeleteAllRecords(db::DataSet& DataSet);

// Posts a pending edit (a failed post throws); with ApplyBatch also writes the
// held batch changes, false when that fails.
bool SaveDataSet(db::DataSet& DataSet, bool ApplyBatch);

// Stores every row of DataSet into Table of the account set: a row whose
// KeyField names an existing row (by ID) updates it, any other row is inserted;
// a row whose SkipField is empty is left out. Copies the fields both have,
// except ID. False when a row could not be written; the other rows are written.
bool SaveToTable(db::DataSet& DataSet, const QString& Table, const QString& KeyField, const QString& SkipField);

// Appends every Source row to Target, copying the fields both have except ID.
void AppendDataSet(db::DataSet& Source, db::DataSet& Target);

// Inserts every Source row into Target through three parallel comma lists:
// Target's field TargetFields[i] gets Source's field SourceFields[i], or the
// text Constants[i] where the source item is "!CONST".
void CopyDataSet(db::DataSet& Source, db::DataSet& Target, const QString& SourceFields,
                 const QString& TargetFields, const QString& Constants);

// The trimmed values of up to three fields from the current row to the end,
// each followed by Sep. F1..F3 name the fields on entry (empty: not wanted) and
// receive the lists. A closed data set: true, F1..F3 unchanged; no rows: all
// empty and false.
bool JoinDataSetFields(db::DataSet& DataSet, QString& F1, QString& F2, QString& F3, const QString& Sep);

// "Str", "Int" (every number), "Bool", "Date", "Unk" for a field of no known
// type, and an empty text for any other kind.
QString GetFieldTypeName(const db::Field& Field);

// The record number of the first row whose Field equals Value or is NULL; 0
// when there is none or the data set is closed. The current row is kept.
int FindRecNo(db::DataSet& DataSet, const QString& Field, const QVariant& Value);

// Makes the first row whose Field equals Value exactly (case and whole value)
// current; false when there is none.
bool LocateRecord(db::DataSet& DataSet, const QString& Field, const QVariant& Value);
