/*
 * Reads a SQL Server database through the ODBC C API for the importer. open allocates the
 * environment and connection handles in Handles and connects with the text from connectionText.
 * close disconnects and frees them; it runs at the start of open and in the destructor, so a
 * second open drops the earlier connection. query needs an open connection and returns every value
 * as trimmed text or null. Each failure turns the ODBC diagnostic records into error().
 */
#include "frame/core/import/odbc_source.h"

#include <sql.h>
#include <sqlext.h>

// connected is set only after SQLDriverConnect succeeds, so close calls SQLDisconnect only on a
// live connection; each handle stays null until it is allocated.
struct TOdbcSource::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
};

namespace {

// Joins the message texts of the handle's diagnostic records, numbered from 1, with single spaces;
// the result is empty when there are none.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QString text;
    SQLCHAR state[6];
    SQLCHAR message[512];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1;
         SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length) == SQL_SUCCESS; ++i) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromUtf8(reinterpret_cast<const char*>(message));
    }
    return text;
}

// SQL_SUCCESS_WITH_INFO counts as success, so a warning does not fail a call.
bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// A value of the connection text in braces, so that ";" and "}" in it are data.
QString braced(const QString& value) { return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}'); }

}  // namespace

TOdbcSource::TOdbcSource() : m_handles(std::make_unique<Handles>()) {}

TOdbcSource::~TOdbcSource() { close(); }

QString TOdbcSource::connectionText(const QString& server, const QString& catalog, const QString& user,
                                    const QString& password)
{
    // Each value goes in braces, so a password such as p;w} becomes PWD={p;w}}}. The driver, TDS
    // version and client charset are fixed.
    return QStringLiteral("DRIVER={FreeTDS};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;TDS_Version=7.3;ClientCharset=UTF-8;")
        .arg(braced(server), braced(catalog), braced(user), braced(password));
}

bool TOdbcSource::open(const QString& server, const QString& catalog, const QString& user, const QString& password)
{
    close();
    Handles& h = *m_handles;
    // No handle exists yet to read diagnostics from, so a fixed message is kept.
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env))) {
        m_error = QStringLiteral("ODBC不可用");
        return false;
    }
    // The ODBC 3 version must be set on the environment before a connection handle is allocated
    // from it.
    SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc))) {
        m_error = diagnostics(SQL_HANDLE_ENV, h.env);
        close();
        return false;
    }
    // A 10-second login timeout; it takes effect only when it is set before the connect call.
    SQLSetConnectAttr(h.dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
    const QByteArray text = connectionText(server, catalog, user, password).toUtf8();
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // With NOPROMPT the driver shows no dialog and fails when the connection text is incomplete.
    const SQLRETURN rc = SQLDriverConnect(h.dbc, nullptr, (SQLCHAR*)text.constData(), SQLSMALLINT(text.size()), out,
                                          sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    if (!succeeded(rc)) {
        m_error = diagnostics(SQL_HANDLE_DBC, h.dbc);
        close();
        return false;
    }
    h.connected = true;
    m_error.clear();
    return true;
}

bool TOdbcSource::isOpen() const { return m_handles->connected; }

void TOdbcSource::close()
{
    Handles& h = *m_handles;
    if (h.connected)
        SQLDisconnect(h.dbc);
    h.connected = false;
    if (h.dbc != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, h.dbc);
    if (h.env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, h.env);
    h.dbc = SQL_NULL_HDBC;
    h.env = SQL_NULL_HENV;
}

bool TOdbcSource::query(const QString& sql, TImportRows& rows)
{
    // Rows are emptied first, so every false return leaves them empty.
    rows = TImportRows();
    if (!isOpen())
        return false;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, m_handles->dbc, &stmt)))
        return false;
    const QByteArray text = sql.toUtf8();
    bool ok = succeeded(SQLExecDirect(stmt, (SQLCHAR*)text.constData(), SQLINTEGER(text.size())));
    if (ok) {
        SQLSMALLINT columns = 0;
        SQLNumResultCols(stmt, &columns);
        for (SQLSMALLINT c = 1; c <= columns; ++c) {
            SQLCHAR name[256];
            SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeCol(stmt, c, name, sizeof name, &length, &type, &size, &digits, &nullable);
            rows.columns << QString::fromUtf8(reinterpret_cast<const char*>(name), length);
        }
        SQLRETURN rc;
        // Fetches until the driver stops returning success; rc keeps the last code for the check
        // after the loop.
        while ((rc = SQLFetch(stmt)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
            QVariantList row;
            for (SQLSMALLINT c = 1; c <= columns; ++c) {
                // Every value as text; the account set's column types convert it.
                QByteArray value;
                char chunk[1024];
                SQLLEN indicator = 0;
                SQLRETURN got;
                bool isNull = false;
                // SQLGetData returns a long value in pieces: SQL_SUCCESS_WITH_INFO while more
                // remains, and SQL_SUCCESS for the last piece.
                while (succeeded(got = SQLGetData(stmt, c, SQL_C_CHAR, chunk, sizeof chunk, &indicator))) {
                    if (indicator == SQL_NULL_DATA) {
                        isNull = true;
                        break;
                    }
                    // The indicator gives the bytes still left. When that is unknown or too big,
                    // the chunk is full less its terminating zero. For a 2500-byte value the
                    // indicators 2500, 1477 and 454 give pieces of 1023, 1023 and 454 bytes.
                    const qsizetype piece = (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof chunk))
                                                ? qsizetype(sizeof chunk - 1)
                                                : qsizetype(indicator);
                    value.append(chunk, piece);
                    if (got == SQL_SUCCESS)
                        break;
                }
                // Null stays an invalid QVariant. Other values are trimmed, so a blank text
                // becomes an empty string, not null.
                row << (isNull ? QVariant() : QVariant(QString::fromUtf8(value).trimmed()));
            }
            rows.rows.push_back(row);
        }
        // Only SQL_NO_DATA means every row was read; an error while fetching drops the rows
        // already read.
        ok = rc == SQL_NO_DATA;
    }
    if (!ok) {
        // Diagnostics are read before the statement handle is freed.
        m_error = diagnostics(SQL_HANDLE_STMT, stmt);
        rows = TImportRows();
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return ok;
}
