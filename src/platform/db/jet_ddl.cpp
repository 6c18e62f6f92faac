/*
 * Turns parsed Jet schema statements into SQLite statement text. Jet type names fall into a
 * handful of type classes: sqliteColumnType writes a class as a column definition, and
 * classOfDeclared reads the class back out of a declared SQLite type, which lets ALTER COLUMN see
 * whether anything would change. A real type change rebuilds the table. Its CREATE text is read
 * from sqlite_master, split at top-level commas and one column definition replaced; the returned
 * script then copies the rows into a new table, carries the AutoNumber counter over, swaps the
 * names and reruns the table's index and trigger texts. Apart from the sqlite_master reads,
 * nothing is executed here; the caller runs the returned ";\n"-separated text.
 */
#include "platform/db/jet_ddl.h"

#include "platform/db/db_error.h"
#include "platform/db/jet_printer.h"
#include "platform/db/sql_quote.h"

#include <QHash>
#include <QStringList>
#include <sqlite3.h>

namespace db::jet {

namespace {

// The Jet kinds of the column type convention of the account set.
enum class TypeClass { Text, Integer, SmallInt, Double, Money, Decimal, Date, YesNo, Counter, Blob, Unknown };

// Every translation error leaves through here, so callers see one DbError whose message ends with
// the reason. Being noreturn, it can end a switch case or a branch that would otherwise need a
// return value.
[[noreturn]] void fail(const QString& what)
{
    throw DbError(QStringLiteral("SQL语句不能转换: %1").arg(what));
}

// Matching ignores case because the name is upper-cased before the lookup. A name outside the
// table, the empty one included, yields Unknown, which alterColumn and sqliteColumnType turn into
// an error. A size such as TEXT(50) lives in ColumnDef::size, not in the name, so it never affects
// the class.
TypeClass classOfJetType(const QString& type)
{
    static const QHash<QString, TypeClass> types = {
        {QStringLiteral("TEXT"), TypeClass::Text},         {QStringLiteral("CHAR"), TypeClass::Text},
        {QStringLiteral("VARCHAR"), TypeClass::Text},      {QStringLiteral("STRING"), TypeClass::Text},
        {QStringLiteral("MEMO"), TypeClass::Text},         {QStringLiteral("LONGTEXT"), TypeClass::Text},
        {QStringLiteral("NOTE"), TypeClass::Text},         {QStringLiteral("LONGCHAR"), TypeClass::Text},
        {QStringLiteral("NVARCHAR"), TypeClass::Text},     {QStringLiteral("NCHAR"), TypeClass::Text},
        {QStringLiteral("INTEGER"), TypeClass::Integer},   {QStringLiteral("INT"), TypeClass::Integer},
        {QStringLiteral("LONG"), TypeClass::Integer},      {QStringLiteral("INTEGER4"), TypeClass::Integer},
        {QStringLiteral("SMALLINT"), TypeClass::SmallInt}, {QStringLiteral("SHORT"), TypeClass::SmallInt},
        {QStringLiteral("INTEGER2"), TypeClass::SmallInt}, {QStringLiteral("BYTE"), TypeClass::SmallInt},
        {QStringLiteral("TINYINT"), TypeClass::SmallInt},  {QStringLiteral("INTEGER1"), TypeClass::SmallInt},
        {QStringLiteral("MONEY"), TypeClass::Money},       {QStringLiteral("CURRENCY"), TypeClass::Money},
        {QStringLiteral("DOUBLE"), TypeClass::Double},     {QStringLiteral("FLOAT"), TypeClass::Double},
        {QStringLiteral("FLOAT8"), TypeClass::Double},     {QStringLiteral("FLOAT4"), TypeClass::Double},
        {QStringLiteral("REAL"), TypeClass::Double},       {QStringLiteral("SINGLE"), TypeClass::Double},
        {QStringLiteral("NUMBER"), TypeClass::Double},     {QStringLiteral("NUMERIC"), TypeClass::Decimal},
        {QStringLiteral("DECIMAL"), TypeClass::Decimal},   {QStringLiteral("DATETIME"), TypeClass::Date},
        {QStringLiteral("DATE"), TypeClass::Date},         {QStringLiteral("TIME"), TypeClass::Date},
        {QStringLiteral("TIMESTAMP"), TypeClass::Date},    {QStringLiteral("BIT"), TypeClass::YesNo},
        {QStringLiteral("YESNO"), TypeClass::YesNo},       {QStringLiteral("LOGICAL"), TypeClass::YesNo},
        {QStringLiteral("BOOLEAN"), TypeClass::YesNo},     {QStringLiteral("COUNTER"), TypeClass::Counter},
        {QStringLiteral("AUTOINCREMENT"), TypeClass::Counter}, {QStringLiteral("IDENTITY"), TypeClass::Counter},
        {QStringLiteral("BINARY"), TypeClass::Blob},       {QStringLiteral("VARBINARY"), TypeClass::Blob},
        {QStringLiteral("LONGBINARY"), TypeClass::Blob},   {QStringLiteral("IMAGE"), TypeClass::Blob},
        {QStringLiteral("OLEOBJECT"), TypeClass::Blob},    {QStringLiteral("GENERAL"), TypeClass::Blob},
    };
    return types.value(type.toUpper(), TypeClass::Unknown);
}

// The Jet kind of a declared SQLite type ("MONEY REAL", "YESNO INTEGER", "DOUBLE", ...).
TypeClass classOfDeclared(const QString& declared)
{
    // Words are matched as substrings, so the order of the tests decides. "YESNO INTEGER" must
    // reach YesNo and "MONEY REAL" must reach Money before the INT and REAL tests, and SMALLINT
    // must be tried before INT, which it contains. DECIMAL(19,4) passes every earlier test and
    // stops at DEC; TEXT COLLATE NOCASE stops at TEXT.
    const QString t = declared.toUpper();
    auto has = [&](const char* word) { return t.contains(QLatin1String(word)); };
    if (has("MONEY") || has("CURRENCY"))
        return TypeClass::Money;
    if (has("YESNO") || has("BIT") || has("BOOL") || has("LOGICAL"))
        return TypeClass::YesNo;
    if (has("SMALLINT") || has("SHORT") || has("TINYINT") || has("BYTE"))
        return TypeClass::SmallInt;
    if (has("INT") || has("COUNTER"))
        return TypeClass::Integer;
    if (has("CHAR") || has("TEXT") || has("CLOB") || has("MEMO"))
        return TypeClass::Text;
    if (has("DATE") || has("TIME"))
        return TypeClass::Date;
    if (has("DEC") || has("NUMERIC"))
        return TypeClass::Decimal;
    if (has("DOUB") || has("FLOA") || has("REAL") || has("SINGLE"))
        return TypeClass::Double;
    if (has("BLOB") || has("BINARY"))
        return TypeClass::Blob;
    return TypeClass::Unknown;
}

// Folding Counter into Integer on both sides makes an ALTER COLUMN between INTEGER and COUNTER
// count as no change, because classOfDeclared reads an INTEGER PRIMARY KEY AUTOINCREMENT column as
// Integer.
TypeClass comparable(TypeClass c)
{
    return c == TypeClass::Counter ? TypeClass::Integer : c;  // an AutoNumber key is declared INTEGER
}

// Splits the body of a CREATE TABLE text at its top-level commas.
QStringList splitDefinitions(const QString& createSql, int& open, int& close)
{
    // open and close are handed back to the caller as the first "(" and the last ")", and only the
    // body between them is split. For a body like "a" TEXT, "b" DECIMAL(19,4), PRIMARY KEY("a"),
    // the comma inside the parentheses causes no split because depth is 1 there, so there are
    // three parts.
    open = createSql.indexOf(u'(');
    close = createSql.lastIndexOf(u')');
    QStringList parts;
    // Without a parenthesised body the list is empty, so alterColumn finds no column and fails.
    if (open < 0 || close <= open)
        return parts;
    int depth = 0;
    QChar quote;
    int start = open + 1;
    for (int i = open + 1; i < close; ++i) {
        const QChar c = createSql[i];
        // Inside quotes only the matching closing character counts. A doubled quote closes and at
        // once reopens, so commas and parentheses inside names and string defaults never split or
        // change depth.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`')
            quote = c;
        else if (c == u'[')
            quote = u']';
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            parts << createSql.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // The last definition has no comma after it and is added here. An empty body "()" still yields
    // one empty part.
    parts << createSql.mid(start, close - start).trimmed();
    return parts;
}

// The column name a definition starts with, unquoted; empty for a table constraint.
QString definedName(const QString& definition)
{
    // A quoted or bracketed name comes back without its quotes, [Unit Price] as Unit Price, and an
    // unclosed quote gives an empty name that matches no column. Otherwise the first
    // blank-delimited word is the name, unless it is a table-constraint keyword, so PRIMARY KEY
    // (...) and CONSTRAINT lines are never taken for columns.
    const QString d = definition.trimmed();
    if (d.isEmpty())
        return {};
    const QChar first = d[0];
    if (first == u'"' || first == u'`' || first == u'[') {
        const QChar close = first == u'[' ? u']' : first;
        const int end = d.indexOf(close, 1);
        return end < 0 ? QString() : d.mid(1, end - 1);
    }
    int end = 0;
    while (end < d.size() && !d[end].isSpace())
        ++end;
    const QString word = d.left(end);
    static const QStringList constraints = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                            QStringLiteral("UNIQUE"), QStringLiteral("CHECK"),
                                            QStringLiteral("FOREIGN")};
    for (const QString& c : constraints)
        if (word.compare(c, Qt::CaseInsensitive) == 0)
            return {};
    return word;
}

// Runs a query with one text parameter ?1 and collects column 0 of each row as text. A statement
// that fails to prepare throws DbError with SQLite's message. SQLITE_TRANSIENT makes SQLite copy
// the bound bytes, and the statement is finalized before returning.
QStringList queryTexts(sqlite3* db, const QString& sql, const QString& arg)
{
    QStringList out;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    const QByteArray a = arg.toUtf8();
    sqlite3_bind_text(stmt, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

// The value of the old column converted for the new type while the rows are copied.
QString convertedValue(const QString& column, TypeClass target)
{
    // Builds the SELECT expression that carries the altered column's old values into the rebuilt
    // table. Text goes through jet_cstr, so numbers come out in Jet's form: a stored 3.0 becomes
    // "3". Money is rounded to four decimals, 12.34567 becoming 12.3457. YesNo turns Null and 0
    // into 0 and any other value into 1, fitting the NOT NULL target. Date, Blob and Counter keep
    // the value unchanged.
    const QString c = quoteName(column);
    switch (target) {
    case TypeClass::Text:
        return QLatin1String("jet_cstr(") + c + u')';
    case TypeClass::Integer:
    case TypeClass::SmallInt:
        return QLatin1String("CAST(") + c + QLatin1String(" AS INTEGER)");
    case TypeClass::Double:
        return QLatin1String("CAST(") + c + QLatin1String(" AS REAL)");
    case TypeClass::Money:
        return QLatin1String("round(CAST(") + c + QLatin1String(" AS REAL), 4)");
    case TypeClass::Decimal:
        return QLatin1String("CAST(") + c + QLatin1String(" AS NUMERIC)");
    case TypeClass::YesNo:
        return QLatin1String("(CASE WHEN ") + c + QLatin1String(" IS NULL OR ") + c + QLatin1String(" = 0 THEN 0 ELSE 1 END)");
    default:
        return c;
    }
}

QString alterColumn(const Statement& st, SchemaCache& schema, sqlite3* db)
{
    // st.columnDefs must not be empty; only its first definition is read.
    const ColumnDef& def = st.columnDefs.front();
    const TableInfo* table = schema.table(st.table);
    if (!table)
        fail(QStringLiteral("找不到表 %1").arg(st.table));
    const ColumnInfo* column = table->find(def.name);
    if (!column)
        fail(QStringLiteral("表 %1 没有列 %2").arg(st.table, def.name));
    const TypeClass wanted = classOfJetType(def.type);
    if (wanted == TypeClass::Unknown)
        fail(QStringLiteral("未知的类型 %1").arg(def.type));
    // Classes are compared, not type texts, so a MONEY REAL column altered to CURRENCY changes
    // nothing. The caller still gets a statement it can run, one that returns no rows.
    if (comparable(classOfDeclared(column->declaredType)) == comparable(wanted))
        return QStringLiteral("SELECT 0 WHERE 0");  // the column already has the type

    const QString tableName = table->name;
    // The CREATE text is looked up under the table name as the cache stores it, not as the
    // statement spelled it.
    const QStringList create =
        queryTexts(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1"), tableName);
    if (create.isEmpty())
        fail(QStringLiteral("找不到表 %1").arg(st.table));
    int open = 0;
    int close = 0;
    QStringList defs = splitDefinitions(create.front(), open, close);
    bool found = false;
    // A matching definition is replaced whole by the name and the new type, so its old NOT NULL,
    // DEFAULT and COLLATE clauses give way to those of sqliteColumnType. A definition that
    // mentions PRIMARY anywhere is refused before anything is generated.
    for (QString& d : defs) {
        if (definedName(d).compare(column->name, Qt::CaseInsensitive) != 0)
            continue;
        if (d.contains(QLatin1String("PRIMARY"), Qt::CaseInsensitive))
            fail(QStringLiteral("不能修改主键列 %1 的类型").arg(column->name));
        d = quoteName(column->name) + u' ' + sqliteColumnType(def);
        found = true;
    }
    if (!found)
        fail(QStringLiteral("表 %1 的定义中找不到列 %2").arg(tableName, column->name));

    // The DROP IF EXISTS below clears a table of this name left by a rebuild that did not finish,
    // which would otherwise make the CREATE fail.
    const QString temp = QStringLiteral("jet_rebuild_") + tableName;
    QStringList columns;
    QStringList values;
    // Both lists follow the cache's column order. Naming the columns in the INSERT keeps the copy
    // right even where the CREATE text lists them in another order.
    for (const ColumnInfo& c : table->columns) {
        columns << quoteName(c.name);
        values << (c.name.compare(column->name, Qt::CaseInsensitive) == 0 ? convertedValue(c.name, wanted)
                                                                             : quoteName(c.name));
    }
    const bool autoIncrement = create.front().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    // These texts are read now because the script's DROP TABLE deletes their rows from
    // sqlite_master. The "sql IS NOT NULL" test leaves out the automatic indexes of UNIQUE and
    // PRIMARY KEY clauses, which the copied CREATE text rebuilds by itself.
    const QStringList extras = queryTexts(
        db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index','trigger') AND tbl_name=?1 AND sql IS NOT NULL"),
        tableName);

    QStringList out;
    // Wrapping the script in a savepoint lets all its steps be rolled back together to
    // jet_alter_column when one of them fails.
    out << QStringLiteral("SAVEPOINT jet_alter_column");
    out << QLatin1String("DROP TABLE IF EXISTS ") + quoteName(temp);
    out << QLatin1String("CREATE TABLE ") + quoteName(temp) + QLatin1String(" (") + defs.join(QLatin1String(", ")) + u')';
    out << QLatin1String("INSERT INTO ") + quoteName(temp) + QLatin1String(" (") + columns.join(QLatin1String(", ")) +
               QLatin1String(") SELECT ") + values.join(QLatin1String(", ")) + QLatin1String(" FROM ") + quoteName(tableName);
    // Inserting explicit IDs has already made SQLite record the largest copied ID for the
    // temporary table, so that row is replaced by the old counter, which can be higher. With a
    // counter at 50 and remaining rows up to 40, the rebuilt table goes on at 51, not 41.
    if (autoIncrement) {
        // the AutoNumber counter goes on where it was, so no ID is handed out again
        out << QLatin1String("DELETE FROM sqlite_sequence WHERE name = ") + quoted(temp);
        out << QLatin1String("INSERT INTO sqlite_sequence (name, seq) SELECT ") + quoted(temp) +
                   QLatin1String(", seq FROM sqlite_sequence WHERE name = ") + quoted(tableName);
    }
    // The old table is dropped first so its name is free for the rename.
    out << QLatin1String("DROP TABLE ") + quoteName(tableName);
    // With legacy_alter_table on, the rename leaves the texts of views and triggers elsewhere in
    // the schema alone. Those that name the original table keep that name and reach the rebuilt
    // table afterwards.
    out << QStringLiteral("PRAGMA legacy_alter_table=ON");
    out << QLatin1String("ALTER TABLE ") + quoteName(temp) + QLatin1String(" RENAME TO ") + quoteName(tableName);
    out << QStringLiteral("PRAGMA legacy_alter_table=OFF");
    // The saved index and trigger texts run only after the rename, since they name the original
    // table, which exists again at this point.
    out << extras;
    out << QStringLiteral("RELEASE jet_alter_column");
    return out.join(QLatin1String(";\n"));
}

}  // namespace

// YesNo and Counter return early because their text already holds NOT NULL or PRIMARY KEY, so the
// column's own flags are not added a second time. The other classes get " PRIMARY KEY" and then "
// NOT NULL" appended. A TEXT(50) NOT NULL column becomes TEXT COLLATE NOCASE NOT NULL, the size
// being dropped; Text, Date and Blob get no default.
QString sqliteColumnType(const ColumnDef& column)
{
    QString type;
    switch (classOfJetType(column.type)) {
    case TypeClass::Text:
        type = QStringLiteral("TEXT COLLATE NOCASE");
        break;
    case TypeClass::Integer:
        type = QStringLiteral("INTEGER DEFAULT 0");
        break;
    case TypeClass::SmallInt:
        type = QStringLiteral("SMALLINT DEFAULT 0");
        break;
    case TypeClass::Double:
        type = QStringLiteral("DOUBLE DEFAULT 0");
        break;
    case TypeClass::Money:
        type = QStringLiteral("MONEY REAL DEFAULT 0");
        break;
    case TypeClass::Decimal:
        type = QStringLiteral("DECIMAL(19,4) DEFAULT 0");
        break;
    case TypeClass::Date:
        type = QStringLiteral("DATE");
        break;
    case TypeClass::YesNo:
        return QStringLiteral("YESNO INTEGER NOT NULL DEFAULT 0");
    case TypeClass::Counter:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case TypeClass::Blob:
        type = QStringLiteral("BLOB");
        break;
    case TypeClass::Unknown:
        // fail never returns, so this case needs no break.
        fail(QStringLiteral("未知的类型 %1").arg(column.type));
    }
    if (column.primaryKey)
        type += QLatin1String(" PRIMARY KEY");
    if (column.notNull)
        type += QLatin1String(" NOT NULL");
    return type;
}

QString translateSchemaChange(const Statement& st, SchemaCache& schema, sqlite3* db)
{
    // A table the cache knows is named with its stored spelling. An unknown one keeps the name as
    // written, so DROP TABLE or ADD COLUMN on it leaves the error to SQLite when the text runs.
    const TableInfo* table = schema.table(st.table);
    const QString tableName = table ? table->name : st.table;
    switch (st.kind) {
    case Statement::Kind::AlterColumn:
        return alterColumn(st, schema, db);
    case Statement::Kind::AddColumn: {
        const ColumnDef& def = st.columnDefs.front();
        // Counter and key columns are refused because SQLite's ADD COLUMN cannot add a PRIMARY KEY
        // column.
        if (classOfJetType(def.type) == TypeClass::Counter || def.primaryKey)
            fail(QStringLiteral("不能给已有的表增加主键列 %1").arg(def.name));
        return QLatin1String("ALTER TABLE ") + quoteName(tableName) + QLatin1String(" ADD COLUMN ") +
               quoteName(def.name) + u' ' + sqliteColumnType(def);
    }
    // Dropping relies on SQLite's own ALTER TABLE DROP COLUMN; no rebuild is generated.
    case Statement::Kind::DropColumn:
        return QLatin1String("ALTER TABLE ") + quoteName(tableName) + QLatin1String(" DROP COLUMN ") +
               quoteName(st.columnDefs.front().name);
    case Statement::Kind::CreateTable: {
        QStringList defs;
        int keys = 0;
        // A Counter column counts as a key because its type text carries PRIMARY KEY. Two keys
        // would mean two PRIMARY KEY clauses, which SQLite rejects, so the translation refuses
        // them first. The table name is used as written, since the table does not exist yet.
        for (const ColumnDef& c : st.columnDefs) {
            if (c.primaryKey || classOfJetType(c.type) == TypeClass::Counter)
                ++keys;
            defs << quoteName(c.name) + u' ' + sqliteColumnType(c);
        }
        if (keys > 1)
            fail(QStringLiteral("表 %1 有多个主键列").arg(st.table));
        return QLatin1String("CREATE TABLE ") + quoteName(st.table) + QLatin1String(" (") + defs.join(QLatin1String(", ")) + u')';
    }
    case Statement::Kind::DropTable:
        return QLatin1String("DROP TABLE ") + quoteName(tableName);
    case Statement::Kind::CreateIndex: {
        // Jet names an index within its table; SQLite within the database
        QStringList cols;
        // descending runs parallel to columns and must be at least as long. Index ix on Orders
        // becomes Orders_ix, so two tables can each have an index called ix.
        for (size_t i = 0; i < st.columns.size(); ++i)
            cols << quoteName(st.columns[i]) + (st.descending[i] ? QLatin1String(" DESC") : QLatin1String(""));
        return QLatin1String(st.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
               quoteName(tableName + u'_' + st.index) + QLatin1String(" ON ") + quoteName(tableName) + QLatin1String(" (") +
               cols.join(QLatin1String(", ")) + u')';
    }
    case Statement::Kind::DropIndex:
        // The name is prefixed the same way as in CreateIndex, so only indexes created through
        // this translation are found.
        return QLatin1String("DROP INDEX ") + quoteName(tableName + u'_' + st.index);
    default:
        // Any other statement kind is not a schema change and is refused.
        fail(QStringLiteral("不是表结构语句"));
    }
}

}  // namespace db::jet
