#pragma once

#include <QList>
#include <QString>
#include <QDateTime>
#include <QVariant>
#include <cstddef>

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

struct XlsWriterState;

// One row's cells as a sheet hands them to the writer, by column, without a
// QVariant each. Texts go to the shared string table: a text of the sheet's
// own pool by its number, so each distinct text is converted and looked up
// once. Empty texts leave the cell empty.
class XlsRow {
public:
    void number(int column, double value);
    void boolean(int column, bool value);
    void date(int column, const QDate& date);
    void dateTime(int column, const QDateTime& dateTime);
    void text(int column, const QString& text);
    void pooledText(int column, quint32 id);
    // By the value's type, as a row of a list is written.
    void value(int column, const QVariant& value);

private:
    friend struct XlsWriterState;
    explicit XlsRow(XlsWriterState& state) : m_state(state) {}
    XlsWriterState& m_state;
};

// The rows of a sheet, read as the sheet is written (twice: the texts, then the cells).
class XlsSheet {
public:
    virtual ~XlsSheet() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual void readRow(int row, XlsRow& cells) const = 0;
    // The texts XlsRow::pooledText names by number.
    virtual std::size_t pooledTextCount() const { return 0; }
    virtual QString pooledText(quint32 id) const;
};

// The same, reading the rows as it writes them: the sheet's size is checked
// before any row is read, and the file is written through a small buffer, so
// memory stays bounded by a row and the distinct texts, not by the sheet.
bool writeXlsWorkbook(const QString& path, const QString& sheetName, const XlsSheet& sheet,
                      const QList<int>& columnWidthsPx = {}, QString* error = nullptr);

// The workbook's bytes, as written by writeXlsWorkbook; empty when the rows do not fit a sheet.
QByteArray xlsWorkbookBytes(const QString& sheetName, const QList<QVariantList>& rows,
                            const QList<int>& columnWidthsPx = {}, QString* error = nullptr);

}  // namespace ui
