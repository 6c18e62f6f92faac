#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

// Texts kept once however often they occur: a goods name on every bill line
// is one text. They are kept as the UTF-8 bytes the database hands out, found
// by those bytes while a query is read, and made QStrings only when read (each
// once, then kept), so reading a query converts no text.
class TextPool {
public:
    quint32 intern(std::string_view utf8) { return intern(utf8, hashOf(utf8)); }
    quint32 intern(const QString& text);
    // The same in steps, for several texts at once: hash each and fetch its
    // place in the table ahead, then intern it with its hash. Room is made
    // for the texts first, so the table does not move in between.
    void makeRoom(std::size_t texts)
    {
        if ((size() + texts) * 2 >= m_table.size()) grow(size() + texts);
    }
    void prefetch(quint64 hash) const { __builtin_prefetch(&m_table[(hash >> 32) & (m_table.size() - 1)]); }
    quint32 intern(std::string_view utf8, quint64 hash);

    // The text as a QString; bytes that are not UTF-8 read with replacement
    // characters, as QString::fromUtf8 makes them.
    QString text(quint32 id) const
    {
        if (id < m_converted.size() && !m_converted[id].isNull()) return m_converted[id];
        return convert(id);
    }
    std::string_view utf8(quint32 id) const
    {
        return std::string_view(m_bytes.data() + m_starts[id], m_starts[id + 1] - m_starts[id]);
    }
    std::size_t size() const { return m_starts.size() - 1; }
    void clear();

    // Eight bytes at a time, without a call: the texts of a query are short.
    static quint64 hashOf(std::string_view text)
    {
        const char* p = text.data();
        const std::size_t n = text.size();
        quint64 h = 0x9e3779b97f4a7c15ull ^ n;
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8) h = (h ^ load<quint64>(p + i)) * kMultiplier;
            h = (h ^ load<quint64>(p + n - 8)) * kMultiplier;  // the tail, overlapping what came before
        } else if (n >= 4) {
            h = (h ^ (quint64(load<quint32>(p)) | quint64(load<quint32>(p + n - 4)) << 32)) * kMultiplier;
        } else if (n > 0) {
            h = (h ^ (quint64(quint8(p[0])) | quint64(quint8(p[n / 2])) << 8 | quint64(quint8(p[n - 1])) << 16)) *
                kMultiplier;
        }
        h = (h ^ (h >> 32)) * kMultiplier;
        return h ^ (h >> 29);
    }
    static bool sameBytes(std::string_view a, std::string_view b)
    {
        const std::size_t n = a.size();
        if (n != b.size()) return false;
        const char* p = a.data();
        const char* q = b.data();
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8)
                if (load<quint64>(p + i) != load<quint64>(q + i)) return false;
            return load<quint64>(p + n - 8) == load<quint64>(q + n - 8);
        }
        if (n >= 4) return load<quint32>(p) == load<quint32>(q) && load<quint32>(p + n - 4) == load<quint32>(q + n - 4);
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != q[i]) return false;
        return true;
    }

private:
    static constexpr quint64 kMultiplier = 0xbf58476d1ce4e5b9ull;
    template <typename T>
    static T load(const char* p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    void grow(std::size_t texts);
    QString convert(quint32 id) const;

    // The bytes of every text one after another (no allocation per text);
    // text i is m_bytes[m_starts[i] .. m_starts[i + 1]).
    std::vector<char> m_bytes;
    std::vector<std::size_t> m_starts{0};
    // Open addressing: each used entry holds the high half of the text's
    // hash (which also places it) and its number + 1; 0 is empty.
    std::vector<quint64> m_table;
    // The texts read so far as QStrings, by number (null until read).
    mutable std::vector<QString> m_converted;
};

// A cell as stored: its type and payload, for readers that go through many
// cells without building a QVariant for each.
struct StoredCell {
    enum Type : quint8 { Null, Integer, Real, Text, Blob };
    Type type = Null;
    quint64 data = 0;

    qint64 integer() const { return qint64(data); }
    double real() const
    {
        double d;
        std::memcpy(&d, &data, sizeof d);
        return d;
    }
    // The number of a text in its store's pool.
    quint32 textId() const { return quint32(data); }
};

// The cells of a data set's rows, column by column in typed storage: one byte
// of type and eight of payload (integer, real, or the number of a text or
// blob) per cell, no object per row. Rows are slots numbered from 0; a slot
// stays where it is until the store is cleared. The slots are kept in chunks
// of 4096 rows, each column's cells one after another inside a chunk: rows
// are added without moving those already there, and a column is read in runs.
class RowStore {
public:
    using CellType = StoredCell::Type;
    static constexpr CellType Null = StoredCell::Null, Integer = StoredCell::Integer, Real = StoredCell::Real,
                              Text = StoredCell::Text, Blob = StoredCell::Blob;

    void reset(int columns);
    int columnCount() const { return m_columnCount; }
    int slotCount() const { return m_slots; }

    // A new row written cell by cell as a query is read: beginRow, then a
    // put for each of the first `given` columns (the others stay null), then
    // endRow, which returns the row's slot. A text other than the one above
    // in its column is hashed and its place in the pool fetched at once, and
    // looked up at endRow, so the look-ups of a row overlap; its bytes must
    // stay valid until then.
    //
    // Between beginRows and finishRows (a whole query read at once) rows are
    // gathered eight at a time and each column's eight cells written as one
    // cache line past the caches: the rows are not read back soon, and the
    // database's pages stay cached while it steps. The rows are readable
    // after finishRows.
    void beginRows() { m_staging = (m_slots & 7) == 0; }
    void finishRows();
    void beginRow(int given)
    {
        if (m_rowsLeft == 0) startRows();
        m_pending.clear();
        m_texts.makeRoom(std::size_t(m_columnCount));
        for (int c = given; c < m_columnCount; ++c) putNull(c);
    }
    void putInteger(int column, qint64 value) { putCell(column, Integer, quint64(value)); }
    void putReal(int column, double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        putCell(column, Real, bits);
    }
    void putNull(int column) { putCell(column, Null, 0); }
    void putText(int column, std::string_view utf8)
    {
        const LastText& last = m_last[std::size_t(column)];
        if (last.size == utf8.size() && last.known && TextPool::sameBytes(m_texts.utf8(last.id), utf8)) {
            putCell(column, Text, last.id);
            return;
        }
        const quint64 hash = TextPool::hashOf(utf8);
        m_texts.prefetch(hash);
        m_pending.push_back(PendingText{column, utf8, hash});
    }
    void putBlob(int column, std::string_view bytes);
    int endRow()
    {
        if (!m_pending.empty()) internPending();
        --m_rowsLeft;
        if (!m_staging) {
            ++m_rowData;
            ++m_rowTypes;
        } else if (++m_staged == kStageRows) {
            flushStage();
        }
        return m_slots++;
    }
    // A new slot with every cell null.
    int addSlot()
    {
        beginRow(0);
        return endRow();
    }

    CellType type(int slot, int column) const
    {
        const Chunk& k = m_chunks[std::size_t(slot) >> kChunkShift];
        return CellType(k.types[std::size_t(column) * k.stride + (slot & kChunkMask)]);
    }
    StoredCell cell(int slot, int column) const
    {
        const Chunk& k = m_chunks[std::size_t(slot) >> kChunkShift];
        const std::size_t at = std::size_t(column) * k.stride + (slot & kChunkMask);
        return StoredCell{CellType(k.types[at]), k.data[at]};
    }
    QVariant value(int slot, int column) const;
    // The cell as a number: integers and reals as they are, texts parsed; false for null, blobs and other texts.
    bool number(int slot, int column, double* out) const;
    const TextPool& texts() const { return m_texts; }
    void set(int slot, int column, const QVariant& value);
    void setNull(int slot, int column) { put(slot, column, Null, 0); }
    void setInteger(int slot, int column, qint64 value) { put(slot, column, Integer, quint64(value)); }
    void setReal(int slot, int column, double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        put(slot, column, Real, bits);
    }
    // A text as UTF-8 bytes (kept as they are, even when they are not UTF-8).
    void setText(int slot, int column, std::string_view utf8) { put(slot, column, Text, m_texts.intern(utf8)); }
    void setBlob(int slot, int column, const QByteArray& value);

private:
    static constexpr int kChunkShift = 12;
    static constexpr int kChunkRows = 1 << kChunkShift;
    static constexpr int kChunkMask = kChunkRows - 1;
    // The cells of rows [n * 4096, n * 4096 + capacity): a column's cells at
    // column * stride. The first chunk grows with its rows, so a small data
    // set stays small; the others are whole from the start. The stride is a
    // little more than the capacity: the columns' cells of one row would
    // otherwise lie a power of two apart and crowd into one set of the cache.
    //
    // A chunk's memory is one block: the cells' payloads (from a cache line
    // on), then their types. Blocks of stores cleared or gone are kept for
    // the next ones (up to 32 MB in all), so reading a query again takes
    // memory already in use rather than fresh pages the system must clear.
    struct Block {
        Block() = default;
        explicit Block(std::size_t bytes);
        Block(Block&& other) noexcept : bytes(std::exchange(other.bytes, 0)), memory(std::exchange(other.memory, nullptr)) {}
        Block& operator=(Block&& other) noexcept
        {
            std::swap(bytes, other.bytes);
            std::swap(memory, other.memory);
            return *this;
        }
        ~Block();
        // Gives the memory back to the system, not to the blocks kept.
        void drop();
        std::size_t bytes = 0;
        void* memory = nullptr;
    };
    struct Chunk {
        Block block;
        quint64* data = nullptr;
        quint8* types = nullptr;
        std::size_t capacity = 0;
        std::size_t stride = 0;
    };
    struct FreeMemory {
        void operator()(quint64* p) const { std::free(p); }
    };
    static Chunk makeChunk(std::size_t capacity, int columns);
    // Points the row being written at slot m_slots, making or growing its chunk.
    void startRows();
    void internPending();
    void put(int slot, int column, CellType type, quint64 data)
    {
        const Chunk& k = m_chunks[std::size_t(slot) >> kChunkShift];
        const std::size_t at = std::size_t(column) * k.stride + (slot & kChunkMask);
        k.types[at] = type;
        k.data[at] = data;
    }
    void putCell(int column, CellType type, quint64 data)
    {
        if (m_staging) {
            const std::size_t at = std::size_t(column) * kStageRows + m_staged;
            m_stageData[at] = data;
            m_stageTypes[at] = type;
        } else {
            const std::size_t at = std::size_t(column) * m_rowStride;
            m_rowData[at] = data;
            m_rowTypes[at] = type;
        }
    }
    // Writes the eight gathered rows and moves on to the next eight.
    void flushStage();
    // The text of the row read before, by column: found again without
    // hashing (a bill's code on each of its lines).
    struct LastText {
        std::size_t size = 0;
        quint32 id = 0;
        bool known = false;
    };
    struct PendingText {
        int column;
        std::string_view bytes;
        quint64 hash;
    };

    int m_columnCount = 0;
    std::vector<Chunk> m_chunks;
    // The row being written: its first cell, the stride of its chunk and the
    // rows left there, its texts still to look up.
    quint64* m_rowData = nullptr;
    quint8* m_rowTypes = nullptr;
    std::size_t m_rowStride = 0;
    std::size_t m_rowsLeft = 0;
    // The rows gathered while reading a query: eight cells a column (one
    // cache line), from the row m_rowData points to.
    static constexpr std::size_t kStageRows = 8;
    bool m_staging = false;
    std::size_t m_staged = 0;
    std::unique_ptr<quint64[], FreeMemory> m_stageData;
    std::vector<quint8> m_stageTypes;
    std::vector<PendingText> m_pending;
    std::vector<LastText> m_last;
    TextPool m_texts;
    std::vector<QByteArray> m_blobs;
    int m_slots = 0;
};

}  // namespace db
