#include "platform/db/ado_filter.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using db::AdoFilter;
using db::DbError;
using db::FieldKind;

namespace {

// One row with a field of each kind the filter treats differently.
struct Row {
    QStringList names{"Name", "Price", "Made", "Active", "Qty", "Note"};
    std::vector<FieldKind> kinds{FieldKind::String, FieldKind::Currency, FieldKind::Date,
                                 FieldKind::Boolean, FieldKind::Integer, FieldKind::String};
    QVariantList values{QString("Blue Pen's Cap"), 12.5, QString("2024-03-05"), qlonglong(1), qlonglong(40),
                        QVariant()};

    bool passes(const QString& text) const
    {
        AdoFilter filter(text);
        std::vector<FieldKind> used;
        std::vector<int> index;
        for (const QString& name : filter.fieldNames()) {
            int i = 0;
            while (names.at(i).compare(name, Qt::CaseInsensitive) != 0)
                ++i;
            index.push_back(i);
            used.push_back(kinds[size_t(i)]);
        }
        filter.bind(used);
        return filter.matches([&](int i) { return values.at(index[size_t(i)]); });
    }
};

}  // namespace

TEST(AdoFilter, ComparesByTheFieldsKind)
{
    const Row row;
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"Name Like '*pen*'", true},              // wildcards both sides, any case
        {"Name Like '%PEN%'", true},
        {"Name Like 'blue*'", true},
        {"Name Like '*blue'", false},
        {"Name Like 'Blue'", false},              // without wildcard: whole value
        {"Name = 'BLUE PEN''S CAP'", true},       // doubled quote, no case
        {"Name <> 'x'", true},
        {"Name > 'A' and Name < 'C'", true},
        {"Price>'5'", true},                      // text value read as a number
        {"Price > '100'", false},                 // numerically, not as texts
        {"Price = 12.5", true},
        {"Price Like '12.5'", true},              // Like without wildcard compares equal
        {"Price >= 12.5 and Price <= 12.5", true},
        {"Qty Like '40'", true},
        {"Qty < -1", false},
        {"Made = #2024-03-05#", true},
        {"Made = #3/5/2024#", true},              // Jet's month/day/year
        {"Made Like '2024-3-5'", true},
        {"Made > '2024/03/04'", true},
        {"Made < #2024-03-05#", false},
        {"Active = True", true},
        {"Active = '-1'", true},
        {"Active = 0", false},
        {"Note = ''", false},                     // NULL passes no comparison
        {"Note <> ''", false},
        {"[Qty] = 40", true},
        // AND binds tighter than OR; parentheses regroup
        {"Qty = 1 and Qty = 2 or Qty = 40", true},
        {"Qty = 40 or Qty = 1 and Qty = 2", true},
        {"(Qty = 40 or Qty = 1) and Qty = 2", false},
        {"Name Like '*pen*' and Price>'5'", true},
        {"name like '*PEN*' AND price>'50' OR qty=40", true},
        {"   ", true},  // empty filter
    };
    for (const auto& c : cases)
        EXPECT_EQ(row.passes(QString::fromUtf8(c.text)), c.passes) << c.text;
}

TEST(AdoFilter, RejectsBadTextWithTheReason)
{
    const Row row;
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"Name Like", "缺少比较值"},
        {"Name = 'abc", "单引号"},
        {"(Qty = 1", "右括号"},
        {"Qty = 1)", "右括号"},
        {"Qty 5", "比较运算符"},
        {"Qty = 1 Qty = 2", "AND 或 OR"},
        {"Made = #2024-13-01#", "日期"},
        {"= 5", "字段名"},
        {"Qty = 1 and", "不完整"},
        {"Name Like 5", "Like"},
        {"Qty ! 5", "无效的字符"},
        {"Price > 'abc'", "数值字段"},            // rejected against the field's kind
        {"Price Like '*5*'", "通配符"},
        {"Made = 'soon'", "日期字段"},
    };
    for (const auto& c : cases) {
        try {
            row.passes(QString::fromUtf8(c.text));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << c.text << " -> " << e.what();
        }
    }
}

TEST(AdoFilter, ListsEachFieldOnce)
{
    const AdoFilter filter("Name Like '*a*' or name = 'b' or [Unit Price] > 3");
    EXPECT_EQ(filter.fieldNames(), QStringList({"Name", "Unit Price"}));
}

namespace {

// Whether a text field holding value passes the filter.
bool textPasses(const QString& filter, const QString& value)
{
    AdoFilter f(filter);
    f.bind({FieldKind::String});
    return f.matches([&](int) { return QVariant(value); });
}

}  // namespace

TEST(AdoFilter, BracketsMakeWildcardsPlainCharacters)
{
    const struct {
        const char* filter;
        const char* value;
        bool passes;
    } cases[] = {
        {"Name Like '*50[%]*'", "仓50%", true},
        {"Name Like '*50[%]*'", "500仓", false},
        {"Name Like '*50%*'", "500仓", true},
        {"Name Like 'a[*]'", "a*", true},
        {"Name Like 'a[*]'", "ab", false},
        {"Name Like 'a[*]*'", "a*b", true},   // escaped and real wildcard together
        {"Name Like '[[]x]'", "[x]", true},
        {"Name Like 'a?'", "ab", false},      // ? and _ are no wildcards of a filter
        {"Name Like 'a_'", "a_", true},
        {"Name Like '[ab]'", "[ab]", true},   // a bracket of several characters is plain text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(textPasses(QString::fromUtf8(c.filter), QString::fromUtf8(c.value)), c.passes) << c.value;
    }
    // what a user typed, escaped by the builders' helper, finds itself and nothing wider
    for (const char* typed : {"50%", "a*b", "x?y", "_z", "[q]", "O'Neil*"}) {
        SCOPED_TRACE(typed);
        const QString text = QString::fromUtf8(typed);
        const QString filter = "Name Like '*" + db::escapeQuotes(db::filterLikeLiteral(text)) + "*'";
        EXPECT_TRUE(textPasses(filter, "<" + text + ">"));
        QString wider = text;
        wider.replace(QRegularExpression("[*%?_\\[\\]]"), "x");
        EXPECT_FALSE(textPasses(filter, wider));
    }
    // a number field compared with Like and an escaped text: the text itself
    AdoFilter number("Qty Like '4[0]'");
    number.bind({FieldKind::Integer});
    EXPECT_TRUE(number.matches([](int) { return QVariant(qlonglong(40)); }));
}

TEST(AdoFilter, DeepOrLongTextsEndInAnErrorOrAResult)
{
    // nesting is refused with the reason, not a stack overflow
    const QString deep = QString(30000, u'(') + "Qty = 1" + QString(30000, u')');
    try {
        AdoFilter filter(deep);
        ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("嵌套"))) << e.what();
    }
    EXPECT_TRUE(textPasses(QString(200, u'(') + "Name = '1'" + QString(200, u')'), "1"));

    // long chains of AND and OR match without deep recursion
    for (const char* joiner : {" and ", " or "}) {
        SCOPED_TRACE(joiner);
        QStringList terms;
        for (int i = 0; i < 70000; ++i)
            terms << QStringLiteral("Name <> 'v%1'").arg(i);
        AdoFilter filter(terms.join(QString::fromUtf8(joiner)) + " or Name = 'x'");
        filter.bind({FieldKind::String});
        EXPECT_TRUE(filter.matches([](int) { return QVariant(QStringLiteral("x")); }));
        EXPECT_EQ(filter.matches([](int) { return QVariant(QStringLiteral("v5")); }), QByteArray(joiner) == " or ");
    }
}
