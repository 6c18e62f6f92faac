#include "platform/ui/xls_writer.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace ui {

namespace {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
constexpr int kMaxRecordData = 8224;
constexpr quint16 kCellXf = 15;
constexpr quint16 kDateXf = 16;
constexpr quint16 kDateTimeXf = 17;

class Bytes {
public:
    QByteArray data;
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v) { qToLittleEndian(v, grow(2)); }
    void u32(quint32 v) { qToLittleEndian(v, grow(4)); }
    void f64(double v) { quint64 bits; std::memcpy(&bits, &v, 8); qToLittleEndian(bits, grow(8)); }
    void utf16(const QString& s) { for (QChar c : s) u16(c.unicode()); }
    void put16(qsizetype at, quint16 v) { qToLittleEndian(v, data.data() + at); }
    void put32(qsizetype at, quint32 v) { qToLittleEndian(v, data.data() + at); }
    // Room for n more bytes at the end (within the reserved capacity, no allocation).
    char* grow(qsizetype n)
    {
        const qsizetype at = data.size();
        data.resize(at + n);
        return data.data() + at;
    }
};

void record(Bytes& out, quint16 type, const QByteArray& body)
{
    out.u16(type);
    out.u16(quint16(body.size()));
    out.data.append(body);
}

QByteArray bof(quint16 kind)
{
    Bytes b;
    b.u16(0x0600); b.u16(kind); b.u16(0x0DBB); b.u16(0x07CC); b.u32(0); b.u32(0x00000006);
    return b.data;
}

QByteArray font()
{
    Bytes b;
    const QString name = QStringLiteral("宋体");
    b.u16(200); b.u16(0); b.u16(0x7FFF); b.u16(400); b.u16(0); b.u8(0); b.u8(0); b.u8(0x86); b.u8(0);
    b.u8(quint8(name.size())); b.u8(1); b.utf16(name);
    return b.data;
}

QByteArray xf(quint16 format, bool style, quint8 usedAttributes)
{
    Bytes b;
    b.u16(0); b.u16(format); b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(0x20); b.u8(0); b.u8(0); b.u8(usedAttributes);
    b.u32(0); b.u32(0); b.u16(0x20C0);
    return b.data;
}

QString sheetNameOf(const QString& name)
{
    QString s = name;
    for (QChar& c : s)
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
    // At most 31 UTF-16 units, never half of a surrogate pair: readers refuse a lone surrogate.
    if (s.size() > 31) s.truncate(s.at(30).isHighSurrogate() ? 30 : 31);
    return s.trimmed().isEmpty() ? QStringLiteral("Sheet1") : s;
}

// The shared string table, split into CONTINUE records at 8224 bytes; a string
// cut by a record boundary goes on after a new option byte. Also notes where
// every eighth (or so) string starts, for EXTSST.
void writeSst(Bytes& out, const QStringList& strings, int total, Bytes& extsst)
{
    const int bucket = qMax(8, int((strings.size() + 127) / 128));
    struct Start { quint32 pos; quint16 offset; };
    QList<Start> starts;

    qsizetype recStart = out.data.size();
    out.u16(0x00FC); out.u16(0);
    out.u32(quint32(total)); out.u32(quint32(strings.size()));
    auto used = [&] { return int(out.data.size() - recStart - 4); };
    auto closeRecord = [&] { out.put16(recStart + 2, quint16(used())); };
    auto newContinue = [&] {
        closeRecord();
        recStart = out.data.size();
        out.u16(0x003C); out.u16(0);
    };

    for (int i = 0; i < strings.size(); ++i) {
        const QString& s = strings[i];
        if (kMaxRecordData - used() < 5) newContinue();  // header and one character
        if (i % bucket == 0)
            starts.append({quint32(out.data.size()), quint16(out.data.size() - recStart)});
        out.u16(quint16(s.size())); out.u8(0x01);
        int k = 0;
        while (k < s.size()) {
            int room = (kMaxRecordData - used()) / 2;
            if (room == 0) {
                newContinue();
                out.u8(0x01);
                continue;
            }
            int n = qMin(room, int(s.size()) - k);
            out.utf16(s.mid(k, n));
            k += n;
        }
    }
    closeRecord();

    extsst.u16(quint16(bucket));
    for (const Start& st : starts) { extsst.u32(st.pos); extsst.u16(st.offset); extsst.u16(0); }
}

double excelSerial(const QDateTime& dt)
{
    static const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// The texts of the sheet, each once, in the order first met, and the number
// of text cells.
struct SharedStrings {
    QStringList strings;
    int cells = 0;

    // The number of a text in the table, adding it when new. A text that
    // shares its data with the one kept (texts of a list held once) is found
    // by its address, without hashing its characters.
    int add(const QString& s)
    {
        const int known = byData.value(s.constData(), -1);
        if (known >= 0) return known;
        auto it = byText.constFind(s);
        if (it == byText.constEnd()) {
            it = byText.insert(s, int(strings.size()));
            strings.append(s);
            byData.insert(strings.constLast().constData(), *it);
        }
        return *it;
    }
    int find(const QString& s) const
    {
        const int known = byData.value(s.constData(), -1);
        return known >= 0 ? known : byText.value(s);
    }

private:
    QHash<QString, int> byText;
    QHash<const void*, int> byData;  // the kept strings' data, alive as long as the table
};

// A cell record's header and position; returns where its own fields go.
char* cellRecord(Bytes& out, quint16 type, quint16 size, quint16 row, int column, quint16 xf)
{
    char* p = out.grow(4 + size);
    qToLittleEndian<quint16>(type, p);
    qToLittleEndian<quint16>(size, p + 2);
    qToLittleEndian<quint16>(row, p + 4);
    qToLittleEndian<quint16>(quint16(column), p + 6);
    qToLittleEndian<quint16>(xf, p + 8);
    return p + 10;
}

void numberRecord(Bytes& out, quint16 row, int column, quint16 xf, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, cellRecord(out, 0x0203, 14, row, column, xf));
}

}  // namespace

// What the writer keeps while it reads the rows: the pass (texts first, then
// cells), the shared strings and, by number, the table index of each text of
// the sheet's pool.
struct XlsWriterState {
    enum Pass { Texts, Cells };
    static constexpr int kUnseen = -1, kEmpty = -2;

    explicit XlsWriterState(const XlsSheet& s) : sheet(s), pooled(s.pooledTextCount(), kUnseen) {}

    const XlsSheet& sheet;
    Pass pass = Texts;
    SharedStrings shared;
    std::vector<int> pooled;
    Bytes* out = nullptr;
    quint16 row = 0;
    XlsRow cells{*this};

    bool writing(int column) const { return pass == Cells && column >= 0 && column < kMaxColumns; }
    void textCell(int column, int index)
    {
        qToLittleEndian<quint32>(quint32(index), cellRecord(*out, 0x00FD, 10, row, column, kCellXf));
    }
};

void XlsRow::number(int column, double value)
{
    if (m_state.writing(column)) numberRecord(*m_state.out, m_state.row, column, kCellXf, value);
}

void XlsRow::boolean(int column, bool value)
{
    if (!m_state.writing(column)) return;
    char* p = cellRecord(*m_state.out, 0x0205, 8, m_state.row, column, kCellXf);
    p[0] = value ? 1 : 0;
    p[1] = 0;
}

void XlsRow::date(int column, const QDate& date)
{
    static const QDate epoch(1899, 12, 30);
    if (m_state.writing(column)) numberRecord(*m_state.out, m_state.row, column, kDateXf, double(epoch.daysTo(date)));
}

void XlsRow::dateTime(int column, const QDateTime& dateTime)
{
    if (m_state.writing(column))
        numberRecord(*m_state.out, m_state.row, column, kDateTimeXf, excelSerial(dateTime));
}

void XlsRow::text(int column, const QString& text)
{
    if (text.isEmpty() || column < 0 || column >= kMaxColumns) return;
    if (m_state.pass == XlsWriterState::Texts) {
        ++m_state.shared.cells;
        m_state.shared.add(text);
    } else {
        m_state.textCell(column, m_state.shared.find(text));
    }
}

void XlsRow::pooledText(int column, quint32 id)
{
    if (id >= m_state.pooled.size()) {  // beyond the pool the sheet announced
        text(column, m_state.sheet.pooledText(id));
        return;
    }
    int& index = m_state.pooled[id];
    if (m_state.pass == XlsWriterState::Texts) {
        if (index == XlsWriterState::kUnseen) {
            const QString s = m_state.sheet.pooledText(id);
            index = s.isEmpty() ? XlsWriterState::kEmpty : m_state.shared.add(s);
        }
        if (index >= 0 && column >= 0 && column < kMaxColumns) ++m_state.shared.cells;
    } else if (index >= 0 && m_state.writing(column)) {
        m_state.textCell(column, index);
    }
}

void XlsRow::value(int column, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return;
    switch (v.typeId()) {
    case QMetaType::Bool: boolean(column, v.toBool()); return;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        number(column, v.toDouble());
        return;
    case QMetaType::QDate: date(column, v.toDate()); return;
    case QMetaType::QDateTime: dateTime(column, v.toDateTime()); return;
    case QMetaType::QString: text(column, *static_cast<const QString*>(v.constData())); return;
    default: text(column, v.toString()); return;
    }
}

QString XlsSheet::pooledText(quint32) const { return {}; }

namespace {

// The globals: workbook settings, fonts, formats, the sheet's entry (its
// offset patched in once known) and the shared string table.
QByteArray globals(const QString& sheetName, const SharedStrings& shared)
{
    Bytes out;
    record(out, 0x0809, bof(0x0005));
    { Bytes b; b.u16(1200); record(out, 0x0042, b.data); }  // CODEPAGE: UTF-16
    { Bytes b; b.u16(0); b.u16(0); b.u16(0x3A5C); b.u16(0x2328); b.u16(0x0038); b.u16(0); b.u16(0); b.u16(1); b.u16(0x0258);
      record(out, 0x003D, b.data); }  // WINDOW1
    for (int i = 0; i < 4; ++i) record(out, 0x0031, font());
    for (int i = 0; i < 15; ++i) record(out, 0x00E0, xf(0, true, i == 0 ? 0x00 : 0xF4));
    record(out, 0x00E0, xf(0, false, 0x00));
    record(out, 0x00E0, xf(14, false, 0x04));  // yyyy-m-d
    record(out, 0x00E0, xf(22, false, 0x04));  // yyyy-m-d h:mm
    { Bytes b; b.u16(0x8000); b.u8(0); b.u8(0xFF); record(out, 0x0293, b.data); }  // STYLE Normal
    const QString name = sheetNameOf(sheetName);
    const qsizetype sheetOffsetAt = out.data.size() + 4;
    { Bytes b; b.u32(0); b.u8(0); b.u8(0); b.u8(quint8(name.size())); b.u8(1); b.utf16(name);
      record(out, 0x0085, b.data); }  // BOUNDSHEET
    Bytes extsst;
    writeSst(out, shared.strings, shared.cells, extsst);
    record(out, 0x00FF, extsst.data);
    record(out, 0x000A, {});
    out.put32(sheetOffsetAt, quint32(out.data.size()));  // the sheet follows at once
    return out.data;
}

// Writes to a device through a buffer that is flushed as it fills, so the
// memory used stays that of the buffer.
class DeviceWriter {
public:
    explicit DeviceWriter(QIODevice& device) : m_device(device) { m_out.data.reserve(kFlushAt + kMaxRecordData + 16); }
    Bytes& out() { return m_out; }
    qint64 written() const { return m_written + m_out.data.size(); }
    bool flushIfFull() { return m_out.data.size() < kFlushAt || flush(); }
    bool flush()
    {
        if (m_out.data.isEmpty()) return true;
        const bool ok = m_device.write(m_out.data) == m_out.data.size();
        m_written += m_out.data.size();
        m_out.data.resize(0);  // keeps its capacity
        return ok;
    }

private:
    static constexpr qsizetype kFlushAt = 64 * 1024;
    QIODevice& m_device;
    Bytes m_out;
    qint64 m_written = 0;
};

// One record written in place, without a buffer of its own.
class RecordAt {
public:
    RecordAt(Bytes& out, quint16 type) : m_out(out), m_start(out.data.size())
    {
        out.u16(type);
        out.u16(0);
    }
    ~RecordAt() { m_out.put16(m_start + 2, quint16(m_out.data.size() - m_start - 4)); }

private:
    Bytes& m_out;
    qsizetype m_start;
};

// The sheet's cell records, row by row as they are read.
bool writeSheet(DeviceWriter& w, XlsWriterState& state, const QList<int>& widths)
{
    Bytes& out = w.out();
    record(out, 0x0809, bof(0x0010));
    for (int c = 0; c < widths.size() && c < kMaxColumns; ++c) {
        if (widths[c] <= 0) continue;
        Bytes b;
        b.u16(quint16(c)); b.u16(quint16(c)); b.u16(quint16(qMin(255 * 256, widths[c] * 256 / 7)));
        b.u16(kCellXf); b.u16(0); b.u16(0);
        record(out, 0x007D, b.data);  // COLINFO
    }
    const int rowCount = state.sheet.rowCount();
    { Bytes b; b.u32(0); b.u32(quint32(rowCount)); b.u16(0); b.u16(quint16(state.sheet.columnCount())); b.u16(0);
      record(out, 0x0200, b.data); }  // DIMENSIONS
    state.pass = XlsWriterState::Cells;
    state.out = &out;
    for (int r = 0; r < rowCount; ++r) {
        state.row = quint16(r);
        state.sheet.readRow(r, state.cells);
        if (!w.flushIfFull()) return false;
    }
    { Bytes b; b.u16(0x06B6); b.u16(0); b.u16(0); b.u16(0x40); b.u16(0); b.u16(0); b.u16(0); b.u32(0);
      record(out, 0x023E, b.data); }  // WINDOW2
    record(out, 0x000A, {});
    return w.flush();
}

// The compound file around the workbook stream: 512-byte sectors, the stream
// (written first, at sector 0) padded to 4096 bytes so it never lives in the
// mini stream, one directory sector (root and "Workbook"), then the allocation
// table (with extra DIFAT sectors for workbooks beyond about 7 MB); the header
// goes in front last, when the sizes are known.
bool finishCompoundFile(QIODevice& device, DeviceWriter& w, qint64 streamSize)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    Bytes& out = w.out();
    qint64 padded = qMax<qint64>(streamSize, 4096);
    padded = (padded + 511) / 512 * 512;
    out.data.append(QByteArray(padded - streamSize, '\0'));
    const quint32 dataSectors = quint32(padded / 512);

    quint32 fatSectors = 1, difatSectors = 0;
    for (;;) {
        quint32 d = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
        quint32 total = dataSectors + 1 + fatSectors + d;
        quint32 f = (total + 127) / 128;
        if (f == fatSectors && d == difatSectors) break;
        fatSectors = qMax(f, fatSectors);
        difatSectors = d;
    }
    const quint32 dirSector = dataSectors;
    const quint32 firstFat = dataSectors + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    auto entry = [&out](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        out.utf16(name);
        out.data.append(QByteArray(64 - name.size() * 2, '\0'));
        out.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        out.u8(type); out.u8(1);
        out.u32(0xFFFFFFFF); out.u32(0xFFFFFFFF); out.u32(child);
        out.data.append(QByteArray(16 + 4 + 16, '\0'));
        out.u32(start); out.u32(size); out.u32(0);
    };
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, quint32(padded));
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);

    for (quint32 i = 0; i < fatSectors * 128; ++i) {
        quint32 v = kFree;
        if (i < dataSectors) v = i + 1 < dataSectors ? i + 1 : kEnd;
        else if (i == dirSector) v = kEnd;
        else if (i >= firstFat && i < firstFat + fatSectors) v = kFatSect;
        else if (i >= firstDifat && i < firstDifat + difatSectors) v = kDifSect;
        out.u32(v);
        if (!w.flushIfFull()) return false;
    }
    for (quint32 i = 0; i < difatSectors; ++i) {
        for (quint32 k = 0; k < 127; ++k) {
            quint32 n = 109 + i * 127 + k;
            out.u32(n < fatSectors ? firstFat + n : kFree);
        }
        out.u32(i + 1 < difatSectors ? firstDifat + i + 1 : kEnd);
    }
    if (!w.flush()) return false;

    Bytes h;
    h.data.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.data.append(QByteArray(16, '\0'));
    h.u16(0x003E); h.u16(0x0003); h.u16(0xFFFE); h.u16(9); h.u16(6);
    h.data.append(QByteArray(6, '\0'));
    h.u32(0); h.u32(fatSectors); h.u32(dirSector); h.u32(0); h.u32(4096);
    h.u32(kEnd); h.u32(0);
    h.u32(difatSectors ? firstDifat : kEnd); h.u32(difatSectors);
    for (quint32 i = 0; i < 109; ++i) h.u32(i < fatSectors ? firstFat + i : kFree);
    return device.seek(0) && device.write(h.data) == h.data.size();
}

// Checks the sheet's size, then reads the rows twice: once for the texts
// (the shared string table precedes the cells), once to write the cells.
bool writeWorkbook(QIODevice& device, const QString& sheetName, const XlsSheet& sheet, const QList<int>& widths,
                   QString* error)
{
    if (sheet.rowCount() > kMaxRows) {
        if (error) *error = QStringLiteral("Excel 97-2003 工作表最多 65536 行");
        return false;
    }
    if (sheet.columnCount() > kMaxColumns) {
        if (error) *error = QStringLiteral("Excel 97-2003 工作表最多 256 列");
        return false;
    }
    XlsWriterState state(sheet);
    for (int r = 0; r < sheet.rowCount(); ++r) {
        state.row = quint16(r);
        sheet.readRow(r, state.cells);
    }
    DeviceWriter w(device);
    w.out().data.append(QByteArray(512, '\0'));  // the header's place
    w.out().data.append(globals(sheetName, state.shared));
    const qint64 streamStart = 512;
    bool ok = w.flush() && writeSheet(w, state, widths) && finishCompoundFile(device, w, w.written() - streamStart);
    if (!ok && error) *error = device.errorString();
    return ok;
}

// The rows of a list, at most one past the sheet's limit (enough to refuse it).
class ListSheet : public XlsSheet {
public:
    explicit ListSheet(const QList<QVariantList>& rows) : m_rows(rows)
    {
        for (const QVariantList& row : rows) m_columns = qMax(m_columns, int(row.size()));
    }
    int rowCount() const override { return int(qMin<qsizetype>(m_rows.size(), kMaxRows + 1)); }
    int columnCount() const override { return m_columns; }
    void readRow(int row, XlsRow& cells) const override
    {
        const QVariantList& values = m_rows[row];
        for (int c = 0; c < values.size(); ++c) cells.value(c, values[c]);
    }

private:
    const QList<QVariantList>& m_rows;
    int m_columns = 0;
};

}  // namespace

QByteArray xlsWorkbookBytes(const QString& sheetName, const QList<QVariantList>& rows,
                            const QList<int>& columnWidthsPx, QString* error)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!writeWorkbook(buffer, sheetName, ListSheet(rows), columnWidthsPx, error))
        return {};
    return buffer.data();
}

bool writeXlsWorkbook(const QString& path, const QString& sheetName, const QList<QVariantList>& rows,
                      const QList<int>& columnWidthsPx, QString* error)
{
    return writeXlsWorkbook(path, sheetName, ListSheet(rows), columnWidthsPx, error);
}

bool writeXlsWorkbook(const QString& path, const QString& sheetName, const XlsSheet& sheet,
                      const QList<int>& columnWidthsPx, QString* error)
{
    if (sheet.rowCount() > kMaxRows) {  // refused before the file or any row is touched
        if (error) *error = QStringLiteral("Excel 97-2003 工作表最多 65536 行");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (!writeWorkbook(file, sheetName, sheet, columnWidthsPx, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace ui
