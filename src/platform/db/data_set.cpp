/*
 * Loads a query's result into a RowStore and serves it as a record set: navigation over a filtered
 * view, field access, editing, and writing changes back to one update table. Each row lives in a
 * store slot; m_rows keeps the slots in query order, m_view the visible ones, and m_status,
 * m_changes (original values and assigned flags) and m_rowids hold per-slot state beside it. Edits
 * go through edit() or insert()/append(), then post() or cancel(). Writer builds the SQL: at
 * post() under Optimistic locking, or for every held row in applyUpdates() under Batch. Rows
 * applied inside an enclosing transaction count as saved only when it commits.
 */
#include "platform/db/data_set.h"

#include "platform/db/db_error.h"
#include "platform/db/field_value.h"
#include "platform/db/sql_quote.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>

namespace db {

// One row's values as the writer and the edit backup see them.
struct DataSet::RowImage {
    // values has one entry per field, but original only one per data field, so original.at(i) is
    // valid only for i below m_dataFieldCount.
    QVariantList values;    // data fields, then calculated fields
    QVariantList original;  // data fields as the database holds them
    // One flag per field, set by setFieldValue; for an inserted row it alone decides which columns
    // the INSERT names.
    std::vector<bool> assigned;
    qint64 rowid = 0;
    // When false, rowid is 0 and means nothing; keyClause then looks the row up by its original
    // values.
    bool rowidKnown = false;
    quint8 status = Unchanged;
    bool changed = false;  // had a change record
};

// A row written by applyUpdates: what was written, and what the database now holds.
struct DataSet::AppliedRow {
    // slot is the store slot, and status is the row's status when it was written. written holds
    // the data values sent, and stored the values read back afterwards.
    int slot;
    quint8 status;
    QVariantList written;
    QVariantList stored;
    qint64 rowid;
    bool rowidKnown;
};

namespace {

// Statement::value reports NULL as an invalid QVariant, so both an invalid and a null QVariant
// count as NULL.
bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// Decides whether a field changed. NULL equals only NULL. qlonglong and double compare as doubles,
// so 3 equals 3.0, but a number never equals text such as "3". Bytes compare bytewise; everything
// else compares as text.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    const bool aNumber = a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Double;
    const bool bNumber = b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double;
    if (aNumber && bNumber)
        return a.toDouble() == b.toDouble();
    if (aNumber != bNumber)
        return false;
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

// Key that matches a row across a reopen. The table name is lower-cased, so ("Orders", 42) and
// ("ORDERS", 42) both give "orders", a newline, then "42".
QString rowKey(const QString& table, const QVariant& id)
{
    return table.toLower() + QLatin1Char('\n') + id.toString();
}

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS", looked at in the stored bytes.
bool isoDateShape(std::string_view s, bool* withTime)
{
    // A '0' in the shape marks a position that must hold a digit; every other character must match
    // exactly. Only the lengths 10 and 19 are accepted.
    static constexpr std::string_view shape = "0000-00-00 00:00:00";
    if (s.size() != 10 && s.size() != 19)
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool digit = s[i] >= '0' && s[i] <= '9';
        if (shape[i] == '0' ? !digit : s[i] != shape[i])
            return false;
    }
    *withTime = s.size() == 19;
    return true;
}

// The kind of an expression column without a declared type, from its values.
FieldKind kindFromValues(const RowStore& store, int column)
{
    // dates starts true and only ever turns false; it counts only when texts is set.
    bool integers = false, reals = false, texts = false, blobs = false, dates = true, times = false;
    QSet<quint32> seen;  // each distinct text is looked at once
    for (int slot = 0; slot < store.slotCount(); ++slot) {
        const StoredCell cell = store.cell(slot, column);
        switch (cell.type) {
        case RowStore::Integer:
            integers = true;
            break;
        case RowStore::Real:
            reals = true;
            break;
        case RowStore::Text: {
            texts = true;
            // Once one text has failed, later texts are not examined. A textId already seen is
            // skipped, so a repeated text is parsed once.
            if (!dates || seen.contains(cell.textId()))
                break;
            seen.insert(cell.textId());
            const std::string_view text = store.texts().utf8(cell.textId());
            bool withTime = false;
            // A text fits a date only if it has the shape and parseDateTime also accepts it.
            if (!isoDateShape(text, &withTime) ||
                !parseDateTime(QString::fromLatin1(text.data(), qsizetype(text.size()))))
                dates = false;
            else if (withTime)
                times = true;
            break;
        }
        case RowStore::Blob:
            blobs = true;
            break;
        case RowStore::Null:
            break;
        }
    }
    // Precedence: any blob gives Blob. Any text gives String, unless every distinct text is a date
    // and no number appears. Then reals give Float, then integers give Integer; a column of NULLs
    // only gives Unknown.
    if (blobs)
        return FieldKind::Blob;
    if (texts) {
        if (dates && !integers && !reals)
            return times ? FieldKind::DateTime : FieldKind::Date;
        return FieldKind::String;
    }
    if (reals)
        return FieldKind::Float;
    if (integers)
        return FieldKind::Integer;
    return FieldKind::Unknown;
}

}  // namespace

// ---- writing rows back ----

namespace {

// A statement's text made from a table and some of its columns, made once per
// list of columns: posts of one data set, or of data sets opened alike, write
// the same columns again and again.
QString columnsStatement(const QString& table, const QStringList& columns, bool insert)
{
    struct Made {
        QString table;
        QStringList columns;
        bool insert;
        QString sql;
    };
    // The list is per thread, so it needs no lock. It is searched linearly and compared by table,
    // column list and kind.
    thread_local std::vector<Made> made;
    for (const Made& m : made)
        if (m.insert == insert && m.table == table && m.columns == columns)
            return m.sql;
    QStringList quoted;
    for (const QString& column : columns)
        quoted << quotedName(column);
    QString sql;
    // The SELECT reads back a new row by rowid. An INSERT with no columns uses DEFAULT VALUES,
    // because an empty column list is not valid SQL. Columns A and B give INSERT INTO T (A,B)
    // VALUES (?,?), with every name passed through quotedName.
    if (!insert)
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(quoted.join(QLatin1Char(',')), quotedName(table));
    else if (columns.isEmpty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(table));
    else
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quotedName(table), quoted.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    // a program writes a bounded set of tables and column lists
    if (made.size() < 256)
        made.push_back({table, columns, insert, sql});
    return sql;
}

}  // namespace

// Builds and runs the statements that write one row to the update table.
struct DataSet::Writer {
    // What write returns; post and markApplied store it as the row's saved state.
    struct Result {
        QVariantList values;  // the row's data values as the database now holds them
        qint64 rowid = 0;
        bool rowidKnown = false;
    };

    explicit Writer(DataSet& dataSet) : ds(dataSet) {}

    // The fields that come from the update table, one per column, and the
    // statement reading them back for a new row; made once for the target.
    const WriteTarget& target() const
    {
        // target() is const but writes through the DataSet reference. resolveUpdateTarget and
        // close reset m_writeTarget to {}, and that clears made.
        WriteTarget& target = ds.m_writeTarget;
        if (target.made)
            return target;
        QStringList columns;
        for (int i = 0; i < ds.m_dataFieldCount; ++i) {
            const Field& f = *ds.m_fields[size_t(i)];
            // Only data fields from the target table count, and only the first field for each
            // column, so a column selected twice is written once.
            if (f.originTable().compare(ds.m_targetTable, Qt::CaseInsensitive) != 0 ||
                columns.contains(f.originColumn(), Qt::CaseInsensitive))
                continue;
            columns << f.originColumn();
            target.ownFields.push_back(i);
        }
        // The read-back lists the columns in ownFields order, so result column k belongs to field
        // own[k].
        target.readBack = columnsStatement(ds.m_targetTable, columns, false);
        target.made = true;
        return target;
    }
    const std::vector<int>& ownFields() const { return target().ownFields; }

    // True when any of the fields comes from a table rather than an expression.
    bool hasOrigin(const std::vector<int>& fields) const
    {
        return std::any_of(fields.begin(), fields.end(),
                           [&](int i) { return !ds.m_fields[size_t(i)]->originTable().isEmpty(); });
    }

    // An inserted row reports the fields it had assigned. Any other row reports the data fields
    // whose value differs, by sameValue, from the one it was read with.
    std::vector<int> changedFields(const RowImage& row) const
    {
        std::vector<int> fields;
        for (int i = 0; i < ds.m_dataFieldCount; ++i) {
            const bool changed = row.status == Inserted ? bool(row.assigned[size_t(i)])
                                                             : !sameValue(row.values.at(i), row.original.at(i));
            if (changed)
                fields.push_back(i);
        }
        return fields;
    }

    [[noreturn]] static void noTarget()
    {
        throw DbError(QStringLiteral("查询涉及多个表或没有可更新的表，请指定要更新的表"));
    }

    // Result starts as the row's own data values and rowid, so a delete or an update that runs
    // nothing returns them unchanged.
    Result write(const RowImage& row)
    {
        Result result;
        result.values = row.values.mid(0, ds.m_dataFieldCount);
        result.rowid = row.rowid;
        result.rowidKnown = row.rowidKnown;
        const std::vector<int> changed = changedFields(row);
        // Without a target table nothing is written. A delete checks every data field and any
        // other status only the changed ones; if any of them has an origin table, the write
        // throws.
        if (ds.m_targetTable.isEmpty()) {
            std::vector<int> all(size_t(ds.m_dataFieldCount));
            for (int i = 0; i < ds.m_dataFieldCount; ++i)
                all[size_t(i)] = i;
            if (hasOrigin(row.status == Deleted ? all : changed))
                noTarget();
            return result;  // expressions only: the change lives in memory
        }
        const std::vector<int>& own = ownFields();
        auto isOwn = [&](int i) { return std::find(own.begin(), own.end(), i) != own.end(); };

        // Only changed fields of the target table are inserted; the other columns take the table's
        // defaults, and readBack then fetches them along with the AutoNumber.
        if (row.status == Inserted) {
            QStringList columns;
            QVariantList params;
            for (int i : changed) {
                if (!isOwn(i))
                    continue;
                columns << ds.m_fields[size_t(i)]->originColumn();
                params << row.values.at(i);
            }
            // the same columns are inserted again and again: the statement is kept
            ds.m_connection->cachedStatement(columnsStatement(ds.m_targetTable, columns, true), params).step();
            // Read straight after the step, so no other insert on the connection comes between.
            result.rowid = ds.m_connection->lastInsertId();
            result.rowidKnown = true;
            readBack(own, result);
            return result;
        }

        const QString table = quotedName(ds.m_targetTable);
        QVariantList params;
        // A delete must remove exactly the row found; zero changes throws in checkOneRow.
        if (row.status == Deleted) {
            const QString where = keyClause(row, own, params);
            checkOneRow(ds.m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where),
                                              Dialect::Sqlite, params));
            return result;
        }

        // Only changed fields of the target table are set. When none are (for example only
        // expression fields changed), no UPDATE is run and nothing is checked.
        QStringList sets;
        for (int i : changed) {
            if (!isOwn(i))
                continue;
            sets << quotedName(ds.m_fields[size_t(i)]->originColumn()) + QStringLiteral("=?");
            params << row.values.at(i);
        }
        if (sets.isEmpty())
            return result;
        // keyClause appends its key after the SET values, matching the placeholder order of SET
        // ... WHERE.
        const QString where = keyClause(row, own, params);
        checkOneRow(ds.m_connection->exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QLatin1Char(',')), where),
            Dialect::Sqlite, params));
        // Without an ID field and a known rowid, keyClause found the rowid and put it last in
        // params; keeping it spares that search on the next write.
        if (!row.rowidKnown && ds.m_keyField < 0) {
            result.rowid = params.constLast().toLongLong();
            result.rowidKnown = true;
        }
        return result;
    }

    // Zero means the UPDATE or DELETE found no row, or the rowid lookup matched none.
    static void checkOneRow(int changes)
    {
        if (changes == 0)
            throw DbError(QStringLiteral("找不到要更新的记录，它可能已被删除或修改"));
    }

    // The WHERE text that finds the row: its ID, else its rowid (found by the
    // values it was read with, the first time it is needed).
    QString keyClause(const RowImage& row, const std::vector<int>& own, QVariantList& params)
    {
        // The original ID is used, so a row whose ID was edited is still found. A NULL original ID
        // falls through to the rowid.
        if (ds.m_keyField >= 0 && !isNull(row.original.at(ds.m_keyField))) {
            params << row.original.at(ds.m_keyField);
            return quotedName(ds.m_targetKeyColumn) + QStringLiteral("=?");
        }
        if (!row.rowidKnown) {
            if (own.empty())
                noTarget();
            // The lookup uses IS, so NULL originals match NULL columns. LIMIT 1 takes the first of
            // identical rows. The rowid found goes only into params, because row is const.
            QStringList conditions;
            QVariantList values;
            for (int i : own) {
                conditions << quotedName(ds.m_fields[size_t(i)]->originColumn()) + QStringLiteral(" IS ?");
                values << row.original.at(i);
            }
            Statement find = ds.m_connection->prepare(
                QStringLiteral("SELECT rowid FROM %1 WHERE %2 LIMIT 1")
                    .arg(quotedName(ds.m_targetTable), conditions.join(QStringLiteral(" AND "))),
                Dialect::Sqlite, values);
            if (!find.step())
                checkOneRow(0);
            params << find.value(0);
            return QStringLiteral("rowid=?");
        }
        params << row.rowid;
        return QStringLiteral("rowid=?");
    }

    // The columns of a new row as the table holds them: its AutoNumber and defaults.
    void readBack(const std::vector<int>& own, Result& result)
    {
        if (own.empty())
            return;
        // The cached statement is reset after reading so it keeps no read lock. When no row is
        // found, the written values stay in result.
        Statement& read = ds.m_connection->cachedStatement(target().readBack, {result.rowid});
        if (read.step())
            for (size_t k = 0; k < own.size(); ++k)
                result.values[own[k]] = read.value(int(k));
        read.reset();
    }

    DataSet& ds;
};

// ---- DataSet ----

DataSet::DataSet(Connection& connection, QObject* parent) : QObject(parent), m_connection(&connection) {}

DataSet::~DataSet() = default;

// The connection can be changed only while the data set is closed.
void DataSet::setConnection(Connection& connection)
{
    if (isOpen())
        throw DbError(QStringLiteral("数据集打开时不能更换连接"));
    m_connection = &connection;
}

// hasPendingUpdates is true only under Batch, so Batch rows still held block any change. Turning
// read-only during an edit cancels the edit.
void DataSet::setLockType(LockType lockType)
{
    if (lockType == m_lockType)
        return;
    if (hasPendingUpdates())
        throw DbError(QStringLiteral("数据集还有未保存的修改"));
    if (lockType == LockType::ReadOnly && m_state != DataSetState::Browse && isOpen())
        cancel();
    m_lockType = lockType;
}

// When open, this resolves the target again at once, which also drops the cached write target.
void DataSet::setUpdateTable(const QString& table)
{
    m_updateTable = table.trimmed();
    if (isOpen())
        resolveUpdateTarget();
}

// Calculated fields can only be declared while closed. Names must be unique regardless of case;
// open() checks them against the query's columns.
void DataSet::addCalculatedField(const QString& name, FieldKind kind)
{
    if (isOpen())
        throw DbError(QStringLiteral("数据集打开时不能增加计算字段 %1").arg(name));
    for (const CalculatedField& def : m_calculatedDefs) {
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            throw DbError(QStringLiteral("计算字段 %1 重复").arg(name));
    }
    m_calculatedDefs.push_back({name, kind});
}

// Copies are passed so the arguments do not refer to the members that the other overload assigns.
void DataSet::open()
{
    if (m_sql.isEmpty())
        throw DbError(QStringLiteral("数据集没有查询语句"));
    open(QString(m_sql), m_dialect, QVariantList(m_params));
}

void DataSet::open(const QString& sql, Dialect dialect, const QVariantList& params)
{
    // Rows read again keep their bookmarks when the update table's ID tells them apart.
    QHash<QString, Bookmark> previous;
    // Bookmarks are saved by rowKey before close() clears them. Without an ID field, every row
    // gets a new bookmark.
    if (isOpen() && m_keyField >= 0) {
        for (int slot : m_rows)
            previous.insert(rowKey(m_targetTable, m_store.value(slot, m_keyField)), m_bookmarks[size_t(slot)]);
    }
    close();
    m_sql = sql;
    m_dialect = dialect;
    m_params = params;

    // close() has already run, so a prepare that fails, or any later throw before the members are
    // set, leaves the data set closed.
    Statement statement = m_connection->prepare(sql, dialect, params);
    const int columns = statement.columnCount();
    if (columns == 0)  // a statement that changes data is run through Connection::exec, never here
        throw DbError(QStringLiteral("不是查询语句: %1").arg(sql));
    RowStore store;
    // The store is as wide as the result columns plus the calculated fields; the calculated cells
    // stay empty until calculate fills them.
    store.reset(columns + int(m_calculatedDefs.size()));
    sqlite3_stmt* raw = statement.handle();
    store.beginRows();
    while (statement.step()) {
        store.beginRow(columns);
        for (int c = 0; c < columns; ++c) {
            // Reads each cell through the raw SQLite handle by its stored type, with no QVariant
            // per cell. The default case takes SQLITE_NULL.
            switch (sqlite3_column_type(raw, c)) {
            case SQLITE_INTEGER:
                store.putInteger(c, sqlite3_column_int64(raw, c));
                break;
            case SQLITE_FLOAT:
                store.putReal(c, sqlite3_column_double(raw, c));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
                store.putText(c, std::string_view(text, size_t(sqlite3_column_bytes(raw, c))));
                break;
            }
            case SQLITE_BLOB: {
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(raw, c));
                store.putBlob(c, std::string_view(blob, size_t(sqlite3_column_bytes(raw, c))));
                break;
            }
            default:
                store.putNull(c);
                break;
            }
        }
        store.endRow();
    }
    store.finishRows();

    std::vector<std::unique_ptr<Field>> fields;
    for (int c = 0; c < columns; ++c) {
        const QString declared = statement.declaredType(c);
        // A declared type decides the kind; an expression column has none, so its values decide
        // it.
        FieldKind kind = declared.isEmpty() ? kindFromValues(store, c) : kindFromDeclaredType(declared);
        const QString table = statement.originTable(c);
        const QString column = statement.originColumn(c);
        if (!table.isEmpty()) {
            int primaryKey = 0, autoIncrement = 0;
            // A null database name makes SQLite search every attached database. A column that is
            // both primary key and autoincrement becomes AutoInc; a failing lookup keeps the kind
            // found above.
            if (sqlite3_table_column_metadata(m_connection->handle(), nullptr, table.toUtf8().constData(),
                                              column.toUtf8().constData(), nullptr, nullptr, nullptr,
                                              &primaryKey, &autoIncrement) == SQLITE_OK &&
                primaryKey && autoIncrement)
                kind = FieldKind::AutoInc;
        }
        auto field = std::unique_ptr<Field>(new Field(this, c, statement.columnName(c), kind, false));
        field->m_originTable = table;
        field->m_originColumn = column;
        fields.push_back(std::move(field));
    }
    // Calculated fields follow the data fields, so field index i below m_dataFieldCount is always
    // result column i.
    for (const CalculatedField& def : m_calculatedDefs) {
        for (const auto& f : fields) {
            if (f->name().compare(def.name, Qt::CaseInsensitive) == 0)
                throw DbError(QStringLiteral("计算字段 %1 与查询的列同名").arg(def.name));
        }
        fields.push_back(std::unique_ptr<Field>(new Field(this, int(fields.size()), def.name, def.kind, true)));
    }

    // The members are replaced only after every check above has passed.
    m_fields = std::move(fields);
    m_dataFieldCount = columns;
    m_store = std::move(store);
    const int count = m_store.slotCount();
    m_bookmarks.resize(size_t(count));
    m_status.assign(size_t(count), Unchanged);
    m_rowids.clear();
    m_rows.resize(size_t(count));
    // Bookmarks come from m_nextBookmark, which only grows, so a bookmark is not reused between
    // opens; the slots start in query order.
    for (int slot = 0; slot < count; ++slot) {
        m_bookmarks[size_t(slot)] = m_nextBookmark++;
        m_rows[size_t(slot)] = slot;
    }
    resolveUpdateTarget();
    // A row whose ID was present before gets its old bookmark back. Each old bookmark is erased
    // once used, so among rows with the same ID only the first gets it.
    if (m_keyField >= 0 && !previous.isEmpty()) {
        for (int slot = 0; slot < count; ++slot) {
            const auto found = previous.constFind(rowKey(m_targetTable, m_store.value(slot, m_keyField)));
            if (found != previous.constEnd()) {
                m_bookmarks[size_t(slot)] = *found;
                previous.erase(found);
            }
        }
    }
    m_state = DataSetState::Browse;
    try {
        bindFilter(m_filter, m_filterFields);
    } catch (const DbError&) {
        m_filter = AdoFilter();  // a filter set before open that does not fit the fields
        m_filterFields.clear();
    }
    // Calculated fields are filled before the view exists; refilter then builds the view and moves
    // to the first row.
    calculateAll();
    touched();
    refilter();
}

// A pending edit is posted or cancelled first. When the remembered row is gone or filtered out,
// the same record number is tried, and setRecNo ignores one out of range.
void DataSet::requery()
{
    checkOpen();
    checkBrowseMode();
    const Bookmark current = bookmark();
    const int recNo = this->recNo();
    ControlsDisabled quiet(*this);
    open();
    if (bookmarkValid(current))
        gotoBookmark(current);
    else
        setRecNo(recNo);
}

void DataSet::close()
{
    if (!isOpen())
        return;
    // Replaces the flag rather than clearing it: afterCommit callbacks from an earlier
    // applyUpdates hold a weak_ptr to the old flag, find it expired, and do nothing.
    m_appliedAwaitingCommit = std::make_shared<bool>(false);
    m_editSlot = -1;
    m_editBackup.reset();
    m_modified = false;
    m_view.clear();
    m_rows.clear();
    m_store.reset(0);
    m_bookmarks.clear();
    m_status.clear();
    m_rowids.clear();
    m_changes.clear();
    m_fields.clear();
    m_dataFieldCount = 0;
    m_filterFields.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_targetTable.clear();
    m_targetKeyColumn.clear();
    m_keyField = -1;
    m_writeTarget = {};
    m_state = DataSetState::Inactive;
    touched();
    notifyReset();
}

// An explicit update table wins. Otherwise the target is the one origin table shared by all data
// fields, and none when there are several. The key field is the first target-table field whose
// origin column is ID, in any case.
void DataSet::resolveUpdateTarget()
{
    // Clearing m_writeTarget makes Writer::target rebuild its fields and read-back for the new
    // target.
    m_writeTarget = {};
    m_targetTable = m_updateTable;
    if (m_targetTable.isEmpty()) {
        for (int i = 0; i < m_dataFieldCount; ++i) {
            const QString& table = m_fields[size_t(i)]->originTable();
            if (table.isEmpty())
                continue;
            if (m_targetTable.isEmpty()) {
                m_targetTable = table;
            } else if (m_targetTable.compare(table, Qt::CaseInsensitive) != 0) {
                m_targetTable.clear();  // several tables and none named
                break;
            }
        }
    }
    m_keyField = -1;
    m_targetKeyColumn.clear();
    for (int i = 0; i < m_dataFieldCount && !m_targetTable.isEmpty(); ++i) {
        const Field& f = *m_fields[size_t(i)];
        if (f.originTable().compare(m_targetTable, Qt::CaseInsensitive) == 0 &&
            f.originColumn().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
            m_keyField = i;
            m_targetKeyColumn = f.originColumn();
            break;
        }
    }
}

// ---- fields ----

Field& DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("字段序号 %1 超出范围").arg(index));
    return *m_fields[size_t(index)];
}

Field* DataSet::findField(const QString& name) const
{
    // The first name matching regardless of case; open() forbids a calculated field sharing a
    // column's name.
    for (const auto& f : m_fields) {
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw DbError(QStringLiteral("字段 %1 不存在").arg(name));
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->name();
    return names;
}

int DataSet::activeSlot() const
{
    // While onCalcFields runs, reads go to the row being calculated rather than the current row.
    if (m_calcSlot >= 0)
        return m_calcSlot;
    return m_current >= 0 ? m_view[size_t(m_current)] : -1;
}

// m_bookmarks and m_status grow in step with the store, so a slot number indexes all three.
int DataSet::newSlot(Bookmark bookmark)
{
    const int slot = m_store.addSlot();
    m_bookmarks.push_back(bookmark);
    m_status.push_back(Unchanged);
    return slot;
}

// m_rowids holds only known rowids; an unknown one is removed rather than stored as 0.
void DataSet::setRowid(int slot, qint64 rowid, bool known)
{
    if (known)
        m_rowids[slot] = rowid;
    else
        m_rowids.erase(slot);
}

// A row without a change record gets its current data values as originals and no assigned flags.
DataSet::RowImage DataSet::image(int slot) const
{
    RowImage row;
    const int total = fieldCount();
    row.values.reserve(total);
    for (int i = 0; i < total; ++i)
        row.values << m_store.value(slot, i);
    const auto change = m_changes.find(slot);
    row.changed = change != m_changes.end();
    if (row.changed) {
        row.original = change->second.original;
        row.assigned = change->second.assigned;
    } else {
        row.original = row.values.mid(0, m_dataFieldCount);
        row.assigned.assign(size_t(total), false);
    }
    const auto rowid = m_rowids.find(slot);
    row.rowidKnown = rowid != m_rowids.end();
    row.rowid = row.rowidKnown ? rowid->second : 0;
    row.status = m_status[size_t(slot)];
    return row;
}

// The reverse of image: puts back the values, the change record, the rowid and the status.
void DataSet::restore(int slot, const RowImage& row)
{
    for (int i = 0; i < row.values.size(); ++i)
        m_store.set(slot, i, row.values.at(i));
    if (row.changed)
        m_changes[slot] = Change{row.original, row.assigned};
    else
        m_changes.erase(slot);
    setRowid(slot, row.rowid, row.rowidKnown);
    m_status[size_t(slot)] = row.status;
}

// The written values become the stored ones; with no change record left, the originals now read
// from the store.
void DataSet::markSaved(int slot, const QVariantList& values, qint64 rowid, bool rowidKnown)
{
    for (int i = 0; i < m_dataFieldCount; ++i)
        m_store.set(slot, i, values.at(i));
    m_changes.erase(slot);
    setRowid(slot, rowid, rowidKnown);
    m_status[size_t(slot)] = Unchanged;
}

QVariant DataSet::fieldValue(int index) const
{
    const int slot = activeSlot();
    return slot >= 0 ? m_store.value(slot, index) : QVariant();
}

// Inside onCalcFields only calculated fields may be set. Otherwise the edit slot is set, and its
// change record must exist; edit() and startInsert() always create it.
void DataSet::setFieldValue(int index, const QVariant& value)
{
    const Field& f = *m_fields[size_t(index)];
    if (m_calcSlot >= 0) {
        if (!f.isCalculated())
            throw DbError(QStringLiteral("计算字段时不能修改字段 %1").arg(f.name()));
        m_store.set(m_calcSlot, index, normalizeFieldValue(f.kind(), value, f.name()));
        return;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DbError(QStringLiteral("数据集不在编辑或插入状态，不能修改字段 %1").arg(f.name()));
    if (f.isReadOnly())
        throw DbError(QStringLiteral("字段 %1 是只读的").arg(f.name()));
    m_store.set(m_editSlot, index, normalizeFieldValue(f.kind(), value, f.name()));
    m_changes[m_editSlot].assigned[size_t(index)] = true;
    m_modified = true;
    // Setting a data field reruns the calculation; setting a calculated field does not, so
    // onCalcFields never reruns itself.
    if (!f.isCalculated())
        calculate(m_editSlot);
    touched();
    if (!controlsDisabled())
        emit rowChanged(m_current);
}

void DataSet::calculate(int slot)
{
    // Nothing runs without calculated fields or a handler. The calculated cells are cleared first,
    // so the handler always starts from NULL.
    if (m_dataFieldCount == fieldCount() || !onCalcFields)
        return;
    for (int i = m_dataFieldCount; i < fieldCount(); ++i)
        m_store.setNull(slot, i);
    m_calcSlot = slot;
    try {
        onCalcFields(*this);
    } catch (...) {
        // m_calcSlot is cleared on both paths, or fieldValue would keep reading the old row after
        // a throw.
        m_calcSlot = -1;
        throw;
    }
    m_calcSlot = -1;
}

void DataSet::calculateAll()
{
    for (int slot : m_rows)
        calculate(slot);
}

// ---- navigation ----

void DataSet::checkOpen() const
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据集没有打开"));
}

void DataSet::checkWritable() const
{
    if (m_lockType == LockType::ReadOnly)
        throw DbError(QStringLiteral("数据集是只读的，不能修改"));
}

// Leaving an edit posts it if a field was set, else cancels it, so navigation saves edits. A
// failing post throws and the edit stays.
void DataSet::checkBrowseMode()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::moveTo(int index, bool bof, bool eof)
{
    // bof and eof are always updated; the signal and afterScroll fire only when the row really
    // changes.
    const bool moved = index != m_current;
    m_current = index;
    m_bof = bof;
    m_eof = eof;
    if (!moved)
        return;
    if (!controlsDisabled())
        emit currentRowChanged(m_current);
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::first()
{
    checkOpen();
    checkBrowseMode();
    // On an empty view the current row becomes -1 and bof and eof are both true.
    moveTo(m_view.empty() ? -1 : 0, true, m_view.empty());
}

void DataSet::last()
{
    checkOpen();
    checkBrowseMode();
    moveTo(int(m_view.size()) - 1, m_view.empty(), true);
}

void DataSet::next()
{
    checkOpen();
    checkBrowseMode();
    // At the last row there is no move; only eof is set. prior() does the same with bof at the
    // first row.
    if (m_current + 1 < int(m_view.size()))
        moveTo(m_current + 1, false, false);
    else
        m_eof = true;
}

void DataSet::prior()
{
    checkOpen();
    checkBrowseMode();
    if (m_current > 0)
        moveTo(m_current - 1, false, false);
    else
        m_bof = true;
}

void DataSet::setRecNo(int recNo)
{
    checkOpen();
    // recNo is 1-based. An out-of-range number is ignored before checkBrowseMode, so a pending
    // edit is left alone.
    if (recNo < 1 || recNo > recordCount())
        return;
    checkBrowseMode();
    moveTo(recNo - 1, false, false);
}

Bookmark DataSet::bookmark() const
{
    // 0 stands for no current row, and bookmarkValid treats 0 as invalid.
    return m_current >= 0 ? m_bookmarks[size_t(m_view[size_t(m_current)])] : 0;
}

bool DataSet::bookmarkValid(Bookmark bookmark) const
{
    return bookmark != 0 && std::any_of(m_view.begin(), m_view.end(),
                                        [&](int slot) { return m_bookmarks[size_t(slot)] == bookmark; });
}

void DataSet::gotoBookmark(Bookmark bookmark)
{
    checkOpen();
    checkBrowseMode();
    // Only visible rows are searched; a row that is filtered out or deleted makes this throw.
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_bookmarks[size_t(m_view[i])] == bookmark) {
            moveTo(int(i), false, false);
            return;
        }
    }
    throw DbError(QStringLiteral("书签指向的记录不存在"));
}

bool DataSet::locate(const QString& field, const QVariant& value, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

bool DataSet::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    checkOpen();
    checkBrowseMode();
    if (fields.size() != values.size())
        throw DbError(QStringLiteral("查找的字段与值的个数不一致"));
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);

    // Each wanted value as the field would keep it; a value that cannot be one matches nothing.
    std::vector<const Field*> targets;
    QVariantList wanted;
    bool impossible = false;
    for (int i = 0; i < fields.size(); ++i) {
        const Field& f = fieldByName(fields.at(i));
        targets.push_back(&f);
        QVariant v = values.at(i);
        // Values for non-text, known kinds are converted as the field would store them, with
        // AutoInc treated as Integer. A value that cannot convert matches nothing, and no move is
        // made.
        if (!isNull(v) && !isTextKind(f.kind()) && f.kind() != FieldKind::Unknown) {
            try {
                v = normalizeFieldValue(f.kind() == FieldKind::AutoInc ? FieldKind::Integer : f.kind(), v, f.name());
            } catch (const DbError&) {
                impossible = true;
            }
        }
        wanted << v;
    }
    if (impossible)
        return false;

    // Rows are searched in view order, and the first match becomes current.
    for (size_t r = 0; r < m_view.size(); ++r) {
        const int slot = m_view[r];
        bool match = true;
        for (size_t k = 0; k < targets.size() && match; ++k) {
            const Field& f = *targets[k];
            const QVariant have = m_store.value(slot, f.index());
            const QVariant& want = wanted.at(int(k));
            if (isNull(want) || isNull(have)) {
                match = isNull(want) && isNull(have);
            } else if (isNumericKind(f.kind()) || f.kind() == FieldKind::Boolean) {
                const auto a = parseNumber(have);
                const auto b = parseNumber(want);
                match = a && b && *a == *b;
            } else {
                const QString a = fieldValueText(f.kind(), have);
                // The wanted value is turned into text without the field's kind and compared with
                // the row's text. Under PartialKey and CaseInsensitive, "ab" matches "ABC".
                const QString b = fieldValueText(FieldKind::Unknown, normalizeFieldValue(FieldKind::Unknown, want, f.name()));
                match = partial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
            }
        }
        if (match) {
            moveTo(int(r), false, false);
            return true;
        }
    }
    return false;
}

QVariant DataSet::valueAt(int row, int field) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return QVariant();
    // row is a position in the visible view, not a slot; anything out of range gives an invalid
    // value.
    return m_store.value(m_view[size_t(row)], field);
}

QVariant DataSet::originalValueAt(int row, int field) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= m_dataFieldCount)
        return QVariant();
    const int slot = m_view[size_t(row)];
    // An inserted row has no originals.
    if (m_status[size_t(slot)] == Inserted)
        return QVariant();
    // While editing, the backup taken at edit() holds the values the row had before the edit.
    if (slot == m_editSlot && m_editBackup)
        return m_editBackup->original.at(field);
    const auto change = m_changes.find(slot);
    return change != m_changes.end() ? change->second.original.at(field) : m_store.value(slot, field);
}

bool DataSet::numberAt(int row, int field, double* value) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return false;
    // m_store.number reads the stored cell without building a QVariant.
    return m_store.number(m_view[size_t(row)], field, value);
}

bool DataSet::storedCellAt(int row, int field, StoredCell* cell) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return false;
    *cell = m_store.cell(m_view[size_t(row)], field);
    return true;
}

QString DataSet::textAt(int row, int field) const
{
    if (field < 0 || field >= fieldCount())
        return QString();
    return fieldValueText(m_fields[size_t(field)]->kind(), valueAt(row, field));
}

// ---- editing ----

void DataSet::setState(DataSetState state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (!controlsDisabled())
        emit stateChanged(state);
}

// Calling it again during an edit does nothing, and an empty view turns the edit into an append. A
// change record is created if the row has none, so setFieldValue can mark assigned fields and the
// originals are kept.
void DataSet::edit()
{
    checkOpen();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    checkWritable();
    if (m_view.empty()) {
        append();
        return;
    }
    m_editSlot = m_view[size_t(m_current)];
    m_editBackup = std::make_unique<RowImage>(image(m_editSlot));
    if (!m_editBackup->changed)
        m_changes[m_editSlot] = Change{m_editBackup->original, m_editBackup->assigned};
    m_modified = false;
    setState(DataSetState::Edit);
}

void DataSet::insert()
{
    checkOpen();
    checkWritable();
    checkBrowseMode();
    // The new row goes at the current position, or first when there is no current row.
    startInsert(m_current < 0 ? 0 : m_current);
}

void DataSet::append()
{
    checkOpen();
    checkWritable();
    checkBrowseMode();
    startInsert(int(m_view.size()));
}

// Boolean data fields start as 0 in both the store and the originals; every other field starts
// NULL.
void DataSet::startInsert(int position)
{
    const int slot = newSlot(m_nextBookmark++);
    const int total = fieldCount();
    Change change;
    for (int i = 0; i < total; ++i) {
        const bool yesNo = i < m_dataFieldCount && m_fields[size_t(i)]->kind() == FieldKind::Boolean;
        if (yesNo)
            m_store.setInteger(slot, i, 0);
        if (i < m_dataFieldCount)
            change.original << (yesNo ? QVariant(qlonglong(0)) : QVariant());
    }
    change.assigned.assign(size_t(total), false);
    m_changes[slot] = std::move(change);
    m_status[size_t(slot)] = Inserted;

    // In query order the new row goes before the row it is inserted before, or last.
    auto storeAt = m_rows.end();
    if (position < int(m_view.size()))
        storeAt = std::find(m_rows.begin(), m_rows.end(), m_view[size_t(position)]);
    m_rows.insert(storeAt, slot);
    m_view.insert(m_view.begin() + position, slot);

    m_editSlot = slot;
    m_editBackup.reset();
    m_current = position;
    m_bof = m_eof = false;
    m_state = DataSetState::Insert;
    touched();
    if (!controlsDisabled()) {
        emit rowInserted(position);
        emit currentRowChanged(position);
        emit stateChanged(m_state);
    }
    if (onNewRecord)
        onNewRecord(*this);
    // Values set by onNewRecord do not count as changes. Navigating away from such a row cancels
    // it, while post() still writes it.
    m_modified = false;
    calculate(slot);
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::post()
{
    checkOpen();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // beforePost can throw to stop the post; nothing has changed at that point.
    if (beforePost)
        beforePost(*this);
    const int slot = m_editSlot;
    // Optimistic writes now. An unchanged edit of a saved row only drops its change record. Under
    // Batch the row becomes Modified, and a row already Inserted or Modified keeps its status and
    // change record.
    if (m_lockType == LockType::Optimistic) {
        if (m_state == DataSetState::Insert || m_modified) {
            const Writer::Result result = Writer(*this).write(image(slot));  // throws: the state stays
            markSaved(slot, result.values, result.rowid, result.rowidKnown);
        } else if (m_status[size_t(slot)] == Unchanged) {
            m_changes.erase(slot);
        }
    } else if (m_status[size_t(slot)] == Unchanged) {
        if (m_modified)
            m_status[size_t(slot)] = Modified;
        else
            m_changes.erase(slot);
    }
    m_editSlot = -1;
    m_editBackup.reset();
    m_modified = false;
    calculate(slot);
    touched();
    setState(DataSetState::Browse);
    if (!controlsDisabled())
        emit rowChanged(m_current);
    if (afterPost)
        afterPost(*this);
}

void DataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    const int slot = m_editSlot;
    m_editSlot = -1;
    m_modified = false;
    touched();
    // A cancelled insert disappears: it leaves the view and m_rows, and its slot stays Erased.
    if (m_state == DataSetState::Insert) {
        m_state = DataSetState::Browse;
        removeCurrentFromView();
        eraseRow(slot);
        if (!controlsDisabled())
            emit stateChanged(m_state);
        if (afterScroll)
            afterScroll(*this);
        return;
    }
    // An edit is undone from the backup, which also restores the change record, rowid and status
    // the row had before edit().
    restore(slot, *m_editBackup);
    m_editBackup.reset();
    setState(DataSetState::Browse);
    if (!controlsDisabled())
        emit rowChanged(m_current);
}

void DataSet::deleteRecord()
{
    checkOpen();
    checkWritable();
    // Deleting the row being inserted only cancels the insert. Otherwise any edit is cancelled
    // first, so the row goes with its saved values.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_view.empty())
        throw DbError(QStringLiteral("数据集为空，没有可删除的记录"));
    const int slot = m_view[size_t(m_current)];
    // Optimistic deletes in the table first, and a failure leaves the row. A Batch row that was
    // only inserted never reached the table and is erased. Any other Batch row is marked Deleted
    // and left in m_rows for applyUpdates.
    if (m_lockType == LockType::Optimistic || m_status[size_t(slot)] == Inserted) {
        if (m_lockType == LockType::Optimistic) {
            RowImage probe = image(slot);
            probe.status = Deleted;
            Writer(*this).write(probe);  // throws: the row stays
        }
        removeCurrentFromView();
        eraseRow(slot);
    } else {
        m_status[size_t(slot)] = Deleted;
        removeCurrentFromView();
    }
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::removeCurrentFromView()
{
    const int index = m_current;
    m_view.erase(m_view.begin() + index);
    // The same position stays current, or the new last row when the last one was removed.
    m_current = m_view.empty() ? -1 : std::min(index, int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    touched();
    if (!controlsDisabled()) {
        emit rowRemoved(index);
        emit currentRowChanged(m_current);
    }
}

// The slot itself stays unused in the store until the data set is opened again.
void DataSet::eraseRow(int slot)
{
    m_rows.erase(std::find(m_rows.begin(), m_rows.end(), slot));
    m_changes.erase(slot);
    m_status[size_t(slot)] = Erased;
}

bool DataSet::hasPendingUpdates() const
{
    // Only Batch holds rows. Erased slots are no longer in m_rows, so they never count.
    return m_lockType == LockType::Batch &&
           std::any_of(m_rows.begin(), m_rows.end(), [&](int slot) { return m_status[size_t(slot)] != Unchanged; });
}

bool DataSet::rowDiffers(int row, const std::function<int(const QString& field)>& decimals) const
{
    if (row < 0 || row >= recordCount())
        return false;
    if (m_status[size_t(m_view[size_t(row)])] == Inserted)
        return true;
    // NULL and an empty string count as the same blank value.
    auto blank = [](const QVariant& v) {
        return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    for (int field = 0; field < m_dataFieldCount; ++field) {
        const QVariant now = valueAt(row, field);
        const QVariant was = originalValueAt(row, field);
        if (blank(now) || blank(was)) {
            if (blank(now) != blank(was))
                return true;
            continue;
        }
        bool nowNumber = false, wasNumber = false;
        double x = now.toDouble(&nowNumber), y = was.toDouble(&wasNumber);
        const bool numeric = now.typeId() != QMetaType::QString && was.typeId() != QMetaType::QString;
        // When decimals gives a count of 0 or more, both numbers are rounded first: 1.004 against
        // 1.0 with 2 decimals is equal. When either side is a QString, the values compare as text.
        if (numeric && nowNumber && wasNumber && decimals) {
            if (const int kept = decimals(m_fields[size_t(field)]->name()); kept >= 0)
                x = roundToDecimals(x, kept), y = roundToDecimals(y, kept);
        }
        if (numeric && nowNumber && wasNumber ? x != y : now.toString() != was.toString())
            return true;
    }
    return false;
}

QVariantList DataSet::heldDeletions(const QString& field) const
{
    QVariantList values;
    const Field& f = fieldByName(field);
    for (int slot : m_rows) {
        if (m_status[size_t(slot)] != Deleted)
            continue;
        const auto change = m_changes.find(slot);
        // A held deletion reports its original value when it has a change record, so edits made
        // before the delete do not show.
        values << (change != m_changes.end() && f.index() < m_dataFieldCount ? change->second.original.at(f.index())
                                                                              : m_store.value(slot, f.index()));
    }
    return values;
}

void DataSet::applyUpdates()
{
    checkOpen();
    checkBrowseMode();
    if (!hasPendingUpdates())
        return;
    // Applying again while the last applied rows wait for an enclosing transaction would write
    // them twice.
    if (*m_appliedAwaitingCommit)
        throw DbError(QStringLiteral("修改已写入尚未提交的事务，不能再次提交"));
    std::vector<AppliedRow> applied;
    Writer writer(*this);
    // Rows are written in query order inside one transaction level; any throw rolls the whole set
    // back and leaves every row pending.
    Transaction transaction(*m_connection);
    for (int slot : m_rows) {
        const quint8 status = m_status[size_t(slot)];
        if (status != Unchanged) {
            const RowImage row = image(slot);
            Writer::Result result = writer.write(row);  // throws: the transaction rolls back
            applied.push_back({slot, status, row.values.mid(0, m_dataFieldCount), std::move(result.values),
                               result.rowid, result.rowidKnown});
        }
    }
    transaction.commit();
    // Inside an enclosing transaction the rows count as saved only once it
    // commits; rolled back, they stay pending and can be applied again.
    *m_appliedAwaitingCommit = true;
    std::weak_ptr<bool> awaiting = m_appliedAwaitingCommit;
    // Outside any transaction the commit makes the action run at once. Otherwise it runs when the
    // outermost level commits, and the weak_ptr tells it whether this data set is still open.
    m_connection->afterCommit([this, awaiting, applied = std::move(applied)] {
        const auto flag = awaiting.lock();
        if (!flag || !*flag)
            return;  // the data set was closed or destroyed meanwhile
        *flag = false;
        markApplied(applied);
    });
    // Inside an enclosing transaction a rollback clears the flag, so the rows stay pending and can
    // be applied again.
    if (m_connection->transactionDepth() > 0)
        m_connection->afterRollback([awaiting] {
            if (const auto flag = awaiting.lock())
                *flag = false;
        });
}

void DataSet::markApplied(const std::vector<AppliedRow>& applied)
{
    for (const AppliedRow& a : applied) {
        const int slot = a.slot;
        const quint8 status = m_status[size_t(slot)];
        // Rows erased since, and Deleted rows that were undone, are left alone; a still-Deleted
        // row is now gone from the table.
        if (status == Erased)
            continue;
        if (a.status == Deleted) {
            if (status == Deleted)
                eraseRow(slot);
            continue;
        }
        // A row edited again after it was applied keeps its later edit pending.
        bool editedSince = status == Deleted;
        // Compared with QVariant ==. When the values differ from what was written, the stored
        // values become the new originals and the later edit stays pending; an inserted row
        // becomes Modified because it now exists.
        for (int i = 0; i < m_dataFieldCount && !editedSince; ++i)
            editedSince = !(m_store.value(slot, i) == a.written[i]);
        if (editedSince) {
            Change& change = m_changes[slot];
            change.original = a.stored;
            if (change.assigned.empty())
                change.assigned.assign(size_t(fieldCount()), false);
            setRowid(slot, a.rowid, a.rowidKnown);
            if (status == Inserted)
                m_status[size_t(slot)] = Modified;
            continue;
        }
        markSaved(slot, a.stored, a.rowid, a.rowidKnown);
        calculate(slot);
    }
    touched();
    notifyReset();
}

// A pending edit is cancelled first. Inserted rows are dropped, modified and deleted rows get
// their original values back, and every kept row becomes Unchanged.
void DataSet::cancelUpdates()
{
    checkOpen();
    cancel();
    if (!hasPendingUpdates())
        return;
    const int current = m_current >= 0 ? m_view[size_t(m_current)] : -1;
    std::vector<int> kept;
    for (int slot : m_rows) {
        const quint8 status = m_status[size_t(slot)];
        if (status == Inserted) {
            m_changes.erase(slot);
            m_status[size_t(slot)] = Erased;
            continue;
        }
        if (status == Modified || status == Deleted) {  // a deleted row may have been edited
            const auto change = m_changes.find(slot);
            if (change != m_changes.end()) {
                for (int i = 0; i < m_dataFieldCount; ++i)
                    m_store.set(slot, i, change->second.original.at(i));
                m_changes.erase(change);
            }
            calculate(slot);
        }
        m_status[size_t(slot)] = Unchanged;
        kept.push_back(slot);
    }
    m_rows = std::move(kept);
    rebuildView();
    const auto it = std::find(m_view.begin(), m_view.end(), current);
    // The current row is kept when it is still visible; otherwise the first row becomes current.
    m_current = m_view.empty() ? -1 : (it != m_view.end() ? int(it - m_view.begin()) : 0);
    m_bof = m_eof = m_view.empty();
    touched();
    notifyReset();
}

// ---- filter ----

void DataSet::bindFilter(AdoFilter& filter, std::vector<int>& fields) const
{
    // Resolves the filter's field names to field indexes and kinds. An unknown name throws, and a
    // closed data set binds nothing.
    fields.clear();
    if (filter.isEmpty() || !isOpen())
        return;
    std::vector<FieldKind> kinds;
    for (const QString& name : filter.fieldNames()) {
        const Field* f = findField(name);
        if (!f)
            throw DbError(QStringLiteral("过滤条件中的字段 %1 不存在").arg(name));
        fields.push_back(f->index());
        kinds.push_back(f->kind());
    }
    filter.bind(kinds);
}

bool DataSet::passesFilter(int slot) const
{
    // A filter that is set but not switched on lets every row through.
    if (!m_filtered || m_filter.isEmpty())
        return true;
    return m_filter.matches([&](int i) { return m_store.value(slot, m_filterFields[size_t(i)]); });
}

void DataSet::rebuildView()
{
    // The view is m_rows in query order, without Deleted rows and rows the filter rejects.
    m_view.clear();
    for (int slot : m_rows) {
        if (m_status[size_t(slot)] != Deleted && passesFilter(slot))
            m_view.push_back(slot);
    }
}

void DataSet::setFilter(const QString& text)
{
    if (isOpen())
        checkBrowseMode();
    // A text that does not parse or bind throws and leaves the filter in force.
    AdoFilter parsed(text);
    std::vector<int> fields;
    bindFilter(parsed, fields);
    m_filter = parsed;
    m_filterFields = fields;
    if (isOpen() && m_filtered)
        refilter();
}

void DataSet::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    if (isOpen())
        checkBrowseMode();
    m_filtered = filtered;
    // An empty filter shows the same rows either way, so nothing is rebuilt.
    if (isOpen() && !m_filter.isEmpty())
        refilter();
}

// Shows the rows the filter passes, from the first.
void DataSet::refilter()
{
    // Whatever changed, the first row becomes current and views are reset; touched() runs only
    // when the visible rows changed.
    const std::vector<int> before = m_view;
    rebuildView();
    if (m_view != before)
        touched();
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notifyReset();
    if (afterScroll)
        afterScroll(*this);
}

// ---- views ----

void DataSet::disableControls() { ++m_disableCount; }

void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        emit dataReset();
}

void DataSet::notifyReset()
{
    // Suppressed while controls are disabled; enableControls makes up for it with a single
    // dataReset.
    if (controlsDisabled())
        return;
    emit dataReset();
    emit stateChanged(m_state);
}

QVariantList rowValues(const DataSet& dataSet)
{
    // Takes the current row's values, calculated fields included, in field order.
    QVariantList values;
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        values << dataSet.field(i).value();
    return values;
}

void putRowValues(DataSet& dataSet, const QVariantList& values)
{
    // Values go by position into the current row, up to the shorter of the two lists. ID,
    // read-only and calculated fields are skipped, so the row must be open for editing.
    for (int i = 0; i < dataSet.fieldCount() && i < values.size(); ++i) {
        Field& field = dataSet.field(i);
        if (field.name().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 && !field.isReadOnly() &&
            !field.isCalculated())
            field.setValue(values.at(i));
    }
}

}  // namespace db
