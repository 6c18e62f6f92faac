/*
 * Builds bill numbers from the kind's prefix letters, the login date and a per-mode counter kept
 * in SysDef. The number is either prefix, yyyy, MM, dd and counter, or a template from SystemIni
 * with its tokens filled in. NextSerial advances the counter only when Post is 1, so other calls
 * show the next number without using it up. The out-parameter overloads take the global connection
 * and login date and give an empty number on any std::exception.
 */
#include "trading/core/bill_numbering.h"

#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "platform/db/connection.h"
#include "trading/core/bill_kinds.h"

#include "frame/core/convert_error.h"

#include <algorithm>
#include <climits>
#include <exception>

BillNumberSettings ReadBillNumberSettings(db::Connection& connection)
{
    // Filled in field order: BillSerialSp is the separator, BillSerialNum the counter pattern,
    // BillSerialUser the custom text and BillSerialExp the template.
    return {GetSysIni(connection, QStringLiteral("BillSerialSp")),
            GetSysIni(connection, QStringLiteral("BillSerialNum")),
            GetSysIni(connection, QStringLiteral("BillSerialUser")),
            GetSysIni(connection, QStringLiteral("BillSerialExp"))};
}

QString ReadCounterPattern(db::Connection& connection)
{
    // every save reads it: the statement stays prepared
    db::Statement& s = connection.cachedStatement(
        QStringLiteral("SELECT sValue FROM SystemIni WHERE sName = 'BillSerialNum' ORDER BY rowid LIMIT 1"));
    const QString pattern = s.step() ? s.value(0).toString() : QString();
    // Reset lets the cached statement run again on the next save; a missing row gives an empty
    // pattern.
    s.reset();
    return pattern;
}

QString GetBillPrefix(int Mode)
{
    const BillKind* kind = FindBillKind(Mode);
    return kind ? QString::fromUtf8(kind->prefix) : QString();
}

void GetBillPrefix(int Mode, QString& Prefix) { Prefix = GetBillPrefix(Mode); }

QString ZeroPad(int Width, int Value)
{
    const QString digits = QString::number(Value);
    // The width is capped at 20 and a longer number is never cut: ZeroPad(4, 7) gives 0007,
    // ZeroPad(2, 123) gives 123.
    const int width = qMin(Width, 20);
    return digits.size() >= width ? digits : QString(width - digits.size(), u'0') + digits;
}

void ZeroPad(int Width, int Value, QString& Text) { Text = ZeroPad(Width, Value); }

int NextSerial(db::Connection& connection, int Mode, int Post, const QString& CounterPattern)
{
    // Used only when the mode has no SysDef row yet: the first serial is the pattern's own value,
    // 1 when the pattern is empty.
    const QString start = CounterPattern.isEmpty() ? QStringLiteral("01") : CounterPattern;
    qint64 rowid = 0;
    int number = 0;
    {
        db::Statement& s = connection.cachedStatement(
            QStringLiteral("SELECT rowid, \"Number\" FROM SysDef WHERE \"Mode\" = ?1 ORDER BY rowid LIMIT 1"), {Mode});
        const bool stored = s.step();
        const qint64 last = stored ? s.value(1).toLongLong() : 0;
        if (stored)
            rowid = s.value(0).toLongLong();
        s.reset();
        if (stored) {
            // A stored counter at INT_MAX cannot grow, so numbering stops with an error; otherwise
            // the stored value plus one is returned, 41 giving 42.
            if (last >= INT_MAX)
                throw BillNumberError(QStringLiteral("单据的自增序号已到最大值 %1，不能再编号！\r"
                                                     "请在账套选项中重设这种单据的起始序号。")
                                          .arg(INT_MAX));
            number = int(std::max<qint64>(last, INT_MIN) + 1);
        } else {
            try {
                // A pattern TextToInt cannot convert becomes a BillNumberError that names it.
                number = TextToInt(start);
            } catch (const EConvertError&) {
                throw BillNumberError(QStringLiteral("自增序号 %1 太大，序号最大为 %2！\r请在账套选项中改小自增序号。")
                                          .arg(start.trimmed())
                                          .arg(INT_MAX));
            }
        }
    }
    // Only Post 1 writes the serial back, inserting the mode's row the first time; with any other
    // Post the next call returns the same number.
    if (Post == 1) {
        if (rowid == 0)
            connection.cachedStatement(QStringLiteral("INSERT INTO SysDef (\"Mode\", \"Number\") VALUES (?1, ?2)"),
                                       {Mode, number})
                .step();
        else
            connection.cachedStatement(QStringLiteral("UPDATE SysDef SET \"Number\" = ?1 WHERE rowid = ?2"),
                                       {number, rowid})
                .step();
    }
    return number;
}

QString BuildBillNumber(db::Connection& connection, const QDate& loginDate, int Mode, int Post,
                        const BillNumberSettings& settings)
{
    const QString prefix = GetBillPrefix(Mode);
    const QString year = loginDate.toString(QStringLiteral("yyyy"));
    const QString month = loginDate.toString(QStringLiteral("MM"));
    const QString day = loginDate.toString(QStringLiteral("dd"));
    const QString counter =
        ZeroPad(int(settings.CounterPattern.size()), NextSerial(connection, Mode, Post, settings.CounterPattern));
    if (settings.Template.isEmpty())
        return prefix + year + month + day + counter;
    // One token after the other over the whole text, so a token inside the
    // custom text or the separator is left as it is, and their "+" goes too.
    QString number = settings.Template;
    number.replace(QStringLiteral("单据简拼"), prefix);
    number.replace(QStringLiteral("年"), year);
    number.replace(QStringLiteral("月"), month);
    number.replace(QStringLiteral("日"), day);
    number.replace(QStringLiteral("自增序号"), counter);
    number.replace(QStringLiteral("自定义"), settings.CustomText);
    number.replace(QStringLiteral("分割符"), settings.Separator);
    number.remove(u'+');
    return number;
}

QString GetBillNumber(db::Connection& connection, const QDate& loginDate, int Mode, int Post)
{
    return BuildBillNumber(connection, loginDate, Mode, Post, ReadBillNumberSettings(connection));
}

void GetBillNumber(int Mode, int Post, QString& Number)
{
    try {
        // Uses the global connection and login date; any std::exception clears Number instead of
        // reaching the caller.
        Number = GetBillNumber(frmData->ADOConnet, LoginDate, Mode, Post);
    } catch (const std::exception&) {
        Number.clear();
    }
}

void BuildBillNumber(int Mode, int Post, const QString& Separator, const QString& CounterPattern,
                     const QString& CustomText, const QString& Template, QString& Number)
{
    try {
        // The given settings replace the stored ones, but the stored counter is still read and,
        // with Post 1, advanced.
        Number = BuildBillNumber(frmData->ADOConnet, LoginDate, Mode, Post,
                                 {Separator, CounterPattern, CustomText, Template});
    } catch (const std::exception&) {
        Number.clear();
    }
}
