#pragma once

namespace db {

class Connection;

// Scope guard of one unit of work: begins a transaction, or a savepoint inside
// an open one, and rolls it back when the scope ends without commit(): on an
// early return and when an exception passes. Committing a savepoint makes its
// work part of the enclosing level; only the outermost commit makes it durable.
class Transaction {
public:
    // How an outermost level waits for another program's lock on the file:
    // up to the connection's busy timeout, or not at all, for best-effort work
    // that must never hold the user up (its begin, statements and commit then
    // fail at once with FileInUseError while another program writes).
    enum Waiting { WaitForOtherPrograms, NoWait };

    explicit Transaction(Connection& connection, Waiting waiting = WaitForOtherPrograms);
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
    void restoreWaiting();

    Connection& m_connection;
    int m_depth = 0;
    bool m_active = false;
    int m_busyTimeoutBefore = -1;  // the connection's wait, while a NoWait level replaced it
};

}  // namespace db
