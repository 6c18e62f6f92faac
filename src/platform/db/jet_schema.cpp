#include "platform/db/jet_schema.h"

#include "platform/db/sql_quote.h"

#include <sqlite3.h>

namespace db::jet {

VType typeOfDeclared(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.isEmpty())
        return VType::Unknown;
    // The order of tests decides mixed names: "DATETEXT" is Text because the text test runs first,
    // and "DATETIME" is Date because it has no text word.
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
        t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("MEMO")) ||
        t.contains(QLatin1String("STRING")))
        return VType::Text;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return VType::Date;
    static const char* const numeric[] = {"INT", "REAL", "FLOA", "DOUB", "MONEY", "CURRENCY", "NUM",
                                          "DEC", "BIT", "BOOL", "YESNO", "LONG", "SHORT", "BYTE",
                                          "SINGLE", "COUNTER", "LOGICAL"};
    // Matches substrings, so "BIGINT" and "INTEGER" both hit "INT". "BLOB" matches nothing and
    // stays Unknown.
    for (const char* n : numeric)
        if (t.contains(QLatin1String(n)))
            return VType::Number;
    return VType::Unknown;
}

const ColumnInfo* TableInfo::find(const QString& column) const
{
    // Returns the first column whose name matches without case. The pointer points into columns
    // and lives as long as this TableInfo.
    for (const ColumnInfo& c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const TableInfo* SchemaCache::table(const QString& name)
{
    const QString key = name.toLower();
    const auto found = m_tables.constFind(key);
    if (found != m_tables.constEnd())
        return found->get();
    std::shared_ptr<TableInfo> info;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = "PRAGMA table_info(" + quotedName(name).toUtf8() + ")";
    // If there is no handle or the prepare fails, info stays null and the table is recorded as
    // missing.
    if (m_db && sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (!info) {
                info = std::make_shared<TableInfo>();
                info->name = name;
            }
            ColumnInfo c;
            c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
            c.declaredType = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
            c.type = typeOfDeclared(c.declaredType);
            info->columns.push_back(c);
        }
    }
    sqlite3_finalize(stmt);
    if (info) {
        // the name as the database spells it
        sqlite3_stmt* s = nullptr;
        // m_db is known to be non-null here: info exists only if the first prepare succeeded.
        if (sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name=?1 COLLATE NOCASE",
                               -1, &s, nullptr) == SQLITE_OK) {
            const QByteArray n = name.toUtf8();
            sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW)
                info->name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        }
        sqlite3_finalize(s);
    }
    // The entry is stored even when info is null, so "Orders" and "ORDERS" share one entry, found
    // or missing.
    m_tables.insert(key, info);
    return info.get();
}

}  // namespace db::jet
