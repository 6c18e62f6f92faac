/*
 * Turns Jet text into SQLite text for one connection and remembers the results. translate() first
 * looks the text up in a most-recently-used cache. On a miss it parses the text. SELECT, INSERT,
 * UPDATE and DELETE go to the printer, which can run SQLite queries on the connection through
 * firstColumn. Every other statement kind clears the schema cache and is translated fresh each
 * time. schemaChanged() empties both caches.
 */
#include "platform/db/jet_translator.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/jet_ddl.h"
#include "platform/db/jet_parser.h"
#include "platform/db/jet_printer.h"
#include "platform/db/jet_schema.h"

#include <QHash>
#include <list>

namespace db {

namespace {

// Translations by Jet text, the most recently used first.
class TranslationCache {
public:
    explicit TranslationCache(size_t capacity) : m_capacity(capacity) {}

    const QString* find(const QString& key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return nullptr;
        // splice moves the node to the front without invalidating any iterator, so the iterators
        // held in m_index stay valid.
        m_order.splice(m_order.begin(), m_order, it.value());
        return &it.value()->second;
    }

    void insert(const QString& key, const QString& value)
    {
        const auto it = m_index.constFind(key);
        if (it != m_index.constEnd()) {
            // The old node is dropped first, so a repeated key never leaves two list nodes for one
            // index entry.
            m_order.erase(it.value());
            m_index.remove(key);
        }
        m_order.emplace_front(key, value);
        m_index.insert(key, m_order.begin());
        // The back node is the least recently used. With capacity 512, the 513th distinct text
        // evicts one entry.
        while (m_order.size() > m_capacity) {
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
    }

    void clear()
    {
        m_index.clear();
        m_order.clear();
    }

private:
    using Entry = std::pair<QString, QString>;
    size_t m_capacity;
    std::list<Entry> m_order;
    QHash<QString, std::list<Entry>::iterator> m_index;
};

}  // namespace

struct JetTranslator::Impl {
    explicit Impl(Connection& c) : connection(c), schema(c.handle()), cache(512) {}
    Connection& connection;
    jet::SchemaCache schema;
    TranslationCache cache;

    QVariantList firstColumn(const QString& sql)
    {
        QVariantList values;
        // Runs as SQLite text. Each row adds its first column, so a crosstab gets one value per
        // pivot column.
        Statement st = connection.prepare(sql, Dialect::Sqlite);
        while (st.step())
            values << st.value(0);
        return values;
    }
};

JetTranslator::JetTranslator(Connection& connection) : d(std::make_unique<Impl>(connection)) {}

JetTranslator::~JetTranslator() = default;

QString JetTranslator::translate(const QString& jetSql)
{
    if (const QString* hit = d->cache.find(jetSql))
        return *hit;
    const jet::Statement st = jet::parseStatement(jetSql);
    switch (st.kind) {
    case jet::Statement::Kind::Select:
    case jet::Statement::Kind::Insert:
    case jet::Statement::Kind::Update:
    case jet::Statement::Kind::Delete: {
        const jet::Translation t = jet::printStatement(
            st, d->schema, [this](const QString& sql) { return d->firstColumn(sql); });
        // A crosstab marks its result not cacheable, because its columns depend on the data when
        // it runs.
        if (t.cacheable)
            d->cache.insert(jetSql, t.sql);
        return t.sql;
    }
    default:
        // schema changes depend on the schema at the time they run: read afresh, never cached
        d->schema.clear();
        return jet::translateSchemaChange(st, d->schema, d->connection.handle());
    }
}

void JetTranslator::schemaChanged()
{
    d->schema.clear();
    d->cache.clear();
}

}  // namespace db
