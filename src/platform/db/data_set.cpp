#include "platform/db/data_set.h"

#include "platform/db/db_error.h"
#include "platform/db/field_value.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace db {

struct DataSet::Row {
    enum Status { Unchanged, Modified, Inserted, Deleted };

    QVariantList values;    // data fields, then calculated fields
    QVariantList original;  // data fields as the database holds them
    std::vector<bool> assigned;  // data fields set since the row was inserted
    Bookmark bookmark = 0;
    qint64 rowid = 0;
    bool rowidKnown = false;
    Status status = Unchanged;
};

// A row written by applyUpdates: what was written, and what the database now holds.
struct DataSet::AppliedRow {
    Bookmark bookmark;
    Row::Status status;
    QVariantList written;
    QVariantList stored;
    qint64 rowid;
    bool rowidKnown;
};

namespace {

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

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

QString rowKey(const QString& table, const QVariant& id)
{
    return table.toLower() + QLatin1Char('\n') + id.toString();
}

QString quoteName(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// The kind of an expression column without a declared type, from its values.
FieldKind kindFromValues(const std::vector<QVariantList>& rows, int column)
{
    static const QRegularExpression isoDate(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?$)"));
    bool integers = false, reals = false, texts = false, blobs = false, dates = true, times = false;
    for (const QVariantList& row : rows) {
        const QVariant& v = row.at(column);
        switch (v.typeId()) {
        case QMetaType::LongLong:
            integers = true;
            break;
        case QMetaType::Double:
            reals = true;
            break;
        case QMetaType::QString: {
            texts = true;
            const auto match = isoDate.match(v.toString());
            if (!match.hasMatch() || !parseDateTime(v.toString()))
                dates = false;
            else if (match.capturedLength(1) > 0)
                times = true;
            break;
        }
        case QMetaType::QByteArray:
            blobs = true;
            break;
        default:
            break;
        }
    }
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

// Builds and runs the statements that write one row to the update table.
struct DataSet::Writer {
    struct Result {
        QVariantList values;  // the row's data values as the database now holds them
        qint64 rowid = 0;
        bool rowidKnown = false;
    };

    explicit Writer(DataSet& dataSet) : ds(dataSet) {}

    // The fields that come from the update table, one per column.
    std::vector<int> ownFields() const
    {
        std::vector<int> fields;
        QStringList columns;
        for (int i = 0; i < ds.m_dataFieldCount; ++i) {
            const Field& f = *ds.m_fields[size_t(i)];
            if (f.originTable().compare(ds.m_targetTable, Qt::CaseInsensitive) != 0 ||
                columns.contains(f.originColumn(), Qt::CaseInsensitive))
                continue;
            columns << f.originColumn();
            fields.push_back(i);
        }
        return fields;
    }

    bool hasOrigin(const std::vector<int>& fields) const
    {
        return std::any_of(fields.begin(), fields.end(),
                           [&](int i) { return !ds.m_fields[size_t(i)]->originTable().isEmpty(); });
    }

    std::vector<int> changedFields(const Row& row) const
    {
        std::vector<int> fields;
        for (int i = 0; i < ds.m_dataFieldCount; ++i) {
            const bool changed = row.status == Row::Inserted ? bool(row.assigned[size_t(i)])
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

    Result write(Row& row)
    {
        Result result;
        result.values = row.values.mid(0, ds.m_dataFieldCount);
        result.rowid = row.rowid;
        result.rowidKnown = row.rowidKnown;
        const std::vector<int> changed = changedFields(row);
        if (ds.m_targetTable.isEmpty()) {
            std::vector<int> all(size_t(ds.m_dataFieldCount));
            for (int i = 0; i < ds.m_dataFieldCount; ++i)
                all[size_t(i)] = i;
            if (hasOrigin(row.status == Row::Deleted ? all : changed))
                noTarget();
            return result;  // expressions only: the change lives in memory
        }
        const QString table = quoteName(ds.m_targetTable);
        const std::vector<int> own = ownFields();
        auto isOwn = [&](int i) { return std::find(own.begin(), own.end(), i) != own.end(); };

        if (row.status == Row::Inserted) {
            QStringList columns, marks;
            QVariantList params;
            for (int i : changed) {
                if (!isOwn(i))
                    continue;
                columns << quoteName(ds.m_fields[size_t(i)]->originColumn());
                marks << QStringLiteral("?");
                params << row.values.at(i);
            }
            const QString sql = columns.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            // the same columns are inserted again and again: the statement is kept
            ds.m_connection->cachedStatement(sql, params).step();
            result.rowid = ds.m_connection->lastInsertId();
            result.rowidKnown = true;
            readBack(own, result);
            return result;
        }

        QVariantList params;
        if (row.status == Row::Deleted) {
            const QString where = keyClause(row, own, params);
            checkOneRow(ds.m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where),
                                              Dialect::Sqlite, params));
            return result;
        }

        QStringList sets;
        for (int i : changed) {
            if (!isOwn(i))
                continue;
            sets << quoteName(ds.m_fields[size_t(i)]->originColumn()) + QStringLiteral("=?");
            params << row.values.at(i);
        }
        if (sets.isEmpty())
            return result;
        const QString where = keyClause(row, own, params);
        checkOneRow(ds.m_connection->exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QLatin1Char(',')), where),
            Dialect::Sqlite, params));
        if (!row.rowidKnown && ds.m_keyField < 0) {
            result.rowid = params.constLast().toLongLong();
            result.rowidKnown = true;
        }
        return result;
    }

    static void checkOneRow(int changes)
    {
        if (changes == 0)
            throw DbError(QStringLiteral("找不到要更新的记录，它可能已被删除或修改"));
    }

    // The WHERE text that finds the row: its ID, else its rowid (found by the
    // values it was read with, the first time it is needed).
    QString keyClause(Row& row, const std::vector<int>& own, QVariantList& params)
    {
        if (ds.m_keyField >= 0 && !isNull(row.original.at(ds.m_keyField))) {
            params << row.original.at(ds.m_keyField);
            return quoteName(ds.m_targetKeyColumn) + QStringLiteral("=?");
        }
        if (!row.rowidKnown) {
            if (own.empty())
                noTarget();
            QStringList conditions;
            QVariantList values;
            for (int i : own) {
                conditions << quoteName(ds.m_fields[size_t(i)]->originColumn()) + QStringLiteral(" IS ?");
                values << row.original.at(i);
            }
            Statement find = ds.m_connection->prepare(
                QStringLiteral("SELECT rowid FROM %1 WHERE %2 LIMIT 1")
                    .arg(quoteName(ds.m_targetTable), conditions.join(QStringLiteral(" AND "))),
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
        QStringList columns;
        for (int i : own)
            columns << quoteName(ds.m_fields[size_t(i)]->originColumn());
        Statement& read = ds.m_connection->cachedStatement(
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(columns.join(QLatin1Char(',')), quoteName(ds.m_targetTable)),
            {result.rowid});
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

void DataSet::setConnection(Connection& connection)
{
    if (isOpen())
        throw DbError(QStringLiteral("数据集打开时不能更换连接"));
    m_connection = &connection;
}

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

void DataSet::setUpdateTable(const QString& table)
{
    m_updateTable = table.trimmed();
    if (isOpen())
        resolveUpdateTarget();
}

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
    if (isOpen() && m_keyField >= 0) {
        for (const auto& row : m_rows)
            previous.insert(rowKey(m_targetTable, row->values.at(m_keyField)), row->bookmark);
    }
    close();
    m_sql = sql;
    m_dialect = dialect;
    m_params = params;

    Statement statement = m_connection->prepare(sql, dialect, params);
    const int columns = statement.columnCount();
    if (columns == 0)  // a statement that changes data is run through Connection::exec, never here
        throw DbError(QStringLiteral("不是查询语句: %1").arg(sql));
    std::vector<QVariantList> values;
    while (statement.step()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << statement.value(c);
        values.push_back(std::move(row));
    }

    std::vector<std::unique_ptr<Field>> fields;
    for (int c = 0; c < columns; ++c) {
        const QString declared = statement.declaredType(c);
        FieldKind kind = declared.isEmpty() ? kindFromValues(values, c) : kindFromDeclaredType(declared);
        const QString table = statement.originTable(c);
        const QString column = statement.originColumn(c);
        if (!table.isEmpty()) {
            int primaryKey = 0, autoIncrement = 0;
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
    for (const CalculatedField& def : m_calculatedDefs) {
        for (const auto& f : fields) {
            if (f->name().compare(def.name, Qt::CaseInsensitive) == 0)
                throw DbError(QStringLiteral("计算字段 %1 与查询的列同名").arg(def.name));
        }
        fields.push_back(std::unique_ptr<Field>(new Field(this, int(fields.size()), def.name, def.kind, true)));
    }

    m_fields = std::move(fields);
    m_dataFieldCount = columns;
    const int total = int(m_fields.size());
    for (QVariantList& rowValues : values) {
        auto row = std::make_unique<Row>();
        row->original = rowValues;
        row->values = std::move(rowValues);
        for (int i = columns; i < total; ++i)
            row->values << QVariant();
        row->assigned.assign(size_t(total), false);
        row->bookmark = m_nextBookmark++;
        m_rows.push_back(std::move(row));
    }
    resolveUpdateTarget();
    if (m_keyField >= 0 && !previous.isEmpty()) {
        for (const auto& row : m_rows) {
            const auto found = previous.constFind(rowKey(m_targetTable, row->values.at(m_keyField)));
            if (found != previous.constEnd()) {
                row->bookmark = *found;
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
    calculateAll();
    refilter();
}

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
    m_appliedAwaitingCommit = std::make_shared<bool>(false);
    m_editRow = nullptr;
    m_editBackup.reset();
    m_modified = false;
    m_view.clear();
    m_rows.clear();
    m_fields.clear();
    m_dataFieldCount = 0;
    m_filterFields.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_targetTable.clear();
    m_targetKeyColumn.clear();
    m_keyField = -1;
    m_state = DataSetState::Inactive;
    notifyReset();
}

void DataSet::resolveUpdateTarget()
{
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

DataSet::Row* DataSet::activeRow() const
{
    if (m_calcRow)
        return m_calcRow;
    return m_current >= 0 ? m_view[size_t(m_current)] : nullptr;
}

QVariant DataSet::fieldValue(int index) const
{
    const Row* row = activeRow();
    return row ? row->values.at(index) : QVariant();
}

void DataSet::setFieldValue(int index, const QVariant& value)
{
    const Field& f = *m_fields[size_t(index)];
    if (m_calcRow) {
        if (!f.isCalculated())
            throw DbError(QStringLiteral("计算字段时不能修改字段 %1").arg(f.name()));
        m_calcRow->values[index] = normalizeFieldValue(f.kind(), value, f.name());
        return;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DbError(QStringLiteral("数据集不在编辑或插入状态，不能修改字段 %1").arg(f.name()));
    if (f.isReadOnly())
        throw DbError(QStringLiteral("字段 %1 是只读的").arg(f.name()));
    m_editRow->values[index] = normalizeFieldValue(f.kind(), value, f.name());
    m_editRow->assigned[size_t(index)] = true;
    m_modified = true;
    if (!f.isCalculated())
        calculate(*m_editRow);
    if (!controlsDisabled())
        emit rowChanged(m_current);
}

void DataSet::calculate(Row& row)
{
    if (m_dataFieldCount == fieldCount() || !onCalcFields)
        return;
    for (int i = m_dataFieldCount; i < fieldCount(); ++i)
        row.values[i] = QVariant();
    m_calcRow = &row;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_calcRow = nullptr;
        throw;
    }
    m_calcRow = nullptr;
}

void DataSet::calculateAll()
{
    for (const auto& row : m_rows)
        calculate(*row);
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
    if (recNo < 1 || recNo > recordCount())
        return;
    checkBrowseMode();
    moveTo(recNo - 1, false, false);
}

Bookmark DataSet::bookmark() const
{
    const Row* row = m_current >= 0 ? m_view[size_t(m_current)] : nullptr;
    return row ? row->bookmark : 0;
}

bool DataSet::bookmarkValid(Bookmark bookmark) const
{
    return bookmark != 0 && std::any_of(m_view.begin(), m_view.end(),
                                        [&](const Row* row) { return row->bookmark == bookmark; });
}

void DataSet::gotoBookmark(Bookmark bookmark)
{
    checkOpen();
    checkBrowseMode();
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_view[i]->bookmark == bookmark) {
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

    for (size_t r = 0; r < m_view.size(); ++r) {
        const Row& row = *m_view[r];
        bool match = true;
        for (size_t k = 0; k < targets.size() && match; ++k) {
            const Field& f = *targets[k];
            const QVariant& have = row.values.at(f.index());
            const QVariant& want = wanted.at(int(k));
            if (isNull(want) || isNull(have)) {
                match = isNull(want) && isNull(have);
            } else if (isNumericKind(f.kind()) || f.kind() == FieldKind::Boolean) {
                const auto a = parseNumber(have);
                const auto b = parseNumber(want);
                match = a && b && *a == *b;
            } else {
                const QString a = fieldValueText(f.kind(), have);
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
    return m_view[size_t(row)]->values.at(field);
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
    m_editRow = m_view[size_t(m_current)];
    m_editBackup = std::make_unique<Row>(*m_editRow);
    m_modified = false;
    setState(DataSetState::Edit);
}

void DataSet::insert()
{
    checkOpen();
    checkWritable();
    checkBrowseMode();
    startInsert(m_current < 0 ? 0 : m_current);
}

void DataSet::append()
{
    checkOpen();
    checkWritable();
    checkBrowseMode();
    startInsert(int(m_view.size()));
}

void DataSet::startInsert(int position)
{
    auto row = std::make_unique<Row>();
    const int total = fieldCount();
    for (int i = 0; i < total; ++i) {
        const bool yesNo = i < m_dataFieldCount && m_fields[size_t(i)]->kind() == FieldKind::Boolean;
        row->values << (yesNo ? QVariant(qlonglong(0)) : QVariant());
    }
    row->original = row->values.mid(0, m_dataFieldCount);
    row->assigned.assign(size_t(total), false);
    row->bookmark = m_nextBookmark++;
    row->status = Row::Inserted;
    Row* raw = row.get();

    // In query order the new row goes before the row it is inserted before, or last.
    auto storeAt = m_rows.end();
    if (position < int(m_view.size())) {
        const Row* before = m_view[size_t(position)];
        storeAt = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.get() == before; });
    }
    m_rows.insert(storeAt, std::move(row));
    m_view.insert(m_view.begin() + position, raw);

    m_editRow = raw;
    m_editBackup.reset();
    m_current = position;
    m_bof = m_eof = false;
    m_state = DataSetState::Insert;
    if (!controlsDisabled()) {
        emit rowInserted(position);
        emit currentRowChanged(position);
        emit stateChanged(m_state);
    }
    if (onNewRecord)
        onNewRecord(*this);
    m_modified = false;
    calculate(*raw);
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::post()
{
    checkOpen();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    Row& row = *m_editRow;
    if (m_lockType == LockType::Optimistic) {
        if (m_state == DataSetState::Insert || m_modified) {
            const Writer::Result result = Writer(*this).write(row);  // throws: the state stays
            for (int i = 0; i < m_dataFieldCount; ++i)
                row.values[i] = result.values.at(i);
            row.original = result.values;
            row.rowid = result.rowid;
            row.rowidKnown = result.rowidKnown;
            row.status = Row::Unchanged;
            std::fill(row.assigned.begin(), row.assigned.end(), false);
        }
    } else if (row.status == Row::Unchanged && m_modified) {
        row.status = Row::Modified;
    }
    m_editRow = nullptr;
    m_editBackup.reset();
    m_modified = false;
    calculate(row);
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
    Row* row = m_editRow;
    m_editRow = nullptr;
    m_modified = false;
    if (m_state == DataSetState::Insert) {
        m_state = DataSetState::Browse;
        removeCurrentFromView();
        eraseRow(row);
        if (!controlsDisabled())
            emit stateChanged(m_state);
        if (afterScroll)
            afterScroll(*this);
        return;
    }
    *row = *m_editBackup;
    m_editBackup.reset();
    setState(DataSetState::Browse);
    if (!controlsDisabled())
        emit rowChanged(m_current);
}

void DataSet::deleteRecord()
{
    checkOpen();
    checkWritable();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_view.empty())
        throw DbError(QStringLiteral("数据集为空，没有可删除的记录"));
    Row* row = m_view[size_t(m_current)];
    if (m_lockType == LockType::Optimistic || row->status == Row::Inserted) {
        if (m_lockType == LockType::Optimistic) {
            Row probe = *row;
            probe.status = Row::Deleted;
            Writer(*this).write(probe);  // throws: the row stays
        }
        removeCurrentFromView();
        eraseRow(row);
    } else {
        row->status = Row::Deleted;
        removeCurrentFromView();
    }
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::removeCurrentFromView()
{
    const int index = m_current;
    m_view.erase(m_view.begin() + index);
    m_current = m_view.empty() ? -1 : std::min(index, int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    if (!controlsDisabled()) {
        emit rowRemoved(index);
        emit currentRowChanged(m_current);
    }
}

void DataSet::eraseRow(const Row* row)
{
    m_rows.erase(std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.get() == row; }));
}

bool DataSet::hasPendingUpdates() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const auto& r) { return r->status != Row::Unchanged; }) &&
           m_lockType == LockType::Batch;
}

void DataSet::applyUpdates()
{
    checkOpen();
    checkBrowseMode();
    if (!hasPendingUpdates())
        return;
    if (*m_appliedAwaitingCommit)
        throw DbError(QStringLiteral("修改已写入尚未提交的事务，不能再次提交"));
    std::vector<AppliedRow> applied;
    Writer writer(*this);
    Transaction transaction(*m_connection);
    for (const auto& row : m_rows) {
        if (row->status != Row::Unchanged) {
            const Row::Status status = row->status;
            Writer::Result result = writer.write(*row);  // throws: the transaction rolls back
            applied.push_back({row->bookmark, status, row->values.mid(0, m_dataFieldCount), std::move(result.values),
                               result.rowid, result.rowidKnown});
        }
    }
    transaction.commit();
    // Inside an enclosing transaction the rows count as saved only once it
    // commits; rolled back, they stay pending and can be applied again.
    *m_appliedAwaitingCommit = true;
    std::weak_ptr<bool> awaiting = m_appliedAwaitingCommit;
    m_connection->afterCommit([this, awaiting, applied = std::move(applied)] {
        const auto flag = awaiting.lock();
        if (!flag || !*flag)
            return;  // the data set was closed or destroyed meanwhile
        *flag = false;
        markApplied(applied);
    });
    if (m_connection->transactionDepth() > 0)
        m_connection->afterRollback([awaiting] {
            if (const auto flag = awaiting.lock())
                *flag = false;
        });
}

void DataSet::markApplied(const std::vector<AppliedRow>& applied)
{
    for (const AppliedRow& a : applied) {
        const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                     [&](const auto& r) { return r->bookmark == a.bookmark; });
        if (it == m_rows.end())
            continue;
        Row& row = **it;
        if (a.status == Row::Deleted) {
            if (row.status == Row::Deleted)
                eraseRow(&row);
            continue;
        }
        // A row edited again after it was applied keeps its later edit pending.
        bool editedSince = row.status == Row::Deleted;
        for (int i = 0; i < m_dataFieldCount && !editedSince; ++i)
            editedSince = !(row.values[i] == a.written[i]);
        row.original = a.stored;
        row.rowid = a.rowid;
        row.rowidKnown = a.rowidKnown;
        if (editedSince) {
            if (row.status == Row::Inserted)
                row.status = Row::Modified;
            continue;
        }
        for (int i = 0; i < m_dataFieldCount; ++i)
            row.values[i] = a.stored.at(i);
        row.status = Row::Unchanged;
        std::fill(row.assigned.begin(), row.assigned.end(), false);
        calculate(row);
    }
    notifyReset();
}

void DataSet::cancelUpdates()
{
    checkOpen();
    cancel();
    if (!hasPendingUpdates())
        return;
    const Row* current = m_current >= 0 ? m_view[size_t(m_current)] : nullptr;
    std::vector<std::unique_ptr<Row>> kept;
    for (auto& row : m_rows) {
        if (row->status == Row::Inserted) {
            if (row.get() == current)
                current = nullptr;
            continue;
        }
        if (row->status == Row::Modified || row->status == Row::Deleted) {  // a deleted row may have been edited
            for (int i = 0; i < m_dataFieldCount; ++i)
                row->values[i] = row->original.at(i);
            calculate(*row);
        }
        row->status = Row::Unchanged;
        kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
    rebuildView();
    const auto it = std::find(m_view.begin(), m_view.end(), current);
    m_current = m_view.empty() ? -1 : (it != m_view.end() ? int(it - m_view.begin()) : 0);
    m_bof = m_eof = m_view.empty();
    notifyReset();
}

// ---- filter ----

void DataSet::bindFilter(AdoFilter& filter, std::vector<int>& fields) const
{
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

bool DataSet::passesFilter(const Row& row) const
{
    if (!m_filtered || m_filter.isEmpty())
        return true;
    return m_filter.matches([&](int i) { return row.values.at(m_filterFields[size_t(i)]); });
}

void DataSet::rebuildView()
{
    m_view.clear();
    for (const auto& row : m_rows) {
        if (row->status != Row::Deleted && passesFilter(*row))
            m_view.push_back(row.get());
    }
}

void DataSet::setFilter(const QString& text)
{
    if (isOpen())
        checkBrowseMode();
    AdoFilter parsed;
    std::vector<int> fields;
    try {
        parsed = AdoFilter(text);
        bindFilter(parsed, fields);
    } catch (const DbError&) {
        m_filter = AdoFilter();
        m_filterFields.clear();
        if (isOpen() && m_filtered)
            refilter();
        throw;
    }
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
    if (isOpen() && !m_filter.isEmpty())
        refilter();
}

// Shows the rows the filter passes, from the first.
void DataSet::refilter()
{
    rebuildView();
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
    if (controlsDisabled())
        return;
    emit dataReset();
    emit stateChanged(m_state);
}

}  // namespace db
