/*
 * Parses filter text in the ADO style, such as "[Name] like 'A*' and (Qty > 5 or Paid = True)",
 * and evaluates it against rows the caller supplies. The constructor tokenizes the text and parses
 * it into a flat vector of nodes that point to each other by index, keeping each field name once
 * in m_fields. bind then takes one field kind per name, in fieldNames order, and turns each
 * literal into a number, date, text or pattern. matches evaluates one row through a callback that
 * returns a field's value by that same index, and errors throw DbError with a 1-based character
 * position.
 */
#include "platform/db/ado_filter.h"

#include "platform/db/db_error.h"
#include "platform/db/field_value.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

// Like stays apart from Equal only until bind; a Like without wildcards then compares exactly like
// Equal.
enum class Op { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like };

enum class LiteralKind { Text, Number, Date };

// One lexical unit; an End token closes every token list, so the parser can always peek one past
// the last real token.
struct Token {
    enum Type { End, Name, Text, Number, Date, Operator, Open, Close } type = End;
    QString text;
    int position = 0;  // 1-based character position, for messages
};

[[noreturn]] void fail(const QString& reason, int position)
{
    // Every syntax and binding error leaves through this DbError.
    throw DbError(QStringLiteral("过滤条件错误（第 %1 个字符）：%2").arg(position).arg(reason));
}

// Any non-ASCII character counts as a name character, so Chinese field names need no brackets.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() > 0x7f; }

std::vector<Token> tokenize(const QString& text)
{
    std::vector<Token> tokens;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token token;
        // Positions count from 1, so an error at the first character reports 1.
        token.position = i + 1;
        if (c == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == QLatin1Char('\'')) {
                    // Inside quotes a doubled quote stands for one quote, so 'O''Brien' gives
                    // O'Brien.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('\'')) {
                        token.text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                token.text += text.at(i++);
            }
            if (!closed)
                fail(QStringLiteral("文本值缺少结束的单引号"), token.position);
            token.type = Token::Text;
        } else if (c == QLatin1Char('#')) {
            // A date takes everything up to the next # and is not checked here; the parser checks
            // it with parseDateTime.
            const int end = text.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0)
                fail(QStringLiteral("日期值缺少结束的 #"), token.position);
            token.type = Token::Date;
            token.text = text.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == QLatin1Char('[')) {
            const int end = text.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                fail(QStringLiteral("字段名缺少结束的 ]"), token.position);
            token.type = Token::Name;
            // Brackets allow spaces and other characters in names, and the inner text is trimmed,
            // so [ Qty ] is Qty.
            token.text = text.mid(i + 1, end - i - 1).trimmed();
            if (token.text.isEmpty())
                fail(QStringLiteral("字段名为空"), token.position);
            i = end + 1;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            token.type = c == QLatin1Char('(') ? Token::Open : Token::Close;
            ++i;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            token.type = Token::Operator;
            token.text = c;
            ++i;
            // Only < and > take a second character, giving <=, >= and <>; "==" becomes two =
            // tokens.
            if (i < n && c != QLatin1Char('=') &&
                (text.at(i) == QLatin1Char('=') || (c == QLatin1Char('<') && text.at(i) == QLatin1Char('>')))) {
                token.text += text.at(i);
                ++i;
            }
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) &&
                                   i + 1 < n && (text.at(i + 1).isDigit() || text.at(i + 1) == QLatin1Char('.')))) {
            // A sign or dot starts a number only before a digit or dot, so "-5" and ".5" are
            // numbers, while a lone "-" fails as an invalid character.
            int j = i + 1;
            while (j < n && (text.at(j).isDigit() || text.at(j) == QLatin1Char('.')))
                ++j;
            token.type = Token::Number;
            token.text = text.mid(i, j - i);
            bool ok = false;
            token.text.toDouble(&ok);
            if (!ok || (j < n && isNameChar(text.at(j))))
                fail(QStringLiteral("无效的数值"), token.position);
            i = j;
        } else if (isNameChar(c)) {
            int j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            token.type = Token::Name;
            token.text = text.mid(i, j - i);
            i = j;
        } else {
            fail(QStringLiteral("无效的字符 '%1'").arg(c), token.position);
        }
        tokens.push_back(token);
    }
    Token end;
    end.position = n + 1;
    // The End token sits one past the text, so errors about a missing value point just after the
    // last character.
    tokens.push_back(end);
    return tokens;
}

bool isKeyword(const Token& token, const char* word)
{
    // Keywords are names compared without case, so AND, or and LIKE all count.
    return token.type == Token::Name && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A Like pattern walked character by character: * and % are wildcards, and
// [c] stands for the character c itself, so that a typed * or % can be sought.
template <typename F>
void walkPattern(const QString& pattern, F onChar)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A bracket is an escape only when exactly one character sits between [ and ]; "[ab]" is
        // taken literally, one character at a time.
        if (c == QLatin1Char('[') && i + 2 < pattern.size() && pattern[i + 2] == QLatin1Char(']')) {
            onChar(pattern[i + 1], false);
            i += 2;
        } else {
            onChar(c, c == QLatin1Char('*') || c == QLatin1Char('%'));
        }
    }
}

bool hasWildcard(const QString& pattern)
{
    bool any = false;
    walkPattern(pattern, [&](QChar, bool wildcard) { any = any || wildcard; });
    return any;
}

// The text a pattern without wildcards stands for.
QString patternText(const QString& pattern)
{
    QString text;
    // Escapes are unwrapped, so "A[*]" gives "A*".
    walkPattern(pattern, [&](QChar c, bool) { text += c; });
    return text;
}

// A Like pattern as an anchored, case-insensitive expression: * and % match any run.
QRegularExpression likeExpression(const QString& pattern)
{
    QString expression;
    QString literal;
    // Each literal run between wildcards is escaped as a whole. For example, "a.b*" becomes a\.b.*
    // anchored at both ends, which matches "a.bcd" but not "axb".
    walkPattern(pattern, [&](QChar c, bool wildcard) {
        if (wildcard) {
            expression += QRegularExpression::escape(literal) + QStringLiteral(".*");
            literal.clear();
        } else {
            literal += c;
        }
    });
    expression += QRegularExpression::escape(literal);
    // Because of DotMatchesEverythingOption, a * also spans line breaks in multi-line values.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// Like shares Equal's branch because only a Like without wildcards reaches a plain comparison.
template <typename T>
bool compare(Op op, const T& a, const T& b)
{
    switch (op) {
    case Op::Equal:
    case Op::Like:
        return a == b;
    case Op::NotEqual:
        return a != b;
    case Op::Less:
        return a < b;
    case Op::Greater:
        return a > b;
    case Op::LessEqual:
        return a <= b;
    case Op::GreaterEqual:
        return a >= b;
    }
    return false;
}

}  // namespace

// One node of the parse tree, kept in m_nodes and addressed by index. And and Or use children,
// Compare uses the remaining fields, and the part from mode on is filled by bind.
struct AdoFilter::Node {
    enum Type { And, Or, Compare } type = Compare;
    std::vector<int> children;  // And, Or: the terms joined, in order
    // A comparison: field op literal.
    int field = -1;
    Op op = Op::Equal;
    LiteralKind literalKind = LiteralKind::Text;
    QString literal;  // as written
    QString text;     // what the field is compared with: for Like, the text of the pattern
    int position = 0;
    // Bound to the field's kind.
    enum Mode { Unbound, AsText, AsNumber, AsDate, AsPattern } mode = Unbound;
    // The kind last passed to bind for this field; Unknown until bind runs.
    FieldKind kind = FieldKind::Unknown;
    double number = 0;
    QDateTime date;
    QRegularExpression pattern;
};

namespace {

// Recursive descent: or := and (OR and)*; and := primary (AND primary)*;
// primary := '(' or ')' | field op value.
class Parser {
public:
    // Appends nodes and field names to the filter's own containers as it goes, so the indexes it
    // returns point into m_nodes.
    Parser(std::vector<Token> tokens, std::vector<AdoFilter::Node>& nodes, QStringList& fields)
        : m_tokens(std::move(tokens)), m_nodes(nodes), m_fields(fields)
    {
    }

    int parse()
    {
        const int root = parseOr();
        // After a full expression only End may follow, so a stray ")" or two conditions side by
        // side, such as "A=1 B=2", are reported here.
        if (peek().type != Token::End)
            fail(peek().type == Token::Close ? QStringLiteral("多余的右括号")
                                             : QStringLiteral("条件之间缺少 AND 或 OR"),
                 peek().position);
        return root;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    const Token& take() { return m_tokens[m_pos++]; }

    // Nodes are appended children first, so a node's children always have lower indexes than the
    // node itself.
    int add(AdoFilter::Node node)
    {
        m_nodes.push_back(std::move(node));
        return int(m_nodes.size()) - 1;
    }

    // Terms joined by one operator make one node, so that a long chain is
    // flat and never a deep tree.
    int join(AdoFilter::Node::Type type, std::vector<int> terms)
    {
        // A single term is returned as it is, so "A=1" makes one Compare node with no And or Or
        // around it.
        if (terms.size() == 1)
            return terms.front();
        AdoFilter::Node node;
        node.type = type;
        node.children = std::move(terms);
        return add(std::move(node));
    }

    int parseOr()
    {
        // OR binds looser than AND: "A=1 or B=2 and C=3" gives Or(A=1, And(B=2, C=3)).
        std::vector<int> terms{parseAnd()};
        while (isKeyword(peek(), "or")) {
            take();
            terms.push_back(parseAnd());
        }
        return join(AdoFilter::Node::Or, std::move(terms));
    }

    int parseAnd()
    {
        std::vector<int> terms{parsePrimary()};
        while (isKeyword(peek(), "and")) {
            take();
            terms.push_back(parsePrimary());
        }
        return join(AdoFilter::Node::And, std::move(terms));
    }

    int parsePrimary()
    {
        const Token& first = take();
        if (first.type == Token::Open) {
            // nesting is bounded, like that of SQL statements, so that no text exhausts the stack
            if (m_depth >= kMaxDepth)
                fail(QStringLiteral("括号嵌套太深"), first.position);
            // The depth is taken back after the inner expression, so it counts only the open
            // parentheses on the current path: 300 nested pairs pass and the 301st fails.
            ++m_depth;
            const int inner = parseOr();
            --m_depth;
            if (peek().type != Token::Close)
                fail(QStringLiteral("缺少右括号"), peek().position);
            take();
            return inner;
        }
        // A keyword can't open a condition, so "and A=1" fails with "此处应为字段名", while End gives
        // "条件不完整".
        if (first.type != Token::Name || isKeyword(first, "and") || isKeyword(first, "or") ||
            isKeyword(first, "like"))
            fail(first.type == Token::End ? QStringLiteral("条件不完整") : QStringLiteral("此处应为字段名"),
                 first.position);
        AdoFilter::Node node;
        node.position = first.position;
        int field = -1;
        // Field names match without case and are stored once, in the spelling first seen, so
        // "qty>1 and QTY<9" uses index 0 twice.
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields.at(i).compare(first.text, Qt::CaseInsensitive) == 0)
                field = i;
        }
        if (field < 0) {
            m_fields.append(first.text);
            field = int(m_fields.size()) - 1;
        }
        node.field = field;

        const Token& op = take();
        // Like arrives as a Name token and is recognised by keyword; the table below covers all
        // six operator texts the tokenizer can produce.
        if (isKeyword(op, "like")) {
            node.op = Op::Like;
        } else if (op.type == Token::Operator) {
            static const struct {
                const char* text;
                Op op;
            } ops[] = {{"=", Op::Equal},      {"<>", Op::NotEqual},     {"<", Op::Less},
                       {">", Op::Greater},    {"<=", Op::LessEqual},    {">=", Op::GreaterEqual}};
            for (const auto& entry : ops) {
                if (op.text == QLatin1String(entry.text))
                    node.op = entry.op;
            }
        } else {
            fail(QStringLiteral("字段 %1 后缺少比较运算符").arg(first.text), op.position);
        }

        const Token& value = take();
        switch (value.type) {
        case Token::Text:
            node.literalKind = LiteralKind::Text;
            break;
        case Token::Number:
            node.literalKind = LiteralKind::Number;
            break;
        case Token::Name:  // True and False stand unquoted
            // Any other bare word fails, so a comparison of one field with another, such as "A =
            // B", is rejected.
            if (!isKeyword(value, "true") && !isKeyword(value, "false"))
                fail(QStringLiteral("字段 %1 缺少比较值").arg(first.text), value.position);
            node.literalKind = LiteralKind::Text;
            break;
        case Token::Date:
            node.literalKind = LiteralKind::Date;
            // Only the syntax of the date is checked here; the literal is kept as text, and bind
            // parses it again.
            if (!parseDateTime(value.text))
                fail(QStringLiteral("无效的日期 #%1#").arg(value.text), value.position);
            break;
        default:
            fail(QStringLiteral("字段 %1 缺少比较值").arg(first.text), value.position);
        }
        node.literal = value.text;
        // Like needs a text literal, so a number or a #date# after it fails, while a bare True or
        // False passes as text.
        if (node.op == Op::Like && node.literalKind != LiteralKind::Text)
            fail(QStringLiteral("Like 的比较值应为单引号中的文本"), value.position);
        return add(std::move(node));
    }

    static constexpr int kMaxDepth = 300;
    std::vector<Token> m_tokens;
    std::vector<AdoFilter::Node>& m_nodes;
    QStringList& m_fields;
    size_t m_pos = 0;
    int m_depth = 0;
};

}  // namespace

AdoFilter::AdoFilter() = default;

AdoFilter::AdoFilter(const QString& text) : m_text(text)
{
    // Blank text leaves the filter without a root, so it matches every row; the text is kept as
    // written in either case.
    if (text.trimmed().isEmpty())
        return;
    Parser parser(tokenize(text), m_nodes, m_fields);
    m_root = parser.parse();
}

AdoFilter::~AdoFilter() = default;
AdoFilter::AdoFilter(const AdoFilter&) = default;
AdoFilter& AdoFilter::operator=(const AdoFilter&) = default;

// Empty means no root node, and matches then accepts every row without calling valueOf.
bool AdoFilter::isEmpty() const { return m_root < 0; }

// Names in first-use order; position i is the index that bind's kinds and matches' valueOf use for
// that field.
QStringList AdoFilter::fieldNames() const { return m_fields; }

// Decides once per comparison how rows will be compared, so type errors surface here rather than
// per row. The checks run in order: a Like with a wildcard becomes a pattern and only for
// non-numeric, non-date fields; a numeric or boolean field needs a literal that reads as such; a
// date field or a #date# literal compares as dates; everything else compares as text without case.
void AdoFilter::bind(const std::vector<FieldKind>& kinds)
{
    for (Node& node : m_nodes) {
        if (node.type != Node::Compare)
            continue;
        // A kinds vector shorter than fieldNames leaves the later fields Unknown, so they compare
        // as text, or as dates when the literal is a #date#.
        const FieldKind kind = node.field < int(kinds.size()) ? kinds[size_t(node.field)] : FieldKind::Unknown;
        const QString& fieldName = m_fields.at(node.field);
        node.kind = kind;
        const bool numeric = isNumericKind(kind) || kind == FieldKind::Boolean;
        // Like without a wildcard compares with the text its pattern stands for
        node.text = node.op == Op::Like ? patternText(node.literal) : node.literal;
        if (node.op == Op::Like && hasWildcard(node.literal)) {
            if (numeric || isDateKind(kind))
                fail(QStringLiteral("字段 %1 不是文本，不能用通配符比较").arg(fieldName), node.position);
            node.mode = Node::AsPattern;
            node.pattern = likeExpression(node.literal);
        } else if (numeric) {
            std::optional<double> number;
            // For a boolean field the literal must read through parseBoolean, for example True as
            // 1; a #date# literal is never accepted for a numeric field.
            if (kind == FieldKind::Boolean) {
                if (const auto flag = parseBoolean(node.text))
                    number = *flag ? 1.0 : 0.0;
            } else if (node.literalKind != LiteralKind::Date) {
                number = parseNumber(node.text);
            }
            if (!number)
                fail(QStringLiteral("'%1' 不能与数值字段 %2 比较").arg(node.literal, fieldName), node.position);
            node.mode = Node::AsNumber;
            node.number = *number;
        } else if (isDateKind(kind) || node.literalKind == LiteralKind::Date) {
            const auto date = parseDateTime(node.text);
            if (!date)
                fail(QStringLiteral("'%1' 不能与日期字段 %2 比较").arg(node.literal, fieldName), node.position);
            node.mode = Node::AsDate;
            node.date = *date;
        } else {
            node.mode = Node::AsText;
        }
    }
}

bool AdoFilter::matches(const std::function<QVariant(int)>& valueOf) const
{
    return m_root < 0 || matchesNode(m_root, valueOf);
}

bool AdoFilter::matchesNode(int index, const std::function<QVariant(int)>& valueOf) const
{
    const Node& node = m_nodes[size_t(index)];
    // And stops at the first false child and Or at the first true one, so later children's values
    // may never be asked for.
    if (node.type == Node::And)
        return std::all_of(node.children.begin(), node.children.end(),
                           [&](int child) { return matchesNode(child, valueOf); });
    if (node.type == Node::Or)
        return std::any_of(node.children.begin(), node.children.end(),
                           [&](int child) { return matchesNode(child, valueOf); });

    const QVariant value = valueOf(node.field);
    // A missing or null value fails every comparison, <> included, so both "A = 1" and "A <> 1"
    // are false for a null A.
    if (!value.isValid() || value.isNull())
        return false;
    switch (node.mode) {
    case Node::AsPattern:
        return node.pattern.match(fieldValueText(node.kind, value)).hasMatch();
    case Node::AsNumber: {
        // A boolean value reads as 1 or 0, and one that parseBoolean can't read counts as false,
        // that is 0.
        const auto number = node.kind == FieldKind::Boolean
                                ? std::optional<double>(parseBoolean(value).value_or(false) ? 1.0 : 0.0)
                                : parseNumber(value);
        return number && compare(node.op, *number, node.number);
    }
    case Node::AsDate: {
        // A QDate value is taken at midnight; any other value is parsed from its text, and an
        // unreadable one fails the comparison.
        const auto date = value.typeId() == QMetaType::QDate
                              ? std::optional<QDateTime>(QDateTime(value.toDate(), QTime(0, 0)))
                              : parseDateTime(value.toString());
        return date && compare(node.op, *date, node.date);
    }
    case Node::AsText:
    case Node::Unbound:
        break;
    }
    // Text and unbound nodes compare without case and turn the result into a comparison with 0;
    // for example, "b" > "A" holds because the order is positive.
    const int order = QString::compare(fieldValueText(node.kind, value), node.text, Qt::CaseInsensitive);
    return compare(node.op, order, 0);
}

}  // namespace db
