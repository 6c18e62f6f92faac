#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QScopeGuard>
#include <utility>

namespace db {

Transaction::Transaction(Connection& connection, Waiting waiting) : m_connection(connection)
{
    // A savepoint runs under the write lock its outermost level holds.
    if (waiting == NoWait && !m_connection.inTransaction())
        m_busyTimeoutBefore = m_connection.setBusyTimeout(0);
    auto restore = qScopeGuard([this] { restoreWaiting(); });
    m_connection.beginTransaction();
    restore.dismiss();
    m_depth = m_connection.transactionDepth();
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (...) {
        // A destructor must not throw; the connection has dropped its levels.
    }
}

void Transaction::commit()
{
    if (!m_active)
        throw DbError(QStringLiteral("事务已经结束"));
    if (m_connection.transactionDepth() != m_depth)
        throw DbError(QStringLiteral("内层事务没有结束"));
    m_active = false;
    const auto restore = qScopeGuard([this] { restoreWaiting(); });
    m_connection.commit();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    const auto restore = qScopeGuard([this] { restoreWaiting(); });
    // Inner levels left open by a caller are undone together with this one.
    while (m_connection.transactionDepth() > m_depth)
        m_connection.rollback();
    if (m_connection.transactionDepth() == m_depth)
        m_connection.rollback();
}

void Transaction::restoreWaiting()
{
    if (m_busyTimeoutBefore < 0 || !m_connection.isOpen())
        return;
    m_connection.setBusyTimeout(std::exchange(m_busyTimeoutBefore, -1));
}

}  // namespace db
