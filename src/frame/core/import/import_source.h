#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The rows of one query of a foreign database.
struct TImportRows {
    QStringList columns;
    std::vector<QVariantList> rows;
    // The column's index by name, without case; -1 when there is none.
    int indexOf(const QString& column) const;
};

// A foreign database the importer reads from.
class TImportSource {
public:
    virtual ~TImportSource() = default;
    // Runs the query; false (rows cleared) when it cannot run.
    virtual bool query(const QString& sql, TImportRows& rows) = 0;
};
