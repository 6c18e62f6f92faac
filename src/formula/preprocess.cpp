// Normalisation of the formula text into the token string: upper case,
// comments, "MOD" and "**", blanks, signs, FF expansion, the comma rewrite and
// the tokenizer.
#include "formula/compile_calc.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

// Text inserted by the FF expansion. It is lower case, which no user text is
// after the first pass, so user names can never reach the internal ones.
const char kFFOperator[] = "ff_SYS_";      // ff_SYS_k_LLLL: the three loop operators
const char kFFVariable[] = "const_ff_sys_x_";  // const_ff_sys_x_L: the integration variable

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isNameChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}
bool isBlankish(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isOperatorChar(char c)
{
    switch (c) {
    case '%': case '*': case '+': case ',': case '-': case '/': case '\\': case '^':
        return true;
    default:
        return false;
    }
}
bool startsWith(const std::string& s, std::size_t pos, const char* prefix)
{
    return s.compare(pos, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool isOneName(const std::string& s)
{
    if (s.empty() || !(isLetter(s[0]) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!isNameChar(c))
            return false;
    return true;
}

std::string fourDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

locale_t cLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

bool TCompile::Preprocess(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (AllowComments && !StripComments(text))
        return false;

    // Pass 1: white space, " MOD " and "#".
    {
        const std::string padded = "  " + text + "     ";
        std::string out;
        out.reserve(padded.size());
        const std::size_t last = text.size() + 2;  // the first blank behind the text
        for (std::size_t i = 0; i <= last; ++i) {
            char c = padded[i];
            if (c == '\t' || c == '\n' || c == '\r') {
                out.push_back(' ');
            } else if (c == 'M' && i > 0 && isBlankish(padded[i - 1]) && padded[i + 1] == 'O' && padded[i + 2] == 'D'
                       && isBlankish(padded[i + 3])) {
                out.push_back('%');
                i += 2;
            } else if (c == '#') {
                ErrorCode = 15;
                return false;
            } else {
                out.push_back(c);
            }
        }
        text = std::move(out);
    }
    // Pass 2: "**" is the power operator; longer runs of "*" stay and fail later.
    {
        const std::string padded = "  " + text + "  ";
        std::string out;
        out.reserve(padded.size());
        for (std::size_t i = 0; i < padded.size(); ++i) {
            char c = padded[i];
            if (c == '*' && padded[i + 1] == '*' && (i == 0 || padded[i - 1] != '*')
                && (i + 2 >= padded.size() || padded[i + 2] != '*')) {
                out.push_back('^');
                ++i;
            } else {
                out.push_back(c);
            }
        }
        text = std::move(out);
    }
    // Pass 3: blanks around operators, after "(" and before ")" go; others stay.
    {
        const std::string padded = "  " + text + "  ";
        std::string out;
        out.reserve(padded.size());
        for (std::size_t i = 0; i < padded.size();) {
            if (padded[i] != ' ') {
                out.push_back(padded[i++]);
                continue;
            }
            std::size_t j = i;
            while (j < padded.size() && padded[j] == ' ')
                ++j;
            char before = i > 0 ? padded[i - 1] : ' ';
            char after = j < padded.size() ? padded[j] : ' ';
            bool drop = isOperatorChar(before) || before == '(' || isOperatorChar(after) || after == ')';
            if (!drop)
                out.append(padded, i, j - i);
            i = j;
        }
        std::size_t b = out.find_first_not_of(' ');
        std::size_t e = out.find_last_not_of(' ');
        text = b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
    }
    // Signs: "+" at the start or after "(" or "," goes, "-" there becomes "0-".
    {
        std::string out;
        out.reserve(text.size() * 2);
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            bool signPlace = i == 0 || text[i - 1] == '(' || text[i - 1] == ',';
            if (signPlace && c == '+')
                continue;
            if (signPlace && c == '-')
                out.push_back('0');
            out.push_back(c);
        }
        text = std::move(out);
    }
    if (!ExpandFF(text) || ErrorCode != 0)
        return false;
    if (!RewriteCommas(text) || ErrorCode != 0)
        return false;
    return Tokenize(text) && ErrorCode == 0;
}

bool TCompile::StripComments(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            std::size_t e = text.find('}', i + 1);
            if (e == std::string::npos) {
                ErrorCode = 16;
                return false;
            }
            out.push_back(' ');
            i = e + 1;
        } else if (startsWith(text, i, "/*")) {
            std::size_t e = text.find("*/", i + 2);
            if (e == std::string::npos) {
                ErrorCode = 16;
                return false;
            }
            out.push_back(' ');
            i = e + 2;
        } else if (startsWith(text, i, "//")) {
            std::size_t e = text.find("\r\n", i + 2);
            out.push_back(' ');
            if (e == std::string::npos)
                break;
            i = e + 2;
        } else {
            out.push_back(text[i++]);
        }
    }
    text = std::move(out);
    return true;
}

// Every FF(A,B,X,F) or FF(A,B,X,N,F) call becomes
// ((A)ff_SYS_0_L(B)ff_SYS_1_L(N)ff_SYS_2_L((F')))
// with L the nesting level in four digits and F' the integrand with X replaced
// by the level's variable. One scan from left to right: A, B and N hold calls
// of the same level, which the scan expands as it passes them; F' is expanded
// by a nested call at the next level. The result is that of expanding the
// first call of the text again and again, in time linear in the text per level.
bool TCompile::ExpandFF(std::string& text)
{
    struct Call {
        std::size_t open = 0;  // its "("
        std::size_t close = std::string::npos;
        std::size_t commas[4] = {};  // the first commas outside inner parentheses
        int commaCount = 0;
    };
    std::vector<Call> calls;  // by position
    {
        std::vector<int> open;  // per "(" still open: its call, or -1
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '(') {
                const bool isCall = i >= 2 && text[i - 1] == 'F' && text[i - 2] == 'F' && (i == 2 || !isNameChar(text[i - 3]));
                if (isCall) {
                    calls.emplace_back();
                    calls.back().open = i;
                }
                open.push_back(isCall ? int(calls.size()) - 1 : -1);
            } else if (c == ')' && !open.empty()) {
                if (open.back() >= 0)
                    calls[std::size_t(open.back())].close = i;
                open.pop_back();
            } else if (c == ',' && !open.empty() && open.back() >= 0) {
                Call& call = calls[std::size_t(open.back())];
                if (call.commaCount < 4)
                    call.commas[call.commaCount] = i;
                ++call.commaCount;
            }
        }
    }
    if (calls.empty())
        return true;
    if (FFLevel >= formula::kMaxFFLevels) {
        ErrorCode = 12;
        return false;
    }

    const std::string level = fourDigits(FFLevel);
    // Calls whose A, B or N the scan is in, the innermost last; `stage` is the
    // argument being passed: 0 A, 1 B, 2 N.
    struct Open {
        std::size_t call;
        int stage;
    };
    std::vector<Open> inside;
    std::string out;
    out.reserve(text.size() + 64 * calls.size());
    std::size_t pos = 0;   // the text before it is written
    std::size_t next = 0;  // the next call to meet

    // Writes the integrand's part of the call on top of `inside` and ends it.
    auto integrand = [&](const Call& call, std::size_t from) {
        const std::size_t commaX = call.commas[1];
        const std::string x = text.substr(commaX + 1, call.commas[2] - commaX - 1);
        const std::string variable = kFFVariable + std::to_string(FFLevel);
        std::string g = "(";
        g.reserve(call.close - from + 2);
        for (std::size_t i = from; i < call.close;) {
            if (isNameChar(text[i])) {
                std::size_t j = i;
                while (j < call.close && isNameChar(text[j]))
                    ++j;
                if (text.compare(i, j - i, x) == 0)
                    g += variable;
                else
                    g.append(text, i, j - i);
                i = j;
            } else {
                g.push_back(text[i++]);
            }
        }
        g += ")";
        ++FFLevel;
        const bool ok = ExpandFF(g);
        --FFLevel;
        if (!ok)
            return false;
        out += "(";
        out += g;
        out += "))";
        pos = call.close + 1;
        inside.pop_back();
        while (next < calls.size() && calls[next].open < pos)
            ++next;  // calls inside the integrand went with it
        return true;
    };

    for (;;) {
        const std::size_t callAt = next < calls.size() ? calls[next].open - 2 : std::string::npos;
        std::size_t separator = std::string::npos;
        if (!inside.empty()) {
            const Open& o = inside.back();
            const Call& call = calls[o.call];
            separator = call.commas[o.stage == 2 ? 3 : o.stage];
        }
        if (callAt == std::string::npos && separator == std::string::npos)
            break;
        if (callAt < separator) {
            const Call& call = calls[next];
            out.append(text, pos, callAt - pos);
            if (call.close == std::string::npos || call.commaCount < 3
                || !isOneName(text.substr(call.commas[1] + 1, call.commas[2] - call.commas[1] - 1))) {
                ErrorCode = 12;
                return false;
            }
            out += "((";
            pos = call.open + 1;
            inside.push_back({next, 0});
            ++next;
            continue;
        }
        Open& o = inside.back();
        const Call& call = calls[o.call];
        out.append(text, pos, separator - pos);
        if (o.stage == 0) {
            out += ")";
            out += kFFOperator;
            out += "0_" + level + "(";
            pos = separator + 1;
            o.stage = 1;
        } else if (o.stage == 1) {
            out += ")";
            out += kFFOperator;
            out += "1_" + level;
            if (call.commaCount == 3) {
                out += "(1000)";
                out += kFFOperator;
                out += "2_" + level;
                if (!integrand(call, call.commas[2] + 1))
                    return false;
            } else {
                out += "(";
                pos = call.commas[2] + 1;  // X is not written
                o.stage = 2;
            }
        } else {
            out += ")";
            out += kFFOperator;
            out += "2_" + level;
            if (!integrand(call, call.commas[3] + 1))
                return false;
        }
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
    return true;
}

// NAME(a,b) becomes ((a)NAME(b)), so that a two-argument name stands as an
// infix operator between its operands. Done in one pass over the parenthesis
// structure; the result is that of rewriting the first comma again and again.
bool TCompile::RewriteCommas(std::string& text)
{
    if (text.find(',') == std::string::npos)
        return true;
    const std::size_t size = text.size();
    std::vector<std::size_t> match(size, std::string::npos);
    std::vector<std::vector<std::size_t>> groupCommas;  // per "(" that has commas
    std::vector<int> groupOf(size, -1);
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < size; ++i) {
        char c = text[i];
        if (c == '(') {
            stack.push_back(i);
        } else if (c == ')') {
            if (!stack.empty()) {
                match[stack.back()] = i;
                stack.pop_back();
            }
        } else if (c == ',') {
            if (stack.empty()) {
                ErrorCode = 11;
                return false;
            }
            std::size_t open = stack.back();
            if (groupOf[open] < 0) {
                groupOf[open] = static_cast<int>(groupCommas.size());
                groupCommas.emplace_back();
            }
            groupCommas[static_cast<std::size_t>(groupOf[open])].push_back(i);
        }
    }
    for (std::size_t open = 0; open < size; ++open) {
        if (groupOf[open] < 0)
            continue;
        if (match[open] == std::string::npos || open == 0 || !isNameChar(text[open - 1])) {
            ErrorCode = 11;
            return false;
        }
    }

    // Emits text[from, to), rewriting every named group with commas inside it:
    // NAME(i0,...,ik) becomes "((" i0 ")" ... "((" ik-1 ")" NAME "(" ik ")" and
    // k closing parentheses, each item rewritten the same way. Work waits on a
    // stack rather than in nested calls, so deep nesting cannot exhaust the
    // machine stack.
    struct Piece {
        std::size_t from, to;  // a range of the text, or
        std::string literal;   // a literal when from == to
    };
    std::vector<Piece> work;
    work.push_back({0, size, {}});
    std::string out;
    out.reserve(size * 2);
    while (!work.empty()) {
        Piece piece = std::move(work.back());
        work.pop_back();
        if (piece.from == piece.to) {
            out += piece.literal;
            continue;
        }
        const std::size_t from = piece.from, to = piece.to;
        for (std::size_t i = from; i < to;) {
            if (isNameChar(text[i]) && (i == from || !isNameChar(text[i - 1]))) {
                std::size_t e = i;
                while (e < to && isNameChar(text[e]))
                    ++e;
                if (e < to && text[e] == '(' && groupOf[e] >= 0) {
                    const auto& commas = groupCommas[static_cast<std::size_t>(groupOf[e])];
                    const std::size_t close = match[e];
                    std::vector<std::size_t> bounds;
                    bounds.push_back(e);
                    bounds.insert(bounds.end(), commas.begin(), commas.end());
                    bounds.push_back(close);
                    const std::size_t items = bounds.size() - 1;
                    // In reverse order: the rest of the range, then the group.
                    if (close + 1 < to)
                        work.push_back({close + 1, to, {}});
                    work.push_back({0, 0, std::string(items, ')')});
                    if (bounds[items - 1] + 1 < bounds[items])
                        work.push_back({bounds[items - 1] + 1, bounds[items], {}});
                    work.push_back({0, 0, text.substr(i, e - i) + "("});
                    for (std::size_t k = items - 1; k-- > 0;) {
                        work.push_back({0, 0, ")"});
                        if (bounds[k] + 1 < bounds[k + 1])
                            work.push_back({bounds[k] + 1, bounds[k + 1], {}});
                        work.push_back({0, 0, "(("});
                    }
                    break;
                }
                out.append(text, i, e - i);
                i = e;
                continue;
            }
            out.push_back(text[i++]);
        }
    }
    text = std::move(out);
    return true;
}

std::size_t TCompile::ScanName(const std::string& text, std::size_t pos)
{
    std::size_t e = pos;
    if (e < text.size() && (isLetter(text[e]) || text[e] == '_'))
        ++e;
    else
        return pos;
    while (e < text.size() && isNameChar(text[e]))
        ++e;
    return e;
}

bool TCompile::Tokenize(const std::string& text)
{
    Tokens.clear();
    Tokens.reserve(text.size() + 1);
    auto oper = [&](int function) {
        Token t;
        t.kind = Token::Operator;
        t.function = function;
        Tokens.push_back(t);
    };
    auto special = [&](Token::Special s) {
        Token t;
        t.kind = Token::Operator;
        t.special = s;
        Tokens.push_back(t);
    };
    auto operand = [&](int symbol) {
        Token t;
        t.kind = Token::Operand;
        t.symbol = symbol;
        Tokens.push_back(t);
    };

    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '#')
            break;
        if (isDigit(c) || c == '.') {
            std::size_t j = i;
            std::size_t digits = 0;
            while (j < text.size() && isDigit(text[j]))
                ++j, ++digits;
            if (j < text.size() && text[j] == '.') {
                ++j;
                while (j < text.size() && isDigit(text[j]))
                    ++j, ++digits;
            }
            if (digits == 0) {
                ErrorCode = 13;
                return false;
            }
            if (j < text.size() && text[j] == 'E') {
                ++j;
                if (j < text.size() && (text[j] == '+' || text[j] == '-'))
                    ++j;
                if (j >= text.size() || !isDigit(text[j])) {
                    ErrorCode = 13;
                    return false;
                }
                while (j < text.size() && isDigit(text[j]))
                    ++j;
            }
            const std::string number = text.substr(i, j - i);
            errno = 0;
            char* end = nullptr;
            long double value = strtold_l(number.c_str(), &end, cLocale());
            if (end != number.c_str() + number.size() || (errno == ERANGE && (value > 1.0L || value < -1.0L))) {
                ErrorCode = 15;
                return false;
            }
            operand(InternalConst(value));
            i = j;
            continue;
        }
        if (isLetter(c) || c == '_') {
            const std::size_t j = ScanName(text, i);
            const std::string name = text.substr(i, j - i);
            i = j;
            if (startsWith(name, 0, kFFOperator)) {
                // ff_SYS_k_LLLL
                if (name.size() != 13 || !isDigit(name[7]) || name[8] != '_') {
                    ErrorCode = 14;
                    return false;
                }
                int function = FindFunction(name);
                if (function < 0) {
                    ErrorCode = 14;
                    return false;
                }
                oper(function);
                Tokens.back().ffLevel = std::atoi(name.c_str() + 9);
                continue;
            }
            if (startsWith(name, 0, kFFVariable)) {
                operand(FFVariable(std::atoi(name.c_str() + sizeof(kFFVariable) - 1)));
                continue;
            }
            for (char ch : name)
                if (ch >= 'a' && ch <= 'z') {
                    ErrorCode = 14;
                    return false;
                }
            if (startsWith(name, 0, "FF_SYS_")) {
                ErrorCode = 15;  // reserved for the FF expansion
                return false;
            }
            int function = FindFunction(name);
            if (function >= 0) {
                oper(function);
                if (Functions[static_cast<std::size_t>(function)].Arity == 1 && i < text.size() && text[i] == '(')
                    ++i;
                continue;
            }
            operand(DeclareVar(name));
            continue;
        }
        int function = -1;
        switch (c) {
        case '%': function = FindFunction("@Mod"); break;
        case '*': function = FindFunction("@Mul"); break;
        case '+': function = FindFunction("@Add"); break;
        case '-': function = FindFunction("@Sub"); break;
        case '/': function = FindFunction("@Div"); break;
        case '\\': function = FindFunction("@DivE"); break;
        case '^': function = FindFunction("@Power"); break;
        case '(': special(Token::Open); ++i; continue;
        case ')': special(Token::Close); ++i; continue;
        default:
            ErrorCode = 15;
            return false;
        }
        oper(function);
        ++i;
    }
    Token end;
    end.kind = Token::End;
    Tokens.push_back(end);
    return true;
}
