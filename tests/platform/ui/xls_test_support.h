#pragma once

// Reads an .xls file back with python3-xlrd: every sheet's cells as JSON
// ([sheet name, [[cell, ...], ...]] with numbers, texts, null for empty cells
// and dates as "date:<serial>").

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

inline QString xlrdPython()
{
    // The system interpreter carries python3-xlrd; a user-level python on PATH may not.
    QString p = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    return p.isEmpty() ? QStandardPaths::findExecutable("python3") : p;
}

inline QJsonArray readXlsBack(const QString& path, QString* error)
{
    static const char* script = R"PY(
import sys, json, xlrd
book = xlrd.open_workbook(sys.argv[1])
out = []
for sh in book.sheets():
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY: row.append(None)
            elif cell.ctype == xlrd.XL_CELL_DATE: row.append("date:%g" % cell.value)
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN: row.append("bool:%d" % cell.value)
            else: row.append(cell.value)
        rows.append(row)
    out.append([sh.name, rows])
print(json.dumps(out))
)PY";
    QProcess p;
    p.start(xlrdPython(), {"-c", script, path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}
