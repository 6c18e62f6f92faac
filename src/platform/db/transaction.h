#pragma once

namespace db {

class Connection;

// Scope guard of one unit of work: begins a transaction, or a savepoint inside
// an open one, and rolls it back when the scope ends without commit(): on an
// early return and when an exception passes. Committing a savepoint makes its
// work part of the enclosing level; only the outermost commit makes it durable.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Ends the level keeping its work. Throws DbError; the level is then rolled back.
    void commit();
    // Ends the level undoing its work; the destructor does this when needed.
    void rollback();
    bool isActive() const { return m_active; }
    bool isNested() const { return m_depth > 1; }

private:
    Connection& m_connection;
    int m_depth = 0;
    bool m_active = false;
};

}  // namespace db
