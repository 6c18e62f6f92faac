/*
 * Assembles SQL fragments for one trade side: a FROM and WHERE that join BillIndex headers to the
 * side's line table, filtered by state, modes and date range. It also builds quantity, amount and
 * cost expressions that are negated for the side's return mode.
 */
#include "reports/core/trade_query.h"

#include <QStringList>

QString TradeFromWhere(const TTradeSide& side, const TReportParams& params, const QStringList& joins)
{
    QString from = QStringLiteral("BillIndex AS i INNER JOIN %1 AS s ON i.ID = s.IndexID").arg(QLatin1String(side.lines));
    // Each join wraps everything before it in parentheses, so X with J1 and J2 gives ((X) J1) J2.
    for (const QString& join : joins)
        from = QStringLiteral("(%1) %2").arg(from, join);
    return QStringLiteral(" FROM %1 WHERE i.[Type]=%2 AND s.[Type]=%2 AND i.Mode IN (%3) AND%4")
        .arg(from)
        .arg(side.state)
        .arg(QLatin1String(side.modes), JetDateRange(QStringLiteral("i.BillDate"), params));
}

static QString Sign(const TTradeSide& side)
{
    return side.negativeMode ? QStringLiteral("IIf(i.Mode=%1,-1,1)*").arg(side.negativeMode) : QString();
}

QString TradeQuantity(const TTradeSide& side) { return Sign(side) + QStringLiteral("s.Number"); }
QString TradeAmount(const TTradeSide& side) { return Sign(side) + kLineAmount; }
QString TradeCost(const TTradeSide& side) { return Sign(side) + QStringLiteral("s.Number*s.ConstPrice"); }
