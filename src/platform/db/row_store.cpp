#include "platform/db/row_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace db {

namespace {
quint32 hashOf(std::string_view utf8)
{
    // FNV-1a: short texts, one pass.
    quint32 h = 2166136261u;
    for (char c : utf8) h = (h ^ quint8(c)) * 16777619u;
    return h;
}
}  // namespace

quint32 TextPool::intern(std::string_view utf8)
{
    if (m_texts.size() * 2 >= m_table.size()) grow();
    const quint32 hash = hashOf(utf8);
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint64 entry = m_table[i];
        if (entry == 0) {
            const auto id = quint32(m_texts.size());
            m_texts.push_back(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
            m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
            m_starts.push_back(m_bytes.size());
            m_table[i] = (quint64(hash) << 32) | (id + 1);
            return id;
        }
        if (quint32(entry >> 32) == hash) {
            const quint32 id = quint32(entry) - 1;
            if (this->utf8(id) == utf8) return id;
        }
    }
}

void TextPool::grow()
{
    std::vector<quint64> table(std::max<std::size_t>(1024, m_table.size() * 2), 0);
    const std::size_t mask = table.size() - 1;
    for (quint64 entry : m_table) {
        if (entry == 0) continue;
        std::size_t i = std::size_t(entry >> 32) & mask;
        while (table[i] != 0) i = (i + 1) & mask;
        table[i] = entry;
    }
    m_table = std::move(table);
}

std::string_view TextPool::utf8(quint32 id) const
{
    return std::string_view(m_bytes.data() + m_starts[id], m_starts[id + 1] - m_starts[id]);
}

quint32 TextPool::intern(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return intern(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void TextPool::clear()
{
    m_table.clear();
    m_bytes.clear();
    m_starts.assign(1, 0);
    m_texts.clear();
}

void RowStore::reset(int columns)
{
    m_columns.clear();
    m_columns.resize(std::size_t(columns));
    m_texts.clear();
    m_blobs.clear();
    m_slots = 0;
}

int RowStore::addSlot()
{
    for (Column& c : m_columns) {
        c.types.push_back(Null);
        c.data.push_back(0);
    }
    return m_slots++;
}

QVariant RowStore::value(int slot, int column) const
{
    const Column& c = m_columns[column];
    const quint64 data = c.data[slot];
    switch (CellType(c.types[slot])) {
    case Integer: return QVariant(qlonglong(qint64(data)));
    case Real: {
        double d;
        std::memcpy(&d, &data, sizeof d);
        return QVariant(d);
    }
    case Text: return QVariant(m_texts.text(quint32(data)));
    case Blob: return QVariant(m_blobs[std::size_t(data)]);
    case Null: break;
    }
    return QVariant();
}

bool RowStore::number(int slot, int column, double* out) const
{
    const Column& c = m_columns[column];
    const quint64 data = c.data[slot];
    switch (CellType(c.types[slot])) {
    case Integer: *out = double(qint64(data)); return true;
    case Real: std::memcpy(out, &data, sizeof *out); return true;
    case Text: {
        bool ok = false;
        *out = m_texts.text(quint32(data)).trimmed().toDouble(&ok);
        return ok;
    }
    default: return false;
    }
}

const QString* RowStore::textCell(int slot, int column) const
{
    const Column& c = m_columns[column];
    return c.types[slot] == Text ? &m_texts.text(quint32(c.data[slot])) : nullptr;
}

void RowStore::setInteger(int slot, int column, qint64 value) { put(slot, column, Integer, quint64(value)); }

void RowStore::setReal(int slot, int column, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    put(slot, column, Real, bits);
}

void RowStore::setText(int slot, int column, std::string_view utf8)
{
    Column& c = m_columns[column];
    if (!c.hasLast || m_texts.utf8(c.lastId) != utf8) {
        c.lastId = m_texts.intern(utf8);
        c.hasLast = true;
    }
    put(slot, column, Text, c.lastId);
}

void RowStore::setBlob(int slot, int column, const QByteArray& value)
{
    m_blobs.push_back(value);
    put(slot, column, Blob, m_blobs.size() - 1);
}

void RowStore::set(int slot, int column, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        setNull(slot, column);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        setReal(slot, column, value.toDouble());
        return;
    case QMetaType::QByteArray:
        setBlob(slot, column, value.toByteArray());
        return;
    case QMetaType::QString:
        put(slot, column, Text, m_texts.intern(value.toString()));
        return;
    default:
        break;
    }
    bool integer = false;  // integers of any width, Booleans
    const qlonglong number = value.toLongLong(&integer);
    if (integer)
        setInteger(slot, column, number);
    else
        put(slot, column, Text, m_texts.intern(value.toString()));
}

}  // namespace db
