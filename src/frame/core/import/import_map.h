#pragma once

#include "frame/core/import/import_source.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

// One copy step: every row of the source query becomes a row of the
// destination table. Position i of the lists maps source field i to
// destination field i; the source item "!CONST" takes item i of the constant
// list instead. An empty destination item is skipped. Items are trimmed.
struct TImportStep {
    QString sourceSql;
    QString destTable;
    QString sourceFields;
    QString destFields;
    QString constants;
    // The source table named in the query, for messages.
    QString sourceTable() const;
};

// The 速达3000 (InterBase) and 管家婆 (SQL Server) column maps, in order.
const std::vector<TImportStep>& SD3000Steps();
const std::vector<TImportStep>& GJPSteps();

struct TImportResult {
    bool complete = false;     // every step ran and the rows are committed
    QStringList skipped;       // the source tables of the steps that could not be read
    QString error;             // a destination row that could not be written
    int rows = 0;              // rows appended
};

// Runs the steps in order in one transaction on the account set: committed
// only when every step ran; otherwise nothing is kept.
TImportResult RunImport(TImportSource& Source, db::Connection& AccountSet, const std::vector<TImportStep>& Steps);
