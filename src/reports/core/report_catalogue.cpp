/*
 * Gathers the report families into one catalogue keyed by code and turns an entry into the grid
 * layout for one parameter set. ResolveReportLayout copies the entry's lists and swaps the "|"
 * marker for the two-unit column, or drops it. It then appends warehouse columns for 302, or wage
 * item columns for 59 and 356-358. Last, it derives the money marks from the final field list.
 */
#include "reports/core/report_catalogue.h"

#include "frame/core/comma_list.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace {

// Built once, on the first call; std::map keeps the codes ascending for ReportCodes, and emplace
// keeps only the first entry of a duplicate code. The map never changes afterwards, so the
// pointers FindReportEntry returns stay valid.
const std::map<int, TReportEntry>& Catalogue()
{
    static const std::map<int, TReportEntry> entries = [] {
        std::map<int, TReportEntry> all;
        for (auto family : {MasterListReports, StockReports, OrderReports, TradeReports, BalanceReports,
                            AssetReports, StaffWageReports, OperateLogReports})
            for (TReportEntry& entry : family())
                all.emplace(entry.code, std::move(entry));
        return all;
    }();
    return entries;
}

// The "|" of a list replaced by the two-unit item, or dropped.
QString WithTwoUnit(const QString& list, bool twoUnit, const QString& item)
{
    QString result = list;
    // Every "|" is replaced, and the item brings its own comma: "SumNumber|,Price" gives
    // "SumNumber,TwoNumber,Price" with two units and "SumNumber,Price" without.
    return result.replace(QLatin1Char('|'), twoUnit ? item : QString());
}

// Only trimmed, non-blank items are kept: "ID, ,Name ," gives ID and Name.
QStringList Items(const QString& list)
{
    QStringList items;
    for (const QString& item : list.split(QLatin1Char(',')))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

// "$" for a money column, "0" for a plain one, parallel to the non-blank fields.
QString MoneyMarks(const QString& fields, const QString& money)
{
    // Names match case-insensitively: fields "ID,Price,Total," with money "price" give "0,$,0".
    const QStringList moneyFields = Items(money);
    QStringList marks;
    for (const QString& field : Items(fields))
        marks << (moneyFields.contains(field, Qt::CaseInsensitive) ? QStringLiteral("$") : QStringLiteral("0"));
    return marks.join(QLatin1Char(','));
}

// Report 302 gets one column per Depot row, with the trimmed name as both field and caption to
// match the PIVOT columns of its query. Appending relies on the entry lists ending with a comma;
// the footer becomes the name list, so each warehouse column is summed.
void FillWarehouseColumns(TReportLayout& layout, db::Connection& accountSet)
{
    db::Statement depots = accountSet.prepare(QStringLiteral(" SELECT D.Name AS DName, 90 AS Width FROM Depot AS D "));
    QString names, widths;
    while (depots.step()) {
        const QString name = depots.value(0).toString().trimmed();
        names += name + QLatin1Char(',');
        widths += depots.value(1).toString() + QLatin1Char(',');
    }
    layout.fields += names;
    layout.captions += names;
    layout.widths += widths;
    layout.footer = names;
}

void FillWageColumns(TReportLayout& layout, db::Connection& accountSet)
{
    TWageItemLists& wage = layout.wage;
    wage = GetWageItemLists(accountSet);
    // Too many items sets the error and clears the lists, so no item column is added and count
    // reads 0.
    if (wage.count > kMaxWageItems) {
        layout.error = QStringLiteral("使用中的工资项目有%1个，最多只能使用%2个，请在工资项目中停用多余的项目！")
                           .arg(wage.count)
                           .arg(kMaxWageItems);
        wage = TWageItemLists();
    }
    const QString n1 = QString::number(wage.count + 1);
    // Report 358 has ID, Dept and Wage, so its bands are "2,n1", where n1 is Wage plus the items
    // (5 items give "2,6"). It gets no Signature column and keeps the entry's footer.
    if (layout.entry->code == 358) {
        layout.fields += wage.fields;
        layout.captions += wage.names;
        layout.widths += wage.widths;
        layout.bandSpans = QStringLiteral("2,") + n1;
        return;
    }
    layout.fields += wage.fields + QStringLiteral("Signature");
    layout.captions += wage.names + QStringLiteral("签名");
    layout.widths += wage.widths + QStringLiteral("80");
    layout.footer = QStringLiteral("Wage,") + wage.fields;
    if (layout.entry->code == 59)
        layout.edit.columns = QStringLiteral("Signature,") + wage.editable;
    // Only 59 and 357 have band captions: ID to Name span 4, Wage and the items span n1, and
    // Signature spans 1.
    if (!layout.bandCaptions.isEmpty())
        layout.bandSpans = QStringLiteral("4,") + n1 + QStringLiteral(",1");
}

}  // namespace

TReportEntry ReportEntry(int code, const char* caption, const char* fields, const char* captions, const char* widths)
{
    TReportEntry e;
    e.code = code;
    e.caption = QString::fromUtf8(caption);
    e.fields = QString::fromUtf8(fields);
    e.captions = QString::fromUtf8(captions);
    e.widths = QString::fromUtf8(widths);
    return e;
}

const TReportEntry* FindReportEntry(int code)
{
    const auto it = Catalogue().find(code);
    return it == Catalogue().end() ? nullptr : &it->second;
}

std::vector<int> ReportCodes()
{
    std::vector<int> codes;
    for (const auto& [code, entry] : Catalogue())
        codes.push_back(code);
    return codes;
}

QString JetDate(const QDate& date)
{
    return QLatin1Char('#') + date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('#');
}

QString JetDateRange(const QString& column, const TReportParams& params)
{
    // Both ends are inclusive; the column text is used at both bounds.
    return QStringLiteral(" (%1>=%2 AND %1<=%3) ").arg(column, JetDate(params.startDate), JetDate(params.endDate));
}

TWageItemLists GetWageItemLists(db::Connection& accountSet)
{
    TWageItemLists lists;
    db::Statement items = accountSet.prepare(QStringLiteral("SELECT * FROM WageItem WHERE state='使用'"));
    int nameColumn = -1, orderColumn = -1, canExpColumn = -1, expressionColumn = -1;
    for (int c = 0; c < items.columnCount(); ++c) {
        const QString name = items.columnName(c);
        if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            nameColumn = c;
        else if (name.compare(QLatin1String("Order"), Qt::CaseInsensitive) == 0)
            orderColumn = c;
        else if (name.compare(QLatin1String("CanExp"), Qt::CaseInsensitive) == 0)
            canExpColumn = c;
        else if (name.compare(QLatin1String("Expression"), Qt::CaseInsensitive) == 0)
            expressionColumn = c;
    }
    while (items.step()) {
        const QString field = QLatin1Char('A') + items.value(orderColumn).toString();
        lists.names += items.value(nameColumn).toString() + QLatin1Char(',');
        lists.fields += field + QLatin1Char(',');
        lists.widths += QStringLiteral("80,");
        // An item not marked in use for CanExp is plain and editable, with an empty expression
        // slot. Every list gets one slot per item, so index i names the same item in each list.
        if (items.value(canExpColumn).toString().trimmed() != QStringLiteral("使用")) {
            lists.editable += field + QLatin1Char(',');
            lists.expressions += QLatin1Char(',');
        } else {
            lists.expressions += items.value(expressionColumn).toString() + QLatin1Char(',');
        }
        ++lists.count;
    }
    return lists;
}

TReportLayout ResolveReportLayout(const TReportEntry& entry, const TReportParams& params,
                                  db::Connection& accountSet)
{
    TReportLayout layout;
    layout.entry = &entry;
    layout.caption = entry.caption;
    const bool twoUnit = params.twoUnit && entry.hasTwoUnitColumn();
    layout.fields = WithTwoUnit(entry.fields, twoUnit, QStringLiteral(",TwoNumber"));
    layout.captions = WithTwoUnit(entry.captions, twoUnit, QStringLiteral(",辅助数量"));
    layout.widths = WithTwoUnit(entry.widths, twoUnit, QStringLiteral(",90"));
    layout.footer = WithTwoUnit(entry.footer, twoUnit, QStringLiteral(",TwoNumber"));
    layout.bandCaptions = entry.bandCaptions;
    layout.bandSpans = twoUnit && !entry.bandSpansTwoUnit.isEmpty() ? entry.bandSpansTwoUnit : entry.bandSpans;
    layout.group = entry.group;
    layout.chart = entry.chart;
    layout.edit = entry.edit;
    if (twoUnit) {
        layout.calcField = QStringLiteral("TwoNumber");
        // Report 304 names its quantity Number; the other two-unit entries use SumNumber.
        layout.quantityField = entry.code == 304 ? QStringLiteral("Number") : QStringLiteral("SumNumber");
    }
    if (entry.code == 302)
        FillWarehouseColumns(layout, accountSet);
    else if (entry.code == 59 || (entry.code >= 356 && entry.code <= 358))
        FillWageColumns(layout, accountSet);
    // Done last, so appended warehouse and wage columns get marks too, "0" unless listed as money.
    layout.moneyMarks = MoneyMarks(layout.fields, entry.money);
    return layout;
}
