#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <string_view>
#include <vector>

namespace db {

// Texts kept once however often they occur: a goods name on every bill line
// is one string. Found by their UTF-8 bytes while a query is read, so a
// repeated text costs a hash look-up and no conversion.
class TextPool {
public:
    quint32 intern(std::string_view utf8);
    quint32 intern(const QString& text);
    const QString& text(quint32 id) const { return m_texts[id]; }
    std::string_view utf8(quint32 id) const;
    std::size_t size() const { return m_texts.size(); }
    void clear();

private:
    void grow();

    std::vector<QString> m_texts;
    // The UTF-8 bytes of every text one after another (no allocation per
    // text); text i is m_bytes[m_starts[i] .. m_starts[i + 1]).
    std::vector<char> m_bytes;
    std::vector<std::size_t> m_starts{0};
    // Open addressing: each used entry holds 32 bits of the text's hash (the
    // high half) and its number + 1 (the low half); 0 is empty.
    std::vector<quint64> m_table;
};

// The cells of a data set's rows, column by column in typed storage: one byte
// of type and eight of payload (integer, real, or the number of a text or
// blob) per cell, no object per row. Rows are slots numbered from 0; a slot
// stays where it is until the store is cleared.
class RowStore {
public:
    enum CellType : quint8 { Null, Integer, Real, Text, Blob };

    void reset(int columns);
    int columnCount() const { return int(m_columns.size()); }
    int slotCount() const { return m_slots; }
    // A new slot with every cell null.
    int addSlot();

    CellType type(int slot, int column) const { return CellType(m_columns[column].types[slot]); }
    QVariant value(int slot, int column) const;
    // The cell as a number: integers and reals as they are, texts parsed; false for null, blobs and other texts.
    bool number(int slot, int column, double* out) const;
    // The text of a text cell; null for other cells.
    const QString* textCell(int slot, int column) const;
    void set(int slot, int column, const QVariant& value);
    void setNull(int slot, int column) { put(slot, column, Null, 0); }
    void setInteger(int slot, int column, qint64 value);
    void setReal(int slot, int column, double value);
    void setText(int slot, int column, std::string_view utf8);
    void setBlob(int slot, int column, const QByteArray& value);

private:
    struct Column {
        std::vector<quint8> types;
        std::vector<quint64> data;
        // The last text set, found again without hashing (a bill's code on each of its lines).
        bool hasLast = false;
        quint32 lastId = 0;
    };
    void put(int slot, int column, CellType type, quint64 data)
    {
        m_columns[column].types[slot] = type;
        m_columns[column].data[slot] = data;
    }

    std::vector<Column> m_columns;
    TextPool m_texts;
    std::vector<QByteArray> m_blobs;
    int m_slots = 0;
};

}  // namespace db
