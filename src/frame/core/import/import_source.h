#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

// The rows of one query of a foreign database.
struct TImportRows {
    QStringList columns;
    std::vector<QVariantList> rows;
    // The column's index by name, without case; -1 when there is none.
    int indexOf(const QString& column) const;
};

// A column of a query that the source cannot read (a binary blob, an array):
// the import fails and names it, never storing an empty value.
class TImportColumnError : public std::runtime_error {
public:
    explicit TImportColumnError(const QString& column)
        : std::runtime_error(column.toStdString()), m_column(column) {}
    const QString& column() const { return m_column; }

private:
    QString m_column;
};

// A foreign database the importer reads from.
class TImportSource {
public:
    virtual ~TImportSource() = default;
    // Runs the query; false (rows cleared) when it cannot run. Throws
    // TImportColumnError for a column whose values it cannot read.
    virtual bool query(const QString& sql, TImportRows& rows) = 0;
};
