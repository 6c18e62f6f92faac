/*
 * Stores query results as typed cells in column-major chunks and keeps their texts once each in a
 * pool. TextPool appends each distinct UTF-8 text to one byte buffer, finds it again through an
 * open-addressed table of hash tags and numbers, and converts a text to QString only when it is
 * read. RowStore writes rows either straight into the current chunk or, between beginRows and
 * finishRows, into an eight-row stage that is streamed out one cache line per column. Chunk memory
 * comes from a process-wide cache of released blocks, reused only for requests of the same size.
 */
#include "platform/db/row_store.h"

#include <algorithm>
#include <mutex>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace db {

quint32 TextPool::intern(std::string_view utf8, quint64 hash)
{
    // Keeps the table under half full, so the probe below always reaches an empty entry; after
    // beginRow has made room for a whole row this never grows the table, so addresses already
    // prefetched stay valid.
    makeRoom(1);
    // The high half of the hash is both the stored tag and the start of the probe, so grow can
    // place entries again without reading the texts.
    const auto tag = quint32(hash >> 32);
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
        const quint64 entry = m_table[i];
        if (entry == 0) {
            const auto id = quint32(size());
            m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
            m_starts.push_back(m_bytes.size());
            // Numbers are stored plus one so that an entry of 0 stays empty: text 0 with tag 5 is
            // stored as (5 << 32) | 1.
            m_table[i] = (quint64(tag) << 32) | (id + 1);
            return id;
        }
        if (quint32(entry >> 32) == tag) {
            const quint32 id = quint32(entry) - 1;
            // Equal tags can still belong to different texts, so the bytes decide; on a mismatch
            // probing goes on to the next entry.
            if (sameBytes(this->utf8(id), utf8)) return id;
        }
    }
}

void TextPool::grow(std::size_t texts)
{
    // Starts at 1024 or the current size and doubles until the table is more than twice the texts:
    // 600 texts give 1200 >= 1024, so 2048 entries.
    std::size_t size = std::max<std::size_t>(1024, m_table.size());
    while (texts * 2 >= size) size *= 2;
    std::vector<quint64> table(size, 0);
    const std::size_t mask = table.size() - 1;
    for (quint64 entry : m_table) {
        if (entry == 0) continue;
        // Each entry carries its tag, so it is placed again by tag alone with linear probing.
        std::size_t i = std::size_t(entry >> 32) & mask;
        while (table[i] != 0) i = (i + 1) & mask;
        table[i] = entry;
    }
    m_table = std::move(table);
}

quint32 TextPool::intern(const QString& text)
{
    // intern copies the bytes into the pool, so the temporary may go after the call.
    const QByteArray utf8 = text.toUtf8();
    return intern(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString TextPool::convert(quint32 id) const
{
    // Resized to the whole pool at once rather than to id + 1, so reads of other ids need no
    // resize until more texts are interned.
    if (m_converted.size() <= id) m_converted.resize(size());
    const std::string_view bytes = utf8(id);
    // Never null, even when empty: a null entry is one not read yet.
    return m_converted[id] = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void TextPool::clear()
{
    m_table.clear();
    m_bytes.clear();
    // The single 0 start keeps size() at 0 and lets utf8(i) read m_starts[i + 1]; the empty table
    // makes the next makeRoom grow it to 1024 entries.
    m_starts.assign(1, 0);
    m_converted.clear();
}

void RowStore::reset(int columns)
{
    m_columnCount = columns;
    // Destroying the chunks hands their blocks to the cache.
    m_chunks.clear();
    m_rowData = nullptr;
    m_rowTypes = nullptr;
    m_rowStride = 0;
    m_rowsLeft = 0;
    m_staging = false;
    m_staged = 0;
    const std::size_t stageCells = kStageRows * std::size_t(std::max(columns, 1));
    // Eight cells per column are 64 bytes, a multiple of the 64-byte alignment that aligned_alloc
    // needs and enough for the aligned SSE2 load in flushStage; at least one column keeps the size
    // nonzero.
    m_stageData.reset(static_cast<quint64*>(std::aligned_alloc(64, stageCells * sizeof(quint64))));
    m_stageTypes.assign(stageCells, Null);
    // One remembered text per column, forgotten because the pool's numbers start again.
    m_last.assign(std::size_t(columns), LastText());
    m_texts.clear();
    m_blobs.clear();
    m_slots = 0;
}

namespace {
// The blocks of chunks no longer in use, by size, for the next chunks of
// that size; never destroyed (stores may outlive other statics).
class BlockCache {
public:
    static BlockCache& instance()
    {
        static auto* cache = new BlockCache;
        return *cache;
    }
    void* take(std::size_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Only a block of exactly the requested size is reused.
            for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
                if (it->first != bytes) continue;
                void* memory = it->second;
                m_blocks.erase(it);
                m_bytes -= bytes;
                return memory;
            }
        }
        // Left uninitialised: pages are touched only as rows fill them.
        void* memory = std::aligned_alloc(64, bytes);
        if (!memory) throw std::bad_alloc();
        return memory;
    }
    void give(void* memory, std::size_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Once 32 MiB are kept in all, further blocks go straight back to the system.
            if (m_bytes + bytes <= kKept) {
                m_blocks.emplace_back(bytes, memory);
                m_bytes += bytes;
                return;
            }
        }
        std::free(memory);
    }

private:
    static constexpr std::size_t kKept = std::size_t(32) << 20;
    std::mutex m_mutex;
    std::vector<std::pair<std::size_t, void*>> m_blocks;
    std::size_t m_bytes = 0;
};
}  // namespace

// bytes is declared before memory, so it is rounded first and the cache is asked for the rounded
// size: 100 bytes become 128.
RowStore::Block::Block(std::size_t size)
    : bytes((size + 63) / 64 * 64), memory(BlockCache::instance().take(bytes))
{
}

RowStore::Block::~Block()
{
    // Moved-from and dropped blocks hold no memory and give nothing back.
    if (memory) BlockCache::instance().give(memory, bytes);
}

void RowStore::Block::drop()
{
    std::free(memory);
    memory = nullptr;
}

RowStore::Chunk RowStore::makeChunk(std::size_t capacity, int columns)
{
    // stride * 8 bytes stays a multiple of 64 (capacity 4096: 4112 * 8 = 32896), so each column
    // starts on a cache line.
    const std::size_t stride = capacity + 16;
    const std::size_t cells = stride * std::size_t(std::max(columns, 1));
    Chunk chunk;
    // Nine bytes per cell, payloads first and then one type byte each: 4096 rows of 3 columns need
    // 12336 * 9 = 111024 bytes, rounded to 111040.
    chunk.block = Block(cells * (sizeof(quint64) + 1));
    chunk.data = static_cast<quint64*>(chunk.block.memory);
    chunk.types = reinterpret_cast<quint8*>(chunk.data + cells);
    chunk.capacity = capacity;
    chunk.stride = stride;
    return chunk;
}

void RowStore::startRows()
{
    // Slot 5000 falls in chunk 1 at row 904.
    const std::size_t index = std::size_t(m_slots) >> kChunkShift;
    const std::size_t row = std::size_t(m_slots) & kChunkMask;
    if (index == m_chunks.size()) {
        m_chunks.push_back(makeChunk(index == 0 ? 16 : kChunkRows, m_columnCount));
    } else {
        Chunk& old = m_chunks[index];  // the first chunk, full below 4096 rows
        // Only the first chunk can fill while it is last: its capacity doubles from 16 up to 4096
        // and each column's written rows are copied; at slot 16, 16 cells per column move to a
        // 32-row chunk with 16 rows left.
        Chunk grown = makeChunk(old.capacity * 2, m_columnCount);
        for (std::size_t c = 0; c < std::size_t(m_columnCount); ++c) {
            std::memcpy(grown.data + c * grown.stride, old.data + c * old.stride, row * sizeof(quint64));
            std::memcpy(grown.types + c * grown.stride, old.types + c * old.stride, row);
        }
        old.block.drop();  // the outgrown block goes back to the system rather than held for later
        // The assignment swaps, so the dropped, empty block ends in grown, whose destructor gives
        // nothing back.
        old = std::move(grown);
    }
    const Chunk& k = m_chunks[index];
    m_rowData = k.data + row;
    m_rowTypes = k.types + row;
    m_rowStride = k.stride;
    m_rowsLeft = k.capacity - row;
}

void RowStore::flushStage()
{
    for (std::size_t c = 0; c < std::size_t(m_columnCount); ++c) {
        quint64* to = m_rowData + c * m_rowStride;
        const quint64* from = m_stageData.get() + c * kStageRows;
#if defined(__SSE2__)
        // Streaming stores need 16-byte aligned targets; staging starts only at a slot that is a
        // multiple of 8 and each column begins on a cache line, so each write covers one aligned
        // line, and as capacities are multiples of 8 a stage is flushed exactly as its chunk
        // fills.
        for (std::size_t i = 0; i < kStageRows; i += 2)
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_load_si128(reinterpret_cast<const __m128i*>(from + i)));
#else
        std::memcpy(to, from, kStageRows * sizeof(quint64));
#endif
        std::memcpy(m_rowTypes + c * m_rowStride, m_stageTypes.data() + c * kStageRows, kStageRows);
    }
    m_rowData += kStageRows;
    m_rowTypes += kStageRows;
    m_staged = 0;
}

void RowStore::finishRows()
{
    if (!m_staging) return;
    // The last partial group is written with plain copies; endRow already counted its rows off
    // m_rowsLeft.
    for (std::size_t c = 0; m_staged != 0 && c < std::size_t(m_columnCount); ++c) {
        std::memcpy(m_rowData + c * m_rowStride, m_stageData.get() + c * kStageRows, m_staged * sizeof(quint64));
        std::memcpy(m_rowTypes + c * m_rowStride, m_stageTypes.data() + c * kStageRows, m_staged);
    }
    m_rowData += m_staged;
    m_rowTypes += m_staged;
    m_staged = 0;
    m_staging = false;
#if defined(__SSE2__)
    _mm_sfence();  // the streamed lines ordered before what follows
#endif
}

void RowStore::internPending()
{
    // Runs from endRow before the row is counted, so putCell still writes into this row's cells;
    // beginRow made room for every column, so no intern here moves the table.
    for (const PendingText& p : m_pending) {
        LastText& last = m_last[std::size_t(p.column)];
        last.id = m_texts.intern(p.bytes, p.hash);
        last.size = p.bytes.size();
        last.known = true;
        putCell(p.column, Text, last.id);
    }
}

void RowStore::putBlob(int column, std::string_view bytes)
{
    // The bytes are copied and each blob gets its own entry, unlike texts; the cell holds its
    // index.
    m_blobs.emplace_back(bytes.data(), qsizetype(bytes.size()));
    putCell(column, Blob, m_blobs.size() - 1);
}

QVariant RowStore::value(int slot, int column) const
{
    const StoredCell c = cell(slot, column);
    switch (c.type) {
    case Integer: return QVariant(qlonglong(c.integer()));
    case Real: return QVariant(c.real());
    case Text: return QVariant(m_texts.text(c.textId()));
    case Blob: return QVariant(m_blobs[std::size_t(c.data)]);
    case Null: break;
    }
    return QVariant();
}

bool RowStore::number(int slot, int column, double* out) const
{
    const StoredCell c = cell(slot, column);
    switch (c.type) {
    case Integer: *out = double(c.integer()); return true;
    case Real: *out = c.real(); return true;
    case Text: {
        bool ok = false;
        *out = m_texts.text(c.textId()).trimmed().toDouble(&ok);
        return ok;
    }
    default: return false;
    }
}

void RowStore::setBlob(int slot, int column, const QByteArray& value)
{
    m_blobs.push_back(value);
    put(slot, column, Blob, m_blobs.size() - 1);
}

void RowStore::set(int slot, int column, const QVariant& value)
{
    // Both an invalid and a null QVariant are stored as Null.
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
    // A QString stays text even when it holds digits: "42" is not stored as an integer.
    case QMetaType::QString:
        put(slot, column, Text, m_texts.intern(value.toString()));
        return;
    default:
        break;
    }
    bool integer = false;  // integers of any width, Booleans
    // Types toLongLong cannot convert fall back to their text form.
    const qlonglong number = value.toLongLong(&integer);
    if (integer)
        setInteger(slot, column, number);
    else
        put(slot, column, Text, m_texts.intern(value.toString()));
}

}  // namespace db
