#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace ui {

// Writes an Excel 97-2003 workbook (".xls": BIFF8 records in a compound file)
// with one sheet. Each row is a list of cells: text goes to the shared string
// table (UTF-16, so Chinese text keeps every character), numbers become number
// cells, QDate/QDateTime date cells, Booleans Boolean cells; null, invalid and
// empty texts leave the cell empty. Column widths are in pixels (optional).
// The file is written whole or not at all; on failure returns false with the
// reason in *error. A sheet holds at most 65536 rows and 256 columns.
bool writeXlsWorkbook(const QString& path, const QString& sheetName, const QList<QVariantList>& rows,
                      const QList<int>& columnWidthsPx = {}, QString* error = nullptr);

// Reads one row of a sheet into the cells (given empty; reused from row to row).
using XlsRowReader = std::function<void(int row, QVariantList& cells)>;

// The same, reading the rows as it writes them: the row count is checked
// before any row is read, the rows are read twice (the texts, then the cells)
// and the file is written through a small buffer, so memory stays bounded by a
// row and the distinct texts, not by the sheet.
bool writeXlsWorkbook(const QString& path, const QString& sheetName, int rowCount, const XlsRowReader& readRow,
                      const QList<int>& columnWidthsPx = {}, QString* error = nullptr);

// The workbook's bytes, as written by writeXlsWorkbook; empty when the rows do not fit a sheet.
QByteArray xlsWorkbookBytes(const QString& sheetName, const QList<QVariantList>& rows,
                            const QList<int>& columnWidthsPx = {}, QString* error = nullptr);

}  // namespace ui
