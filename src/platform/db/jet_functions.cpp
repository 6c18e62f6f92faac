/*
 * Gives SQLite the operators, functions and aggregates of Jet SQL as user functions named jet_*,
 * registered on a connection by registerJetFunctions. Arguments arrive as sqlite3_value and are
 * read through shared helpers by Jet's loose rules: a text holding a number counts as a number. A
 * date is either a text in ISO form or a number of days from day zero, 1899-12-30, kept in UTC so
 * day arithmetic never meets clock changes. Results go back as 64-bit integers where a function
 * asks for a whole result, otherwise as doubles, and dates as ISO-style texts built by dateText.
 * Failures are reported through sqlite3_result_error, which makes the running statement fail with
 * that message.
 */
#include "platform/db/jet_functions.h"

#include "platform/db/jet_lexer.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

namespace db {

// Whole values below 1e15 in size print as plain integers, so 3.0 becomes "3" rather than "3.0".
// Anything else gets 15 significant digits with an upper-case exponent: 1e20 becomes "1E+20" and
// 0.1 + 0.2 becomes "0.3". Infinities and NaN take the second path.
QString jetNumberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    return s.replace(QLatin1String("e+"), QLatin1String("E+")).replace(QLatin1String("e-"), QLatin1String("E-"));
}

namespace {

// ---- value helpers ----

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// This is the text form used wherever a function wants text. Integers are written in decimal,
// doubles go through jetNumberText, Null becomes the empty text, and texts and blobs are decoded
// as UTF-8 with their byte length.
QString textOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return jetNumberText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

bool textToNumber(const QString& text, double& out)
{
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok;
}

// The value as a number: numbers as they are, texts that hold a number.
bool numberOf(sqlite3_value* v, double& out)
{
    // Integers are read as doubles, so whole values beyond 2^53 lose precision here. Null and
    // blobs are never numbers.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        return textToNumber(textOf(v), out);
    default:
        return false;
    }
}

// Day zero of Jet's serial dates, in UTC so that adding days never crosses a daylight-saving
// change. Serial 1.5 is noon of the day after it.
const QDateTime& dateBase()
{
    static const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return base;
}

QDateTime fromSerial(double serial)
{
    // Rounds to the nearest millisecond. Fractions of a day count forward from day zero for
    // negative serials too, so -1.5 is noon two days before it.
    const qint64 ms = qint64(std::llround(serial * 86400000.0));
    return dateBase().addMSecs(ms);
}

double toSerial(const QDateTime& dt) { return double(dateBase().msecsTo(dt)) / 86400000.0; }

bool parseDateText(const QString& text, QDateTime& out)
{
    // An empty canonical form means the text is no date. An eight-character form is a time alone;
    // anything longer holds a date in its first ten characters and a time from position 11 on. A
    // date without a time gets midnight, and both parts must be valid.
    const QString canonical = jet::canonicalDate(text);
    if (canonical.isEmpty())
        return false;
    if (canonical.size() == 8) {  // a time alone: that time on Jet's day zero
        const QTime t = QTime::fromString(canonical, QStringLiteral("HH:mm:ss"));
        out = QDateTime(dateBase().date(), t, Qt::UTC);
        return t.isValid();
    }
    const QDate d = QDate::fromString(canonical.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime t = canonical.size() > 10 ? QTime::fromString(canonical.mid(11), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
    out = QDateTime(d, t, Qt::UTC);
    return d.isValid() && t.isValid();
}

// Numbers count as serials and texts are parsed. Blobs are never dates, so the functions that use
// this report a type mismatch for them.
bool dateOf(sqlite3_value* v, QDateTime& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // a day number from Jet's day zero; years 100 to 9999 only
        const double serial = sqlite3_value_double(v);
        if (!(serial > -657435.0 && serial < 2958466.0))
            return false;
        out = fromSerial(serial);
        return true;
    }
    case SQLITE_TEXT:
        return parseDateText(textOf(v), out);
    default:
        return false;
    }
}

// Midnight of day zero prints as the date 1899-12-30, because only a non-zero time on day zero
// counts as a time alone.
QString dateText(const QDateTime& dt)
{
    if (dt.date() == dateBase().date() && dt.time() != QTime(0, 0))  // a time alone, as Jet shows it
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local QByteArray is
// destroyed on return.
void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The magnitude test keeps the cast inside qint64. Callers pass whole values when integral is
// true, since the cast truncates.
void resultNumber(sqlite3_context* ctx, double value, bool integral = false)
{
    if (integral && std::fabs(value) < 9.2e18)
        sqlite3_result_int64(ctx, qint64(value));
    else
        sqlite3_result_double(ctx, value);
}

void resultDate(sqlite3_context* ctx, const QDateTime& dt) { resultText(ctx, dateText(dt)); }

// The message carries the function or operator name. sqlite3_result_error copies it, so the
// temporary UTF-8 buffer may be destroyed right after.
void typeMismatch(sqlite3_context* ctx, const char* function)
{
    sqlite3_result_error(ctx, (QStringLiteral("%1: 类型不匹配").arg(QLatin1String(function))).toUtf8().constData(), -1);
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return true;
    return false;
}

bool bothIntegers(sqlite3_value* a, sqlite3_value* b)
{
    return sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER;
}

// Round half to even at the given number of decimals, as Jet's Round and CInt do.
double bankersRound(double value, int decimals = 0)
{
    // Values a hair from a half because of binary representation count as ties. 2.675 at 2
    // decimals scales to about 267.49999999999997, which is within the tolerance, so it goes to
    // the even 268 and gives 2.68. Exact ties also go to even, 2.5 to 2 and 3.5 to 4; all other
    // values use std::round.
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double floor = std::floor(scaled);
    const double diff = scaled - floor;
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scaled));
    double rounded;
    if (std::fabs(diff - 0.5) < tolerance)
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    else
        rounded = std::round(scaled);
    return rounded / scale;
}

// ---- operators ----

void addOrSubtract(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool add)
{
    // The cases are checked in order. Null gives Null. Two texts joined by + concatenate, "1" +
    // "2" giving "12". Two numbers or numeric texts are added, "1" + 2 giving 3. Then comes date
    // arithmetic, and anything else is a type mismatch.
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    const bool aText = sqlite3_value_type(a) == SQLITE_TEXT;
    const bool bText = sqlite3_value_type(b) == SQLITE_TEXT;
    if (add && aText && bText) {
        resultText(ctx, textOf(a) + textOf(b));
        return;
    }
    double x = 0;
    double y = 0;
    const bool xNum = numberOf(a, x);
    const bool yNum = numberOf(b, y);
    if (xNum && yNum) {
        const double r = add ? x + y : x - y;
        // The result is an integer when both values are stored integers, or when neither is a
        // double, at least one is not text and the result is whole. So "2" + 3 gives the integer
        // 5, "2.5" + 2 gives the double 4.5, and "2" - "1", both texts, gives the double 1.0.
        const bool integral = bothIntegers(a, b) ||
                              (!aText || !bText ? (sqlite3_value_type(a) != SQLITE_FLOAT && sqlite3_value_type(b) != SQLITE_FLOAT && r == std::trunc(r)) : false);
        resultNumber(ctx, r, integral);
        return;
    }
    // date arithmetic: a date and a number of days, or (subtracting) two dates
    QDateTime da;
    QDateTime db;
    // Only texts can be dates here, because numbers were taken by the branch above. A number
    // shifts a date by that many days, and a fraction moves the time of day.
    const bool aDate = aText && dateOf(a, da);
    const bool bDate = bText && dateOf(b, db);
    auto shifted = [&](const QDateTime& d, double days) {
        const double serial = toSerial(d) + days;
        // A shifted date outside the serial range is an error rather than an invalid date.
        if (!(serial > -657435.0 && serial < 2958466.0))
            return sqlite3_result_error(ctx, "日期超出范围", -1);
        resultDate(ctx, fromSerial(serial));
    };
    if (aDate && yNum)
        return shifted(da, add ? y : -y);
    if (add && bDate && xNum)
        return shifted(db, x);
    if (!add && aDate && bDate) {
        // Two dates give the days between them, as an integer when both lie at midnight and as a
        // fraction otherwise: noon minus midnight of the same day gives 0.5.
        resultNumber(ctx, toSerial(da) - toSerial(db), da.time() == QTime(0, 0) && db.time() == QTime(0, 0));
        return;
    }
    typeMismatch(ctx, add ? "+" : "-");
}

void fnAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) { addOrSubtract(ctx, argc, argv, true); }
void fnSub(sqlite3_context* ctx, int argc, sqlite3_value** argv) { addOrSubtract(ctx, argc, argv, false); }

// a & b & ...: Null counts as an empty text; all Null gives Null.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Numbers join in their Jet text form, so 1.0 & "x" gives "1x".
    QString out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            continue;
        any = true;
        out += textOf(argv[i]);
    }
    if (!any)
        return sqlite3_result_null(ctx);
    resultText(ctx, out);
}

bool integerOperands(sqlite3_context* ctx, sqlite3_value** argv, qint64& a, qint64& b, const char* name)
{
    double x = 0;
    double y = 0;
    if (!numberOf(argv[0], x) || !numberOf(argv[1], y)) {
        typeMismatch(ctx, name);
        return false;
    }
    if (std::fabs(x) >= 9.2e18 || std::fabs(y) >= 9.2e18) {
        sqlite3_result_error(ctx, (QStringLiteral("%1: 溢出").arg(QLatin1String(name))).toUtf8().constData(), -1);
        return false;
    }
    a = qint64(bankersRound(x));
    b = qint64(bankersRound(y));
    if (b == 0) {
        sqlite3_result_error(ctx, "除数为零", -1);
        return false;
    }
    return true;
}

void fnIntDiv(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    qint64 a = 0;
    qint64 b = 0;
    if (integerOperands(ctx, argv, a, b, "\\"))
        sqlite3_result_int64(ctx, b == -1 ? -a : a / b);  // no trap on the lowest integer
}

void fnMod(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    qint64 a = 0;
    qint64 b = 0;
    // The remainder takes the sign of the dividend, so -7 Mod 2 gives -1. For a divisor of -1 the
    // remainder is 0 in any case.
    if (integerOperands(ctx, argv, a, b, "Mod"))
        sqlite3_result_int64(ctx, b == -1 ? 0 : a % b);
}

void fnPow(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    double x = 0;
    double y = 0;
    if (!numberOf(argv[0], x) || !numberOf(argv[1], y))
        return typeMismatch(ctx, "^");
    // 0 ^ -1 (infinite) and (-8) ^ 0.5 (NaN) are errors. The result is an integer only for integer
    // operands with a non-negative exponent and a size below 9e15: 2 ^ 10 gives 1024, and 2 ^ -1
    // gives the double 0.5.
    const double r = std::pow(x, y);
    if (!std::isfinite(r))
        return sqlite3_result_error(ctx, "^: 无效的运算", -1);
    resultNumber(ctx, r, bothIntegers(argv[0], argv[1]) && y >= 0 && std::fabs(r) < 9e15);
}

// A Like pattern of SQL text as a regular expression, without case: % any
// run, _ one character, [list] [a-z] [!list] [^list] one character, [x] x itself.
QRegularExpression likeRegex(const QString& pattern)
{
    // The expression is anchored at both ends, so the whole text must match, and its dot crosses
    // line breaks, so % spans them too. For a[!0-9]% it becomes \Aa[^0-9].*\z. A hyphen first or
    // last in a list is literal, and a [ without a closing ] is matched as itself.
    QString re = QStringLiteral("\\A");
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%') {
            re += QLatin1String(".*");
        } else if (c == u'_') {
            re += u'.';
        } else if (c == u'[') {
            const int end = pattern.indexOf(u']', i + 1);
            if (end < 0) {
                re += QRegularExpression::escape(QString(c));
                continue;
            }
            QString body = pattern.mid(i + 1, end - i - 1);
            i = end;
            if (body.isEmpty())
                continue;  // [] matches the empty text
            QString cls = QStringLiteral("[");
            int k = 0;
            // The size test makes [!] a class holding the literal !, not an empty negation.
            if (body.size() > 1 && (body[0] == u'!' || body[0] == u'^')) {
                cls += u'^';
                k = 1;
            }
            for (; k < body.size(); ++k) {
                const QChar b = body[k];
                if (b == u'-' && k > 0 && k + 1 < body.size())
                    cls += u'-';
                else
                    cls += QRegularExpression::escape(QString(b));
            }
            re += cls + u']';
        } else {
            re += QRegularExpression::escape(QString(c));
        }
    }
    re += QLatin1String("\\z");
    return QRegularExpression(re, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A Null in either argument gives Null rather than 0.
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // the compiled pattern is kept while the pattern stays the same
    if (auto* kept = static_cast<QRegularExpression*>(sqlite3_get_auxdata(ctx, 1)))
        return sqlite3_result_int(ctx, kept->match(textOf(argv[0])).hasMatch() ? 1 : 0);
    // The match is computed before set_auxdata takes the expression over, because SQLite may run
    // the deleter at once, for example when the pattern is not a constant. Argument index 1 ties
    // the kept expression to the pattern.
    auto* re = new QRegularExpression(likeRegex(textOf(argv[1])));
    sqlite3_result_int(ctx, re->match(textOf(argv[0])).hasMatch() ? 1 : 0);
    sqlite3_set_auxdata(ctx, 1, re, [](void* p) { delete static_cast<QRegularExpression*>(p); });
}

// ---- conversion and arithmetic functions ----

template <typename F>
void numeric1(sqlite3_context* ctx, sqlite3_value* v, const char* name, F f)
{
    // This is the shared shape of the one-number functions. Null gives Null, and a value that is
    // no number (a non-numeric text or a blob) gives a type mismatch; otherwise f sets the result.
    if (isNull(v))
        return sqlite3_result_null(ctx);
    double x = 0;
    if (!numberOf(v, x))
        return typeMismatch(ctx, name);
    f(x);
}

void fnSgn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    numeric1(ctx, argv[0], "Sgn", [&](double x) { sqlite3_result_int(ctx, x > 0 ? 1 : x < 0 ? -1 : 0); });
}

void fnSqr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    numeric1(ctx, argv[0], "Sqr", [&](double x) {
        if (x < 0)
            return sqlite3_result_error(ctx, "Sqr: 无效的参数", -1);
        sqlite3_result_double(ctx, std::sqrt(x));
    });
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Int floors while Fix below truncates, so -2.5 gives -3 from Int and -2 from Fix. Both return
    // integers when the value fits in qint64.
    numeric1(ctx, argv[0], "Int", [&](double x) { resultNumber(ctx, std::floor(x), true); });
}

void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    numeric1(ctx, argv[0], "Fix", [&](double x) { resultNumber(ctx, std::trunc(x), true); });
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The decimals argument is read as an integer before the value, a Null there reading as 0.
    // Negative counts and counts above 15 are errors. Only a value not stored as a double keeps an
    // integer result with 0 decimals: Round("2.5") gives the integer 2, while a stored 2.5 gives
    // the double 2.0.
    const qint64 decimals = argc > 1 ? sqlite3_value_int64(argv[1]) : 0;
    if (decimals < 0 || decimals > 15)
        return sqlite3_result_error(ctx, "Round: 无效的参数", -1);
    numeric1(ctx, argv[0], "Round", [&](double x) {
        const double r = bankersRound(x, int(decimals));
        resultNumber(ctx, r, decimals <= 0 && sqlite3_value_type(argv[0]) != SQLITE_FLOAT ? true : false);
    });
}

// Val: the number at the start of a text; blanks are skipped, anything else ends it.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A value that is not text passes through unchanged. Blanks are skipped anywhere, so "1 2 3"
    // gives 123. A sign is taken only first or right after E, a single dot only before any
    // exponent, and E only after some digit. "  -3.5abc" gives -3.5, "12abc" gives 12, and a text
    // with no number gives 0.
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, argv[0]);
    const QString text = textOf(argv[0]);
    QString digits;
    bool dot = false;
    bool exp = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSpace())
            continue;
        if (c.isDigit()) {
            digits += c;
        } else if ((c == u'-' || c == u'+') && (digits.isEmpty() || digits.endsWith(u'E'))) {
            digits += c;
        } else if (c == u'.' && !dot && !exp) {
            dot = true;
            digits += c;
        } else if ((c == u'e' || c == u'E') && !exp && !digits.isEmpty()) {
            exp = true;
            digits += u'E';
        } else {
            break;
        }
    }
    // A trailing E or sign is dropped, so "12E" and "12E-" both read as 12.
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != u'.')
        digits.chop(1);
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // The result is an integer only when neither a dot nor an exponent was read, so "1E3" gives
    // the double 1000.0.
    resultNumber(ctx, ok ? v : 0.0, ok && v == std::trunc(v) && !dot && !exp);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Numbers convert through textOf, so CStr of a stored 2.0 is "2".
    resultText(ctx, textOf(argv[0]));
}

void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Non-negative numbers get a leading space in place of a sign: 5 gives " 5", and -5 gives
    // "-5".
    numeric1(ctx, argv[0], "Str", [&](double x) { resultText(ctx, (x >= 0 ? QStringLiteral(" ") : QString()) + jetNumberText(x)); });
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    numeric1(ctx, argv[0], "CDbl", [&](double x) { sqlite3_result_double(ctx, x); });
}

void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Keeps four decimals, rounding half to even, and returns a double.
    numeric1(ctx, argv[0], "CCur", [&](double x) { sqlite3_result_double(ctx, bankersRound(x, 4)); });
}

void fnCInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Rounds half to even, so CInt(2.5) gives 2 and CInt(3.5) gives 4. jet_clng is registered with
    // this same function, so CLng behaves the same way.
    numeric1(ctx, argv[0], "CInt", [&](double x) { resultNumber(ctx, bankersRound(x), true); });
}

void fnCBool(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // The words true and false are accepted regardless of case and surrounding blanks. Any other
    // value must be a number, and a non-zero number gives 1.
    const QString t = textOf(argv[0]).trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return sqlite3_result_int(ctx, 1);
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return sqlite3_result_int(ctx, 0);
    numeric1(ctx, argv[0], "CBool", [&](double x) { sqlite3_result_int(ctx, x != 0 ? 1 : 0); });
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double x = 0;
    // Null and blobs give 0; numeric texts give 1.
    sqlite3_result_int(ctx, numberOf(argv[0], x) ? 1 : 0);
}

void fnNz(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Null becomes the empty text, not 0. Any other value passes through with its type.
    if (isNull(argv[0]))
        return resultText(ctx, QString());
    sqlite3_result_value(ctx, argv[0]);
}

// ---- texts ----

template <typename F>
void text1(sqlite3_context* ctx, sqlite3_value* v, F f)
{
    // Null gives Null. Numbers are turned into text first, so these text functions accept them.
    if (isNull(v))
        return sqlite3_result_null(ctx);
    resultText(ctx, f(textOf(v)));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A Null start reads as 0 and is an error. Start and length are clamped to the text:
    // Mid("abcdef", 3, 2) gives "cd", and a start past the end gives the empty text. A missing or
    // Null length means the rest of the text.
    const qint64 start = sqlite3_value_int64(argv[1]);
    if (start < 1)
        return sqlite3_result_error(ctx, "Mid: 无效的参数", -1);
    const QString s = textOf(argv[0]);
    const qint64 len = argc > 2 && !isNull(argv[2]) ? sqlite3_value_int64(argv[2]) : s.size();
    if (len < 0)
        return sqlite3_result_error(ctx, "Mid: 无效的参数", -1);
    resultText(ctx, s.mid(qsizetype(std::min<qint64>(start - 1, s.size())), qsizetype(std::min<qint64>(len, s.size()))));
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The count is checked before the text, so a negative count is an error even when the text is
    // Null. A count beyond the length returns the whole text.
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Left: 无效的参数", -1);
    text1(ctx, argv[0], [&](const QString& s) { return s.left(qsizetype(std::min<qint64>(n, s.size()))); });
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Right: 无效的参数", -1);
    text1(ctx, argv[0], [&](const QString& s) { return s.right(qsizetype(std::min<qint64>(n, s.size()))); });
}

// InStr([start,] text, sought[, compare]): the 1-based position, 0 when absent; without case.
void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // With three or four arguments the first one is the start position; with two, the search
    // starts at 1. A fourth argument of 0 makes the search case-sensitive, and any other value
    // keeps it case-insensitive. InStr(3, "abcabc", "A") finds the second a and gives 4, and a
    // start past the end gives 0.
    int first = 0;
    qint64 start = 1;
    if (argc >= 3) {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        start = sqlite3_value_int64(argv[0]);
        first = 1;
        if (start < 1)
            return sqlite3_result_error(ctx, "InStr: 无效的参数", -1);
    }
    if (isNull(argv[first]) || isNull(argv[first + 1]))
        return sqlite3_result_null(ctx);
    const Qt::CaseSensitivity cs = argc == 4 && sqlite3_value_int(argv[3]) == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString s = textOf(argv[first]);
    const QString sought = textOf(argv[first + 1]);
    if (start > s.size())
        return sqlite3_result_int(ctx, 0);
    sqlite3_result_int64(ctx, s.indexOf(sought, qsizetype(start - 1), cs) + 1);
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Numbers are measured by their text, so Len(1.5) is 3.
    sqlite3_result_int64(ctx, textOf(argv[0]).size());
}

// Jet's Trim family removes spaces only.
QString trimSpaces(const QString& s, bool left, bool right)
{
    // Only U+0020 is removed; tabs and line breaks stay.
    int b = 0;
    int e = int(s.size());
    if (left)
        while (b < e && s[b] == u' ')
            ++b;
    if (right)
        while (e > b && s[e - 1] == u' ')
            --e;
    return s.mid(b, e - b);
}

void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    text1(ctx, argv[0], [](const QString& s) { return trimSpaces(s, true, true); });
}
void fnLTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    text1(ctx, argv[0], [](const QString& s) { return trimSpaces(s, true, false); });
}
void fnRTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    text1(ctx, argv[0], [](const QString& s) { return trimSpaces(s, false, true); });
}
void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    text1(ctx, argv[0], [](const QString& s) { return s.toUpper(); });
}
void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    text1(ctx, argv[0], [](const QString& s) { return s.toLower(); });
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const qint64 n = sqlite3_value_int64(argv[0]);
    // More than a million spaces is refused as an invalid argument.
    if (n < 0 || n > 1000000)
        return sqlite3_result_error(ctx, "Space: 无效的参数", -1);
    resultText(ctx, QString(qsizetype(n), u' '));
}

void fnChr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const qint64 n = sqlite3_value_int64(argv[0]);
    // The code is a single UTF-16 unit, so characters outside the basic plane cannot be produced.
    if (n < 0 || n > 0xFFFF)
        return sqlite3_result_error(ctx, "Chr: 无效的参数", -1);
    resultText(ctx, QString(QChar(char16_t(n))));
}

void fnAsc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Reads the first UTF-16 unit. An empty text is an error, and so is a Null, which textOf turns
    // into the empty text.
    const QString s = textOf(argv[0]);
    if (s.isEmpty())
        return sqlite3_result_error(ctx, "Asc: 无效的参数", -1);
    sqlite3_result_int(ctx, s[0].unicode());
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString find = textOf(argv[1]);
    QString s = textOf(argv[0]);
    // Every occurrence is replaced, case-sensitively. An empty search text leaves the text
    // unchanged.
    if (!find.isEmpty())
        s.replace(find, textOf(argv[2]));
    resultText(ctx, s);
}

// ---- dates ----

template <typename F>
void date1(sqlite3_context* ctx, sqlite3_value* v, const char* name, F f)
{
    // Null gives Null, and a value that is no date gives a type mismatch naming the function.
    if (isNull(v))
        return sqlite3_result_null(ctx);
    QDateTime dt;
    if (!dateOf(v, dt))
        return typeMismatch(ctx, name);
    f(dt);
}

void fnYear(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    date1(ctx, argv[0], "Year", [&](const QDateTime& d) { sqlite3_result_int(ctx, d.date().year()); });
}
void fnMonth(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    date1(ctx, argv[0], "Month", [&](const QDateTime& d) { sqlite3_result_int(ctx, d.date().month()); });
}
void fnDay(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    date1(ctx, argv[0], "Day", [&](const QDateTime& d) { sqlite3_result_int(ctx, d.date().day()); });
}
void fnHour(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    date1(ctx, argv[0], "Hour", [&](const QDateTime& d) { sqlite3_result_int(ctx, d.time().hour()); });
}
void fnMinute(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    date1(ctx, argv[0], "Minute", [&](const QDateTime& d) { sqlite3_result_int(ctx, d.time().minute()); });
}
void fnSecond(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    date1(ctx, argv[0], "Second", [&](const QDateTime& d) { sqlite3_result_int(ctx, d.time().second()); });
}

// Weekday with Sunday = 1, or counted from the given first day (1 = Sunday ... 7 = Saturday).
int weekday(const QDate& d, int firstDay)
{
    // Qt counts Monday as 1 and Sunday as 7; modulo 7 plus 1 turns Sunday into 1 and Saturday into
    // 7. Counting from firstDay 2 (Monday) then makes Monday 1 and Sunday 7. A firstDay outside 1
    // to 7 falls back to Sunday.
    const int sundayBased = d.dayOfWeek() % 7 + 1;  // Qt: Monday 1 ... Sunday 7
    if (firstDay < 1 || firstDay > 7)
        firstDay = 1;
    return (sundayBased - firstDay + 7) % 7 + 1;
}

void fnWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A Null first-day argument reads as 0 and so means Sunday.
    const int first = argc > 1 ? sqlite3_value_int(argv[1]) : 1;
    date1(ctx, argv[0], "Weekday", [&](const QDateTime& d) { sqlite3_result_int(ctx, weekday(d.date(), first)); });
}

// Intervals are trimmed and lower-cased before matching, so "YYYY" and " m " both work.
QString intervalOf(sqlite3_value* v) { return textOf(v).trimmed().toLower(); }

void fnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString interval = intervalOf(argv[0]);
    double n = 0;
    if (!numberOf(argv[1], n))
        return typeMismatch(ctx, "DateAdd");
    // Counts are truncated toward zero, so DateAdd("d", 1.9, x) adds one day. The 4e6 limit keeps
    // k, and its products with 3600 and 7, within their integer types.
    if (std::fabs(n) > 4e6)
        return sqlite3_result_error(ctx, "DateAdd: 日期超出范围", -1);
    const int k = int(std::trunc(n));
    date1(ctx, argv[2], "DateAdd", [&](const QDateTime& d) {
        QDateTime r;
        // "q" and "m" use QDate::addMonths, which lands on the last day of a shorter month, so a
        // 31st plus one month gives the 30th in a 30-day month. "y" and "w" add days.
        if (interval == QLatin1String("yyyy"))
            r = QDateTime(d.date().addYears(k), d.time(), Qt::UTC);
        else if (interval == QLatin1String("q"))
            r = QDateTime(d.date().addMonths(3 * k), d.time(), Qt::UTC);
        else if (interval == QLatin1String("m"))
            r = QDateTime(d.date().addMonths(k), d.time(), Qt::UTC);
        else if (interval == QLatin1String("d") || interval == QLatin1String("y") || interval == QLatin1String("w"))
            r = d.addDays(k);
        else if (interval == QLatin1String("ww"))
            r = d.addDays(7 * qint64(k));
        else if (interval == QLatin1String("h"))
            r = d.addSecs(3600 * qint64(k));
        else if (interval == QLatin1String("n"))
            r = d.addSecs(60 * qint64(k));
        else if (interval == QLatin1String("s"))
            r = d.addSecs(k);
        else
            return sqlite3_result_error(ctx, "DateAdd: 无效的时间间隔", -1);
        // A result outside the years 100 to 9999 is an error, matching the range dateOf accepts.
        if (!r.isValid() || r.date().year() < 100 || r.date().year() > 9999)
            return sqlite3_result_error(ctx, "DateAdd: 日期超出范围", -1);
        resultDate(ctx, r);
    });
}

// Division that rounds toward minus infinity: floorDiv(-1, 3600) is -1 where -1 / 3600 is 0. It is
// needed because times before day zero have negative second counts.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Counts boundaries crossed rather than whole periods: from the last day of one year to the first
// of the next, "yyyy" gives 1, and from 10:59 to 11:01, "h" gives 1. "w" counts whole seven-day
// spans, truncated toward zero. "ww" shifts by the start's weekday, so a Saturday to the next day,
// a Sunday, gives 1, while a Sunday to the following Saturday gives 0. A second date before the
// first gives a negative count.
void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString interval = intervalOf(argv[0]);
    QDateTime a;
    QDateTime b;
    if (!dateOf(argv[1], a) || !dateOf(argv[2], b))
        return typeMismatch(ctx, "DateDiff");
    const QDate da = a.date();
    const QDate db = b.date();
    const qint64 secsA = dateBase().secsTo(a);
    const qint64 secsB = dateBase().secsTo(b);
    qint64 r = 0;
    if (interval == QLatin1String("yyyy"))
        r = db.year() - da.year();
    else if (interval == QLatin1String("q"))
        r = (db.year() - da.year()) * 4 + (db.month() - 1) / 3 - (da.month() - 1) / 3;
    else if (interval == QLatin1String("m"))
        r = (db.year() - da.year()) * 12 + db.month() - da.month();
    else if (interval == QLatin1String("d") || interval == QLatin1String("y"))
        r = da.daysTo(db);
    else if (interval == QLatin1String("w"))
        r = da.daysTo(db) / 7;
    else if (interval == QLatin1String("ww"))  // Sundays crossed
        r = floorDiv(da.daysTo(db) + weekday(da, 1) - 1, 7);
    else if (interval == QLatin1String("h"))
        r = floorDiv(secsB, 3600) - floorDiv(secsA, 3600);
    else if (interval == QLatin1String("n"))
        r = floorDiv(secsB, 60) - floorDiv(secsA, 60);
    else if (interval == QLatin1String("s"))
        r = secsB - secsA;
    else
        return sqlite3_result_error(ctx, "DateDiff: 无效的时间间隔", -1);
    sqlite3_result_int64(ctx, r);
}

// "ww" numbers weeks so that week 1 holds January 1 and each week starts on a Sunday: when January
// 1 is a Saturday, January 2 is already in week 2. "y" is the day of the year, and "w" is the
// weekday counted from Sunday.
void fnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString interval = intervalOf(argv[0]);
    date1(ctx, argv[1], "DatePart", [&](const QDateTime& d) {
        const QDate date = d.date();
        int r = 0;
        if (interval == QLatin1String("yyyy"))
            r = date.year();
        else if (interval == QLatin1String("q"))
            r = (date.month() - 1) / 3 + 1;
        else if (interval == QLatin1String("m"))
            r = date.month();
        else if (interval == QLatin1String("y"))
            r = date.dayOfYear();
        else if (interval == QLatin1String("d"))
            r = date.day();
        else if (interval == QLatin1String("w"))
            r = weekday(date, 1);
        else if (interval == QLatin1String("ww"))  // week 1 holds January 1, weeks start on Sunday
            r = (date.dayOfYear() - 1 + weekday(QDate(date.year(), 1, 1), 1) - 1) / 7 + 1;
        else if (interval == QLatin1String("h"))
            r = d.time().hour();
        else if (interval == QLatin1String("n"))
            r = d.time().minute();
        else if (interval == QLatin1String("s"))
            r = d.time().second();
        else
            return sqlite3_result_error(ctx, "DatePart: 无效的时间间隔", -1);
        sqlite3_result_int(ctx, r);
    });
}

void fnDateSerial(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    qint64 y = sqlite3_value_int64(argv[0]);
    const qint64 m = sqlite3_value_int64(argv[1]);
    const qint64 d0 = sqlite3_value_int64(argv[2]);
    if (y < 0 || y > 9999 || m > 120000 || m < -120000 || d0 > 4000000 || d0 < -4000000)
        return sqlite3_result_error(ctx, "DateSerial: 无效的日期", -1);
    // Years 0 to 29 mean 2000 to 2029, and 30 to 99 mean 1930 to 1999. The input bounds checked
    // above keep the int conversions in range.
    if (y < 30)
        y += 2000;
    else if (y < 100)
        y += 1900;
    // Month and day may fall outside their ranges and roll over, because the date starts at
    // January 1 and adds m - 1 months and then d - 1 days. Month 13 is January of the next year,
    // and day 0 is the last day of the month before.
    const QDate d = QDate(int(y), 1, 1).addMonths(int(m - 1)).addDays(d0 - 1);
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        return sqlite3_result_error(ctx, "DateSerial: 无效的日期", -1);
    resultText(ctx, d.toString(QStringLiteral("yyyy-MM-dd")));
}

void fnCDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Normalises the value into one of dateText's shapes, serial numbers included.
    date1(ctx, argv[0], "CDate", [&](const QDateTime& d) { resultDate(ctx, d); });
}

void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // DateValue drops the time. TimeValue below keeps only the time, writing midnight as
    // "00:00:00".
    date1(ctx, argv[0], "DateValue", [&](const QDateTime& d) { resultDate(ctx, QDateTime(d.date(), QTime(0, 0), Qt::UTC)); });
}

void fnTimeValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    date1(ctx, argv[0], "TimeValue", [&](const QDateTime& d) { resultText(ctx, d.time().toString(QStringLiteral("HH:mm:ss"))); });
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The clock functions use local time, unlike the UTC arithmetic above. They are registered as
    // non-deterministic, so SQLite does not assume two calls give the same value.
    const QDateTime now = QDateTime::currentDateTime();
    resultText(ctx, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

void fnTime(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// ---- Format ----

// Format rounds half away from zero.
double roundAway(double value, int decimals)
{
    // Rounds the magnitude and then restores the sign, so 2.5 gives 3 and -2.5 gives -3. The
    // tolerance treats 2.675 at two decimals as a tie, giving 2.68.
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * scale;
    const double r = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, scaled));
    return std::copysign(r / scale, value);
}

QString formatNumber(double value, QString mask)
{
    // Sections are positive;negative;zero. A negative value takes the second section with its sign
    // removed, so that mask supplies any sign or parentheses: -5 with "0;(0)" gives "(5)". A zero
    // takes the third section. A section without digit places is returned as it stands, so
    // "0;-0;Nil" formats 0 as "Nil".
    if (mask.contains(u';')) {
        const QStringList sections = mask.split(u';');
        if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
            mask = sections[1];
            value = -value;
        } else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
            mask = sections[2];
        } else {
            mask = sections[0];
        }
    }
    // the digit part of the mask: from the first 0 or # to the last one
    int first = -1;
    int last = -1;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'0' || c == u'#') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return mask;
    QString prefix = mask.left(first);
    QString suffix = mask.mid(last + 1);
    const QString digits = mask.mid(first, last - first + 1);
    if (prefix.endsWith(u'.')) {  // ".00"
        prefix.chop(1);
    }
    // A % anywhere in the mask multiplies the value by 100 and stays in the text: 0.125 with
    // "0.0%" gives "12.5%".
    const bool percent = mask.contains(u'%');
    if (percent)
        value *= 100;
    const int dot = digits.indexOf(u'.');
    const QString intPart = dot < 0 ? digits : digits.left(dot);
    const QString fracPart = dot < 0 ? QString() : digits.mid(dot + 1);
    // A 0 place forces a digit, and a # place shows one only when needed. A comma in the integer
    // part groups the digits by thousands, so "#,##0.00" formats 1234.5 as "1,234.50".
    const bool thousands = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int maxFrac = int(fracPart.count(u'0') + fracPart.count(u'#'));
    const int minFrac = int(fracPart.count(u'0'));
    const bool negative = value < 0;
    QString text = QString::number(std::fabs(roundAway(value, maxFrac)), 'f', maxFrac);
    QString whole = text;
    QString frac;
    const int p = text.indexOf(u'.');
    if (p >= 0) {
        whole = text.left(p);
        frac = text.mid(p + 1);
    }
    while (frac.size() > minFrac && frac.endsWith(u'0'))
        frac.chop(1);
    // With no forced integer digit, a zero whole part is dropped: "#.##" formats 0.5 as ".5".
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(u'0');
    if (thousands) {
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    }
    QString result = whole;
    // A dot is written only when a fraction remains or fraction places are forced: "0.##" formats
    // 3 as "3".
    if (!frac.isEmpty() || (dot >= 0 && minFrac > 0))
        result += u'.' + frac;
    // The minus sign is kept only when a non-zero digit remains after rounding, so -0.001 with
    // "0.00" gives "0.00", not "-0.00".
    if (negative && (result.contains(QRegularExpression(QStringLiteral("[1-9]")))))
        result.prepend(u'-');
    return prefix + result + suffix;
}

QString formatDate(const QDateTime& dt, const QString& mask)
{
    QString out;
    // Letters are read in runs, regardless of case. A y run of three or more gives the four-digit
    // year, and a shorter run gives two digits. n is minutes. An m run of one or two right after
    // an h run means minutes, otherwise months, and any m run ends that state. Quoted text is
    // copied without its quotes, and other characters are copied as they stand. So "yyyy-mm-dd
    // hh:mm" writes the month first and the minutes last.
    bool afterHour = false;
    for (int i = 0; i < mask.size();) {
        auto run = [&](QChar c) {
            int n = 0;
            while (i + n < mask.size() && mask[i + n].toLower() == c)
                ++n;
            return n;
        };
        const QChar c = mask[i].toLower();
        if (c == u'"') {
            const int end = mask.indexOf(u'"', i + 1);
            out += mask.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(mask.size()) : end + 1;
            continue;
        }
        if (c == u'y') {
            const int n = run(c);
            out += n >= 3 ? QString::number(dt.date().year()) : dt.toString(QStringLiteral("yy"));
            i += n;
        } else if (c == u'm') {
            const int n = run(c);
            if (afterHour && n <= 2)
                out += dt.toString(n == 2 ? QStringLiteral("mm") : QStringLiteral("m"));
            else
                out += dt.date().toString(n >= 4 ? QStringLiteral("MMMM") : n == 3 ? QStringLiteral("MMM") : n == 2 ? QStringLiteral("MM") : QStringLiteral("M"));
            afterHour = false;
            i += n;
        } else if (c == u'd') {
            const int n = run(c);
            out += dt.date().toString(n >= 4 ? QStringLiteral("dddd") : n == 3 ? QStringLiteral("ddd") : n == 2 ? QStringLiteral("dd") : QStringLiteral("d"));
            i += n;
        } else if (c == u'h') {
            const int n = run(c);
            out += dt.time().toString(n >= 2 ? QStringLiteral("HH") : QStringLiteral("H"));
            afterHour = true;
            i += n;
        } else if (c == u'n') {
            const int n = run(c);
            out += dt.time().toString(n >= 2 ? QStringLiteral("mm") : QStringLiteral("m"));
            i += n;
        } else if (c == u's') {
            const int n = run(c);
            out += dt.time().toString(n >= 2 ? QStringLiteral("ss") : QStringLiteral("s"));
            i += n;
        } else {
            out += mask[i];
            ++i;
        }
    }
    return out;
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Null formats as the empty text, not as Null. Without a mask, the value's own text comes
    // back.
    if (isNull(argv[0]))
        return resultText(ctx, QString());
    if (argc < 2 || isNull(argv[1]))
        return resultText(ctx, textOf(argv[0]));
    QString mask = textOf(argv[1]);
    // Named formats are looked up first, regardless of case and surrounding blanks. Number names
    // apply to numbers and numeric texts; date names apply only to texts that parse as dates.
    // Currency carries no symbol and is the same as Standard: 1234.5 gives "1,234.50".
    const QString named = mask.trimmed().toLower();
    static const QHash<QString, QString> numberNames = {
        {QStringLiteral("general number"), QString()},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
        {QStringLiteral("currency"), QStringLiteral("#,##0.00")},
    };
    static const QHash<QString, QString> dateNames = {
        {QStringLiteral("general date"), QString()},
        {QStringLiteral("short date"), QStringLiteral("yyyy-mm-dd")},
        {QStringLiteral("medium date"), QStringLiteral("yy-mmm-dd")},
        {QStringLiteral("long date"), QStringLiteral("yyyy\"年\"m\"月\"d\"日\"")},
        {QStringLiteral("short time"), QStringLiteral("hh:nn")},
        {QStringLiteral("medium time"), QStringLiteral("hh:nn AM/PM")},
        {QStringLiteral("long time"), QStringLiteral("hh:nn:ss")},
    };
    const bool isNumber = sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT;
    QDateTime dt;
    // Stored numbers are never read as dates here, so Format(45000, "yyyy") takes the number path.
    const bool isDate = !isNumber && parseDateText(textOf(argv[0]), dt);
    if (numberNames.contains(named)) {
        double x = 0;
        if (!numberOf(argv[0], x))
            return resultText(ctx, textOf(argv[0]));
        const QString m = numberNames.value(named);
        return resultText(ctx, m.isEmpty() ? jetNumberText(x) : formatNumber(x, m));
    }
    if (dateNames.contains(named)) {
        if (!isDate)
            return resultText(ctx, textOf(argv[0]));
        const QString m = dateNames.value(named);
        return resultText(ctx, m.isEmpty() ? dateText(dt) : formatDate(dt, m));
    }
    // A date text meets a date mask only when the mask holds a date letter. Otherwise the mask is
    // tried as a number mask, and a value that is neither is returned as text.
    if (isDate) {
        static const QRegularExpression dateMask(QStringLiteral("[yYmMdDhHnNsS]"));
        if (mask.contains(dateMask))
            return resultText(ctx, formatDate(dt, mask));
    }
    double x = 0;
    if (numberOf(argv[0], x))
        return resultText(ctx, formatNumber(x, mask));
    resultText(ctx, textOf(argv[0]));
}

// ---- aggregates ----

struct KeptValue {
    // Aggregate context memory is zero-filled when first requested, so seen starts false and value
    // starts null.
    sqlite3_value* value;
    bool seen;
};

void firstStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* kept = static_cast<KeptValue*>(sqlite3_aggregate_context(ctx, sizeof(KeptValue)));
    // The first row's value is kept even when it is Null, because seen is set regardless.
    if (kept && !kept->seen) {
        kept->value = sqlite3_value_dup(argv[0]);
        kept->seen = true;
    }
}

void lastStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* kept = static_cast<KeptValue*>(sqlite3_aggregate_context(ctx, sizeof(KeptValue)));
    if (kept) {
        // Each row replaces the kept copy. On the first row value is still null, which
        // sqlite3_value_free ignores.
        sqlite3_value_free(kept->value);
        kept->value = sqlite3_value_dup(argv[0]);
        kept->seen = true;
    }
}

void keptFinal(sqlite3_context* ctx)
{
    // Asking with size 0 returns null when no row was stepped, so an empty group gives Null.
    // sqlite3_result_value copies, so the kept duplicate can be freed at once.
    auto* kept = static_cast<KeptValue*>(sqlite3_aggregate_context(ctx, 0));
    if (!kept || !kept->seen)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
}

// Holds the count, the running mean and the sum of squared deviations from it. Updating these
// incrementally avoids the cancellation that comes from subtracting large sums of squares.
struct Moments {
    qint64 n;
    double mean;
    double m2;
};

void momentsStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double x = 0;
    // Null and non-numeric values are skipped and do not count toward n. For the values 2 and then
    // 4, the mean goes 2 then 3, and m2 gains 2 × (4 - 3) = 2.
    if (isNull(argv[0]) || !numberOf(argv[0], x))
        return;
    auto* m = static_cast<Moments*>(sqlite3_aggregate_context(ctx, sizeof(Moments)));
    if (!m)
        return;
    ++m->n;
    const double delta = x - m->mean;
    m->mean += delta / double(m->n);
    m->m2 += delta * (x - m->mean);
}

template <bool Sample, bool Root>
void momentsFinal(sqlite3_context* ctx)
{
    auto* m = static_cast<Moments*>(sqlite3_aggregate_context(ctx, 0));
    // The sample forms need two values and the population forms one; fewer values give Null. For 2
    // and 4, Var is 2 / 1 = 2 and VarP is 2 / 2 = 1.
    const qint64 need = Sample ? 2 : 1;
    if (!m || m->n < need)
        return sqlite3_result_null(ctx);
    const double var = m->m2 / double(Sample ? m->n - 1 : m->n);
    sqlite3_result_double(ctx, Root ? std::sqrt(var) : var);
}

}  // namespace

void registerJetFunctions(sqlite3* db)
{
    struct Scalar {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    // An argument count of -1 accepts any number of arguments, and the function reads argc itself.
    // Deterministic functions may be used in indexes and evaluated once for constant arguments;
    // the three clock functions are not deterministic.
    static const Scalar scalars[] = {
        {"jet_add", 2, fnAdd, true},         {"jet_sub", 2, fnSub, true},
        {"jet_concat", -1, fnConcat, true},   {"jet_intdiv", 2, fnIntDiv, true},
        {"jet_mod", 2, fnMod, true},         {"jet_pow", 2, fnPow, true},
        {"jet_like", 2, fnLike, true},       {"jet_sgn", 1, fnSgn, true},
        {"jet_sqr", 1, fnSqr, true},         {"jet_int", 1, fnInt, true},
        {"jet_fix", 1, fnFix, true},         {"jet_round", -1, fnRound, true},
        {"jet_val", 1, fnVal, true},         {"jet_cstr", 1, fnCStr, true},
        {"jet_str", 1, fnStr, true},         {"jet_cdbl", 1, fnCDbl, true},
        {"jet_ccur", 1, fnCCur, true},       {"jet_cint", 1, fnCInt, true},
        {"jet_clng", 1, fnCInt, true},       {"jet_cbool", 1, fnCBool, true},
        {"jet_isnumeric", 1, fnIsNumeric, true}, {"jet_nz", 1, fnNz, true},
        {"jet_format", -1, fnFormat, true},  {"jet_mid", -1, fnMid, true},
        {"jet_left", 2, fnLeft, true},       {"jet_right", 2, fnRight, true},
        {"jet_instr", -1, fnInStr, true},    {"jet_len", 1, fnLen, true},
        {"jet_trim", 1, fnTrim, true},       {"jet_ltrim", 1, fnLTrim, true},
        {"jet_rtrim", 1, fnRTrim, true},     {"jet_ucase", 1, fnUCase, true},
        {"jet_lcase", 1, fnLCase, true},     {"jet_space", 1, fnSpace, true},
        {"jet_chr", 1, fnChr, true},         {"jet_asc", 1, fnAsc, true},
        {"jet_replace", 3, fnReplace, true}, {"jet_year", 1, fnYear, true},
        {"jet_month", 1, fnMonth, true},     {"jet_day", 1, fnDay, true},
        {"jet_hour", 1, fnHour, true},       {"jet_minute", 1, fnMinute, true},
        {"jet_second", 1, fnSecond, true},   {"jet_weekday", -1, fnWeekday, true},
        {"jet_dateadd", 3, fnDateAdd, true}, {"jet_datediff", 3, fnDateDiff, true},
        {"jet_datepart", 2, fnDatePart, true}, {"jet_dateserial", 3, fnDateSerial, true},
        {"jet_datevalue", 1, fnDateValue, true}, {"jet_cdate", 1, fnCDate, true},
        {"jet_timevalue", 1, fnTimeValue, true}, {"jet_now", 0, fnNow, false},
        {"jet_date", 0, fnDate, false},      {"jet_time", 0, fnTime, false},
    };
    for (const Scalar& s : scalars)
        sqlite3_create_function_v2(db, s.name, s.args, SQLITE_UTF8 | (s.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   nullptr, s.fn, nullptr, nullptr, nullptr);
    // Passing step and final functions instead of a scalar one makes these aggregates. jet_first
    // and jet_last keep the first and the last value in the order the rows arrive.
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, firstStep, keptFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, lastStep, keptFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_stdev", 1, SQLITE_UTF8, nullptr, nullptr, momentsStep, momentsFinal<true, true>, nullptr);
    sqlite3_create_function_v2(db, "jet_stdevp", 1, SQLITE_UTF8, nullptr, nullptr, momentsStep, momentsFinal<false, true>, nullptr);
    sqlite3_create_function_v2(db, "jet_var", 1, SQLITE_UTF8, nullptr, nullptr, momentsStep, momentsFinal<true, false>, nullptr);
    sqlite3_create_function_v2(db, "jet_varp", 1, SQLITE_UTF8, nullptr, nullptr, momentsStep, momentsFinal<false, false>, nullptr);
}

}  // namespace db
