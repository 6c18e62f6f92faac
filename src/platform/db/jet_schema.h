#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;

namespace db::jet {

// What the translator knows of a value's type: enough to tell "+" on texts
// (concatenation) from "+" on numbers.
enum class VType { Unknown, Number, Text, Date };

// The kind a declared column type (SQLite or Jet name) stands for.
VType typeOfDeclared(const QString& declaredType);

struct ColumnInfo {
    QString name;
    QString declaredType;
    VType type = VType::Unknown;
};

struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns;
    const ColumnInfo* find(const QString& column) const;
};

// The tables of one connection as read through PRAGMA table_info, kept until
// the schema changes.
class SchemaCache {
public:
    explicit SchemaCache(sqlite3* db) : m_db(db) {}
    // The table, or nullptr when the database has none of that name.
    const TableInfo* table(const QString& name);
    void clear() { m_tables.clear(); }

private:
    sqlite3* m_db;
    QHash<QString, std::shared_ptr<TableInfo>> m_tables;  // by lower-case name; null for a missing table
};

}  // namespace db::jet
