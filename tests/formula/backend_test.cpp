// Native code and the interpreter must give the same 80-bit results.
#include "formula/compile_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares the 10 bytes that hold an x87 extended value, so any padding after them never matters;
// any two NaNs count as equal, whatever their sign or payload bits.
bool sameBits(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, 10) == 0;
}

// Prints those 10 bytes from the highest address down, which on little-endian x86 puts the sign
// and exponent first.
std::string hex(long double v)
{
    unsigned char bytes[16] = {};
    std::memcpy(bytes, &v, 10);
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = 9; i >= 0; --i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

// Builds random formula texts by recursive descent over the language: infix operators, one- and
// two-argument names, and FF loops whose variables are visible only inside their own body. The
// same seed yields the same formulas on a given standard library, so a failing text can be
// reproduced.
class FormulaGenerator {
public:
    explicit FormulaGenerator(unsigned seed) : rng_(seed) {}

    std::string formula() { return expr(0); }

private:
    // Uniform in [0, n-1]; every call site passes the exact size of the array it indexes.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Inside a loop, half the leaves are one of the variables in scope. A third of the rest
    // multiply by PI, which the compiler does not fold (PI*2 keeps its load and operation in
    // FormulaFolding), so the back ends compute those values themselves.
    std::string leaf()
    {
        static const char* fixed[] = {"PI", "E", "X", "2", "0.5", "3.75", "1E3", "1E-3", "0", "1", "1E19", "7"};
        if (!vars_.empty() && pick(2) == 0)
            return vars_[static_cast<std::size_t>(pick(static_cast<int>(vars_.size())))];
        if (pick(3) == 0)
            return "(PI*" + std::string(fixed[pick(12)]) + ")";
        return fixed[pick(12)];
    }

    // Depth 0 never returns a leaf. From depth 1 to 5 a leaf comes with chance depth/10, and
    // beyond 5 always, which bounds the recursion. Of the seven branches, two give a unary call,
    // one a binary call, one an FF loop and the rest an infix operation.
    std::string expr(int depth)
    {
        if (depth > 5 || pick(10) < depth)
            return leaf();
        static const char* unary[] = {
            "Bracket", "Sqr", "Sqrt", "Rev", "Sin", "Cos", "Tan", "tg", "ArcSin", "ArcCos", "ArcTan", "Arctg",
            "Ln", "Log", "Log10", "Log2", "Abs", "Floor", "Int", "Trunc", "Round", "Sgn", "Exp", "Ctg", "Cot",
            "Sec", "Csc", "SinH", "CosH", "TanH", "tgH", "ArcCosH", "ArcSinH", "ArcTanH", "ArctgH", "SecH", "CscH",
            "CtgH", "CotH", "ArcSec", "ArcCsc", "ArcCtg", "ArcCot", "ArcSecH", "ASecH", "ArcCscH", "ACscH",
            "ArcCotH", "ACotH", "RND", "Rand", "Random"};
        static const char* binaryNames[] = {"Add", "Sub", "Mul", "Div", "DivE", "Mod", "Power", "Max", "Min",
                                            "Hypot", "ArcTan2", "Arctg2"};
        static const char* infix[] = {"+", "-", "*", "/", "\\", "%", "^", "**", " MOD "};
        switch (pick(7)) {
        case 0:
        case 1:
            return std::string(unary[pick(52)]) + "(" + expr(depth + 1) + ")";
        case 2:
            return std::string(binaryNames[pick(12)]) + "(" + expr(depth + 1) + "," + expr(depth + 1) + ")";
        case 3:
            // At most two nested loop variables, T0 and T1. The bounds are generated before the
            // variable is pushed, so they cannot name it. The body sees it, and popping it
            // afterwards hides it from sibling expressions. The pass count is 1 to 6.
            if (vars_.size() < 2 && depth < 4) {
                std::string v = "T" + std::to_string(vars_.size());
                std::string a = expr(depth + 2), b = expr(depth + 2);
                vars_.push_back(v);
                std::string body = expr(depth + 1);
                vars_.pop_back();
                return "FF(" + a + "," + b + "," + v + "," + std::to_string(1 + pick(6)) + "," + body + ")";
            }
            // When the loop is too deep or two variables are already in scope, the FF branch
            // becomes an infix operation.
            [[fallthrough]];
        default:
            return "(" + expr(depth + 1) + ")" + infix[pick(9)] + "(" + expr(depth + 1) + ")";
        }
    }

    std::mt19937 rng_;
    // Stack of the loop variable names currently in scope, innermost last.
    std::vector<std::string> vars_;
};

// Runs native code first and the interpreter second from the same starting RandSeed; restoring the
// seed between the runs is what lets the RND draws agree. The results must match bit for bit, and
// both runs must leave the seed in the same state.
void expectSameResults(TCompile& c, const std::string& text)
{
#if defined(__x86_64__)
    ASSERT_TRUE(c.HasNativeCode()) << text;
#endif
    const std::uint64_t seed = c.RandSeed;
    long double native = c.RunNative();
    const std::uint64_t afterNative = c.RandSeed;
    c.RandSeed = seed;
    long double interpreted = c.RunInterpreted();
    EXPECT_TRUE(sameBits(native, interpreted))
        << text << "\n native " << hex(native) << " " << static_cast<double>(native) << "\n interpreted "
        << hex(interpreted) << " " << static_cast<double>(interpreted);
    EXPECT_EQ(afterNative, c.RandSeed) << text;
}

// backend() reports the interpreter for a loop-free formula until it has run once, and native code
// straight away for a formula with a loop. Setting QARVELO_FORMULA_INTERPRETER switches even the
// already compiled c to the interpreter, and a compile done while it is set produces no native
// code. It is unset before the last comparison so it does not reach other tests.
TEST(FormulaBackends, NativeCodeIsUsedOnX86)
{
#if defined(__x86_64__)
    TCompile c;
    ASSERT_TRUE(c.CompileText("SIN(PI)"));
    EXPECT_TRUE(c.HasNativeCode());
    EXPECT_EQ(c.backend(), TCompile::Backend::Interpreter);  // a first run without loops
    c.Run();
    EXPECT_EQ(c.backend(), TCompile::Backend::Native);
    ASSERT_TRUE(c.CompileText("FF(0,1,X,SIN(X))"));
    EXPECT_EQ(c.backend(), TCompile::Backend::Native);
    setenv("QARVELO_FORMULA_INTERPRETER", "1", 1);
    EXPECT_EQ(c.backend(), TCompile::Backend::Interpreter);
    TCompile forced;
    ASSERT_TRUE(forced.CompileText("FF(0,1,X,SIN(X))"));
    EXPECT_FALSE(forced.HasNativeCode());
    unsetenv("QARVELO_FORMULA_INTERPRETER");
    EXPECT_EQ(forced.Run(), c.Run());
#else
    GTEST_SKIP() << "native code is generated on x86-64 only";
#endif
}

// Texts the compiler rejects are skipped, but more than 2000 of the 4000 must compile. Each
// formula gets a 32-bit RandSeed derived from its index. The loop stops at the first failure
// rather than reporting thousands.
TEST(FormulaBackends, RandomFormulasGiveIdenticalBits)
{
    FormulaGenerator gen(20261212);
    int compiled = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string text = gen.formula();
        TCompile c;
        if (!c.CompileText(QString::fromStdString(text)))
            continue;
        ++compiled;
        c.RandSeed = static_cast<std::uint64_t>(i) * 2654435761u & 0xFFFFFFFFu;
        expectSameResults(c, text);
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(compiled, 2000);
}

// Deep values overflow the x87 registers into the frame, inside and outside loops.
TEST(FormulaBackends, DeepStacksAndEdgeArgumentsGiveIdenticalBits)
{
    // Forty levels, each leaving PI and a small constant pending while the inner chain is
    // evaluated, so more operands are live than the eight x87 registers hold.
    std::string chain = "X";
    for (int i = 0; i < 40; ++i)
        chain = "PI+" + std::to_string(i % 7) + "+(E*(" + chain + "))";
    // Twelve nested ARCSINH calls around a power with a run-time exponent keep values pending
    // across function calls.
    std::string powerChain = "PI";
    for (int i = 0; i < 12; ++i)
        powerChain = "ARCSINH(PI-(E*(" + powerChain + ")^(PI/3)))";
    // The rest cover nested loops whose bounds use outer variables, huge and infinite
    // trigonometric arguments, powers of negative and zero bases, pass counts that are huge,
    // infinite, zero or negative, hyperbolic edges, MOD and integer division by zero, and RND
    // inside a loop.
    const std::string texts[] = {
        chain,
        powerChain,
        "FF(0,1,T," + std::string("T+(T*(T-(T/(T+(T*(T-(T/(T+ARCSINH(T*PI)))))))))") + ")",
        "FF(0,1,T,5,PI+(T*(E+(T*(PI-(T*(E-(T*(POWER(T-0.5,PI)+ARCSINH(T)))))))))) + 1",
        "FF(0,1,T,3,FF(0,T,U,4,U*T+FF(U,T,V,2,V*U*T)))",
        "TAN(PI*1E19)+TAN(PI)+CTG(PI*1E30)+TAN(PI/0)",
        "SIN(PI*1E19)+COS(PI*1E30)+SEC(PI)+CSC(PI)",
        "(0-PI)^(PI/PI*3)+(0-PI)^(PI*0)+(PI-PI)^PI+(PI-PI)^(0-PI)+(0-PI)^(PI/0)+(0-PI)^(PI-PI+1E30)",
        "FF(0,1,T,PI*1E7,T)+FF(0,1,T,PI/0,T)+FF(0,1,T,PI-PI,T)+FF(0,1,T,PI-PI-3,T)",
        "ARCCOSH(PI*1E10)+ARCSINH(0-PI*1E10)+ARCTANH(PI)+ARCTANH(0-PI/4)+ARCSINH(PI-PI)+ARCTANH(PI/0-PI/0)",
        "TANH(PI*2000)+TANH(PI*(0-2000))+TANH(PI/0-PI/0)+SGN(PI/0-PI/0)+MAX(PI/0-PI/0,1)+MIN(PI/0-PI/0,1)",
        "PI MOD (PI*1E-30)+(PI*1E30) MOD PI+PI MOD (PI-PI)+7 \\ (PI-PI)+FLOOR(PI*1E30)+TRUNC(0-PI*1E-30)",
        "RND(PI)+RND(E)*FF(0,1,T,5,RND(T))",
    };
    for (const std::string& text : texts) {
        TCompile c;
        ASSERT_TRUE(c.CompileText(QString::fromStdString(text))) << text << " code " << c.ErrorCode;
        expectSameResults(c, text);
    }
}

// An evaluation stopped for too much work stops at the same loop on both back
// ends: the same RND state, the same error.
TEST(FormulaBackends, WorkBoundStopsBothAlike)
{
    // Each outer count is multiplied by 1000 inner passes. The +0*PI and +0*X terms make the
    // counts run-time values, so the compiler cannot reject the product as it does constant ones.
    int stopped = 0;
    for (int outer : {400, 800, 999, 1001, 1200}) {
        const std::string text =
            "RND(1)+FF(0,1,X," + std::to_string(outer) + "+0*PI,FF(0,1,Y,1000+0*X,RND(X*Y)))+RND(1)";
        SCOPED_TRACE(text);
        TCompile c;
        ASSERT_TRUE(c.CompileText(QString::fromStdString(text)));
        expectSameResults(c, text);
        // expectSameResults ran the interpreter last, so ErrorCode is the interpreter's, and the
        // extra native run must set the same code.
        const int interpretedError = c.ErrorCode;
        c.RunNative();
        EXPECT_EQ(c.ErrorCode, interpretedError);
        stopped += interpretedError != 0;
    }
    // Between one and four of the five texts stop. The bound therefore lies within the range of
    // work tested, and both a stopped run and a completed one are compared.
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 5);
}

// Bits 10 and 11 of the x87 control word select rounding, and 01 means toward minus infinity.
// Native code must put the caller's word back after a normal return, where 1/(PI-PI) gives
// +infinity. It must do the same after a stop for too much work, which returns NaN.
TEST(FormulaBackends, NativeRunRestoresTheCallersControlWord)
{
#if defined(__x86_64__)
    std::uint16_t before;
    asm volatile("fnstcw %0" : "=m"(before));
    std::uint16_t changed = static_cast<std::uint16_t>((before & ~0x0C00) | 0x0400);  // round down
    asm volatile("fldcw %0" : : "m"(changed));
    TCompile c;
    ASSERT_TRUE(c.CompileText("FLOOR(PI)+ROUND(PI/2/PI)+1/(PI-PI)"));
    EXPECT_EQ(c.RunNative(), HUGE_VALL);
    std::uint16_t after;
    asm volatile("fnstcw %0" : "=m"(after));
    EXPECT_EQ(after, changed);
    // Also when the run is stopped for too much work, from inside two loops.
    ASSERT_TRUE(c.CompileText("FF(0,1,X,9999+0*PI,FF(0,1,Y,99999+0*X,X*Y))"));
    EXPECT_TRUE(std::isnan(c.RunNative()));
    EXPECT_EQ(c.ErrorCode, TCompile::kErrorTooMuchWork);
    asm volatile("fnstcw %0" : "=m"(after));
    EXPECT_EQ(after, changed);
    // Restores the original rounding so later tests run with the control word they started with.
    asm volatile("fldcw %0" : : "m"(before));
#else
    GTEST_SKIP() << "x87 only";
#endif
}

}  // namespace
