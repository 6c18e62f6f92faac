#include "platform/ui/xls_writer.h"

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
    void u16(quint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); }
    void u32(quint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); }
    void f64(double v) { quint64 bits; std::memcpy(&bits, &v, 8); char b[8]; qToLittleEndian(bits, b); data.append(b, 8); }
    void utf16(const QString& s) { for (QChar c : s) u16(c.unicode()); }
    void put16(qsizetype at, quint16 v) { qToLittleEndian(v, data.data() + at); }
    void put32(qsizetype at, quint32 v) { qToLittleEndian(v, data.data() + at); }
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

QByteArray workbookStream(const QString& sheetName, const QList<QVariantList>& rows,
                          const QList<int>& widths)
{
    // Strings first: they go to the globals before the sheet.
    QStringList strings;
    QHash<QString, int> stringIndex;
    int stringCount = 0;
    int columns = 0;
    for (const QVariantList& row : rows) {
        columns = qMax(columns, int(row.size()));
        for (const QVariant& v : row) {
            if (!v.isValid() || v.isNull()) continue;
            const int t = v.typeId();
            if (t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar) {
                const QString s = v.toString();
                if (s.isEmpty()) continue;
                ++stringCount;
                if (!stringIndex.contains(s)) { stringIndex.insert(s, int(strings.size())); strings.append(s); }
            }
        }
    }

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
    qsizetype sheetOffsetAt = out.data.size() + 4;
    { Bytes b; b.u32(0); b.u8(0); b.u8(0); b.u8(quint8(name.size())); b.u8(1); b.utf16(name);
      record(out, 0x0085, b.data); }  // BOUNDSHEET
    Bytes extsst;
    writeSst(out, strings, stringCount, extsst);
    record(out, 0x00FF, extsst.data);
    record(out, 0x000A, {});

    out.put32(sheetOffsetAt, quint32(out.data.size()));
    record(out, 0x0809, bof(0x0010));
    for (int c = 0; c < widths.size() && c < kMaxColumns; ++c) {
        if (widths[c] <= 0) continue;
        Bytes b;
        b.u16(quint16(c)); b.u16(quint16(c)); b.u16(quint16(qMin(255 * 256, widths[c] * 256 / 7)));
        b.u16(kCellXf); b.u16(0); b.u16(0);
        record(out, 0x007D, b.data);  // COLINFO
    }
    { Bytes b; b.u32(0); b.u32(quint32(rows.size())); b.u16(0); b.u16(quint16(columns)); b.u16(0);
      record(out, 0x0200, b.data); }  // DIMENSIONS
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row[c];
            if (!v.isValid() || v.isNull()) continue;
            Bytes b;
            b.u16(quint16(r)); b.u16(quint16(c));
            switch (v.typeId()) {
            case QMetaType::Bool:
                b.u16(kCellXf); b.u8(v.toBool() ? 1 : 0); b.u8(0);
                record(out, 0x0205, b.data);
                break;
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
                b.u16(kCellXf); b.f64(v.toDouble());
                record(out, 0x0203, b.data);
                break;
            case QMetaType::QDate:
                b.u16(kDateXf); b.f64(excelSerial(QDateTime(v.toDate(), QTime(0, 0))));
                record(out, 0x0203, b.data);
                break;
            case QMetaType::QDateTime:
                b.u16(kDateTimeXf); b.f64(excelSerial(v.toDateTime()));
                record(out, 0x0203, b.data);
                break;
            default: {
                const QString s = v.toString();
                if (s.isEmpty()) break;
                b.u16(kCellXf); b.u32(quint32(stringIndex.value(s)));
                record(out, 0x00FD, b.data);
            }
            }
        }
    }
    { Bytes b; b.u16(0x06B6); b.u16(0); b.u16(0); b.u16(0x40); b.u16(0); b.u16(0); b.u16(0); b.u32(0);
      record(out, 0x023E, b.data); }  // WINDOW2
    record(out, 0x000A, {});
    return out.data;
}

// The compound file around the workbook stream: 512-byte sectors, the stream
// padded to 4096 bytes so it never lives in the mini stream, one directory
// sector (root and "Workbook"), then the allocation table (with extra DIFAT
// sectors for workbooks beyond about 7 MB).
QByteArray compoundFile(QByteArray stream)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    if (stream.size() % 512) stream.append(QByteArray(512 - stream.size() % 512, '\0'));
    const quint32 dataSectors = quint32(stream.size() / 512);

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
    const quint32 totalSectors = firstDifat + difatSectors;

    QList<quint32> fat(fatSectors * 128, kFree);
    for (quint32 i = 0; i < dataSectors; ++i) fat[i] = i + 1 < dataSectors ? i + 1 : kEnd;
    fat[dirSector] = kEnd;
    for (quint32 i = 0; i < fatSectors; ++i) fat[firstFat + i] = kFatSect;
    for (quint32 i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifSect;

    Bytes h;
    h.data.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.data.append(QByteArray(16, '\0'));
    h.u16(0x003E); h.u16(0x0003); h.u16(0xFFFE); h.u16(9); h.u16(6);
    h.data.append(QByteArray(6, '\0'));
    h.u32(0); h.u32(fatSectors); h.u32(dirSector); h.u32(0); h.u32(4096);
    h.u32(kEnd); h.u32(0);
    h.u32(difatSectors ? firstDifat : kEnd); h.u32(difatSectors);
    for (quint32 i = 0; i < 109; ++i) h.u32(i < fatSectors ? firstFat + i : kFree);

    Bytes dir;
    auto entry = [&dir](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        qsizetype at = dir.data.size();
        dir.utf16(name);
        dir.data.append(QByteArray(64 - name.size() * 2, '\0'));
        dir.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        dir.u8(type); dir.u8(1);
        dir.u32(0xFFFFFFFF); dir.u32(0xFFFFFFFF); dir.u32(child);
        dir.data.append(QByteArray(16 + 4 + 16, '\0'));
        dir.u32(start); dir.u32(size); dir.u32(0);
        Q_ASSERT(dir.data.size() - at == 128);
    };
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, quint32(stream.size()));
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);

    Bytes file;
    file.data.reserve(qsizetype(totalSectors + 1) * 512);
    file.data.append(h.data);
    file.data.append(stream);
    file.data.append(dir.data);
    for (quint32 v : fat) file.u32(v);
    for (quint32 i = 0; i < difatSectors; ++i) {
        for (quint32 k = 0; k < 127; ++k) {
            quint32 n = 109 + i * 127 + k;
            file.u32(n < fatSectors ? firstFat + n : kFree);
        }
        file.u32(i + 1 < difatSectors ? firstDifat + i + 1 : kEnd);
    }
    return file.data;
}

}  // namespace

QByteArray xlsWorkbookBytes(const QString& sheetName, const QList<QVariantList>& rows,
                            const QList<int>& columnWidthsPx, QString* error)
{
    if (rows.size() > kMaxRows) {
        if (error) *error = QStringLiteral("Excel 97-2003 工作表最多 65536 行");
        return {};
    }
    for (const QVariantList& row : rows) {
        if (row.size() > kMaxColumns) {
            if (error) *error = QStringLiteral("Excel 97-2003 工作表最多 256 列");
            return {};
        }
    }
    return compoundFile(workbookStream(sheetName, rows, columnWidthsPx));
}

bool writeXlsWorkbook(const QString& path, const QString& sheetName, const QList<QVariantList>& rows,
                      const QList<int>& columnWidthsPx, QString* error)
{
    const QByteArray bytes = xlsWorkbookBytes(sheetName, rows, columnWidthsPx, error);
    if (bytes.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace ui
