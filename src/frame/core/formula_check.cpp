/*
 * Checks an arithmetic formula from the formula editor one character at a time, after numberItems
 * has replaced every item name by its index between blanks. numberItems marks each character of
 * the text with the item that claims it, then rebuilds the text and records which output
 * characters came from an item. CheckFormula walks that numbered text, keeping a running
 * parenthesis depth, and returns at the first rule broken. It uses fromItem so that an item
 * numbered 0 is not taken as a division by zero.
 */
#include "frame/core/formula_check.h"

#include <algorithm>
#include <vector>

namespace {

const QString kIllegal = QStringLiteral("算式不合法,请重新输入公式。");
const QString kTwoOperators = QStringLiteral("两个运算符相邻出错,请重新输入公式。");
const QString kDivideByZero = QStringLiteral("被零除错误,请重新输入公式。");
const QString kTwoItems = QStringLiteral("两个项目相邻出错,请重新输入公式。");
const QString kEmptyParens = QStringLiteral("出现\"()\",请重新输入公式。");
const QString kIllegalChar = QStringLiteral("含有非法字符,请重新输入公式。");
const QString kParens = QStringLiteral("括号前后不匹配,请重新输入公式。");

bool isOperator(QChar c) { return QStringLiteral("*+-./").contains(c); }
bool isArith(QChar c) { return QStringLiteral("*+-/").contains(c); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The numbered text and, per character, whether it stands for an item.
struct Numbered {
    QString text;
    std::vector<bool> fromItem;
};

// Longer names claim characters first, and the stable sort keeps list order among names of equal
// length. Example: items {"Price","UnitPrice"} and text "UnitPrice*2" give " 1 *2", because the
// "Price" inside the already claimed "UnitPrice" is not free.
Numbered numberItems(const QString& text, const QStringList& items)
{
    std::vector<int> order;
    for (int i = 0; i < items.size(); ++i)
        if (!items[i].isEmpty())
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return items[a].size() > items[b].size(); });
    // Item marks per character of the text: -1 typed, else the item index.
    std::vector<int> mark(text.size(), -1);
    for (int index : order) {
        const QString& name = items[index];
        qsizetype from = 0;
        while ((from = text.indexOf(name, from)) >= 0) {
            const bool free = std::all_of(mark.begin() + from, mark.begin() + from + name.size(),
                                          [](int m) { return m < 0; });
            if (free)
                std::fill(mark.begin() + from, mark.begin() + from + name.size(), index);
            // A claimed match skips its whole length; a match overlapping earlier claims moves on
            // by one character, so a later free occurrence of the same name is still found.
            from += free ? name.size() : 1;
        }
    }
    Numbered out;
    for (qsizetype i = 0; i < text.size();) {
        if (mark[i] < 0) {
            out.text += text[i];
            out.fromItem.push_back(false);
            ++i;
            continue;
        }
        const int index = mark[i];
        const QString number = QLatin1Char(' ') + QString::number(index) + QLatin1Char(' ');
        out.text += number;
        // Adds one entry per character of the inserted " n ", so fromItem stays exactly as long as
        // out.text.
        out.fromItem.insert(out.fromItem.end(), number.size(), true);
        i += items[index].size();
    }
    return out;
}

FormulaCheck fail(const QString& message, bool isError = false)
{
    FormulaCheck check;
    check.message = message;
    check.messageIsError = isError;
    return check;
}

}  // namespace

QString NumberItems(const QString& text, const QStringList& items) { return numberItems(text, items).text; }

FormulaCheck CheckFormula(const QString& formula, const QStringList& items)
{
    // A text of only blanks returns before numbering, with valid false and no message.
    if (formula.trimmed().isEmpty()) {
        FormulaCheck blank;
        blank.isBlank = true;
        return blank;
    }
    const Numbered numbered = numberItems(formula, items);
    const QString& s = numbered.text;
    const qsizetype n = s.size();
    int depth = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        const bool first = i == 0;
        const bool last = i == n - 1;
        const QChar p = first ? QChar() : s[i - 1];
        const QChar next = last ? QChar() : s[i + 1];
        // The '.' counts as an operator here, so a formula such as ".5" or "5." is refused as
        // illegal.
        if ((first || last) && isOperator(c))
            return fail(kIllegal);
        if (!first && isOperator(c) && isOperator(p))
            return fail(kTwoOperators);
        if (isDigit(c)) {
            // Looks back over blanks to the previous non-blank character, so an item number
            // wrapped in blanks is still seen next to its operator or operand.
            qsizetype d = i - 1;
            while (d >= 0 && s[d] == QLatin1Char(' '))
                --d;
            // Only the start of a number (or an item) is an operand of its own.
            const bool startsOperand = first || !(isDigit(p) || p == QLatin1Char('.'));
            // Example: "3/0" fails at the "0". In "3/ 0 ", where the 0 is an item's index, the
            // number came from an item and is not tested.
            if (startsOperand && d >= 0 && s[d] == QLatin1Char('/') && !numbered.fromItem[i]) {
                qsizetype end = i;
                while (end < n && (isDigit(s[end]) || s[end] == QLatin1Char('.')))
                    ++end;
                if (s.mid(i, end - i).toDouble() == 0)
                    return fail(kDivideByZero);
            }
            // A number that starts an operand and is separated from an earlier digit only by
            // blanks fails. Example: two items typed together, "AB", become " 0  1 "; at the "1"
            // the look-back crosses the blanks to the "0".
            if (startsOperand && d >= 0 && d < i - 1 && (isDigit(s[d]) || s[d] == QLatin1Char('.')))
                return fail(kTwoItems);
        }
        if (c == QLatin1Char(')') && p == QLatin1Char('('))
            return fail(kEmptyParens);
        if (!isDigit(c) && c != QLatin1Char(' ') && c != QLatin1Char('(') && c != QLatin1Char(')') && !isOperator(c))
            return fail(kIllegalChar);
        if (c == QLatin1Char('(')) {
            ++depth;
            // A '(' must open the text or follow another '(' or an arithmetic operator. This is
            // the only rule whose message is flagged as an error.
            if (!first && p != QLatin1Char('(') && !isArith(p))
                return fail(kParens, true);
            // An empty pair is reported at its ")" by its own message.
            if (isArith(next))
                return fail(kIllegal);
        }
        if (c == QLatin1Char(')')) {
            --depth;
            if (isArith(p))
                return fail(kParens);
            // After a ')' only the end of the text, another ')' or an arithmetic operator may
            // come.
            if (!last && next != QLatin1Char(')') && !isArith(next))
                return fail(kIllegal);
            // A ')' with no open '(' gets the parenthesis message, unless one of its neighbour
            // rules above returned first.
            if (depth < 0)
                return fail(kParens);
        }
    }
    // Any '(' still open at the end fails here.
    if (depth != 0)
        return fail(kParens);
    FormulaCheck ok;
    ok.valid = true;
    return ok;
}
