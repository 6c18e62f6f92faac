/*
 * A recursive-descent parser that turns one Jet SQL statement into a Statement or a Select tree,
 * reading the tokens from lex through the cursor m_at. statement dispatches on the first keyword
 * to the query, data-change and schema-change routines, each of which fills fields of the same
 * Statement. finish then allows one semicolon and requires the End token. Expressions are parsed
 * by one method per precedence level, from IMP down to primary. Depth guards and node heights
 * bound how deep and how long input may grow. ? parameters are numbered in text order, including
 * those inside bracketed derived tables.
 */
#include "platform/db/jet_parser.h"

#include "platform/db/db_error.h"
#include "platform/db/jet_lexer.h"


namespace db::jet {

namespace {

class Parser {
public:
    // m_sql is a reference to the caller's text, so the Parser must not outlive sql. lex runs here
    // and may throw before any parsing starts.
    explicit Parser(const QString& sql) : m_sql(sql), m_toks(lex(sql)) {}

    Statement statement()
    {
        Statement st;
        // A leading "(" starts a parenthesized union member, as in "(SELECT ...) UNION SELECT
        // ...".
        if (peek().isWord("SELECT") || peek().isWord("TRANSFORM") || peek().isOp("(")) {
            st.kind = Statement::Kind::Select;
            st.select = query();
        } else if (accept("INSERT")) {
            insert(st);
        } else if (accept("UPDATE")) {
            update(st);
        } else if (accept("DELETE")) {
            remove(st);
        } else if (accept("ALTER")) {
            alter(st);
        } else if (accept("CREATE")) {
            create(st);
        } else if (accept("DROP")) {
            drop(st);
        } else {
            fail(QStringLiteral("不支持的语句"));
        }
        finish();
        return st;
    }

    // Used by parseQuery and by bracketed derived tables, whose text must hold exactly one query.
    SelectPtr wholeQuery()
    {
        SelectPtr q = query();
        finish();
        return q;
    }

private:
    const QString& m_sql;
    std::vector<Token> m_toks;
    // Index of the next unread token. It never passes the final End token.
    size_t m_at = 0;
    // Current nesting count, raised and lowered by Depth guards.
    int m_depth = 0;
    int m_params = 0;  // the ? met so far: each is numbered by its place in the text
    static constexpr int kMaxDepth = 300;
    static constexpr int kMaxHeight = 2000;  // operators chained in one expression

    const Token& peek(size_t ahead = 0) const
    {
        // Clamps to the last token, which is always End, so looking ahead past the end yields End.
        const size_t i = std::min(m_at + ahead, m_toks.size() - 1);
        return m_toks[i];
    }
    // At End the cursor stays put, so repeated calls keep returning End.
    const Token& next() { return m_toks[m_at < m_toks.size() - 1 ? m_at++ : m_at]; }

    [[noreturn]] void fail(const QString& what) const
    {
        const Token& t = peek();
        // Shows up to 20 characters from the failing token, or a marker meaning end of statement.
        const QString near = t.kind == Tok::End ? QStringLiteral("语句结尾") : m_sql.mid(t.pos, 20);
        throw DbError(QStringLiteral("SQL语句错误: %1, 在 \"%2\" 处 (位置 %3)").arg(what, near).arg(t.pos + 1));
    }

    bool accept(const char* word)
    {
        if (peek().isWord(word)) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool acceptOp(const char* op)
    {
        if (peek().isOp(op)) {
            ++m_at;
            return true;
        }
        return false;
    }
    void expect(const char* word)
    {
        if (!accept(word))
            fail(QStringLiteral("缺少 %1").arg(QLatin1String(word)));
    }
    void expectOp(const char* op)
    {
        if (!acceptOp(op))
            fail(QStringLiteral("缺少 '%1'").arg(QLatin1String(op)));
    }
    void finish()
    {
        // One trailing semicolon is allowed. Anything after it, or a second one, is extra content.
        acceptOp(";");
        if (peek().kind != Tok::End)
            fail(QStringLiteral("多余的内容"));
    }

    // A name: a bracketed name, or a bare word that is not reserved.
    bool atName() const
    {
        const Token& t = peek();
        return t.kind == Tok::Quoted || (t.kind == Tok::Ident && !t.reserved);
    }
    QString name(const char* what)
    {
        if (!atName())
            fail(QStringLiteral("缺少%1").arg(QString::fromUtf8(what)));
        return next().text;
    }
    // The name after a dot: any word, reserved ones included.
    QString memberName()
    {
        const Token& t = peek();
        // Unlike name, reserved words are accepted here, so t.Order or t.[Select] parse as
        // columns.
        if (t.kind != Tok::Quoted && t.kind != Tok::Ident)
            fail(QStringLiteral("点号后缺少名称"));
        return next().text;
    }

    // ---- queries ----

    SelectPtr query()
    {
        const Depth depth = enter();
        // TRANSFORM agg SELECT ... PIVOT p [IN (...)]. The aggregate and pivot are stored on the
        // inner select.
        if (accept("TRANSFORM")) {
            ExprPtr agg = expr();
            SelectPtr q = query();
            if (!q->unions.empty())
                fail(QStringLiteral("交叉表查询不能含 UNION"));
            q->transform = agg;
            expect("PIVOT");
            // Parsed at concat level so that the IN after it is read as the column list, not as an
            // IN predicate on the pivot.
            q->pivot = concat();  // below comparisons: "PIVOT x In (...)" lists the columns
            if (accept("IN")) {
                expectOp("(");
                do {
                    q->pivotIn.push_back(expr());
                } while (acceptOp(","));
                expectOp(")");
            }
            return q;
        }
        SelectPtr first = unionMember();
        // ORDER BY after the union chain is stored on the first member and covers the whole union.
        while (accept("UNION")) {
            Select::Part part;
            part.all = accept("ALL");
            part.select = unionMember();
            first->unions.push_back(part);
        }
        if (accept("ORDER")) {
            expect("BY");
            do {
                OrderItem item;
                item.expr = expr();
                if (accept("DESC"))
                    item.desc = true;
                else
                    accept("ASC");
                first->orderBy.push_back(item);
            } while (acceptOp(","));
        }
        return first;
    }

    SelectPtr unionMember()
    {
        if (acceptOp("(")) {
            SelectPtr q = query();
            expectOp(")");
            // A parenthesized member must be a single SELECT. Nested unions, ordering or TRANSFORM
            // are refused.
            if (!q->unions.empty() || !q->orderBy.empty() || q->transform)
                fail(QStringLiteral("括号中的 UNION 部分不能含 UNION 或 ORDER BY"));
            return q;
        }
        return core();
    }

    SelectPtr core()
    {
        expect("SELECT");
        auto q = std::make_shared<Select>();
        if (accept("DISTINCT"))
            q->distinct = true;
        else if (accept("DISTINCTROW"))
            q->distinctRow = true;
        else
            accept("ALL");
        // The TOP count is kept as its literal text, as in "TOP 10" or "TOP 25 PERCENT".
        if (accept("TOP")) {
            if (peek().kind != Tok::Number)
                fail(QStringLiteral("TOP 后缺少数字"));
            q->top = next().text;
            q->topPercent = accept("PERCENT");
        }
        do {
            SelectItem item;
            item.expr = expr();
            if (accept("AS"))
                item.alias = name("别名");
            q->items.push_back(item);
        } while (acceptOp(","));
        if (accept("INTO"))
            fail(QStringLiteral("不支持 SELECT ... INTO"));
        // FROM is optional, so "SELECT 1+1" parses with an empty source list.
        if (accept("FROM")) {
            do {
                q->from.push_back(joined());
            } while (acceptOp(","));
        }
        if (accept("WHERE"))
            q->where = expr();
        if (accept("GROUP")) {
            expect("BY");
            do {
                q->groupBy.push_back(expr());
            } while (acceptOp(","));
        }
        if (accept("HAVING"))
            q->having = expr();
        return q;
    }

    SourcePtr joined()
    {
        SourcePtr left = primarySource();
        for (;;) {
            QString type;
            if (accept("INNER"))
                type = QStringLiteral("INNER");
            else if (accept("LEFT"))
                type = QStringLiteral("LEFT");
            else if (accept("RIGHT"))
                type = QStringLiteral("RIGHT");
            else if (peek().isWord("JOIN"))
                type = QStringLiteral("INNER");
            else
                break;
            // OUTER may only follow LEFT or RIGHT. "INNER OUTER JOIN" fails at expect("JOIN").
            if (type != QLatin1String("INNER"))
                accept("OUTER");
            expect("JOIN");
            auto j = std::make_shared<Source>();
            j->kind = Source::Kind::Join;
            j->joinType = type;
            j->left = left;
            j->right = primarySource();
            expect("ON");
            j->on = expr();
            // Joins nest to the left: a JOIN b ON x JOIN c ON y becomes Join(Join(a, b), c).
            left = j;
        }
        return left;
    }

    QString optionalAlias()
    {
        if (accept("AS"))
            return name("别名");
        // Any non-reserved word after a source is its alias, as in "Orders o". A reserved word
        // such as WHERE or INNER ends the source instead.
        if (atName())
            return next().text;
        return {};
    }

    SourcePtr primarySource()
    {
        const Depth depth = enter();
        auto s = std::make_shared<Source>();
        if (acceptOp("(")) {
            if (peek().isWord("SELECT") || peek().isWord("TRANSFORM") || peek().isOp("(")) {
                // "((SELECT ...))" is rare; a "(" here starts a nested join unless SELECT follows
                if (peek().isOp("(") && !(peek(1).isWord("SELECT"))) {
                    SourcePtr inner = joined();
                    expectOp(")");
                    return inner;
                }
                s->kind = Source::Kind::Derived;
                s->derived = query();
                expectOp(")");
                s->alias = optionalAlias();
                return s;
            }
            // A parenthesized join such as "(a INNER JOIN b ON ...)".
            SourcePtr inner = joined();
            expectOp(")");
            return inner;
        }
        const Token& t = peek();
        // Jet's own derived-table form [SELECT ...]. AS alias: a quoted name starting with
        // "select" and followed by a dot.
        if (t.kind == Tok::Quoted && peek(1).isOp(".") &&
            t.text.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) {
            // Jet's own form of a derived table: [SELECT ...]. AS alias
            s->kind = Source::Kind::Derived;
            // The bracket text is parsed by its own Parser, so positions in its errors count from
            // the start of that text.
            Parser inner(t.text);
            inner.m_params = m_params;  // its parameters are numbered on from the ones before
            s->derived = inner.wholeQuery();
            m_params = inner.m_params;
            // Skips the quoted token and the dot after it, which the inner parser never saw.
            m_at += 2;
            s->alias = optionalAlias();
            return s;
        }
        s->kind = Source::Kind::Table;
        s->table = name("表名");
        s->alias = optionalAlias();
        return s;
    }

    // ---- expressions, lowest precedence first ----

    ExprPtr binary(const QString& op, ExprPtr a, ExprPtr b, int pos)
    {
        auto e = std::make_shared<Expr>();
        e->kind = Expr::Kind::Binary;
        e->op = op;
        // Each operator sits one level above its taller operand. A chain like a+b+c+... therefore
        // grows by one per operator, and kMaxHeight limits long chains that the loops below build
        // without recursing.
        e->height = 1 + std::max(a->height, b->height);
        if (e->height > kMaxHeight)
            fail(QStringLiteral("表达式太长"));
        e->args = {std::move(a), std::move(b)};
        e->pos = pos;
        return e;
    }

    // Nesting is bounded so that a text typed in the SQL console cannot exhaust the stack.
    struct Depth {
        int& d;
        // enter returns a prvalue, so C++17 guaranteed elision builds the guard in place. The
        // count is raised once and lowered once when the caller's scope ends, including when an
        // exception unwinds.
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    };
    Depth enter()
    {
        // kMaxDepth is checked before the increment, so at most 300 guards are active at once.
        if (m_depth >= kMaxDepth)
            fail(QStringLiteral("表达式嵌套太深"));
        return Depth(m_depth);
    }

    ExprPtr expr()
    {
        // Precedence from lowest to highest: IMP, EQV, XOR, OR, AND, NOT, comparisons, &, + -,
        // MOD, \, * /, unary sign, ^. All binary levels associate to the left.
        const Depth depth = enter();
        return impExpr();
    }

    ExprPtr impExpr()
    {
        ExprPtr e = eqvExpr();
        while (peek().isWord("IMP")) {
            const int pos = next().pos;
            e = binary(QStringLiteral("IMP"), e, eqvExpr(), pos);
        }
        return e;
    }
    ExprPtr eqvExpr()
    {
        ExprPtr e = xorExpr();
        while (peek().isWord("EQV")) {
            const int pos = next().pos;
            e = binary(QStringLiteral("EQV"), e, xorExpr(), pos);
        }
        return e;
    }
    ExprPtr xorExpr()
    {
        ExprPtr e = orExpr();
        while (peek().isWord("XOR")) {
            const int pos = next().pos;
            e = binary(QStringLiteral("XOR"), e, orExpr(), pos);
        }
        return e;
    }
    ExprPtr orExpr()
    {
        ExprPtr e = andExpr();
        while (peek().isWord("OR")) {
            const int pos = next().pos;
            e = binary(QStringLiteral("OR"), e, andExpr(), pos);
        }
        return e;
    }
    ExprPtr andExpr()
    {
        ExprPtr e = notExpr();
        while (peek().isWord("AND")) {
            const int pos = next().pos;
            e = binary(QStringLiteral("AND"), e, notExpr(), pos);
        }
        return e;
    }
    ExprPtr notExpr()
    {
        const Depth depth = enter();
        // NOT recurses, so NOT NOT x nests. Its operand is a whole comparison, so NOT a = b means
        // NOT (a = b).
        if (peek().isWord("NOT")) {
            auto e = std::make_shared<Expr>();
            e->pos = next().pos;
            e->kind = Expr::Kind::Unary;
            e->op = QStringLiteral("NOT");
            e->args.push_back(notExpr());
            return e;
        }
        return comparison();
    }

    ExprPtr comparison()
    {
        ExprPtr e = concat();
        for (;;) {
            const Token& t = peek();
            const int pos = t.pos;
            // Comparisons chain to the left: a = b = c reads as (a = b) = c.
            if (t.kind == Tok::Op &&
                (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("<") ||
                 t.text == QLatin1String(">") || t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
                const QString op = next().text;
                e = binary(op, e, concat(), pos);
                continue;
            }
            bool negated = false;
            // NOT is taken here only when LIKE, IN or BETWEEN follows. Otherwise it is left for
            // the caller.
            if (t.isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("IN") || peek(1).isWord("BETWEEN"))) {
                negated = true;
                ++m_at;
            }
            auto p = std::make_shared<Expr>();
            p->pos = pos;
            p->negated = negated;
            if (accept("LIKE")) {
                p->kind = Expr::Kind::Like;
                p->args = {e, concat()};
            } else if (accept("BETWEEN")) {
                p->kind = Expr::Kind::Between;
                ExprPtr low = concat();
                // The AND of BETWEEN is consumed here, and both bounds are parsed at concat level.
                // Thus x BETWEEN 1 AND 5 AND y reads as (x BETWEEN 1 AND 5) AND y.
                expect("AND");
                p->args = {e, low, concat()};
            } else if (accept("IN")) {
                p->kind = Expr::Kind::In;
                p->args.push_back(e);
                expectOp("(");
                // IN (SELECT ...) stores the subquery in sub, and args holds only the tested
                // value. A list puts each item after it in args.
                if (peek().isWord("SELECT")) {
                    p->sub = query();
                } else {
                    do {
                        p->args.push_back(expr());
                    } while (acceptOp(","));
                }
                expectOp(")");
            } else if (!negated && accept("IS")) {
                p->kind = Expr::Kind::IsNull;
                // IS NOT NULL is stored as a negated IsNull node.
                p->negated = accept("NOT");
                expect("NULL");
                p->args.push_back(e);
            } else {
                if (negated)
                    fail(QStringLiteral("NOT 后缺少 LIKE、IN 或 BETWEEN"));
                return e;
            }
            e = p;
        }
    }

    ExprPtr concat()
    {
        ExprPtr e = additive();
        // & binds below + and -, so a & b + c joins a with the sum. It binds above comparisons, so
        // a & b = c compares the joined text.
        while (peek().isOp("&")) {
            const int pos = next().pos;
            e = binary(QStringLiteral("&"), e, additive(), pos);
        }
        return e;
    }
    ExprPtr additive()
    {
        ExprPtr e = modulo();
        while (peek().isOp("+") || peek().isOp("-")) {
            const Token& t = next();
            e = binary(t.text, e, modulo(), t.pos);
        }
        return e;
    }
    ExprPtr modulo()
    {
        ExprPtr e = intDivision();
        while (peek().isWord("MOD")) {
            const int pos = next().pos;
            e = binary(QStringLiteral("MOD"), e, intDivision(), pos);
        }
        return e;
    }
    ExprPtr intDivision()
    {
        ExprPtr e = multiplicative();
        while (peek().isOp("\\")) {
            const int pos = next().pos;
            e = binary(QStringLiteral("\\"), e, multiplicative(), pos);
        }
        return e;
    }
    ExprPtr multiplicative()
    {
        ExprPtr e = unary();
        while (peek().isOp("*") || peek().isOp("/")) {
            const Token& t = next();
            e = binary(t.text, e, unary(), t.pos);
        }
        return e;
    }
    ExprPtr unary()
    {
        const Depth depth = enter();
        // A sign binds looser than ^: -2^2 is -(2^2) = -4, while 2^-1 takes its sign in power.
        if (peek().isOp("-") || peek().isOp("+")) {
            const Token& t = next();
            auto e = std::make_shared<Expr>();
            e->kind = Expr::Kind::Unary;
            e->op = t.text;
            e->pos = t.pos;
            e->args.push_back(unary());
            return e;
        }
        return power();
    }
    ExprPtr power()
    {
        ExprPtr e = primary();
        // Left to right: 2^3^2 is (2^3)^2 = 64.
        while (peek().isOp("^")) {
            const int pos = next().pos;
            // the exponent may carry its own sign: 2^-1
            ExprPtr exponent;
            if (peek().isOp("-") || peek().isOp("+")) {
                const Token& t = next();
                exponent = std::make_shared<Expr>();
                exponent->kind = Expr::Kind::Unary;
                exponent->op = t.text;
                exponent->pos = t.pos;
                // The signed exponent takes a single primary, so 2^-3*4 is (2^-3)*4.
                exponent->args.push_back(primary());
            } else {
                exponent = primary();
            }
            e = binary(QStringLiteral("^"), e, exponent, pos);
        }
        return e;
    }

    ExprPtr primary()
    {
        auto e = std::make_shared<Expr>();
        const Token& t = peek();
        e->pos = t.pos;
        switch (t.kind) {
        case Tok::Number:
            e->kind = Expr::Kind::Number;
            e->text = next().text;
            return e;
        case Tok::String:
            e->kind = Expr::Kind::String;
            e->text = next().text;
            return e;
        case Tok::Date:
            e->kind = Expr::Kind::Date;
            e->text = next().text;
            return e;
        case Tok::Param:
            next();
            e->kind = Expr::Kind::Param;
            // Each ? is numbered by its place in the text: the first is "1", the next "2", and so
            // on across subqueries and bracketed derived tables.
            e->text = QString::number(++m_params);
            return e;
        case Tok::Op:
            // A lone * as an operand, as in SELECT *. COUNT(*) is handled with the call below.
            if (t.isOp("*")) {
                next();
                e->kind = Expr::Kind::Star;
                return e;
            }
            if (acceptOp("(")) {
                // "(" followed by SELECT is a scalar subquery. Any other "(" groups an expression
                // and leaves no node of its own.
                if (peek().isWord("SELECT")) {
                    e->kind = Expr::Kind::Subquery;
                    e->sub = query();
                    expectOp(")");
                    return e;
                }
                ExprPtr inner = expr();
                expectOp(")");
                return inner;
            }
            // fail never returns, so this case does not fall through.
            fail(QStringLiteral("缺少表达式"));
        case Tok::End:
            fail(QStringLiteral("缺少表达式"));
        case Tok::Ident:
            if (accept("NULL")) {
                e->kind = Expr::Kind::Null;
                return e;
            }
            if (accept("TRUE") || accept("YES")) {
                e->kind = Expr::Kind::Bool;
                e->text = QStringLiteral("1");
                return e;
            }
            if (accept("FALSE") || accept("NO")) {
                e->kind = Expr::Kind::Bool;
                e->text = QStringLiteral("0");
                return e;
            }
            // NOT where an operand stands, as in x = Not y, takes a whole comparison as its
            // operand.
            if (peek().isWord("NOT")) {
                // Not where an operand stands, as in x = Not y: it takes what follows
                return notExpr();
            }
            if (accept("EXISTS")) {
                expectOp("(");
                e->kind = Expr::Kind::Exists;
                e->sub = query();
                expectOp(")");
                return e;
            }
            // Left( and Right( are functions; the join words never stand before "("
            if (peek(1).isOp("(") && (!t.reserved || t.isWord("LEFT") || t.isWord("RIGHT"))) {
                e->kind = Expr::Kind::Call;
                e->text = next().text;
                next();  // (
                if (acceptOp(")"))
                    return e;
                // COUNT(*) sets star and leaves args empty.
                if (peek().isOp("*") && peek(1).isOp(")")) {
                    e->star = true;
                    m_at += 2;
                    return e;
                }
                // Count(DISTINCT x) marks the call as distinct.
                if (accept("DISTINCT"))
                    e->distinct = true;
                do {
                    e->args.push_back(expr());
                } while (acceptOp(","));
                expectOp(")");
                return e;
            }
            break;
        case Tok::Quoted:
            break;
        }
        // A column: name, or qualifier.name, or qualifier.*; "!" works like the dot.
        const QString first = name("名称");
        // "!" works as the dot: a!b gives qualifier a and column b. After either one, * selects
        // all columns of the qualifier.
        if (peek().isOp(".") || peek().isOp("!")) {
            next();
            e->qualifier = first;
            if (acceptOp("*")) {
                e->kind = Expr::Kind::Star;
                return e;
            }
            e->kind = Expr::Kind::Column;
            e->text = memberName();
            return e;
        }
        e->kind = Expr::Kind::Column;
        e->text = first;
        return e;
    }

    // ---- data changes ----

    void insert(Statement& st)
    {
        st.kind = Statement::Kind::Insert;
        expect("INTO");
        st.table = name("表名");
        // "(" without SELECT after it opens a column list. "INSERT INTO t (SELECT ...)" goes on to
        // the query branch instead.
        if (peek().isOp("(") && !peek(1).isWord("SELECT")) {
            next();
            do {
                QString column = name("列名");
                // A qualified column t.col keeps only col.
                if (acceptOp("."))  // t.col
                    column = memberName();
                st.columns.push_back(column);
            } while (acceptOp(","));
            expectOp(")");
        }
        // VALUES takes a single row. Without VALUES, a query supplies the rows.
        if (accept("VALUES")) {
            expectOp("(");
            std::vector<ExprPtr> row;
            do {
                row.push_back(expr());
            } while (acceptOp(","));
            expectOp(")");
            st.values.push_back(std::move(row));
        } else {
            st.select = query();
        }
    }

    void update(Statement& st)
    {
        st.kind = Statement::Kind::Update;
        // The target may be a join, as in UPDATE a INNER JOIN b ON ... SET a.x = b.y.
        st.updateSource = joined();
        expect("SET");
        do {
            // Read with primary so that qualified columns such as a.x are accepted. Literals,
            // calls and the like fail the check below.
            ExprPtr column = primary();
            if (column->kind != Expr::Kind::Column)
                fail(QStringLiteral("SET 后缺少列名"));
            expectOp("=");
            st.assignments.emplace_back(column, expr());
        } while (acceptOp(","));
        if (accept("WHERE"))
            st.where = expr();
    }

    void remove(Statement& st)
    {
        st.kind = Statement::Kind::Delete;
        // Tokens between DELETE and FROM are skipped unchecked, so "DELETE *", "DELETE t.*" and
        // "DELETE t.col" all delete whole rows.
        if (!peek().isWord("FROM")) {
            // DELETE *, DELETE t.*: the rows of the table named after FROM
            while (!peek().isWord("FROM") && peek().kind != Tok::End)
                next();
        }
        expect("FROM");
        st.table = name("表名");
        st.alias = optionalAlias();
        if (accept("WHERE"))
            st.where = expr();
    }

    // ---- schema changes ----

    ColumnDef columnDef()
    {
        ColumnDef c;
        c.name = name("列名");
        // The type must be a bare word. It is stored in upper case, so text and TEXT compare
        // equal.
        if (peek().kind != Tok::Ident)
            fail(QStringLiteral("缺少列的类型"));
        c.type = next().text.toUpper();
        if (acceptOp("(")) {
            if (peek().kind != Tok::Number)
                fail(QStringLiteral("缺少类型的长度"));
            c.size = next().text;
            // A scale is read and dropped: DECIMAL(10,2) keeps size "10".
            if (acceptOp(",")) {
                if (peek().kind != Tok::Number)
                    fail(QStringLiteral("缺少类型的小数位数"));
                next();
            }
            expectOp(")");
        }
        // Modifiers may come in any order or repeat. A plain NULL is accepted and changes nothing.
        for (;;) {
            if (accept("NOT")) {
                expect("NULL");
                c.notNull = true;
            } else if (accept("NULL")) {
            } else if (accept("PRIMARY")) {
                expect("KEY");
                c.primaryKey = true;
            } else if (accept("CONSTRAINT")) {
                // The constraint name is read and dropped. PRIMARY KEY is the only constraint
                // supported.
                name("约束名");
                if (accept("PRIMARY")) {
                    expect("KEY");
                    c.primaryKey = true;
                } else {
                    fail(QStringLiteral("不支持的约束"));
                }
            } else {
                break;
            }
        }
        return c;
    }

    void alter(Statement& st)
    {
        expect("TABLE");
        st.table = name("表名");
        if (accept("ALTER")) {
            // The COLUMN word is optional after ALTER, ADD and DROP.
            accept("COLUMN");
            st.kind = Statement::Kind::AlterColumn;
            st.columnDefs.push_back(columnDef());
        } else if (accept("ADD")) {
            accept("COLUMN");
            st.kind = Statement::Kind::AddColumn;
            st.columnDefs.push_back(columnDef());
        } else if (accept("DROP")) {
            accept("COLUMN");
            st.kind = Statement::Kind::DropColumn;
            ColumnDef c;
            c.name = name("列名");
            st.columnDefs.push_back(c);
        } else {
            fail(QStringLiteral("不支持的 ALTER TABLE"));
        }
    }

    void create(Statement& st)
    {
        if (accept("TABLE")) {
            st.kind = Statement::Kind::CreateTable;
            st.table = name("表名");
            expectOp("(");
            do {
                st.columnDefs.push_back(columnDef());
            } while (acceptOp(","));
            expectOp(")");
            return;
        }
        // Anything but TABLE after CREATE must be [UNIQUE] INDEX. Other words, such as VIEW, fail
        // at expect("INDEX").
        st.unique = accept("UNIQUE");
        expect("INDEX");
        st.kind = Statement::Kind::CreateIndex;
        st.index = name("索引名");
        expect("ON");
        st.table = name("表名");
        expectOp("(");
        do {
            st.columns.push_back(name("列名"));
            bool desc = accept("DESC");
            if (!desc)
                accept("ASC");
            // descending runs parallel to columns: entry i tells whether column i is sorted
            // descending.
            st.descending.push_back(desc);
        } while (acceptOp(","));
        expectOp(")");
    }

    void drop(Statement& st)
    {
        if (accept("TABLE")) {
            st.kind = Statement::Kind::DropTable;
            st.table = name("表名");
            return;
        }
        // Jet's form is DROP INDEX name ON table, so the table is read too.
        expect("INDEX");
        st.kind = Statement::Kind::DropIndex;
        st.index = name("索引名");
        expect("ON");
        st.table = name("表名");
    }
};

}  // namespace

// A fresh Parser is built for each call. sql stays alive for the whole call, which keeps m_sql
// valid.
Statement parseStatement(const QString& sql) { return Parser(sql).statement(); }

SelectPtr parseQuery(const QString& sql) { return Parser(sql).wholeQuery(); }

}  // namespace db::jet
