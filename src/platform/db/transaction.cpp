#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace db {

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    m_connection.beginTransaction();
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
    m_connection.commit();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // Inner levels left open by a caller are undone together with this one.
    while (m_connection.transactionDepth() > m_depth)
        m_connection.rollback();
    if (m_connection.transactionDepth() == m_depth)
        m_connection.rollback();
}

}  // namespace db
