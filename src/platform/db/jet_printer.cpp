/*
 * Turns a parsed Jet statement into SQLite SQL text. printStatement makes one Printer per
 * statement and hands queries to query, which prints each SELECT through core; core fills a Scope
 * with the FROM sources and select items, and expr walks each expression into an Out that holds
 * its text, an inferred type and operator-chain data. The inferred types choose the SQL form: +
 * becomes an infix sum, || or jet_add, text comparisons get NOCASE, and text literals that meet
 * dates are rewritten. Subqueries reach their enclosing Scope through its outer pointer, a
 * crosstab calls runQuery while printing and clears cacheable, and every rejection throws DbError
 * through fail.
 */
#define QT_USE_QSTRINGBUILDER
#include "platform/db/jet_printer.h"

#include "platform/db/db_error.h"
#include "platform/db/field_kind.h"
#include "platform/db/jet_lexer.h"
#include "platform/db/sql_quote.h"

#include <QHash>
#include <algorithm>

namespace db::jet {

// Defined outside the anonymous namespace, so code elsewhere can quote names the same way the
// printer does; it forwards to quotedName.
QString quoteName(const QString& name) { return quotedName(name); }

namespace {

// Every rejection in this file goes through here, so all messages share one prefix; [[noreturn]]
// lets functions such as term end on a call to fail without a return value.
[[noreturn]] void fail(const QString& what)
{
    throw DbError(QStringLiteral("SQL语句不能转换: %1").arg(what));
}

// The printed form of one expression. The type decides how operators and comparisons around it are
// printed; Unknown makes + and - fall back to jet_add and jet_sub.
struct Out {
    QString sql;
    VType type = VType::Unknown;
    // The left-associative operator class the text is a parenthesised chain
    // of, so that a + b + c prints as (a + b + c): SQLite's parser refuses
    // deeply nested parentheses, and long AND/OR chains are common.
    char chain = 0;
    // Only the & operator counts here: the number of arguments already inside the jet_concat call.
    // For a & b it is 2, and a further & c makes it 3.
    int chainLength = 1;
};

// The sources visible in one query level, and its select list for aliases.
struct Scope {
    struct Src {
        QString alias;  // the alias, or the table name when none
        // Null for a derived table, and also when the schema cache does not know the table; such a
        // source then has no columns, and its names print with type Unknown.
        const TableInfo* table = nullptr;
        std::vector<ColumnInfo> columns;  // of a derived table
        bool derived = false;

        // A schema table answers through its TableInfo; a derived table is searched linearly,
        // ignoring case, and the first column with a matching name wins.
        const ColumnInfo* find(const QString& column) const
        {
            if (table)
                return table->find(column);
            for (const ColumnInfo& c : columns)
                if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                    return &c;
            return nullptr;
        }
    };
    // Sources in the order the FROM clause names them, also when a RIGHT JOIN is printed with its
    // sides swapped.
    std::vector<Src> sources;
    // The enclosing query's scope, walked by column lookup so that a subquery can name the outer
    // query's columns.
    const Scope* outer = nullptr;
    const std::vector<SelectItem>* items = nullptr;
    // Zero turns alias lookup off: core sets it to the item's index while printing each select
    // item, and rankKeys sets it to the item count while printing the sort keys.
    int visibleItems = 0;  // the items before this one may be named by their alias
    QHash<QString, int> aliasIndex;  // lower-case alias -> its first item
    // Indexed like the select list; star items leave an entry with empty text, and rankKeys
    // refuses to copy such an entry.
    std::vector<Out> itemOut;        // the items printed so far
    // Set by source when it prints a RIGHT JOIN as a swapped LEFT JOIN; core then spells out an
    // unqualified * source by source.
    bool hasRightJoin = false;

    // Matches the alias without case; when two sources share an alias, the first one added wins.
    const Src* findSource(const QString& qualifier) const
    {
        for (const Src& s : sources)
            if (s.alias.compare(qualifier, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }
};

// The first SELECT is kept in parts as well as whole, so that limitOf can rebuild it with a rank
// column and count its rows.
struct QueryOut {
    QString sql;
    // The result columns' names and inferred types, used as the columns of a derived table, for a
    // scalar or IN subquery's type and for ORDER BY of a compound.
    std::vector<ColumnInfo> columns;
    std::shared_ptr<Scope> scope;  // of the first SELECT
    QString items;                 // of the first SELECT: its select list
    QString body;                  // of the first SELECT: from FROM to HAVING
    bool distinct = false;         // the first SELECT drops repeated rows
};

// The SQL function name, the argument count call accepts (both bounds inclusive), and the result
// type the printer gives the call.
struct FunctionInfo {
    const char* sql;
    int minArgs;
    int maxArgs;
    VType type;
};

// Jet functions by lower-case name; each becomes a registered jet_* function
// (or a SQLite built-in where that behaves the same).
const QHash<QString, FunctionInfo>& functions()
{
    // Built once, on the first call. csng maps to the same function as cdbl. nz is listed with
    // Unknown because call gives it its argument's type, and its two-argument form is printed as
    // coalesce before this table is consulted.
    static const QHash<QString, FunctionInfo> table = {
        {QStringLiteral("abs"), {"abs", 1, 1, VType::Number}},
        {QStringLiteral("sgn"), {"jet_sgn", 1, 1, VType::Number}},
        {QStringLiteral("sqr"), {"jet_sqr", 1, 1, VType::Number}},
        {QStringLiteral("int"), {"jet_int", 1, 1, VType::Number}},
        {QStringLiteral("fix"), {"jet_fix", 1, 1, VType::Number}},
        {QStringLiteral("round"), {"jet_round", 1, 2, VType::Number}},
        {QStringLiteral("val"), {"jet_val", 1, 1, VType::Number}},
        {QStringLiteral("cstr"), {"jet_cstr", 1, 1, VType::Text}},
        {QStringLiteral("str"), {"jet_str", 1, 1, VType::Text}},
        {QStringLiteral("cdbl"), {"jet_cdbl", 1, 1, VType::Number}},
        {QStringLiteral("csng"), {"jet_cdbl", 1, 1, VType::Number}},
        {QStringLiteral("ccur"), {"jet_ccur", 1, 1, VType::Number}},
        {QStringLiteral("cint"), {"jet_cint", 1, 1, VType::Number}},
        {QStringLiteral("clng"), {"jet_clng", 1, 1, VType::Number}},
        {QStringLiteral("cbool"), {"jet_cbool", 1, 1, VType::Number}},
        {QStringLiteral("cdate"), {"jet_cdate", 1, 1, VType::Date}},
        {QStringLiteral("format"), {"jet_format", 1, 2, VType::Text}},
        {QStringLiteral("mid"), {"jet_mid", 2, 3, VType::Text}},
        {QStringLiteral("left"), {"jet_left", 2, 2, VType::Text}},
        {QStringLiteral("right"), {"jet_right", 2, 2, VType::Text}},
        {QStringLiteral("instr"), {"jet_instr", 2, 4, VType::Number}},
        {QStringLiteral("len"), {"jet_len", 1, 1, VType::Number}},
        {QStringLiteral("trim"), {"jet_trim", 1, 1, VType::Text}},
        {QStringLiteral("ltrim"), {"jet_ltrim", 1, 1, VType::Text}},
        {QStringLiteral("rtrim"), {"jet_rtrim", 1, 1, VType::Text}},
        {QStringLiteral("ucase"), {"jet_ucase", 1, 1, VType::Text}},
        {QStringLiteral("lcase"), {"jet_lcase", 1, 1, VType::Text}},
        {QStringLiteral("space"), {"jet_space", 1, 1, VType::Text}},
        {QStringLiteral("chr"), {"jet_chr", 1, 1, VType::Text}},
        {QStringLiteral("asc"), {"jet_asc", 1, 1, VType::Number}},
        {QStringLiteral("replace"), {"jet_replace", 3, 3, VType::Text}},
        {QStringLiteral("isnumeric"), {"jet_isnumeric", 1, 1, VType::Number}},
        {QStringLiteral("year"), {"jet_year", 1, 1, VType::Number}},
        {QStringLiteral("month"), {"jet_month", 1, 1, VType::Number}},
        {QStringLiteral("day"), {"jet_day", 1, 1, VType::Number}},
        {QStringLiteral("hour"), {"jet_hour", 1, 1, VType::Number}},
        {QStringLiteral("minute"), {"jet_minute", 1, 1, VType::Number}},
        {QStringLiteral("second"), {"jet_second", 1, 1, VType::Number}},
        {QStringLiteral("weekday"), {"jet_weekday", 1, 2, VType::Number}},
        {QStringLiteral("dateadd"), {"jet_dateadd", 3, 3, VType::Date}},
        {QStringLiteral("datediff"), {"jet_datediff", 3, 3, VType::Number}},
        {QStringLiteral("datepart"), {"jet_datepart", 2, 2, VType::Number}},
        {QStringLiteral("dateserial"), {"jet_dateserial", 3, 3, VType::Date}},
        {QStringLiteral("datevalue"), {"jet_datevalue", 1, 1, VType::Date}},
        {QStringLiteral("timevalue"), {"jet_timevalue", 1, 1, VType::Date}},
        {QStringLiteral("now"), {"jet_now", 0, 0, VType::Date}},
        {QStringLiteral("date"), {"jet_date", 0, 0, VType::Date}},
        {QStringLiteral("time"), {"jet_time", 0, 0, VType::Text}},
        {QStringLiteral("nz"), {"jet_nz", 1, 1, VType::Unknown}},
    };
    return table;
}

// Aggregates by lower-case name; nullptr type means "the argument's type".
const QHash<QString, const char*>& aggregates()
{
    // Values are the SQL function names: sum, avg, count, min and max are SQLite built-ins, the
    // rest are jet_ functions. call decides the result type: Number, or the argument's type for
    // min, max, first and last.
    static const QHash<QString, const char*> table = {
        {QStringLiteral("sum"), "sum"},          {QStringLiteral("avg"), "avg"},
        {QStringLiteral("count"), "count"},      {QStringLiteral("min"), "min"},
        {QStringLiteral("max"), "max"},          {QStringLiteral("first"), "jet_first"},
        {QStringLiteral("last"), "jet_last"},    {QStringLiteral("stdev"), "jet_stdev"},
        {QStringLiteral("stdevp"), "jet_stdevp"}, {QStringLiteral("var"), "jet_var"},
        {QStringLiteral("varp"), "jet_varp"},
    };
    return table;
}

// A Like pattern of SQL text (% and _ wildcards, [list], [x] for x itself)
// as a SQLite LIKE pattern with "\\" as escape; false when the pattern needs
// jet_like (character lists, cased non-ASCII letters).
bool likePattern(const QString& jet, QString& out)
{
    // out is rebuilt from scratch; after a false return its contents are partial and the caller
    // does not use them.
    out.clear();
    out.reserve(jet.size() + 4);
    for (qsizetype i = 0; i < jet.size(); ++i) {
        QChar c = jet[i];
        if (c == u'[') {
            // [x]: the character x itself; a longer list needs jet_like
            if (i + 2 < jet.size() && jet[i + 2] == u']' && jet[i + 1] != u'!' && jet[i + 1] != u'^') {
                // The bracketed character replaces c and the index skips past "]"; a character
                // other than %, _ or backslash then goes through the letter check below like any
                // other.
                c = jet[i + 1];
                i += 2;
                if (c == u'%' || c == u'_' || c == u'\\') {
                    out += u'\\';
                    out += c;
                    continue;
                }
            } else if (jet.indexOf(u']', i + 1) >= 0) {
                return false;
            }
        } else if (c == u'%' || c == u'_') {
            // % and _ mean the same in SQLite's LIKE, so they pass through unescaped.
            out += c;
            continue;
        } else if (c == u'\\') {
            // The backslash is the escape character of the pattern, so a literal one is written
            // doubled.
            out += QLatin1String("\\\\");
            continue;
        }
        // SQLite's LIKE folds only ASCII letters
        if (c.unicode() > 127 && c.toLower() != c.toUpper())
            return false;
        out += c;
    }
    return true;
}

// The type of a value that is one of several: theirs when they agree.
VType commonType(const std::vector<const Out*>& values)
{
    // An empty list gives Unknown; any disagreement gives Unknown, so Number, Number, Text yields
    // Unknown.
    VType type = values.empty() ? VType::Unknown : values.front()->type;
    for (const Out* v : values)
        if (v->type != type)
            return VType::Unknown;
    return type;
}

// Currency and the decimal amounts of vouchers keep four decimals.
bool isMoney(const ColumnInfo* column)
{
    // A missing column (unknown table or column name) is never money.
    if (!column)
        return false;
    const FieldKind kind = kindFromDeclaredType(column->declaredType);
    return kind == FieldKind::Currency || kind == FieldKind::Bcd;
}

// A value written into such a column, rounded as Jet rounds currency.
QString roundedMoney(const QString& sql) { return QLatin1String("jet_ccur(") + sql + u')'; }

// Prints a value read back by runQuery as a SQL literal for a crosstab filter. Null becomes NULL,
// integers print as integers, and doubles print with 17 significant digits so that the literal
// reads back as the same double and the IS comparison matches; any other type becomes a quoted
// text.
QString literalOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return quoted(v.toString());
    }
}

// The column heading Jet gives a crosstab value.
QString headingOf(const QVariant& v)
{
    // Null gets the heading <>. Doubles use 15 significant digits, so 0.1 heads its column as 0.1
    // and not as the 17-digit form that literalOf writes for the filter.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<>");
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// A text literal compared with or stored into a date column: Jet reads it as a
// date, so it becomes the canonical ISO text when it is one.
Out asDateIfLiteral(const Expr& e, const Out& o)
{
    // Only a text literal is changed; a column or computed text keeps its form. When canonicalDate
    // returns empty text, the literal stays an ordinary Text value.
    if (e.kind != Expr::Kind::String)
        return o;
    const QString canonical = canonicalDate(e.text);
    return canonical.isEmpty() ? o : Out{quoted(canonical), VType::Date};
}

// Jet compares texts without case: texts that meet in a comparison are
// compared under NOCASE, whatever collation their source has.
QString collatedLeft(const Out& left, const std::vector<const Out*>& others)
{
    // NOCASE is added only when some side is Text and no side is Number: Text against Unknown is
    // collated, Text against Number is not. In SQLite an explicit COLLATE on the left operand
    // governs the comparison, so marking that side alone is enough, also for BETWEEN and IN.
    bool text = left.type == VType::Text;
    bool number = left.type == VType::Number;
    for (const Out* o : others) {
        text = text || o->type == VType::Text;
        number = number || o->type == VType::Number;
    }
    if (!text || number)
        return left.sql;
    return u'(' + left.sql + QLatin1String(" COLLATE NOCASE)");
}

// One Printer serves one statement: cacheable, usesParameters and the copy budget accumulate
// across all the queries, subqueries and clauses it prints.
class Printer {
public:
    Printer(SchemaCache& schema, const ColumnQuery& runQuery) : m_schema(schema), m_runQuery(runQuery) {}

    // Cleared when a crosstab's columns come from the current data, since the printed SQL then
    // depends on the table contents.
    bool cacheable = true;
    // Set by any parameter printed so far; core checks it before it runs a crosstab's value query.
    bool usesParameters = false;

    QueryOut query(const Select& q, const Scope* outer)
    {
        // With unions, core gets inCompound set, so a TOP on the first part is applied inside that
        // part instead of to the whole result.
        QueryOut first = core(q, outer, !q.unions.empty());
        QString sql = first.sql;
        for (const Select::Part& part : q.unions) {
            QueryOut more = core(*part.select, outer, true);
            sql += part.all ? QLatin1String(" UNION ALL ") : QLatin1String(" UNION ");
            sql += more.sql;
        }
        if (!q.orderBy.empty()) {
            sql += QLatin1String(" ORDER BY ");
            if (q.unions.empty()) {
                // Sort keys are printed in the first SELECT's scope with visibleItems at zero, so
                // a name that is not a source column prints as a plain quoted name, which SQLite
                // matches against the result column aliases.
                sql += orderList(q.orderBy, first.scope);
            } else {
                // a compound is ordered by its result columns, named without qualifier
                QStringList terms;
                for (const OrderItem& o : q.orderBy) {
                    QString term;
                    VType type = VType::Unknown;
                    if (o.expr->kind == Expr::Kind::Column) {
                        // The type comes from the last result column whose name matches, and
                        // chooses NOCASE below for text columns.
                        term = quoteName(o.expr->text);
                        for (const ColumnInfo& c : first.columns)
                            if (c.name.compare(o.expr->text, Qt::CaseInsensitive) == 0)
                                type = c.type;
                    } else if (o.expr->kind == Expr::Kind::Number) {
                        term = o.expr->text;
                        // Positions are 1-based: with result columns id (Number) and name (Text),
                        // ORDER BY 2 becomes "2 COLLATE NOCASE". A position out of range is still
                        // printed but gets type Unknown, so no collation is added.
                        const int index = o.expr->text.toInt() - 1;
                        if (index >= 0 && index < int(first.columns.size()))
                            type = first.columns[size_t(index)].type;
                    } else {
                        fail(QStringLiteral("UNION 查询只能按结果列排序"));
                    }
                    if (type == VType::Text)
                        term += QLatin1String(" COLLATE NOCASE");
                    terms << term + (o.desc ? QLatin1String(" DESC") : QLatin1String(""));
                }
                sql += terms.join(QLatin1String(", "));
            }
        }
        // TOP of a compound is not applied to the whole result; each part's TOP is applied inside
        // core.
        if (!q.top.isEmpty() && q.unions.empty())
            sql += QLatin1String(" LIMIT ") + limitOf(q, first);
        // Only the text is replaced: scope, items and body still describe the first SELECT alone,
        // which callers reading columns rely on.
        first.sql = sql;
        return first;
    }

    // A chain of operators recurses through expr and binary once per operator
    // (up to the parser's bound on chained operators): both keep small frames
    // and leave the work of each kind to functions that do not recurse in
    // their own frame, so a long chain fits the stack also in an instrumented
    // build, whose frames are several times larger.
    Out expr(const Expr& e, Scope& scope)
    {
        if (e.kind == Expr::Kind::Binary)
            return binary(e, scope);
        return term(e, scope);
    }

    Out binary(const Expr& e, Scope& scope)
    {
        // The left operand is printed first; a chain such as a + b + c nests through args[0], so
        // its depth equals the chain's length.
        const Out a = expr(*e.args[0], scope);
        const Out b = expr(*e.args[1], scope);
        return operation(e, a, b);
    }

    // Kept out of line so that its large frame is not merged into expr and binary, whose frames
    // repeat once per chained operator.
    [[gnu::noinline]] Out term(const Expr& e, Scope& scope)
    {
        using K = Expr::Kind;
        switch (e.kind) {
        case K::Null:
            // Typed Unknown so that a Null neither chooses a collation nor changes how an operator
            // is printed.
            return {QStringLiteral("NULL"), VType::Unknown};
        case K::Number:
            return {e.text, VType::Number};
        case K::String:
            return {quoted(e.text), VType::Text};
        case K::Date:
            return {quoted(e.text), VType::Date};
        case K::Bool:
            // The literal's text is printed as the parser gave it and typed Number, as Yes/No
            // values are numbers here.
            return {e.text, VType::Number};
        case K::Param:
            // numbered, so that a text printed twice binds the same value
            usesParameters = true;
            return {u'?' + e.text, VType::Unknown};
        case K::Column:
            return column(e, scope);
        case K::Star:
            // A star printed inside an expression; core handles select-list stars itself and
            // records their columns.
            return {e.qualifier.isEmpty() ? QStringLiteral("*") : quoteName(e.qualifier) + QLatin1String(".*"),
                    VType::Unknown};
        case K::Unary: {
            const Out a = expr(*e.args[0], scope);
            // Every unary result is typed Number, including a prefixed sign on a text.
            if (e.op == QLatin1String("NOT"))
                return {QLatin1String("(NOT ") + a.sql + u')', VType::Number};
            return {u'(' + e.op + u' ' + a.sql + u')', VType::Number};
        }
        case K::Binary:
            return binary(e, scope);  // not reached: expr takes it
        case K::Call:
            return call(e, scope);
        case K::Between: {
            const Out a = expr(*e.args[0], scope);
            Out lo = expr(*e.args[1], scope);
            Out hi = expr(*e.args[2], scope);
            // Only when the tested value is a date are the bounds read as dates; a text value
            // keeps text bounds.
            if (a.type == VType::Date) {
                lo = asDateIfLiteral(*e.args[1], lo);
                hi = asDateIfLiteral(*e.args[2], hi);
            }
            return {u'(' + collatedLeft(a, {&lo, &hi}) + (e.negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN ")) +
                        lo.sql + QLatin1String(" AND ") + hi.sql + u')',
                    VType::Number};
        }
        case K::In: {
            const Out a = expr(*e.args[0], scope);
            QString list;
            std::vector<Out> values;
            if (e.sub) {
                // The subquery sees this scope as its outer one. Its first column's type stands
                // for all listed values, so the collation matches the one a literal list of that
                // type would get.
                const QueryOut sub = query(*e.sub, &scope);
                list = sub.sql;
                // Only the type of this entry is read; its text is empty.
                values.push_back({QString(), sub.columns.empty() ? VType::Unknown : sub.columns.front().type});
            } else {
                QStringList items;
                for (size_t i = 1; i < e.args.size(); ++i) {
                    Out v = expr(*e.args[i], scope);
                    if (a.type == VType::Date)
                        v = asDateIfLiteral(*e.args[i], v);
                    items << v.sql;
                    values.push_back(v);
                }
                list = items.join(QLatin1String(", "));
            }
            // Points into values, which is not changed after this point, so the pointers stay
            // valid.
            std::vector<const Out*> others;
            for (const Out& v : values)
                others.push_back(&v);
            return {u'(' + collatedLeft(a, others) + (e.negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (")) + list +
                        QLatin1String("))"),
                    VType::Number};
        }
        case K::Like:
            return like(e, scope);
        case K::IsNull: {
            const Out a = expr(*e.args[0], scope);
            return {u'(' + a.sql + (e.negated ? QLatin1String(" IS NOT NULL)") : QLatin1String(" IS NULL)")),
                    VType::Number};
        }
        case K::Exists:
            return {QLatin1String("(EXISTS (") + query(*e.sub, &scope).sql + QLatin1String("))"), VType::Number};
        case K::Subquery: {
            const QueryOut sub = query(*e.sub, &scope);
            // A scalar subquery takes the type of its first result column, or Unknown when it has
            // none.
            return {u'(' + sub.sql + u')', sub.columns.empty() ? VType::Unknown : sub.columns.front().type};
        }
        }
        // Reached only for a kind value that no case names, since every case returns.
        fail(QStringLiteral("未知的表达式"));
    }

    // The FROM sources of a statement other than SELECT, added to a scope.
    QString sources(const std::vector<SourcePtr>& from, Scope& scope, const Scope* outer)
    {
        // Each source adds itself to the scope as it is printed, so later ON conditions can name
        // earlier sources.
        QStringList parts;
        for (const SourcePtr& s : from)
            parts << source(*s, scope, outer);
        return parts.join(QLatin1String(", "));
    }

    // A value stored into a column: a text that reads as a date goes into a
    // date column as the canonical ISO text, money is rounded to 4 decimals,
    // Yes/No becomes 0 or 1.
    QString storedValue(const ColumnInfo* column, const Expr& e, Scope& scope)
    {
        // The value is printed even when the column is unknown, and is then stored as printed.
        const Out o = expr(e, scope);
        if (!column)
            return o.sql;
        // Null is checked first: into a Yes/No column it becomes 0, and into any other column,
        // money included, it stays NULL without rounding.
        if (e.kind == Expr::Kind::Null)
            return column->declaredType.contains(QLatin1String("YESNO"), Qt::CaseInsensitive) ? QStringLiteral("0") : o.sql;
        // Date columns are checked before money, so a date column is never wrapped in jet_ccur.
        if (column->type == VType::Date)
            return asDateIfLiteral(e, o).sql;
        if (isMoney(column))
            return roundedMoney(o.sql);
        // Yes/No holds 0 or 1, never Null; Jet's True is -1
        if (column->declaredType.contains(QLatin1String("YESNO"), Qt::CaseInsensitive)) {
            // A literal is decided here: -1 or any other nonzero number stores 1, and 0 stores 0.
            if (e.kind == Expr::Kind::Number || e.kind == Expr::Kind::Bool)
                return e.text.toDouble() != 0 ? QStringLiteral("1") : QStringLiteral("0");
            // A computed value is tested at run time: Null or 0 stores 0, any other value stores
            // 1.
            return QLatin1String("(CASE WHEN ") + o.sql + QLatin1String(" IS NULL OR ") + o.sql +
                   QLatin1String(" = 0 THEN 0 ELSE 1 END)");
        }
        return o.sql;
    }

    void addTable(Scope& scope, const QString& table, const QString& alias)
    {
        Scope::Src src;
        // Without an alias the table name serves as one, so a reference qualified by the table
        // name finds the source.
        src.alias = alias.isEmpty() ? table : alias;
        // Whatever the schema cache returns is kept, null included.
        src.table = m_schema.table(table);
        scope.sources.push_back(src);
    }

private:
    // Both are references held for the Printer's lifetime; printStatement keeps the objects alive
    // for the Printer it creates.
    SchemaCache& m_schema;
    const ColumnQuery& m_runQuery;
    // Aliases used in later items are copies of their expression, and an alias
    // of aliases multiplies them; TOP repeats its query to count the rows it
    // keeps. The copied text of one statement is bounded.
    static constexpr qsizetype kMaxCopied = 1 << 20;
    qsizetype m_copied = 0;

    // Counts text printed a second time; nested copies must not multiply unbounded.
    void charge(qsizetype copied)
    {
        // Never reset, so copies in nested aliases, ranked TOP rewrites and subqueries all draw on
        // one total. Four copies of a 300,000-character item exceed the bound and fail.
        m_copied += copied;
        if (m_copied > kMaxCopied)
            fail(QStringLiteral("语句展开后太长"));
    }

    Out copyOf(const Out& o)
    {
        // The charge is made before the length is checked against the bound, so even the copy that
        // crosses the limit is counted.
        charge(o.sql.size());
        // A single operand is copied as is; anything else is bracketed so the copy keeps its
        // precedence where it is inserted. jet_add(a, b) becomes (jet_add(a, b)), while (a + b) is
        // already one operand.
        if (isOneOperand(o.sql))
            return {o.sql, o.type};
        return {u'(' + o.sql + u')', o.type};
    }

    // True when the text needs no parentheses around it as an operand: a
    // name, number or text, or one parenthesised whole.
    static bool isOneOperand(const QString& sql)
    {
        // Quoted runs are skipped whole; a doubled quote closes and reopens the run, which leaves
        // the scan in the same state.
        QChar quote;
        int depth = 0;
        const bool wrapped = sql.startsWith(u'(');
        for (qsizetype i = 0; i < sql.size(); ++i) {
            const QChar c = sql[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (wrapped) {
                // In a text that starts with "(", the first return to depth zero must be its last
                // character: (a) + (b) closes early and is not one operand.
                if (c == u'(')
                    ++depth;
                else if (c == u')' && --depth == 0)
                    return i == sql.size() - 1;
            } else if (!(c.isLetterOrNumber() || c == u'_' || c == u'.')) {
                // Outside brackets only letters, digits, "_" and "." may appear, so "t"."c" and 42
                // are single operands while -1 and jet_add(a, b) are not.
                return false;
            }
        }
        // A bracketed text that never closes, or an empty text, is not one operand.
        return !wrapped && !sql.isEmpty();
    }
    // core sets it for each crosstab value column; call wraps aggregate arguments in it, and
    // clears it while printing those arguments.
    QString m_pivotFilter;  // while printing a crosstab value column: the rows it sums

    // The rows TOP keeps: n, or the share of the rows for PERCENT (rounded up),
    // and with ORDER BY also the rows tied with the last of them, as Jet keeps them.
    QString limitOf(const Select& q, const QueryOut& core, bool ties = true)
    {
        QString count = q.top;
        if (q.topPercent) {
            // The percent is read from TOP's text, and that same text is written into the SQL
            // below.
            const double percent = q.top.toDouble();
            if (!(percent >= 0 && percent <= 100))
                fail(QStringLiteral("TOP ... PERCENT 的值应在 0 到 100 之间"));
            // The first SELECT is printed again inside the count, so its length is charged.
            charge(core.sql.size());
            const QString share = QLatin1String("(count(*) * ") + q.top + QLatin1String(" / 100.0)");
            // The row count is the share rounded up: 25 PERCENT of 10 rows gives 2.5, cast to 2,
            // plus 1 because 2.5 > 2, so 3 rows; 20 PERCENT of 10 gives exactly 2 and adds
            // nothing.
            count = QLatin1String("(SELECT CAST(") + share + QLatin1String(" AS INTEGER) + (") + share +
                    QLatin1String(" > CAST(") + share + QLatin1String(" AS INTEGER)) FROM (") + core.sql + QLatin1String("))");
        }
        std::vector<Out> keys;
        // Without ORDER BY, with ties off (TOP inside a compound part) or when a sort key cannot
        // be written over the sources, the plain count is the limit.
        if (!ties || q.orderBy.empty() || !rankKeys(q.orderBy, *core.scope, keys))
            return count;
        // The query counts the rows whose RANK over the sort keys is within the count. RANK gives
        // tied rows the same rank: sort values 5, 7, 7, 9 with TOP 2 rank as 1, 2, 2, 4, so three
        // rows pass and the limit becomes 3.
        charge(core.body.size());
        QString ranked = QLatin1String(" FROM (SELECT RANK() OVER (ORDER BY ");
        if (!core.distinct) {
            // Ranked over the same FROM through HAVING text as the query, so with GROUP BY the
            // groups are ranked, not the underlying rows.
            ranked += termList(q.orderBy, keys) + QLatin1String(") AS jet_rank") + core.body;
        } else {
            // ranked among the distinct rows: the keys (Jet takes them from the
            // select list, so they change no row's distinctness) go along as columns
            charge(core.items.size());
            QStringList columns;
            std::vector<Out> named;
            for (size_t i = 0; i < keys.size(); ++i) {
                // The keys are named jet_k0, jet_k1 and so on, and the outer RANK orders by those
                // names over the distinct rows.
                const QString name = QStringLiteral("jet_k%1").arg(i);
                columns << keys[i].sql + QLatin1String(" AS ") + name;
                named.push_back({name, keys[i].type});
            }
            ranked += termList(q.orderBy, named) + QLatin1String(") AS jet_rank FROM (SELECT DISTINCT ") + core.items +
                      QLatin1String(", ") + columns.join(QLatin1String(", ")) + core.body + u')';
        }
        return QLatin1String("(SELECT count(*)") + ranked + QLatin1String(") WHERE jet_rank <= ") + count + u')';
    }

    // The sort keys written over the sources alone, the select list's aliases
    // and positions replaced by their expressions; false when one cannot be.
    bool rankKeys(const std::vector<OrderItem>& items, Scope& scope, std::vector<Out>& terms)
    {
        for (const OrderItem& o : items) {
            // A position is replaced by a copy of that item's printed expression; a position out
            // of range, or one naming a star item, makes the rewrite impossible.
            if (o.expr->kind == Expr::Kind::Number) {
                const int index = o.expr->text.toInt() - 1;
                if (index < 0 || index >= int(scope.itemOut.size()) || scope.itemOut[size_t(index)].sql.isEmpty())
                    return false;
                terms.push_back(copyOf(scope.itemOut[size_t(index)]));
            } else {
                // All items are made visible, so a sort key naming an alias becomes a copy of that
                // item's expression; the reset restores the plain lookup for other clauses.
                scope.visibleItems = int(scope.itemOut.size());
                terms.push_back(expr(*o.expr, scope));
                scope.visibleItems = 0;
            }
        }
        return true;
    }

    // items and terms have the same length and order in every call.
    static QString termList(const std::vector<OrderItem>& items, const std::vector<Out>& terms)
    {
        QStringList out;
        for (size_t i = 0; i < items.size(); ++i) {
            // Jet sorts texts without case, computed ones too
            out << terms[i].sql + (terms[i].type == VType::Text ? QLatin1String(" COLLATE NOCASE") : QLatin1String("")) +
                       (items[i].desc ? QLatin1String(" DESC") : QLatin1String(""));
        }
        return out.join(QLatin1String(", "));
    }

    QString orderList(const std::vector<OrderItem>& items, const std::shared_ptr<Scope>& scope)
    {
        std::vector<Out> terms;
        for (const OrderItem& o : items)
            terms.push_back(expr(*o.expr, *scope));
        return termList(items, terms);
    }

    static bool isJoin(const Source& s) { return s.kind == Source::Kind::Join; }

    QString source(const Source& s, Scope& scope, const Scope* outer)
    {
        switch (s.kind) {
        case Source::Kind::Table: {
            // The schema's spelling of the table name is printed when the table is known, the name
            // as written otherwise.
            addTable(scope, s.table, s.alias);
            const TableInfo* info = scope.sources.back().table;
            const QString name = info ? info->name : s.table;
            return s.alias.isEmpty() ? quoteName(name) : quoteName(name) + QLatin1String(" AS ") + quoteName(s.alias);
        }
        case Source::Kind::Derived: {
            // The derived query is printed with the enclosing query's outer scope, not this one,
            // so it cannot name sibling sources of the same FROM.
            const QueryOut d = query(*s.derived, outer);
            Scope::Src src;
            src.alias = s.alias;
            src.derived = true;
            src.columns = d.columns;
            scope.sources.push_back(src);
            return u'(' + d.sql + u')' + (s.alias.isEmpty() ? QString() : QLatin1String(" AS ") + quoteName(s.alias));
        }
        case Source::Kind::Join: {
            // Both sides are added to the scope before ON is printed, so the condition can name
            // either of them.
            const QString left = source(*s.left, scope, outer);
            const QString right = source(*s.right, scope, outer);
            const QString on = expr(*s.on, scope).sql;
            // A join on the right side is bracketed to keep its grouping.
            const QString rightText = isJoin(*s.right) ? u'(' + right + u')' : right;
            if (s.joinType == QLatin1String("RIGHT")) {
                // SQLite reads RIGHT JOIN poorly in older builds: the same join with the sides swapped
                scope.hasRightJoin = true;
                const QString leftText = isJoin(*s.left) ? u'(' + left + u')' : left;
                // a RIGHT JOIN b ON c is printed as b LEFT JOIN a ON c, while the scope keeps a
                // before b.
                return rightText + QLatin1String(" LEFT JOIN ") + leftText + QLatin1String(" ON ") + on;
            }
            return left + u' ' + s.joinType + QLatin1String(" JOIN ") + rightText + QLatin1String(" ON ") + on;
        }
        }
        return {};
    }

    std::vector<ColumnInfo> starColumns(const Scope& scope, const QString& qualifier) const
    {
        std::vector<ColumnInfo> out;
        for (const Scope::Src& s : scope.sources) {
            // An empty qualifier takes every source; otherwise only sources whose alias matches,
            // ignoring case. A source without known columns adds none.
            if (!qualifier.isEmpty() && s.alias.compare(qualifier, Qt::CaseInsensitive) != 0)
                continue;
            if (s.table)
                out.insert(out.end(), s.table->columns.begin(), s.table->columns.end());
            else
                out.insert(out.end(), s.columns.begin(), s.columns.end());
        }
        return out;
    }

    QueryOut core(const Select& q, const Scope* outer, bool inCompound)
    {
        // Shared so that the scope outlives core: query and limitOf read it afterwards through
        // QueryOut, and subqueries printed meanwhile point to it as their outer scope.
        auto scope = std::make_shared<Scope>();
        scope->outer = outer;
        scope->items = &q.items;
        // When two items share an alias, the first one keeps it.
        for (size_t i = 0; i < q.items.size(); ++i) {
            const QString alias = q.items[i].alias.toLower();
            if (!alias.isEmpty() && !scope->aliasIndex.contains(alias))
                scope->aliasIndex.insert(alias, int(i));
        }
        // Sized before any item is printed, so star items keep their empty entry at their own
        // index.
        scope->itemOut.resize(q.items.size());
        // The FROM clause is printed first so that the sources are in the scope when items, WHERE
        // and the rest look up columns.
        QString from = sources(q.from, *scope, outer);

        QString sql = QStringLiteral("SELECT ");
        // DISTINCTROW becomes DISTINCT only over more than one source; over a single table it is
        // dropped.
        const bool distinct = q.distinct || (q.distinctRow && scope->sources.size() > 1);
        if (distinct)
            sql += QLatin1String("DISTINCT ");

        QStringList items;
        std::vector<ColumnInfo> columns;
        // Unnamed computed columns are named Expr1000, Expr1001 and so on in select-list order,
        // counted separately for each core.
        int exprNumber = 1000;
        for (size_t i = 0; i < q.items.size(); ++i) {
            const SelectItem& item = q.items[i];
            scope->visibleItems = int(i);
            if (item.expr->kind == Expr::Kind::Star) {
                const std::vector<ColumnInfo> cols = starColumns(*scope, item.expr->qualifier);
                columns.insert(columns.end(), cols.begin(), cols.end());
                // The stars are printed per source in the order they were written, matching the
                // column order starColumns already recorded.
                if (item.expr->qualifier.isEmpty() && scope->hasRightJoin) {
                    // keep Jet's column order: the sources as written, not as swapped
                    QStringList stars;
                    for (const Scope::Src& s : scope->sources)
                        stars << quoteName(s.alias) + QLatin1String(".*");
                    items << stars.join(QLatin1String(", "));
                    continue;
                }
                items << expr(*item.expr, *scope).sql;
                continue;
            }
            const Out o = expr(*item.expr, *scope);
            scope->itemOut[i] = o;
            ColumnInfo c;
            c.type = o.type;
            if (!item.alias.isEmpty())
                c.name = item.alias;
            else if (item.expr->kind == Expr::Kind::Column)
                c.name = item.expr->text;
            else
                c.name = QStringLiteral("Expr%1").arg(exprNumber++);
            columns.push_back(c);
            // A bare column keeps its own name with no AS; an aliased or computed item is named
            // explicitly so the result columns match the recorded names.
            const bool named = !item.alias.isEmpty() || item.expr->kind != Expr::Kind::Column;
            items << (named ? o.sql + QLatin1String(" AS ") + quoteName(c.name) : o.sql);
        }
        // WHERE, GROUP BY and HAVING are printed with alias lookup off, so a name there refers to
        // a source column.
        scope->visibleItems = 0;

        QString tail;
        if (q.where)
            tail += QLatin1String(" WHERE ") + expr(*q.where, *scope).sql;
        QStringList groups;
        for (const ExprPtr& g : q.groupBy)
            groups << expr(*g, *scope).sql;

        if (q.pivot) {
            // one column per value of the pivot expression, found by a query of its own
            const QString pivot = expr(*q.pivot, *scope).sql;
            QVariantList values;
            QStringList literals;
            if (!q.pivotIn.empty()) {
                for (const ExprPtr& v : q.pivotIn) {
                    const Out lit = expr(*v, *scope);
                    literals << lit.sql;
                    // Numbers are stored as doubles and other values as text, so headingOf names
                    // these columns the same way it names values read back from the data.
                    values << QVariant(v->kind == Expr::Kind::Number ? QVariant(v->text.toDouble()) : QVariant(v->text));
                }
            } else {
                // the values are asked for before the statement's parameters are known
                if (usesParameters)
                    fail(QStringLiteral("交叉表查询的列值不能依赖参数"));
                cacheable = false;
                // The value query shares this query's FROM and WHERE, and ORDER BY 1 puts the
                // value columns in sorted order.
                values = m_runQuery(QLatin1String("SELECT DISTINCT ") + pivot + (from.isEmpty() ? QString() : QLatin1String(" FROM ") + from) + tail +
                                    QLatin1String(" ORDER BY 1"));
                for (const QVariant& v : values)
                    literals << literalOf(v);
            }
            for (int i = 0; i < values.size(); ++i) {
                // IS rather than = lets a Null pivot value match its own column.
                m_pivotFilter = u'(' + pivot + QLatin1String(" IS ") + literals[i] + u')';
                // The transform is printed once per value column, each time with a different
                // filter.
                Out cell = expr(*q.transform, *scope);
                // a cell without rows is empty, also for Count
                cell.sql = QLatin1String("(CASE WHEN max(") + m_pivotFilter + QLatin1String(") THEN ") + cell.sql +
                           QLatin1String(" END)");
                m_pivotFilter.clear();
                ColumnInfo c;
                c.name = headingOf(values[i]);
                c.type = cell.type;
                columns.push_back(c);
                items << cell.sql + QLatin1String(" AS ") + quoteName(c.name);
            }
        }

        QString body;
        if (!from.isEmpty())
            body += QLatin1String(" FROM ") + from;
        body += tail;
        if (!groups.isEmpty())
            body += QLatin1String(" GROUP BY ") + groups.join(QLatin1String(", "));
        if (q.having)
            body += QLatin1String(" HAVING ") + expr(*q.having, *scope).sql;
        // The select list is kept apart so that limitOf can repeat it under DISTINCT.
        const QString itemList = items.join(QLatin1String(", "));
        sql += itemList + body;
        QueryOut out{sql, columns, scope, itemList, body, distinct};
        // A TOP inside a compound becomes a subquery with its own LIMIT, without ties, so the
        // other parts are not limited with it.
        if (inCompound && !q.top.isEmpty())
            out.sql = QLatin1String("SELECT * FROM (") + sql + QLatin1String(" LIMIT ") + limitOf(q, out, false) + u')';
        return out;
    }

    Out column(const Expr& e, Scope& scope)
    {
        if (e.qualifier.isEmpty()) {
            // an alias of an earlier item of the same select list wins over a column:
            // it stands for that item's expression, printed once
            if (scope.visibleItems > 0) {
                const auto it = scope.aliasIndex.constFind(e.text.toLower());
                if (it != scope.aliasIndex.constEnd() && it.value() < scope.visibleItems)
                    return copyOf(scope.itemOut[size_t(it.value())]);
            }
            // Scopes are searched inner first, and the first source holding the name wins; the
            // name is printed unqualified with the schema's type.
            for (const Scope* s = &scope; s; s = s->outer)
                for (const Scope::Src& src : s->sources)
                    if (const ColumnInfo* c = src.find(e.text))
                        return {quoteName(e.text), c->type};
            // A name found nowhere is still printed, with type Unknown.
            return {quoteName(e.text), VType::Unknown};
        }
        const QString sql = quoteName(e.qualifier) + u'.' + quoteName(e.text);
        for (const Scope* s = &scope; s; s = s->outer) {
            // The first scope, inner first, with a source of that alias decides; an unknown column
            // there still prints, with type Unknown.
            if (const Scope::Src* src = s->findSource(e.qualifier)) {
                const ColumnInfo* c = src->find(e.text);
                return {sql, c ? c->type : VType::Unknown};
            }
        }
        return {sql, VType::Unknown};
    }

    // The SQL of a binary operator over its printed operands.
    [[gnu::noinline]] Out operation(const Expr& e, const Out& a, const Out& b)
    {
        const QString& op = e.op;
        auto infix = [&](const QString& sqlOp, VType type, char chain = 0) -> Out {
            // A left operand that is a bracketed chain of the same class loses its outer brackets:
            // (a + b) + c becomes (a + b + c). Subtraction shares the + class, so a - b + c
            // flattens too, while the right operand is never unwrapped.
            const QString left = chain && a.chain == chain ? a.sql.mid(1, a.sql.size() - 2) : a.sql;
            return {u'(' + left + u' ' + sqlOp + u' ' + b.sql + u')', type, chain};
        };
        auto fn = [&](const char* name, VType type) -> Out {
            return {QLatin1String(name) + u'(' + a.sql + QLatin1String(", ") + b.sql + u')', type};
        };
        if (op == QLatin1String("+")) {
            // Number + Number is a sum and Text + Text is ||; any other pair, Unknown included,
            // goes to jet_add with an Unknown result.
            if (a.type == VType::Number && b.type == VType::Number)
                return infix(op, VType::Number, '+');
            if (a.type == VType::Text && b.type == VType::Text)
                return infix(QStringLiteral("||"), VType::Text, '|');
            return fn("jet_add", VType::Unknown);
        }
        if (op == QLatin1String("-")) {
            // A date or an operand of unknown type goes to jet_sub; any other pair is plain
            // subtraction.
            if (a.type == VType::Date || b.type == VType::Date || a.type == VType::Unknown || b.type == VType::Unknown)
                return fn("jet_sub", VType::Unknown);
            return infix(op, VType::Number, '+');
        }
        if (op == QLatin1String("*"))
            return infix(op, VType::Number, '*');
        if (op == QLatin1String("/"))
            return {QLatin1String("(CAST(") + a.sql + QLatin1String(" AS REAL) / ") + b.sql + u')', VType::Number};
        if (op == QLatin1String("\\"))
            return fn("jet_intdiv", VType::Number);
        if (op == QLatin1String("MOD"))
            return fn("jet_mod", VType::Number);
        if (op == QLatin1String("^"))
            return fn("jet_pow", VType::Number);
        if (op == QLatin1String("&")) {
            // jet_concat takes any number of arguments: a & b & c is one call
            static const QString call = QStringLiteral("jet_concat(");
            // A running jet_concat call is reopened by dropping its name and closing bracket:
            // jet_concat(a, b) & c becomes jet_concat(a, b, c). At 100 arguments the call is
            // closed and nested inside a new one of 2.
            const bool extend = a.chain == '&' && a.chainLength < 100;  // SQLite takes up to 127 arguments
            const QString left = extend ? a.sql.mid(call.size(), a.sql.size() - call.size() - 1) : a.sql;
            return {call + left + QLatin1String(", ") + b.sql + u')', VType::Text, '&',
                    extend ? a.chainLength + 1 : 2};
        }
        if (op == QLatin1String("AND") || op == QLatin1String("OR"))
            return infix(op, VType::Number, op == QLatin1String("AND") ? 'A' : 'O');
        if (op == QLatin1String("XOR"))
            return {QLatin1String("((") + a.sql + QLatin1String(" <> 0) <> (") + b.sql + QLatin1String(" <> 0))"),
                    VType::Number};
        if (op == QLatin1String("EQV"))
            return {QLatin1String("((") + a.sql + QLatin1String(" <> 0) = (") + b.sql + QLatin1String(" <> 0))"),
                    VType::Number};
        if (op == QLatin1String("IMP"))
            return {QLatin1String("((NOT ") + a.sql + QLatin1String(") OR ") + b.sql + u')', VType::Number};
        // comparisons
        Out left = a;
        Out right = b;
        if (left.type == VType::Date)
            right = asDateIfLiteral(*e.args[1], right);
        if (right.type == VType::Date)
            left = asDateIfLiteral(*e.args[0], left);
        return {u'(' + collatedLeft(left, {&right}) + u' ' + op + u' ' + right.sql + u')', VType::Number};
    }

    Out like(const Expr& e, Scope& scope)
    {
        const Out a = expr(*e.args[0], scope);
        const Expr& pattern = *e.args[1];
        QString converted;
        // Only a text literal pattern that likePattern can convert uses SQLite's LIKE; a column,
        // parameter or expression pattern goes to jet_like.
        if (pattern.kind == Expr::Kind::String && likePattern(pattern.text, converted)) {
            // The ESCAPE clause is added only when the converted pattern holds a backslash.
            const bool escape = converted.contains(u'\\');
            return {u'(' + a.sql + (e.negated ? QLatin1String(" NOT LIKE ") : QLatin1String(" LIKE ")) +
                        quoted(converted) + (escape ? QLatin1String(" ESCAPE '\\')") : QLatin1String(")")),
                    VType::Number};
        }
        const Out p = expr(pattern, scope);
        const QString call = QLatin1String("jet_like(") + a.sql + QLatin1String(", ") + p.sql + u')';
        return {e.negated ? QLatin1String("(NOT ") + call + u')' : call, VType::Number};
    }

    Out call(const Expr& e, Scope& scope)
    {
        // Names are matched without case against the aggregate table, the special forms and then
        // the function table.
        const QString name = e.text.toLower();
        const int argc = int(e.args.size());
        auto arity = [&](int lo, int hi) {
            if (argc < lo || argc > hi)
                fail(QStringLiteral("函数 %1 的参数个数不对").arg(e.text));
        };
        const auto agg = aggregates().constFind(name);
        if (agg != aggregates().constEnd()) {
            QString inner;
            VType type = VType::Number;
            if (e.star) {
                if (name != QLatin1String("count"))
                    fail(QStringLiteral("只有 Count 可以用 *"));
                // In a crosstab cell Count(*) counts only the rows matching the column's value,
                // through a CASE that is Null for the others.
                inner = m_pivotFilter.isEmpty() ? QStringLiteral("*")
                                                : QLatin1String("CASE WHEN ") + m_pivotFilter + QLatin1String(" THEN 1 END");
            } else {
                arity(1, 1);
                const QString filter = m_pivotFilter;
                // The filter is cleared while the argument is printed so that aggregates inside it
                // are not filtered again, then restored for the other aggregates of the cell.
                m_pivotFilter.clear();  // nested expressions are plain
                const Out a = expr(*e.args[0], scope);
                m_pivotFilter = filter;
                inner = filter.isEmpty() ? a.sql : QLatin1String("CASE WHEN ") + filter + QLatin1String(" THEN ") + a.sql + QLatin1String(" END");
                if (name == QLatin1String("min") || name == QLatin1String("max") || name == QLatin1String("first") ||
                    name == QLatin1String("last"))
                    type = a.type;
            }
            return {QLatin1String(agg.value()) + u'(' + (e.distinct ? QLatin1String("DISTINCT ") : QLatin1String("")) + inner + u')',
                    type};
        }
        std::vector<Out> args;
        args.reserve(e.args.size());
        // All arguments are printed before the name is checked, so errors inside arguments are
        // reported first.
        for (const ExprPtr& a : e.args)
            args.push_back(expr(*a, scope));
        if (name == QLatin1String("iif")) {
            arity(3, 3);
            // The two branches' types are kept only when they agree; a Null branch takes the other
            // branch's type, so IIf(c, Null, x) has x's type.
            VType type = args[1].type == args[2].type ? args[1].type : VType::Unknown;
            if (e.args[1]->kind == Expr::Kind::Null)
                type = args[2].type;
            if (e.args[2]->kind == Expr::Kind::Null)
                type = args[1].type;
            return {QLatin1String("(CASE WHEN ") + args[0].sql + QLatin1String(" THEN ") + args[1].sql +
                        QLatin1String(" ELSE ") + args[2].sql + QLatin1String(" END)"),
                    type};
        }
        if (name == QLatin1String("switch")) {
            // Switch(condition, value, ...): the value of the first true condition, else Null
            if (argc < 2 || argc % 2 != 0)
                fail(QStringLiteral("函数 %1 的参数个数不对").arg(e.text));
            QString sql = QStringLiteral("(CASE");
            std::vector<const Out*> values;
            for (int i = 0; i < argc; i += 2) {
                sql += QLatin1String(" WHEN ") + args[size_t(i)].sql + QLatin1String(" THEN ") + args[size_t(i) + 1].sql;
                values.push_back(&args[size_t(i) + 1]);
            }
            return {sql + QLatin1String(" END)"), commonType(values)};
        }
        if (name == QLatin1String("choose")) {
            // Choose(index, first, second, ...): the choice the whole part of index names, else Null
            if (argc < 2)
                fail(QStringLiteral("函数 %1 的参数个数不对").arg(e.text));
            // The index goes through jet_fix, and the CASE matches it against 1 up to the number
            // of choices; any other index falls to the absent ELSE and gives Null.
            QString sql = QLatin1String("(CASE jet_fix(") + args[0].sql + u')';
            std::vector<const Out*> values;
            for (int i = 1; i < argc; ++i) {
                sql += QLatin1String(" WHEN ") + QString::number(i) + QLatin1String(" THEN ") + args[size_t(i)].sql;
                values.push_back(&args[size_t(i)]);
            }
            return {sql + QLatin1String(" END)"), commonType(values)};
        }
        if (name == QLatin1String("isnull")) {
            arity(1, 1);
            return {u'(' + args[0].sql + QLatin1String(" IS NULL)"), VType::Number};
        }
        // Nz with a replacement value becomes coalesce and takes its first argument's type; the
        // one-argument form goes through the function table.
        if (name == QLatin1String("nz") && argc == 2)
            return {QLatin1String("coalesce(") + args[0].sql + QLatin1String(", ") + args[1].sql + u')', args[0].type};
        const auto fn = functions().constFind(name);
        if (fn == functions().constEnd())
            fail(QStringLiteral("未知的函数 %1").arg(e.text));
        arity(fn->minArgs, fn->maxArgs);
        QStringList texts;
        for (const Out& a : args)
            texts << a.sql;
        VType type = fn->type;
        if (name == QLatin1String("nz"))
            type = args[0].type;
        return {QLatin1String(fn->sql) + u'(' + texts.join(QLatin1String(", ")) + u')', type};
    }
};

// The statements other than queries.
QString updateStatement(const Statement& st, Printer& p)
{
    // The scope holds the updated table and, for a join, every joined table, so SET values and
    // conditions can name them.
    Scope scope;
    const Source& target = *st.updateSource;
    QString head;
    QStringList extraFrom;
    QStringList conditions;
    const TableInfo* updatedTable = nullptr;
    if (target.kind == Source::Kind::Table) {
        p.addTable(scope, target.table, target.alias);
        updatedTable = scope.sources.back().table;
        // The table name is printed as written, and its alias only when one is given.
        head = quoteName(target.table) + (target.alias.isEmpty() ? QString() : QLatin1String(" AS ") + quoteName(target.alias));
    } else if (target.kind == Source::Kind::Join) {
        // UPDATE a INNER JOIN b ON ... SET a.x = ...: SQLite's UPDATE ... FROM
        std::vector<const Source*> tables;
        std::vector<const Expr*> ons;
        // Walks the join left side first, collecting tables in written order and ON conditions
        // after both of their sides; any join other than INNER, or a derived table, is refused.
        std::function<void(const Source&)> flatten = [&](const Source& s) {
            if (s.kind == Source::Kind::Table) {
                tables.push_back(&s);
            } else if (s.kind == Source::Kind::Join && s.joinType == QLatin1String("INNER")) {
                flatten(*s.left);
                flatten(*s.right);
                ons.push_back(s.on.get());
            } else {
                fail(QStringLiteral("UPDATE 只支持 INNER JOIN"));
            }
        };
        flatten(target);
        // The first assignment's qualifier picks the updated table; without one, the first table
        // of the join is updated.
        QString qualifier = st.assignments.front().first->qualifier;
        const Source* updated = nullptr;
        for (const Source* t : tables) {
            const QString alias = t->alias.isEmpty() ? t->table : t->alias;
            if (qualifier.isEmpty() || alias.compare(qualifier, Qt::CaseInsensitive) == 0) {
                updated = t;
                break;
            }
        }
        if (!updated)
            fail(QStringLiteral("UPDATE 找不到要修改的表 %1").arg(qualifier));
        // Every assignment must be unqualified or name that same table.
        for (const auto& a : st.assignments) {
            const QString q = a.first->qualifier;
            const QString alias = updated->alias.isEmpty() ? updated->table : updated->alias;
            if (!q.isEmpty() && q.compare(alias, Qt::CaseInsensitive) != 0)
                fail(QStringLiteral("UPDATE 只能修改一个表"));
        }
        // The updated table becomes the UPDATE target and every other table goes into FROM, all
        // added to the scope in written order.
        for (const Source* t : tables) {
            p.addTable(scope, t->table, t->alias);
            const QString text = quoteName(t->table) + (t->alias.isEmpty() ? QString() : QLatin1String(" AS ") + quoteName(t->alias));
            if (t == updated) {
                head = text;
                updatedTable = scope.sources.back().table;
            }
            else
                extraFrom << text;
        }
        // The ON conditions become WHERE conditions joined with AND, printed once all tables are
        // in the scope.
        for (const Expr* on : ons)
            conditions << p.expr(*on, scope).sql;
    } else {
        fail(QStringLiteral("UPDATE 的对象必须是表"));
    }
    QStringList sets;
    for (const auto& a : st.assignments) {
        // The column is looked up by name alone, since the SET target is printed without its
        // qualifier.
        const ColumnInfo* column = updatedTable ? updatedTable->find(a.first->text) : nullptr;
        sets << quoteName(a.first->text) + QLatin1String(" = ") + p.storedValue(column, *a.second, scope);
    }
    QString sql = QLatin1String("UPDATE ") + head + QLatin1String(" SET ") + sets.join(QLatin1String(", "));
    if (!extraFrom.isEmpty())
        sql += QLatin1String(" FROM ") + extraFrom.join(QLatin1String(", "));
    if (st.where)
        conditions << p.expr(*st.where, scope).sql;
    if (!conditions.isEmpty())
        sql += QLatin1String(" WHERE ") + conditions.join(QLatin1String(" AND "));
    return sql;
}

}  // namespace

Translation printStatement(const Statement& st, SchemaCache& schema, const ColumnQuery& runQuery)
{
    Printer p(schema, runQuery);
    Translation t;
    switch (st.kind) {
    case Statement::Kind::Select:
        // A top-level query has no outer scope.
        t.sql = p.query(*st.select, nullptr).sql;
        break;
    case Statement::Kind::Insert: {
        const TableInfo* info = schema.table(st.table);
        // A known table is named as the schema spells it.
        QString sql = QLatin1String("INSERT INTO ") + quoteName(info ? info->name : st.table);
        if (!st.columns.empty()) {
            QStringList cols;
            for (const QString& c : st.columns)
                cols << quoteName(c);
            sql += QLatin1String(" (") + cols.join(QLatin1String(", ")) + u')';
        }
        if (st.select) {
            const QString source = p.query(*st.select, nullptr).sql;
            std::vector<const ColumnInfo*> targets;
            // The targets are the listed columns in order, or else all the table's columns; an
            // unknown table gives no targets, so the query is inserted without rounding.
            if (info && !st.columns.empty()) {
                for (const QString& c : st.columns)
                    targets.push_back(info->find(c));
            } else if (info) {
                for (const ColumnInfo& c : info->columns)
                    targets.push_back(&c);
            }
            if (std::none_of(targets.begin(), targets.end(), isMoney)) {
                sql += u' ' + source;
            } else {
                // the rows go through a named source so that money columns are rounded
                QStringList names, values;
                for (size_t i = 0; i < targets.size(); ++i) {
                    const QString name = QStringLiteral("jet_c%1").arg(i);
                    names << name;
                    values << (isMoney(targets[i]) ? roundedMoney(name) : name);
                }
                // For targets (a, b) with b money this prints WITH jet_source (jet_c0, jet_c1) AS
                // (query) INSERT INTO t (a, b) SELECT jet_c0, jet_ccur(jet_c1) FROM jet_source.
                sql = QLatin1String("WITH jet_source (") + names.join(QLatin1String(", ")) + QLatin1String(") AS (") +
                      source + QLatin1String(") ") + sql + QLatin1String(" SELECT ") + values.join(QLatin1String(", ")) +
                      QLatin1String(" FROM jet_source");
            }
        } else {
            Scope scope;
            QStringList values;
            // Values are printed from the first row of the statement's value list.
            const std::vector<ExprPtr>& row = st.values.front();
            for (size_t i = 0; i < row.size(); ++i) {
                const ColumnInfo* column = nullptr;
                // Each value's column is found by position: among the listed columns, or among the
                // table's columns when none are listed.
                if (info && !st.columns.empty() && i < st.columns.size())
                    column = info->find(st.columns[i]);
                else if (info && st.columns.empty() && i < info->columns.size())
                    column = &info->columns[i];
                values << p.storedValue(column, *row[i], scope);
            }
            // The count check applies only when columns are listed.
            if (!st.columns.empty() && values.size() != int(st.columns.size()))
                fail(QStringLiteral("INSERT 的列数和值的个数不一致"));
            sql += QLatin1String(" VALUES (") + values.join(QLatin1String(", ")) + u')';
        }
        t.sql = sql;
        break;
    }
    case Statement::Kind::Update:
        t.sql = updateStatement(st, p);
        break;
    case Statement::Kind::Delete: {
        Scope scope;
        // The table is added to a scope so that WHERE can name its columns.
        p.addTable(scope, st.table, st.alias);
        QString sql = QLatin1String("DELETE FROM ") + quoteName(st.table);
        if (!st.alias.isEmpty())
            sql += QLatin1String(" AS ") + quoteName(st.alias);
        if (st.where)
            sql += QLatin1String(" WHERE ") + p.expr(*st.where, scope).sql;
        t.sql = sql;
        break;
    }
    default:
        fail(QStringLiteral("不是查询或数据修改语句"));
    }
    // Copied after printing, since a crosstab anywhere in the statement may have cleared the flag.
    t.cacheable = p.cacheable;
    return t;
}

}  // namespace db::jet
