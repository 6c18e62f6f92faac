#pragma once

#include "platform/db/ado_filter.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/row_store.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {

enum class DataSetState { Inactive, Browse, Edit, Insert };

// How changes reach the database: not at all, at each post, or held until applied.
enum class LockType { ReadOnly, Optimistic, Batch };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A row's identity that survives navigation, filtering and edits, and opening the
// query again when its rows have the update table's ID; 0 is no row.
using Bookmark = quint64;

// The rows of one query held in memory with a current row, like a client-side
// recordset. Rows are counted among the visible rows (those the filter passes):
// RecNo is 1-based, the notifications' row numbers 0-based.
//
// A post writes back to one table: the only table of the query, or the one set
// with setUpdateTable for joined or grouped queries. It writes only the columns
// that come from that table, keyed by its ID column (or, when the table has none,
// the rowid of the row found by the values it was read with); the other fields
// change in memory only. A new row reads its AutoNumber and the table's defaults
// back. A change to table columns of a query over several tables with no update
// table named cannot be posted.
class DataSet : public QObject {
    Q_OBJECT

public:
    explicit DataSet(Connection& connection, QObject* parent = nullptr);
    ~DataSet() override;

    Connection& connection() const { return *m_connection; }
    // Only while closed.
    void setConnection(Connection& connection);

    // Runs the query (Jet SQL unless told otherwise; parameters bound) and holds
    // its rows; the first row becomes current. Closes what was open before.
    // Throws DbError when the query cannot run; the data set is closed then.
    void open(const QString& sql, Dialect dialect = Dialect::Jet, const QVariantList& params = {});
    // Runs the last query again.
    void open();
    // Runs the query again, keeping the filter and, where it can, the current row
    // (by its ID, else its record number). A pending edit is posted first; changes
    // held in batch mode are dropped.
    void requery();
    void close();
    bool isOpen() const { return m_state != DataSetState::Inactive; }
    QString sql() const { return m_sql; }
    // The dialect and parameters of the last query, to run it again elsewhere.
    Dialect dialect() const { return m_dialect; }
    const QVariantList& params() const { return m_params; }

    LockType lockType() const { return m_lockType; }
    void setLockType(LockType lockType);
    bool isReadOnly() const { return m_lockType == LockType::ReadOnly; }

    // The table that posts write to; empty means the query's only table.
    QString updateTable() const { return m_updateTable; }
    void setUpdateTable(const QString& table);

    // ---- fields ----
    // A calculated field, computed by onCalcFields for each row; added while closed.
    void addCalculatedField(const QString& name, FieldKind kind);
    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index) const;
    // Throws DbError when there is no field of the name (compared without case).
    Field& fieldByName(const QString& name) const;
    Field* findField(const QString& name) const;
    QStringList fieldNames() const;

    // ---- navigation ----
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Posts or cancels a pending edit first, as every move does.
    void first();
    void last();
    void next();
    void prior();
    // 1-based; 0 when there is no current row.
    int recNo() const { return m_current + 1; }
    // Moves to the record; a number outside 1..recordCount() is ignored.
    void setRecNo(int recNo);

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    // Throws DbError when the bookmarked row is gone or filtered out.
    void gotoBookmark(Bookmark bookmark);

    // Makes the first row whose fields equal the values current; false (and the
    // current row kept) when there is none. NULL matches NULL. Case-insensitive
    // and partial (the field starts with the value) for texts when asked.
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});

    // Values of any visible row (0-based) without moving to it, for views.
    QVariant valueAt(int row, int field) const;
    // The value a data field of a visible row had as it was read or last
    // written, before the changes it holds; invalid for a row not yet stored.
    QVariant originalValueAt(int row, int field) const;
    QString textAt(int row, int field) const;
    // The value of a visible row as a number without building a QVariant:
    // integers and reals, numeric texts; false for null and anything else.
    bool numberAt(int row, int field, double* value) const;
    // A cell of a visible row as stored, for readers of many cells (the
    // export): no QVariant, texts by their number in textPool(); false for a
    // row or field out of range. The numbers hold until the data set closes.
    bool storedCellAt(int row, int field, StoredCell* cell) const;
    const TextPool& textPool() const { return m_store.texts(); }
    // Counts every change of rows or values (open, edits, inserts, deletes, a
    // filter that shows other rows); views compare it to skip work when
    // nothing changed, for example after the controls are enabled again.
    quint64 changeCount() const { return m_changeCount; }

    // ---- editing ----
    DataSetState state() const { return m_state; }
    bool isModified() const { return m_modified; }
    // Edit of an empty data set inserts. Throws DbError when read-only.
    void edit();
    // A new row before the current one / after the last one; onNewRecord fills it.
    void insert();
    void append();
    // Writes the row (optimistic) or holds it (batch). Throws DbError when the
    // database refuses; the row then stays in edit or insert state.
    void post();
    void cancel();
    // Deletes the current row (a pending insert is cancelled). Throws DbError on an
    // empty data set or when the database refuses.
    void deleteRecord();

    // Batch mode: writes every held change in one step (all or nothing; inside a
    // transaction of the caller when one is open). Throws DbError and keeps the
    // held changes when the database refuses one.
    void applyUpdates();
    void cancelUpdates();
    bool hasPendingUpdates() const;
    // Whether a visible row holds other values than were read or last written:
    // a row not yet stored (a new row being inserted too), or a data field whose
    // value differs, numbers compared as numbers and a null as an empty text.
    // decimals, when given, names per field the decimals its numbers are kept
    // and shown with: they are compared rounded to them (a negative count or
    // none given: exactly), so a value reckoned again a hair off is no change.
    bool rowDiffers(int row, const std::function<int(const QString& field)>& decimals = {}) const;
    // Batch mode: the values a field had as read in the rows deleted and held
    // until applied (rows inserted and deleted again are not among them).
    QVariantList heldDeletions(const QString& field) const;

    // ---- filter ----
    // The filter in ADO syntax ("Name Like '*abc*' and Price>'5'"), active while
    // filtered is on. Bad text throws DbError and leaves the filter that was in
    // force. A filter set while closed is checked at open and
    // dropped there when it does not fit the fields.
    QString filter() const { return m_filter.text(); }
    void setFilter(const QString& text);
    bool isFiltered() const { return m_filtered; }
    void setFiltered(bool filtered);

    // ---- views ----
    // Nesting switch for bound views: while disabled no notification is sent; the
    // last enable sends one dataReset.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // ---- events ----
    std::function<void(DataSet&)> beforePost;   // may throw to stop the post
    std::function<void(DataSet&)> afterPost;
    std::function<void(DataSet&)> afterScroll;  // after open and after a move to another row
    std::function<void(DataSet&)> onNewRecord;  // a new row, in insert state
    std::function<void(DataSet&)> onCalcFields; // set the calculated fields of the current row

signals:
    // Row numbers are 0-based among the visible rows.
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);
    // Everything may have changed: fields, rows, current row, state.
    void dataReset();
    void stateChanged(db::DataSetState state);

private:
    friend class Field;
    // Erased: the slot's row is gone (deleted and written, or a cancelled insert).
    enum RowStatus : quint8 { Unchanged, Modified, Inserted, Deleted, Erased };
    struct RowImage;
    struct Writer;
    // What a changed or new row keeps beside its cells.
    struct Change {
        QVariantList original;       // data fields as the database holds them
        std::vector<bool> assigned;  // data fields set since the row was inserted
    };

    int activeSlot() const;
    int newSlot(Bookmark bookmark);
    RowImage image(int slot) const;
    void restore(int slot, const RowImage& image);
    // Takes the values a write left in the database as the row's saved state.
    void markSaved(int slot, const QVariantList& values, qint64 rowid, bool rowidKnown);
    void setRowid(int slot, qint64 rowid, bool known);
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant& value);
    void checkOpen() const;
    void checkBrowseMode();
    void checkWritable() const;
    void setState(DataSetState state);
    void moveTo(int index, bool bof, bool eof);
    void startInsert(int position);
    void calculate(int slot);
    void calculateAll();
    void rebuildView();
    void refilter();
    void bindFilter(AdoFilter& filter, std::vector<int>& fields) const;
    bool passesFilter(int slot) const;
    void removeCurrentFromView();
    void eraseRow(int slot);
    struct AppliedRow;
    void markApplied(const std::vector<AppliedRow>& applied);
    void resolveUpdateTarget();
    void notifyReset();
    void touched() { ++m_changeCount; }

    Connection* m_connection;
    QString m_sql;
    Dialect m_dialect = Dialect::Jet;
    QVariantList m_params;
    LockType m_lockType = LockType::Optimistic;
    QString m_updateTable;

    struct CalculatedField {
        QString name;
        FieldKind kind;
    };
    std::vector<CalculatedField> m_calculatedDefs;
    std::vector<std::unique_ptr<Field>> m_fields;
    int m_dataFieldCount = 0;

    // Rows live in slots of the store: data fields, then calculated fields.
    // Beside the cells, by slot: the bookmark and the status. Original values,
    // assigned flags and rowids exist only for rows that were changed or written.
    RowStore m_store;
    std::vector<Bookmark> m_bookmarks;
    std::vector<quint8> m_status;
    std::unordered_map<int, qint64> m_rowids;  // once known
    std::unordered_map<int, Change> m_changes;
    std::vector<int> m_rows;  // slots in query order; held deletions stay here
    // Set while applied rows wait for an enclosing transaction to commit; a new
    // flag on close, so a late commit does not touch rows read again.
    std::shared_ptr<bool> m_appliedAwaitingCommit = std::make_shared<bool>(false);
    std::vector<int> m_view;  // the visible slots
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    Bookmark m_nextBookmark = 1;
    quint64 m_changeCount = 0;

    DataSetState m_state = DataSetState::Inactive;
    bool m_modified = false;
    int m_editSlot = -1;
    std::unique_ptr<RowImage> m_editBackup;
    int m_calcSlot = -1;

    AdoFilter m_filter;
    std::vector<int> m_filterFields;  // field index of each name the filter uses
    bool m_filtered = false;
    int m_disableCount = 0;

    // Where posts go: the table, its key column (ID) and the field holding it.
    QString m_targetTable;
    QString m_targetKeyColumn;
    int m_keyField = -1;
    // What every post to the target reads alike, made at the first post: the
    // fields of its columns, and the statement that reads a new row back.
    struct WriteTarget {
        bool made = false;
        std::vector<int> ownFields;
        QString readBack;
    };
    WriteTarget m_writeTarget;
};

// Keeps a data set's bound views quiet for as long as it lives, whatever way
// the scope is left.
class ControlsDisabled {
public:
    explicit ControlsDisabled(DataSet& dataSet) : m_dataSet(dataSet) { m_dataSet.disableControls(); }
    ~ControlsDisabled() { m_dataSet.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    DataSet& m_dataSet;
};

// The values of the current row, in field order: what was typed, to be put
// back when a save that failed took the row away.
QVariantList rowValues(const DataSet& dataSet);
// Writes values taken by rowValues into the current row (in edit or insert
// state), except its ID and the fields no one writes (auto-increment, calculated).
void putRowValues(DataSet& dataSet, const QVariantList& values);

}  // namespace db

Q_DECLARE_OPERATORS_FOR_FLAGS(db::LocateOptions)
