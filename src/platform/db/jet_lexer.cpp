/*
 * Splits a Jet SQL statement into a flat vector of tokens and rewrites each #...# literal into
 * canonical ISO text, so later stages can compare dates as plain strings. Bare words carry an
 * upper-case copy and a reserved flag, which lets the parser test keywords without regard to case.
 * Bracketed and back-quoted names keep their text exactly as written. Any malformed piece throws
 * DbError through fail, with a 1-based position. The vector always ends with an End token whose
 * position is the statement's length.
 */
#include "platform/db/jet_lexer.h"

#include "platform/db/db_error.h"

#include <QDate>
#include <QStringList>
#include <QTime>

namespace db::jet {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Words that end an expression or a source, so they are never taken as a bare
// name or an alias. Brackets make any of them a name; after a dot they are names too.
bool isReservedWord(const QString& upperWord)
{
    static const char* const words[] = {
        "SELECT", "FROM", "WHERE", "GROUP", "BY", "ORDER", "HAVING", "UNION", "ALL", "AS", "ON", "INNER",
        "LEFT", "RIGHT", "OUTER", "JOIN", "AND", "OR", "NOT", "XOR", "EQV", "IMP", "MOD", "LIKE", "IN", "IS",
        "BETWEEN", "NULL", "TRUE", "FALSE", "DISTINCT", "DISTINCTROW", "TOP", "INTO", "VALUES", "SET",
        "UPDATE", "DELETE", "INSERT", "TRANSFORM", "PIVOT", "EXISTS", "ASC", "DESC", "YES", "NO", "FULL",
    };
    // Every listed word is 2 to 11 characters long ("BY" up to "DISTINCTROW"), so any word outside
    // that range is turned away before the linear scan.
    if (upperWord.size() < 2 || upperWord.size() > 11)
        return false;
    for (const char* w : words)
        if (upperWord == QLatin1String(w))
            return true;
    return false;
}

// Upper case by a plain loop for ASCII words, the common case.
QString asciiUpper(const QString& word)
{
    // Fills the buffer in place. At the first non-ASCII character it discards the buffer and uses
    // QString::toUpper, so such words follow Unicode case rules.
    QString out(word.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (u >= 128)
            return word.toUpper();
        *o++ = QChar(u >= 'a' && u <= 'z' ? char16_t(u - 32) : u);
    }
    return out;
}

[[noreturn]] void fail(const QString& what, int pos)
{
    // pos is a 0-based offset; the message adds one, so the first character is reported as
    // position 1.
    throw DbError(QStringLiteral("SQL语句错误: %1 (位置 %2)").arg(what).arg(pos + 1));
}

// Parses "h:m[:s] [AM|PM]"; false when malformed.
bool parseTime(const QString& text, QTime& time)
{
    QString t = text.trimmed().toUpper();
    // shift stays -1 when there is no AM/PM suffix, which means a 24-hour reading. The suffix also
    // works without a space, as in "10:30PM".
    int shift = -1;
    if (t.endsWith(QLatin1String("AM")) || t.endsWith(QLatin1String("PM"))) {
        shift = t.endsWith(QLatin1String("PM")) ? 12 : 0;
        t.chop(2);
        t = t.trimmed();
    }
    const QStringList parts = t.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok)
            return false;
    }
    if (shift >= 0) {
        if (v[0] < 1 || v[0] > 12)
            return false;
        // Maps 12 AM to 0 and 12 PM to 12 (12 % 12 + 12). 1 PM becomes 1 % 12 + 12 = 13. Hours
        // outside 1..12 with a suffix were refused just above.
        v[0] = v[0] % 12 + shift;
    }
    // QTime rejects out-of-range parts such as hour 25, minute 60 or a negative value, so isValid
    // reports them as malformed.
    time = QTime(v[0], v[1], v[2]);
    return time.isValid();
}

}  // namespace

QString canonicalDate(const QString& body)
{
    const QString text = body.trimmed();
    QTime time(0, 0, 0);
    // A colon in the first space-separated word means the whole body is a time. For example, "1:45
    // PM" yields "13:45:00".
    if (text.section(u' ', 0, 0).contains(u':'))  // a time alone
        return parseTime(text, time) ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
    const int space = text.indexOf(u' ');
    const QString datePart = space < 0 ? text : text.left(space);
    const QString timePart = space < 0 ? QString() : text.mid(space + 1);
    QStringList parts;
    int from = 0;
    // The loop runs up to size inclusive so the last piece is flushed. Any of / - . separates, and
    // mixed separators such as "2006/4-25" are accepted.
    for (int i = 0; i <= datePart.size(); ++i) {
        if (i == datePart.size() || datePart[i] == u'/' || datePart[i] == u'-' || datePart[i] == u'.') {
            parts << datePart.mid(from, i - from);
            from = i + 1;
        }
    }
    if (parts.size() != 3)
        return {};
    int n[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        n[i] = parts[i].toInt(&ok);
        if (!ok || parts[i].isEmpty())
            return {};
    }
    QDate date;
    // Which part is the year is decided by its width. "2006/4/25" reads year first; "4/25/2006"
    // becomes QDate(2006, 4, 25). "4/25/06" matches neither case, so the date stays null and the
    // result is empty.
    if (parts[0].size() == 4)
        date = QDate(n[0], n[1], n[2]);  // year first
    else if (parts[2].size() == 4)
        date = QDate(n[2], n[0], n[1]);  // month/day/year, Jet's reading of a year-last date
    if (!date.isValid())
        return {};
    if (!timePart.trimmed().isEmpty() && !parseTime(timePart, time))
        return {};
    QString result = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Midnight is dropped from a date, so "2006-04-25 00:00" gives "2006-04-25".
    if (time != QTime(0, 0, 0))
        result += u' ' + time.toString(QStringLiteral("HH:mm:ss"));
    return result;
}

std::vector<Token> lex(const QString& sql)
{
    std::vector<Token> out;
    // A rough guess of one token per three characters, plus room for the End token.
    out.reserve(sql.size() / 3 + 4);
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (isNameStart(c)) {
            while (i < n && isNameChar(sql[i]))
                ++i;
            Token t{Tok::Ident, sql.mid(start, i - start), start};
            t.upper = asciiUpper(t.text);
            t.reserved = isReservedWord(t.upper);
            // The $ is consumed but kept out of the text, so Left$ produces the same token text as
            // Left.
            if (i < n && sql[i] == u'$')  // Left$, Mid$: the text-only forms of the functions
                ++i;
            out.push_back(std::move(t));
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && sql[i].isDigit())
                ++i;
            if (i < n && sql[i] == u'.') {
                ++i;
                while (i < n && sql[i].isDigit())
                    ++i;
            }
            // The exponent is taken only when digits follow the optional sign: "1e5" and "1e+5"
            // are numbers. In "2e", the number stops at "2" and the check below then fails on the
            // 'e'.
            if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                int j = i + 1;
                if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                    ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            // Rejects forms such as "3abc", which would otherwise lex as a number followed by a
            // name.
            if (i < n && isNameStart(sql[i]))
                fail(QStringLiteral("数字后面不能直接跟名称"), start);
            out.push_back({Tok::Number, sql.mid(start, i - start), start});
        } else if (c == u'\'' || c == u'"') {
            QString value;
            ++i;
            for (;;) {
                if (i >= n)
                    fail(QStringLiteral("字符串缺少结束引号"), start);
                // Single and double quotes both delimit strings, and each is escaped by doubling
                // itself, so 'it''s' gives it's.
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql[i++];
            }
            out.push_back({Tok::String, value, start});
        } else if (c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : u'`';
            // Brackets allow no escape: the name runs to the first closing character.
            const int end = sql.indexOf(close, i + 1);
            if (end < 0)
                fail(QStringLiteral("名称缺少结束括号"), start);
            out.push_back({Tok::Quoted, sql.mid(i + 1, end - i - 1), start});
            i = end + 1;
        } else if (c == u'#') {
            const int end = sql.indexOf(u'#', i + 1);
            if (end < 0)
                fail(QStringLiteral("日期缺少结束的 #"), start);
            const QString value = canonicalDate(sql.mid(i + 1, end - i - 1));
            if (value.isEmpty())
                fail(QStringLiteral("无效的日期 %1").arg(sql.mid(i, end - i + 1)), start);
            out.push_back({Tok::Date, value, start});
            i = end + 1;
        } else if (c == u'?') {
            out.push_back({Tok::Param, QStringLiteral("?"), start});
            ++i;
        } else {
            // Two-character operators are tried first so that "<>" is not split into "<" and ">".
            // "=<" and "=>" are rewritten to "<=" and ">=". "!=" is refused, while a lone "!"
            // stays valid as a member separator.
            static const char* const twoChar[] = {"<>", "<=", ">=", "!=", "=<", "=>"};
            QString op;
            if (i + 1 < n) {
                const QString two = sql.mid(i, 2);
                for (const char* t : twoChar)
                    if (two == QLatin1String(t))
                        op = two;
            }
            if (op.isEmpty()) {
                if (!QStringLiteral("()+-*/\\^&=<>,.;!").contains(c))
                    fail(QStringLiteral("不能识别的字符 '%1'").arg(c), start);
                op = c;
            }
            if (op == QLatin1String("=<"))
                op = QStringLiteral("<=");
            else if (op == QLatin1String("=>"))
                op = QStringLiteral(">=");
            else if (op == QLatin1String("!="))
                fail(QStringLiteral("不能识别的运算符 !="), start);
            i += int(op.size());
            out.push_back({Tok::Op, op, start});
        }
    }
    // The End token sits at offset n, so errors at the end of the text point just past the last
    // character.
    out.push_back({Tok::End, QString(), n});
    return out;
}

}  // namespace db::jet
