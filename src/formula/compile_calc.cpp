// The compiler's driver, function table, symbols, token reader and the
// operator-precedence parse that turns the token string into postfix code.
#include "formula/compile_calc.h"

#include "formula/constant_fold.h"
#include "formula/interpreter.h"
#include "formula/native_x64.h"
#include "formula/x87.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <stdexcept>

using formula::Code;
using formula::Instr;
using formula::Op;

namespace {

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Upper-cases the name and adds the prefix only if it is not already first: "sin" and "@Sin" with
// '@' both become "@SIN".
std::string withPrefix(const std::string& name, char prefix)
{
    std::string n = upper(name);
    if (n.empty() || n[0] != prefix)
        n.insert(n.begin(), prefix);
    return n;
}

// An internal constant's name is this prefix plus its index in Params, which lets FindSymbol
// recover the index from the digits without a map.
const std::string kConstPrefix = "&CONST_SYS_";

// The three FF_SYS operators share the additive group, so they bind as loosely as + and -.
bool isAdditiveOp(Op op)
{
    return op == Op::Add || op == Op::Sub || op == Op::FFSys0 || op == Op::FFLoopHead || op == Op::FFLoopTail;
}

}  // namespace

TCompile::TCompile()
{
    InitFunctions();
}

TCompile::~TCompile() = default;

// Names are stored upper-case with a leading '@', so "@tg" is kept as "@TG" and every lookup
// compares upper-cased text.
void TCompile::AddFunction(const std::string& name, Op emitter, int arity)
{
    Functions.push_back({withPrefix(name, '@'), emitter, arity});
}

// A token's function field is an index into this vector, so the order of these calls fixes those
// indexes; aliases such as @Int and @Floor map to the same Op.
void TCompile::InitFunctions()
{
    Functions.reserve(128);
    AddFunction("@Add", Op::Add, 2);
    AddFunction("@Sub", Op::Sub, 2);
    AddFunction("@Mul", Op::Mul, 2);
    AddFunction("@Div", Op::Div, 2);
    AddFunction("@DivE", Op::DivE, 2);
    AddFunction("@Mod", Op::Mod, 2);
    AddFunction("@Power", Op::Power, 2);
    AddFunction("@Max", Op::Max, 2);
    AddFunction("@Min", Op::Min, 2);
    AddFunction("@Bracket", Op::Bracket, 1);
    AddFunction("@Sqr", Op::Sqr, 1);
    AddFunction("@Sqrt", Op::Sqrt, 1);
    AddFunction("@Rev", Op::Rev, 1);
    AddFunction("@Sin", Op::Sin, 1);
    AddFunction("@Cos", Op::Cos, 1);
    AddFunction("@Tan", Op::Tan, 1);
    AddFunction("@tg", Op::Tan, 1);
    AddFunction("@ArcSin", Op::ArcSin, 1);
    AddFunction("@ArcCos", Op::ArcCos, 1);
    AddFunction("@ArcTan", Op::ArcTan, 1);
    AddFunction("@Arctg", Op::ArcTan, 1);
    AddFunction("@ArcTan2", Op::ArcTan2, 2);
    AddFunction("@Arctg2", Op::ArcTan2, 2);
    AddFunction("@Ln", Op::Ln, 1);
    AddFunction("@Log", Op::Log10, 1);
    AddFunction("@Log10", Op::Log10, 1);
    AddFunction("@Log2", Op::Log2, 1);
    AddFunction("@Abs", Op::Abs, 1);
    AddFunction("@Floor", Op::Floor, 1);
    AddFunction("@Int", Op::Floor, 1);
    AddFunction("@Trunc", Op::Trunc, 1);
    AddFunction("@Round", Op::Round, 1);
    AddFunction("@Sgn", Op::Sgn, 1);
    AddFunction("@Exp", Op::Exp, 1);
    AddFunction("@Ctg", Op::Ctg, 1);
    AddFunction("@Cot", Op::Ctg, 1);
    AddFunction("@Sec", Op::Sec, 1);
    AddFunction("@Csc", Op::Csc, 1);
    AddFunction("@Hypot", Op::Hypot, 2);
    AddFunction("@SinH", Op::SinH, 1);
    AddFunction("@CosH", Op::CosH, 1);
    AddFunction("@TanH", Op::TanH, 1);
    AddFunction("@tgH", Op::TanH, 1);
    AddFunction("@ArcCosH", Op::ArcCosH, 1);
    AddFunction("@ArcSinH", Op::ArcSinH, 1);
    AddFunction("@ArcTanH", Op::ArcTanH, 1);
    AddFunction("@ArctgH", Op::ArcTanH, 1);
    AddFunction("@SecH", Op::SecH, 1);
    AddFunction("@CscH", Op::CscH, 1);
    AddFunction("@CtgH", Op::CtgH, 1);
    AddFunction("@CotH", Op::CtgH, 1);
    AddFunction("@ArcSec", Op::ArcSec, 1);
    AddFunction("@ArcCsc", Op::ArcCsc, 1);
    AddFunction("@ArcCtg", Op::ArcCtg, 1);
    AddFunction("@ArcCot", Op::ArcCtg, 1);
    AddFunction("@ArcSecH", Op::ArcSecH, 1);
    AddFunction("@ASecH", Op::ArcSecH, 1);
    AddFunction("@ArcCscH", Op::ArcCscH, 1);
    AddFunction("@ACscH", Op::ArcCscH, 1);
    AddFunction("@ArcCotH", Op::ArcCotH, 1);
    AddFunction("@ACotH", Op::ArcCotH, 1);
    AddFunction("@RND", Op::Rnd, 1);
    AddFunction("@Rand", Op::Rnd, 1);
    AddFunction("@Random", Op::Rnd, 1);
    // FindFunction cuts any FF_SYS_ name to nine characters, so each of these three entries
    // matches every longer name with the same character after "FF_SYS_".
    AddFunction("@FF_SYS_0", Op::FFSys0, 2);
    AddFunction("@FF_SYS_1", Op::FFLoopHead, 2);
    AddFunction("@FF_SYS_2", Op::FFLoopTail, 2);
}

// Accepts the name with or without '@', and needs at least one character after "FF_SYS_":
// "ff_sys_" alone is false, while "ff_sys_2x" is true.
bool TCompile::IsFFName(const std::string& name)
{
    std::string n = upper(name);
    return (n.size() >= 8 && n.compare(0, 7, "FF_SYS_") == 0) || (n.size() >= 9 && n.compare(0, 8, "@FF_SYS_") == 0);
}

// Keeps "@FF_SYS_" and the one character after it: "ff_sys_1abc" becomes "@FF_SYS_1".
std::string TCompile::NormalizeFFName(const std::string& name)
{
    std::string n = withPrefix(name, '@');
    return n.substr(0, 9);
}

// Linear scan that returns the first matching index, or -1 when there is none.
int TCompile::FindFunction(const std::string& name) const
{
    std::string n = withPrefix(name, '@');
    if (IsFFName(n))
        n = NormalizeFFName(n);
    for (std::size_t i = 0; i < Functions.size(); ++i)
        if (Functions[i].FuncName == n)
            return static_cast<int>(i);
    return -1;
}

bool TCompile::IsFunction(const std::string& name) const
{
    return FindFunction(name) >= 0;
}

// ---- symbols ----

int TCompile::AddSymbol(const std::string& name, long double value, bool isConst, bool internal)
{
    // CompileText catches this exception and turns it into ErrorCode 1.
    if (Params.size() >= formula::kMaxSymbols)
        throw std::length_error("too many symbols");
    // The new symbol's index is its position in Params, and its frame slot is derived from that
    // index.
    int index = static_cast<int>(Params.size());
    Params.push_back({name, formula::Frame::slotOffset(index), isConst ? 1 : 0, value, internal});
    // Constants are found by the index in their name; a formula can hold
    // hundreds of thousands of them.
    if (!(internal && isConst))
        (internal ? InternalNames : UserNames).emplace(name, index);
    return index;
}

// The name is upper-cased and prefixed with '&' first. Internal constants are found by parsing
// their digits, so at most nine digits are accepted to keep stoul in range, and the stored name
// must match exactly: "&CONST_SYS_007" parses to 7, but Params[7] is named "&CONST_SYS_7", so the
// result is -1.
int TCompile::FindSymbol(const std::string& name, bool internal) const
{
    const std::string n = withPrefix(name, '&');
    if (internal && n.compare(0, kConstPrefix.size(), kConstPrefix) == 0) {
        const std::string digits = n.substr(kConstPrefix.size());
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        const std::size_t index = std::stoul(digits);
        return index < Params.size() && Params[index].ParamName == n ? int(index) : -1;
    }
    const auto& names = internal ? InternalNames : UserNames;
    auto it = names.find(n);
    return it == names.end() ? -1 : it->second;
}

// Returns an existing variable unchanged. A new one starts at 0, except &PI and &E, which start at
// their constants.
int TCompile::DeclareVar(const std::string& name)
{
    int existing = FindSymbol(name, false);
    if (existing >= 0)
        return existing;
    std::string n = withPrefix(name, '&');
    long double value = 0.0L;
    if (n == "&PI")
        value = formula::x87::fldpi();
    else if (n == "&E")
        value = 2.71828182845904523536028747135266250L;
    return AddSymbol(n, value, false, false);
}

// Each call adds a new symbol, even when an earlier constant holds the same value.
std::string TCompile::AddConst(long double value)
{
    return Params[static_cast<std::size_t>(InternalConst(value))].ParamName;
}

int TCompile::InternalConst(long double value)
{
    // The current size of Params is the index AddSymbol is about to assign, so the name carries
    // the constant's own index.
    return AddSymbol(kConstPrefix + std::to_string(Params.size()), value, true, true);
}

int TCompile::FindConst(const std::string& name) const
{
    int i = FindSymbol(name, true);
    return i >= 0 && Params[i].IsConst ? i : -1;
}

bool TCompile::VarExists(const std::string& name) const
{
    return FindSymbol(name, false) >= 0;
}

// Each nesting level has one internal variable starting at 0, and every loop at that level reuses
// it.
int TCompile::FFVariable(int level)
{
    std::string name = "&CONST_FF_SYS_X_" + std::to_string(level);
    int i = FindSymbol(name, true);
    return i >= 0 ? i : AddSymbol(name, 0.0L, false, true);
}

// After Finish, the frame holds the values a run reads and writes, so the address points there;
// before that, it points into Params.
const long double* TCompile::GetVarAddress(const std::string& name) const
{
    int i = FindSymbol(name, false);
    if (i < 0)
        return nullptr;
    if (frame_.allocated())
        return &frame_.values()[i].value;
    return &Params[i].Value;
}

// Returns -1 for an unknown name.
int TCompile::GetVarOffset(const std::string& name) const
{
    int i = FindSymbol(name, false);
    return i >= 0 ? Params[i].DataOffset : -1;
}

// ---- compilation ----

bool TCompile::CompileText(const QString& text)
{
    // An empty text compiles as "0.0". Any std::exception, whether from the symbol limit, an
    // allocation or stoul, becomes ErrorCode 1 unless a code was already set.
    SourceText = text.isEmpty() ? QStringLiteral("0.0") : text;
    try {
        return Compile();
    } catch (const std::exception&) {
        if (ErrorCode == 0)
            ErrorCode = 1;
        compiled_ = false;
        return false;
    }
}

bool TCompile::Compile()
{
    formula::x87::ControlWordScope fpu;
    // Every piece of compile state is reset, including the native code and the flag that records
    // trying to make it, so one TCompile can compile a new text and generate fresh code.
    ErrorCode = 0;
    compiled_ = false;
    LastToken = nullptr;
    FFLevel = 0;
    Params.clear();
    UserNames.clear();
    InternalNames.clear();
    OperatorStack.clear();
    Tokens.clear();
    TokenPos = 0;
    OperandInfoStack.clear();
    OpenLoops.clear();
    LeastWork = 0;
    MaxDepth = 0;
    program_ = formula::Program{};
    native_.reset();
    nativeTried_ = false;
    runs_ = 0;
    frame_ = formula::Frame{};

    std::string text;
    const QString& source = SourceText;
    text.reserve(static_cast<std::size_t>(source.size()));
    // Keeps one byte for each UTF-16 unit; every non-ASCII unit becomes the same byte, 0x80.
    for (QChar ch : source)
        text.push_back(ch.unicode() < 128 ? static_cast<char>(ch.unicode()) : '\x80');

    if (!Preprocess(text))
        return false;

    // From here on, ReadToken takes its tokens from Tokens; if they run out, it sets ErrorCode 1.
    Token incoming;
    if (!ReadToken(incoming) || ErrorCode != 0)
        return false;
    // An End token at the bottom of the operator stack; the parse finishes when the incoming End
    // meets it.
    Token end;
    end.kind = Token::End;
    PushOperator(end);
    while (ErrorCode == 0) {
        // A result of -1 pushes, 1 generates the top operator, 0 closes a matched pair, and -2 is
        // an error. For "1+2*3": + is pushed over End, * is pushed over +, then the incoming End
        // generates *, then +, and finally meets End with 0.
        int relation = Precedence(TopOperator(), incoming);
        if (relation == -1) {
            PushOperator(incoming);
            if (!ReadToken(incoming))
                break;
        } else if (relation == 1) {
            GenerateOperator(PopOperator());
        } else if (relation == 0) {
            // Here an opener, a parenthesis or a one-argument function, meets its closer: the
            // opener is generated and the closer is consumed.
            if (TopOperator().kind == Token::End)
                break;
            GenerateOperator(PopOperator());
            if (ErrorCode == 0 && !ReadToken(incoming))
                break;
        } else {
            ErrorCode = 8;
        }
    }
    if (ErrorCode != 0)
        return false;
    Finish();
    compiled_ = true;
    return true;
}

TCompile::Token TCompile::PopOperator()
{
    Token t = OperatorStack.back();
    OperatorStack.pop_back();
    return t;
}

// Each operand is emitted as a load at once and skipped, so this returns the next operator, closer
// or End. End is never consumed, so later reads return it again. LastToken points at a member
// copy, so it stays valid while Tokens is read.
bool TCompile::ReadToken(Token& op)
{
    while (ErrorCode == 0) {
        if (TokenPos >= Tokens.size()) {
            ErrorCode = 1;
            return false;
        }
        const Token& t = Tokens[TokenPos];
        if (t.kind != Token::End)
            ++TokenPos;
        if (!CheckAdjacent(LastToken, t))
            return false;
        LastTokenValue = t;
        LastToken = &LastTokenValue;
        if (t.kind == Token::Operand) {
            EmitLoadOperand(t.symbol);
            continue;
        }
        op = t;
        return ErrorCode == 0;
    }
    return false;
}

// A one-argument function groups with '(' as an opener, and the matching closer ends its argument.
TCompile::Group TCompile::GroupOf(const Token& token) const
{
    switch (token.kind) {
    case Token::Operand: return Group::Operand;
    case Token::End: return Group::End;
    case Token::Operator: break;
    }
    if (token.special == Token::Open)
        return Group::Opener;
    if (token.special == Token::Close)
        return Group::Closer;
    const TFunctionList& f = Functions[static_cast<std::size_t>(token.function)];
    if (f.Arity == 1)
        return Group::Opener;
    if (isAdditiveOp(f.Emitter))
        return Group::Additive;
    if (f.Emitter == Op::Power)
        return Group::Power;
    return Group::Multiplicative;
}

// After an operand or a closer must come an infix operator, a closer or End. After the start, an
// opener or an infix operator must come an operand or an opener. So "2 3" or an infix token
// straight after '(' sets ErrorCode 7.
bool TCompile::CheckAdjacent(const Token* previous, const Token& current)
{
    Group prev = previous ? GroupOf(*previous) : Group::None;
    Group cur = GroupOf(current);
    bool curInfix = cur == Group::Additive || cur == Group::Multiplicative || cur == Group::Power;
    bool ok;
    if (prev == Group::Operand || prev == Group::Closer)
        ok = curInfix || cur == Group::Closer || cur == Group::End;
    else
        ok = !(curInfix || cur == Group::Closer || cur == Group::End);
    if (!ok)
        ErrorCode = 7;
    return ok;
}

// Equal groups reduce, so operators are left-associative, Power included: 2^3^2 gives (2^3)^2 =
// 64. Only Add and Sub count as plain here, so an incoming FF_SYS operator is pushed above * or ^
// rather than reducing them. An opener meeting End (an unclosed opener) and End meeting a closer
// (an extra closer) give -2. Operands never reach the stack.
int TCompile::Precedence(const Token& top, const Token& incoming) const
{
    Group t = GroupOf(top);
    Group in = GroupOf(incoming);
    bool plainAdditive = in == Group::Additive && incoming.function >= 0
        && (Functions[static_cast<std::size_t>(incoming.function)].Emitter == Op::Add
            || Functions[static_cast<std::size_t>(incoming.function)].Emitter == Op::Sub);
    bool closing = in == Group::Closer || in == Group::End;
    switch (t) {
    case Group::Additive:
        return in == Group::Additive || closing ? 1 : -1;
    case Group::Multiplicative:
        return plainAdditive || in == Group::Multiplicative || closing ? 1 : -1;
    case Group::Power:
        return plainAdditive || in == Group::Multiplicative || in == Group::Power || closing ? 1 : -1;
    case Group::Opener:
        if (in == Group::Closer)
            return 0;
        return in == Group::End ? -2 : -1;
    case Group::End:
        if (in == Group::End)
            return 0;
        return in == Group::Closer ? -2 : -1;
    default:
        return -2;
    }
}

// ---- code generation ----

bool TCompile::PushOperandInfo(const TOperandInfo& info)
{
    // The runtime operand stack has kOperandStackSlots slots, so deeper nesting fails with code
    // 10. MaxDepth later sizes the frame.
    if (OperandInfoStack.size() >= static_cast<std::size_t>(formula::kOperandStackSlots)) {
        ErrorCode = 10;
        return false;
    }
    OperandInfoStack.push_back(info);
    if (static_cast<int>(OperandInfoStack.size()) > MaxDepth)
        MaxDepth = static_cast<int>(OperandInfoStack.size());
    return true;
}

// The operand's constness and value travel with it so that a later operator can fold it. When the
// stack is full, no load is emitted.
void TCompile::EmitLoadOperand(int symbol)
{
    const TParameterList& p = Params[static_cast<std::size_t>(symbol)];
    if (!PushOperandInfo({p.IsConst == 1, p.Value}))
        return;
    program_.code.push_back({Code::Load, Op::Bracket, symbol});
}

// Each constant operand's code is exactly its one load (a folded result also ends as a single
// load), so popping arity instructions removes the operands. The folded value becomes a new
// internal constant, and the old ones stay in Params.
void TCompile::EmitFoldedConst(int arity, long double value)
{
    for (int i = 0; i < arity; ++i) {
        program_.code.pop_back();
        OperandInfoStack.pop_back();
    }
    int symbol = InternalConst(value);
    EmitLoadOperand(symbol);
}

void TCompile::GenerateOperator(const Token& token)
{
    if (token.special == Token::Open)
        return;  // a parenthesis: the value inside stays
    const TFunctionList& f = Functions[static_cast<std::size_t>(token.function)];
    const Op op = f.Emitter;
    const std::size_t depth = OperandInfoStack.size();
    auto fault = [&](int code) {
        if (ErrorCode == 0)
            ErrorCode = code;
    };

    switch (op) {
    case Op::Bracket:
    // FFSys0 generates nothing, leaving its operands pending for the loop head.
    case Op::FFSys0:
        return;  // both bounds stay pending for the loop head
    // Needs three pending operands, with the pass count on top. A constant count is rounded to
    // nearest, must not exceed kMaxFFPasses, and must be neither NaN nor minus infinity (else code
    // 12); it is then raised to at least 1. So 3.4 counts 3 passes, and 0 or -5 count 1, for the
    // work estimate.
    case Op::FFLoopHead: {
        if (depth < 3)
            return fault(10);
        const TOperandInfo& n = OperandInfoStack[depth - 1];
        long double passes = 0;  // not known before the run
        if (n.IsConst) {
            passes = std::nearbyint(n.ConstValue);
            if (!(passes <= formula::kMaxFFPasses && passes >= -LDBL_MAX))
                return fault(12);
            passes = std::max(passes, 1.0L);
        }
        OperandInfoStack.resize(depth - 3);
        int variable = FFVariable(token.ffLevel);
        // Records the head's index and the constant pass count (0 when unknown). The head's arg3
        // is left 0 until the tail patches it.
        OpenLoops.push_back({static_cast<int>(program_.code.size()), passes, 0});
        program_.code.push_back({Code::FFHead, op, token.ffLevel, variable, 0});
        return;
    }
    // Patches the head with the tail's index, and gives the tail the head's level, variable and
    // index, so each end can find the other. The body's value becomes a non-constant operand.
    case Op::FFLoopTail: {
        if (depth < 1 || OpenLoops.empty())
            return fault(10);
        const OpenLoop loop = OpenLoops.back();
        const int head = loop.head;
        OpenLoops.pop_back();
        int self = static_cast<int>(program_.code.size());
        Instr& h = program_.code[static_cast<std::size_t>(head)];
        h.arg3 = self;
        program_.code.push_back({Code::FFTail, op, h.arg, h.arg2, head});
        OperandInfoStack.back() = TOperandInfo{};

        // The steps of one pass; beyond the bound a single pass stops the run anyway.
        std::int64_t passSteps = 0;
        // Sums the steps from the first body instruction through the tail itself, stopping once
        // the sum passes kMaxSteps.
        for (int i = head + 1; i <= self && passSteps <= formula::kMaxSteps; ++i)
            passSteps += formula::stepsOf(program_.code[static_cast<std::size_t>(i)]);
        passSteps = std::min(passSteps, formula::kMaxSteps + 1);
        program_.code[static_cast<std::size_t>(head)].steps = static_cast<std::int32_t>(passSteps);
        // The least work the run is charged for this loop, as the constant
        // pass counts tell (a loop of unknown count may not run at all). An
        // outermost loop always runs, so when their sum exceeds the bound the
        // run would stop: the formula fails now instead.
        const long double limit = static_cast<long double>(formula::kMaxSteps);
        // With 10 constant passes, 5 steps per pass and no inner work, 50 is added to the
        // enclosing loop's innerWork, or to LeastWork at the outermost level. An unknown count
        // adds 0. Both sums are capped at twice the bound.
        const long double work = std::min(loop.passes * (passSteps + loop.innerWork), 2 * limit);
        long double& outer = OpenLoops.empty() ? LeastWork : OpenLoops.back().innerWork;
        outer = std::min(outer + work, 2 * limit);
        // Only LeastWork is compared: an inner loop's work reaches it once its outermost loop
        // closes.
        if (LeastWork > limit)
            return fault(kErrorTooMuchWork);
        return;
    }
    default: break;
    }

    if (f.Arity == 2) {
        if (depth < 2)
            return fault(10);
        const TOperandInfo a = OperandInfoStack[depth - 2];
        const TOperandInfo b = OperandInfoStack[depth - 1];
        // Two constant operands of a foldable operator become one constant at compile time; a fold
        // that fails gives code 10. Otherwise the two operands become one non-constant result.
        if (a.IsConst && b.IsConst && formula::foldable(op)) {
            long double r;
            if (!formula::foldBinary(op, a.ConstValue, b.ConstValue, r))
                return fault(10);
            return EmitFoldedConst(2, r);
        }
        OperandInfoStack.pop_back();
        OperandInfoStack.back() = TOperandInfo{};
        program_.code.push_back({Code::Binary, op});
        return;
    }
    if (depth < 1)
        return fault(10);
    const TOperandInfo x = OperandInfoStack[depth - 1];
    if (x.IsConst && formula::foldable(op)) {
        long double r;
        if (!formula::foldUnary(op, x.ConstValue, r))
            return fault(10);
        return EmitFoldedConst(1, r);
    }
    OperandInfoStack.back() = TOperandInfo{};
    program_.code.push_back({Code::Unary, op});
}

// Marks the program as having loops, and sets ffLevels to the highest loop level plus one. The
// frame is then sized from the symbols, the stack depth and the levels, and seeded with every
// symbol's value in long double and in double.
void TCompile::Finish()
{
    program_.maxDepth = MaxDepth;
    for (const Instr& in : program_.code) {
        if (in.code == Code::FFHead) {
            program_.hasLoops = true;
            program_.ffLevels = std::max(program_.ffLevels, in.arg + 1);
        }
    }
    frame_.allocate(Params.size(), MaxDepth, program_.ffLevels);
    for (std::size_t i = 0; i < Params.size(); ++i) {
        frame_.values()[i].value = Params[i].Value;
        double d = static_cast<double>(Params[i].Value);
        frame_.doubles()[i] = d;
    }
}

// ---- running ----

TCompile::Backend TCompile::backend() const
{
    // Setting this variable to 1 forces the interpreter on every run.
    if (qEnvironmentVariableIntValue("QARVELO_FORMULA_INTERPRETER") == 1)
        return Backend::Interpreter;
    // Both back ends give the same bits, so the choice is one of speed: a
    // formula without loops is interpreted on its first run (executable pages
    // cost more than a few interpreted steps) and runs natively from then on.
    if (!program_.hasLoops && runs_ == 0)
        return Backend::Interpreter;
    // EnsureNative changes state, hence the const_cast. If no code is produced, the interpreter is
    // used.
    const_cast<TCompile*>(this)->EnsureNative();
    return native_ ? Backend::Native : Backend::Interpreter;
}

// Tries at most once per compile; a failure leaves native_ null, so later runs are interpreted.
void TCompile::EnsureNative()
{
    if (nativeTried_ || !compiled_)
        return;
    nativeTried_ = true;
    native_ = formula::NativeCode::generate(program_, Params, frame_);
}

bool TCompile::HasNativeCode() const
{
    const_cast<TCompile*>(this)->EnsureNative();
    return native_ != nullptr;
}

long double TCompile::RunInterpreted()
{
    // An uncompiled formula gives NaN and leaves RandSeed and ErrorCode unchanged.
    if (!compiled_)
        return __builtin_nanl("");
    // Only the low 32 bits of the seed are used, and the step budget is refilled for each run.
    frame_.seed() = RandSeed & 0xFFFFFFFFu;
    frame_.budget() = formula::kMaxSteps;
    return FinishRun(formula::interpret(program_, frame_));
}

long double TCompile::RunNative()
{
    // Without native code, this gives the interpreter's result.
    if (!HasNativeCode())
        return RunInterpreted();
    frame_.seed() = RandSeed & 0xFFFFFFFFu;
    frame_.budget() = formula::kMaxSteps;
    return FinishRun(native_->run(frame_));
}

long double TCompile::FinishRun(long double result)
{
    // The seed is written back so the next run continues the random sequence. A negative budget
    // means the run used up its steps.
    RandSeed = frame_.seed() & 0xFFFFFFFFu;
    ErrorCode = frame_.budget() < 0 ? kErrorTooMuchWork : 0;
    return result;
}

// Only user variables can be set; constants and unknown names return false. The value goes to
// Params and, once the frame exists, to the frame, so the next run sees it. The next compile
// clears Params.
bool TCompile::SetVariable(const std::string& name, long double value)
{
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    const int i = FindSymbol(upper, false);
    if (i < 0 || Params[static_cast<std::size_t>(i)].IsConst)
        return false;
    Params[static_cast<std::size_t>(i)].Value = value;
    if (frame_.allocated())
        frame_.values()[i].value = value;
    return true;
}

long double TCompile::Run()
{
    // The back end is chosen before runs_ grows, so a formula without loops is interpreted on its
    // first Run and runs natively on the second, when native code can be made.
    const Backend b = backend();
    ++runs_;
    return b == Backend::Native ? RunNative() : RunInterpreted();
}
