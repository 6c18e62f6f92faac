/*
 * Reads the rows of a SQL query from a Firebird database through the client library's C API. open
 * attaches with user, password and the GBK character set and keeps the handle in Handles. query
 * runs each statement in its own read-only transaction: prepare, describe into an XSQLDA, bind a
 * RowBuffer, execute, then fetch row by row. Each column is converted with columnValue or, for
 * text blobs, readTextBlob. API failures return false with the interpreted status text in m_error,
 * while a column that cannot be read ends with TImportColumnError after the statement is freed and
 * the transaction rolled back.
 */
#include "frame/core/import/firebird_source.h"

#include "platform/text/gbk_codec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <ibase.h>
#include <vector>

struct TFirebirdSource::Handles {
    isc_db_handle db = 0;
};

namespace {

// Each fb_interpret call writes the next message of the status vector and advances cursor, until
// none is left. The messages are joined by blanks and decoded from GBK, the character set asked
// for at attach.
QString statusText(const ISC_STATUS* status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += text::fromGbk(QByteArrayView(buffer, qsizetype(std::strlen(buffer))));
    }
    return text;
}

// A parameter block cluster is the tag byte, one length byte, then the value's bytes.
void appendParameter(std::vector<char>& dpb, char tag, const QByteArray& value)
{
    dpb.push_back(tag);
    dpb.push_back(char(value.size()));
    dpb.insert(dpb.end(), value.begin(), value.end());
}

// The value of one output column, as the account set stores it.
QVariant columnValue(const XSQLVAR& var)
{
    // The low bit of sqltype marks a nullable column, and a negative indicator means NULL, which
    // gives an invalid QVariant.
    if ((var.sqltype & 1) && var.sqlind && *var.sqlind < 0)
        return {};
    const char* data = var.sqldata;
    // Exact numerics with a negative scale become doubles. Example: stored 12345 with sqlscale -2
    // gives 123.45; unscaled values stay integers.
    const auto scaled = [&](double value) {
        for (int i = 0; i < -var.sqlscale; ++i)
            value /= 10;
        return value;
    };
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
        // CHAR values come padded to their declared length, so they are trimmed; VARYING values
        // are returned as stored.
        return text::fromGbk(QByteArrayView(data, var.sqllen)).trimmed();
    case SQL_VARYING: {
        // A VARYING value starts with a two-byte length, followed by that many text bytes.
        short length = 0;
        std::memcpy(&length, data, sizeof length);
        return text::fromGbk(QByteArrayView(data + sizeof length, length));
    }
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, data, sizeof v);
        return var.sqlscale ? QVariant(scaled(v)) : QVariant(int(v));
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, data, sizeof v);
        return var.sqlscale ? QVariant(scaled(v)) : QVariant(qlonglong(v));
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, data, sizeof v);
        return var.sqlscale ? QVariant(scaled(double(v))) : QVariant(qlonglong(v));
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case SQL_TYPE_DATE: {
        struct tm t {};
        isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(data), &t);
        return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday).toString(Qt::ISODate);
    }
    case SQL_TIMESTAMP: {
        struct tm t {};
        isc_decode_timestamp(reinterpret_cast<const ISC_TIMESTAMP*>(data), &t);
        const QDate date(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
        const QTime time(t.tm_hour, t.tm_min, t.tm_sec);
        // A timestamp at exactly midnight gives only the ISO date; any other gives the date, a
        // blank and the ISO time.
        return time == QTime(0, 0) ? date.toString(Qt::ISODate)
                                   : date.toString(Qt::ISODate) + QLatin1Char(' ') + time.toString(Qt::ISODate);
    }
    case SQL_TYPE_TIME: {
        struct tm t {};
        isc_decode_sql_time(reinterpret_cast<const ISC_TIME*>(data), &t);
        return QTime(t.tm_hour, t.tm_min, t.tm_sec).toString(Qt::ISODate);
    }
    default:
        return {};  // never reached: query() refuses the columns it cannot read
    }
}

// Text blobs (BLOB SUB_TYPE TEXT) are read whole; other blobs and arrays not.
bool isTextBlob(const XSQLVAR& var) { return (var.sqltype & ~1) == SQL_BLOB && var.sqlsubtype == 1; }

bool isReadable(const XSQLVAR& var)
{
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIME:
        return true;
    default:
        return isTextBlob(var);
    }
}

// The text of a text blob, in the GBK code page; false when it cannot be read.
bool readTextBlob(isc_db_handle* db, isc_tr_handle* tr, const XSQLVAR& var, QVariant& value, ISC_STATUS* status)
{
    // A NULL blob is a success with an invalid value, and no blob is opened.
    if ((var.sqltype & 1) && var.sqlind && *var.sqlind < 0) {
        value = QVariant();
        return true;
    }
    isc_blob_handle blob = 0;
    // The column's data holds the blob's id, not its text; the text is read through a blob handle.
    ISC_QUAD id;
    std::memcpy(&id, var.sqldata, sizeof id);
    if (isc_open_blob2(status, db, tr, &blob, &id, 0, nullptr))
        return false;
    QByteArray bytes;
    char segment[8192];
    for (;;) {
        unsigned short length = 0;
        // isc_segment means a segment was returned only in part. Both it and 0 deliver bytes, and
        // any other result stops the loop.
        const ISC_STATUS rc = isc_get_segment(status, &blob, &length, sizeof segment, segment);
        if (rc != 0 && rc != isc_segment)
            break;
        bytes.append(segment, length);
    }
    // Only an end-of-blob status counts as a full read; any other stop is a failure, and status
    // keeps its text for the caller.
    const bool ended = status[1] == isc_segstr_eof;
    ISC_STATUS_ARRAY ignored{};
    // The close status is ignored, so success rests on the read alone.
    isc_close_blob(ignored, &blob);
    if (!ended)
        return false;
    value = text::fromGbk(bytes);
    return true;
}

// Room for one row of output columns.
struct RowBuffer {
    // Points every column's sqldata and sqlind into this object's vectors. The buffer must
    // therefore be built after the final describe and stay alive through the last fetch. The
    // vectors are never resized afterwards, so those pointers stay valid.
    explicit RowBuffer(XSQLDA* sqlda)
    {
        size_t total = 0;
        for (int i = 0; i < sqlda->sqld; ++i)
            total += slot(sqlda->sqlvar[i]);
        // Storage is held as doubles to get 8-byte alignment; total / 8 + 1 doubles always cover
        // total bytes.
        storageAligned.resize(total / 8 + 1);
        char* base = reinterpret_cast<char*>(storageAligned.data());
        indicators.resize(size_t(sqlda->sqld));
        size_t offset = 0;
        for (int i = 0; i < sqlda->sqld; ++i) {
            XSQLVAR& var = sqlda->sqlvar[i];
            var.sqldata = base + offset;
            offset += slot(var);
            var.sqlind = &indicators[size_t(i)];
        }
    }
    // A column's bytes and a varying's length, rounded up to keep every column aligned.
    static size_t slot(const XSQLVAR& var) { return (size_t(var.sqllen) + 2 + 7) / 8 * 8; }
    std::vector<double> storageAligned;
    std::vector<short> indicators;
};

// Raw zeroed memory sized by XSQLDA_LENGTH for the given number of column entries; sqln tells the
// library how many it may fill. It is released with ::operator delete to match.
XSQLDA* allocate(int columns)
{
    auto* sqlda = static_cast<XSQLDA*>(::operator new(XSQLDA_LENGTH(columns)));
    std::memset(sqlda, 0, XSQLDA_LENGTH(columns));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = short(columns);
    return sqlda;
}

}  // namespace

TFirebirdSource::TFirebirdSource() : m_handles(std::make_unique<Handles>()) {}

TFirebirdSource::~TFirebirdSource() { close(); }

bool TFirebirdSource::open(const QString& path, const QString& user, const QString& password)
{
    // Closing first detaches any earlier attachment before a new one is made.
    close();
    std::vector<char> dpb{char(isc_dpb_version1)};
    appendParameter(dpb, char(isc_dpb_user_name), user.toUtf8());
    appendParameter(dpb, char(isc_dpb_password), password.toUtf8());
    // Asks the server to send texts in GBK, matching every decode in this file.
    appendParameter(dpb, char(isc_dpb_lc_ctype), QByteArrayLiteral("GBK"));
    const QByteArray name = path.toLocal8Bit();
    ISC_STATUS_ARRAY status{};
    if (isc_attach_database(status, short(name.size()), name.constData(), &m_handles->db, short(dpb.size()),
                            dpb.data())) {
        m_error = statusText(status);
        // Resets the handle after a failed attach, so isOpen reports false.
        m_handles->db = 0;
        return false;
    }
    m_error.clear();
    return true;
}

bool TFirebirdSource::isOpen() const { return m_handles->db != 0; }

void TFirebirdSource::close()
{
    if (m_handles->db) {
        ISC_STATUS_ARRAY status{};
        isc_detach_database(status, &m_handles->db);
        m_handles->db = 0;
    }
}

bool TFirebirdSource::query(const QString& sql, TImportRows& rows)
{
    // Rows are cleared first, so a failed or throwing call never leaves earlier results behind.
    rows = TImportRows();
    if (!isOpen())
        return false;
    constexpr unsigned short dialect = 1;
    ISC_STATUS_ARRAY status{};
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    XSQLDA* sqlda = allocate(1);
    bool ok = false;
    QString unreadable;  // a column of a type that cannot be read
    QString blobFailed;  // a text blob that could not be read
    const auto fail = [&] { m_error = statusText(status); };
    // The single-pass loop lets each failing step break straight to the shared cleanup below.
    do {
        // A read-only snapshot transaction; nothing is written, so the rollback at the end simply
        // ends it.
        static char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency};
        if (isc_start_transaction(status, &tr, 1, &m_handles->db, short(sizeof readOnly), readOnly)) {
            fail();
            break;
        }
        if (isc_dsql_allocate_statement(status, &m_handles->db, &stmt)) {
            fail();
            break;
        }
        const QByteArray text = text::toGbk(sql);
        // Prepared with room for one column, which still sets sqld to the statement's real column
        // count.
        if (isc_dsql_prepare(status, &tr, &stmt, 0, text.constData(), dialect, sqlda)) {
            fail();
            break;
        }
        // With more columns than room, the descriptor is reallocated and described again.
        if (sqlda->sqld > sqlda->sqln) {
            const int columns = sqlda->sqld;
            ::operator delete(sqlda);
            sqlda = allocate(columns);
            if (isc_dsql_describe(status, &stmt, dialect, sqlda)) {
                fail();
                break;
            }
        }
        // Every column name is collected even after an unreadable one, but only the first such
        // name is reported.
        for (int i = 0; i < sqlda->sqld; ++i) {
            const XSQLVAR& var = sqlda->sqlvar[i];
            rows.columns << text::fromGbk(QByteArrayView(var.aliasname, var.aliasname_length));
            if (!isReadable(var) && unreadable.isEmpty())
                unreadable = rows.columns.last();
        }
        if (!unreadable.isEmpty())
            break;
        RowBuffer buffer(sqlda);
        if (isc_dsql_execute(status, &tr, &stmt, dialect, nullptr)) {
            fail();
            break;
        }
        ISC_STATUS fetched = 0;
        // Fetch returns 0 for each row and 100 at the end of the result set.
        while ((fetched = isc_dsql_fetch(status, &stmt, dialect, sqlda)) == 0) {
            QVariantList row;
            // Reading stops at the first blob that fails, and that row is dropped.
            for (int i = 0; i < sqlda->sqld && blobFailed.isEmpty(); ++i) {
                const XSQLVAR& var = sqlda->sqlvar[i];
                if (!isTextBlob(var)) {
                    row << columnValue(var);
                    continue;
                }
                QVariant value;
                if (!readTextBlob(&m_handles->db, &tr, var, value, status))
                    blobFailed = rows.columns.value(i);
                row << value;
            }
            if (!blobFailed.isEmpty())
                break;
            rows.rows.push_back(row);
        }
        if (!blobFailed.isEmpty()) {
            fail();
            // The message names the column first, as "<column>: <status text>".
            m_error = blobFailed + QStringLiteral(": ") + m_error;
            break;
        }
        if (fetched != 100) {
            fail();
            break;
        }
        ok = true;
    } while (false);
    // Cleanup uses a separate status array, so m_error keeps the first failure's text.
    ISC_STATUS_ARRAY ignored{};
    if (stmt)
        isc_dsql_free_statement(ignored, &stmt, DSQL_drop);
    if (tr)
        isc_rollback_transaction(ignored, &tr);
    ::operator delete(sqlda);
    // On failure any rows already fetched are discarded.
    if (!ok)
        rows = TImportRows();
    // Column errors are thrown only after the statement, transaction and descriptor are released.
    if (!unreadable.isEmpty())
        throw TImportColumnError(unreadable);
    if (!blobFailed.isEmpty())
        throw TImportColumnError(blobFailed);
    return ok;
}
