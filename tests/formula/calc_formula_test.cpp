// Values and errors of formula texts, through the evaluation service and the compiler.
#include "formula/compile_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// A tolerance of zero demands exact equality; any other value is the margin for EXPECT_NEAR.
struct ValueCase {
    const char* text;
    double expected;
    double tolerance;
};

class FormulaValue : public ::testing::TestWithParam<ValueCase> {};

// result and code start at values no success path would leave, so a call that skips writing them
// fails. CalcFormula must then give the very same double.
TEST_P(FormulaValue, CalcFormulaYieldsValue)
{
    const ValueCase& c = GetParam();
    double result = -12345;
    int code = -1;
    EXPECT_TRUE(TryCalcFormula(QString::fromUtf8(c.text), result, &code)) << c.text << " code " << code;
    if (c.tolerance == 0)
        EXPECT_EQ(result, c.expected) << c.text;
    else
        EXPECT_NEAR(result, c.expected, c.tolerance) << c.text;
    EXPECT_EQ(CalcFormula(QString::fromUtf8(c.text)), result) << c.text;
}

constexpr double pi = std::numbers::pi;

// Constant texts, folded at compile time. Empty text is 0. ^ groups to the left, so 2^3^2 is
// (2^3)^2 = 64, and unary minus binds looser than ^, so -2^2 is -4. MOD keeps the sign of the
// dividend. Names with no meaning, such as ABC and X here, read as 0. ROUND takes halves to even:
// 2 + 4 - 2 = 4. A function name may stand between two operands, as in (2)POWER(3).
INSTANTIATE_TEST_SUITE_P(
    Language, FormulaValue,
    ::testing::Values(ValueCase{"", 0, 0}, ValueCase{"0.0", 0, 0}, ValueCase{"2*3", 6, 0},
                      ValueCase{"2^3^2", 64, 0}, ValueCase{"-2^2", -4, 0}, ValueCase{"7 MOD 3", 1, 0},
                      ValueCase{"-7 mod 3", -1, 0}, ValueCase{"7.5 MOD 2", 1.5, 0}, ValueCase{"7%3", 1, 0},
                      ValueCase{"2**3", 8, 0}, ValueCase{"2*(-3)", -6, 0}, ValueCase{"+2*(+3)", 6, 0},
                      ValueCase{"MAX(X,2)", 2, 0}, ValueCase{"min(x, 2)", 0, 0}, ValueCase{"PI", pi, 0},
                      ValueCase{"ABC", 0, 0}, ValueCase{"1.5E-3", 0.0015, 0}, ValueCase{".5", 0.5, 0},
                      ValueCase{"5.", 5, 0}, ValueCase{"(2)POWER(3)", 8, 0}, ValueCase{"ARCTG2(1,1)", pi / 4, 0},
                      ValueCase{"ARCTAN2(1,1)", pi / 4, 0}, ValueCase{"ARCTAN2(E-E+1,-1)", 3 * pi / 4, 0},
                      ValueCase{"7 \\ 2", 3, 0}, ValueCase{"1 +\t2\r\n* 3", 7, 0},
                      ValueCase{"HYPOT(3,4)", 5, 0}, ValueCase{"SIN(0)+COS(0)", 1, 0},
                      ValueCase{"ROUND(2.5)+ROUND(3.5)+ROUND(-2.5)", 4, 0}));

// Each text involves PI or E, so the value is computed at run time. INT floors (-4) while TRUNC
// cuts toward zero (-3). ROUND(PI/2/PI) is ROUND(0.5) = 0. A negative base takes an integral
// exponent, (-2)^3 = -8, and 0^0 is 1. ARCCOSH below 1 gives 0 here, while the constant
// ARCCOSH(0.5) is error 10. ARCTANH of ±1 gives the finite values listed.
INSTANTIATE_TEST_SUITE_P(
    RunTime, FormulaValue,
    ::testing::Values(ValueCase{"7 \\ PI", 2, 0}, ValueCase{"INT(-PI)", -4, 0}, ValueCase{"FLOOR(PI)", 3, 0},
                      ValueCase{"TRUNC(-PI)", -3, 0}, ValueCase{"ROUND(PI/2/PI)", 0, 0},
                      ValueCase{"(-2)^(PI/PI+2)", -8, 0}, ValueCase{"(-2)^(PI/PI+1)", 4, 0},
                      ValueCase{"(PI-PI)^(PI-PI)", 1, 0}, ValueCase{"SGN(0*PI)", 0, 0}, ValueCase{"SGN(-PI)", -1, 0},
                      ValueCase{"SGN(PI)", 1, 0}, ValueCase{"1+TANH(2000*PI)+1", 3, 0},
                      ValueCase{"TANH(0-2000*PI)", -1, 0}, ValueCase{"ARCCOSH(PI/6)", 0, 0},
                      ValueCase{"ARCTANH(PI/PI)", 5678.2224944132199997, 0},
                      ValueCase{"ARCTANH(0-PI/PI)", -5678.2224944132199997, 0},
                      ValueCase{"ASECH(PI/4)-ARCSECH(PI/4)+ACSCH(PI)-ARCCSCH(PI)+ACOTH(PI)-ARCCOTH(PI)", 0, 0},
                      ValueCase{"ARCSINH(PI)", std::asinh(pi), 1e-15}, ValueCase{"ARCCOSH(PI)", std::acosh(pi), 1e-15},
                      ValueCase{"EXP(PI)", std::exp(pi), 1e-13}, ValueCase{"LN(PI)", std::log(pi), 1e-15},
                      ValueCase{"PI MOD (PI/2)", 0, 0}, ValueCase{"MAX(PI,E)+MIN(PI,E)", pi + std::numbers::e, 1e-15},
                      ValueCase{"ARCCTG(0*PI)", pi / 2, 0}, ValueCase{"ARCCTG(0-PI/PI)", -pi / 4, 0},
                      ValueCase{"RND(4294967295)", 1, 0}, ValueCase{"RAND(4294967295)", 1, 0}));

// FF integrates by the midpoint rule over the given passes. With 10 passes, X*X gives
// (0.05²+0.15²+…+0.95²)/10 = 3.325/10 = 0.3325. Swapped bounds negate the result, a bound may be
// another FF or use an outer variable, and an inner X shadows the outer one.
// FF(FF(0,1,Y,Y),1,X,1,X) has lower bound 0.5 and one pass at 0.75 over width 0.5, giving 0.375.
INSTANTIATE_TEST_SUITE_P(
    Integral, FormulaValue,
    ::testing::Values(ValueCase{"FF(0,1,X,X)", 0.5, 1e-12}, ValueCase{"FF(1,0,X,X)", -0.5, 1e-12},
                      ValueCase{"FF(0,1,X,10,X*X)", 0.3325, 1e-12}, ValueCase{"FF(0,1,X,FF(0,X,Y,1))", 0.5, 1e-12},
                      ValueCase{"FF(0,1,X,2.5,X)", 0.5, 1e-12}, ValueCase{"FF(0,1,T,SQRT(T))", 2.0 / 3, 1e-4},
                      ValueCase{"FF(0,1,X,TANH(10000*X))", 1, 1e-3}, ValueCase{"2*FF(0,2,X,4,1)+FF(0,1,X,1)", 5, 1e-12},
                      ValueCase{"FF(FF(0,1,Y,Y),1,X,1,X)", 0.375, 1e-12},
                      ValueCase{"FF(0,1,X,FF(0,1,X,X))", 0.5, 1e-12}));

// Names the system reserves for itself are not reachable from a formula.
TEST(FormulaNames, UserNamesNeverReachInternalSymbols)
{
    // These names are unknown to a formula and read as 0, so only the other operand counts; the
    // integral of 0 is 0.
    EXPECT_EQ(CalcFormula("1+CONST_SYS_0"), 1);
    EXPECT_EQ(CalcFormula("CONST_SYS_1+1"), 1);
    EXPECT_EQ(CalcFormula("FF(0,1,X,CONST_FF_SYS_X_0)"), 0);
    EXPECT_EQ(CalcFormula("FF+1"), 1);
}

// TryCalcFormula returns false with code 0 when the text is valid but the value is not finite, and
// leaves that value in result; CalcFormula turns it into 0. Zero, infinite and overlarge pass
// counts end here at run time.
TEST(FormulaValues, NonFiniteResultsAreReportedAndStoredAsZero)
{
    const char* texts[] = {"1/0", "(-2)^(PI/2/PI)", "FF(0,1,X,0,X)", "SQRT(0-PI)", "TAN(PI*1E19)",
                           "FF(0,1,X,PI*1E7,X)", "FF(0,1,X,PI/0,X)", "FF(0,1,X,PI*1E4000*1E4000,X)"};
    for (const char* text : texts) {
        double result = 0;
        int code = -1;
        EXPECT_FALSE(TryCalcFormula(text, result, &code)) << text;
        EXPECT_EQ(code, 0) << text;
        EXPECT_FALSE(std::isfinite(result)) << text;
        EXPECT_EQ(CalcFormula(text), 0) << text;
    }
    // With the long double overload, 1E400 fits in extended precision and is still stored,
    // although the call reports failure.
    long double big = 0;
    EXPECT_FALSE(TryCalcFormula("1E400", big));  // finite in extended precision, not as a double
    EXPECT_EQ(big, 1e400L);
}

// Folded constants divide by zero to a signed infinity, with 0/0 giving +infinity. The same
// division made at run time, (PI-PI)/0, gives NaN.
TEST(FormulaValues, ConstantDivisionByZeroFoldsToSignedInfinity)
{
    TCompile c;
    ASSERT_TRUE(c.CompileText("1/0"));
    EXPECT_EQ(c.Run(), HUGE_VALL);
    ASSERT_TRUE(c.CompileText("-1/0"));
    EXPECT_EQ(c.Run(), -HUGE_VALL);
    ASSERT_TRUE(c.CompileText("0/0"));
    EXPECT_EQ(c.Run(), HUGE_VALL);
    ASSERT_TRUE(c.CompileText("PI-PI/0"));
    EXPECT_EQ(c.Run(), -HUGE_VALL);
    ASSERT_TRUE(c.CompileText("(PI-PI)/0"));
    EXPECT_TRUE(std::isnan(c.Run()));
}

// Recompiling keeps RandSeed, so RND continues the sequence instead of restarting where a fresh
// compiler's RND(4294967295) gives 1. CalcFormula starts from the same state on each call, so it
// returns 1 twice. Without RND, repeated runs agree.
TEST(FormulaValues, RndContinuesOnTheSameCompilerAndRestartsOnAFreshOne)
{
    TCompile c;
    ASSERT_TRUE(c.CompileText("RND(4294967295)"));
    EXPECT_EQ(c.Run(), 1.0L);
    long double second = c.Run();
    EXPECT_NEAR(static_cast<double>(second), 134775814.0, 1e-6);
    ASSERT_TRUE(c.CompileText("RND(1)"));
    EXPECT_GT(c.RandSeed, 1u);
    EXPECT_NE(c.Run(), 1.0L / 4294967295.0L);
    EXPECT_EQ(CalcFormula("RND(4294967295)"), 1);
    EXPECT_EQ(CalcFormula("RND(4294967295)"), 1);

    ASSERT_TRUE(c.CompileText("SIN(PI)+EXP(E)"));
    EXPECT_EQ(c.Run(), c.Run());
}

struct ProgramCase {
    const char* text;
    const char* shape;  // L load, U one operand, B two operands, H/T loop head and tail
};

// Maps each instruction's code to its letter by position in "LUBHT", so the enumerators must run
// from 0 to 4 in that order.
std::string shapeOf(const formula::Program& p)
{
    std::string s;
    for (const auto& in : p.code)
        s += "LUBHT"[static_cast<int>(in.code)];
    return s;
}

// Constant subtrees collapse into one load, including calls such as SIN(2), MAX and HYPOT. RND, PI
// and variables stay, and constants next to them fold only within their own subtree: 2*3+X is LLB.
// An FF loop has three loads before its head, with its body between head and tail.
TEST(FormulaFolding, ConstantsFoldAndRuntimeValuesDoNot)
{
    const ProgramCase cases[] = {
        {"12.5", "L"},       {"2*3+X", "LLB"},     {"X+2*3", "LLB"},         {"SIN(2)", "L"},
        {"(2*3)+4", "L"},    {"RND(2)", "LU"},     {"RND(2)*3", "LULB"},     {"PI*2", "LLB"},
        {"SIN(X)", "LU"},    {"FF(0,1,X,2*X)", "LLLHLLBT"}, {"MAX(1,2)+HYPOT(3,4)", "L"},
    };
    for (const auto& c : cases) {
        TCompile compiler;
        ASSERT_TRUE(compiler.CompileText(c.text)) << c.text;
        EXPECT_EQ(shapeOf(compiler.program()), c.shape) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    int code;
};

class FormulaError : public ::testing::TestWithParam<ErrorCase> {};

// The compiler and both service calls must agree on the code. On failure the result is forced to
// 0, although it started at 1.
TEST_P(FormulaError, RejectedWithCode)
{
    const ErrorCase& c = GetParam();
    TCompile compiler;
    EXPECT_FALSE(compiler.CompileText(QString::fromUtf8(c.text))) << c.text;
    EXPECT_EQ(compiler.ErrorCode, c.code) << c.text;
    double result = 1;
    int code = 0;
    EXPECT_FALSE(TryCalcFormula(QString::fromUtf8(c.text), result, &code));
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CalcFormula(QString::fromUtf8(c.text)), 0);
}

// nestedFF(2) is FF(0,1,X0,1,FF(0,1,X1,1,1)). Each level makes one pass and the innermost body is
// 1, so the value is 1 at any depth.
std::string nestedFF(int levels)
{
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += "FF(0,1,X" + std::to_string(i) + ",1,";
    s += "1";
    s.append(static_cast<std::size_t>(levels), ')');
    return s;
}

// deepRight(2) is X+(X+(X)). Every level leaves an X pending, so depth d needs d+1 stack slots.
std::string deepRight(int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "X+(";
    s += "X";
    s.append(static_cast<std::size_t>(depth), ')');
    return s;
}

// Each is one level past the deepest accepted text in DeepestAcceptedNesting. Both are initialized
// before the instantiation below in this translation unit and live for the whole run, so their
// c_str() pointers stay valid.
const std::string tooDeepFF = nestedFF(127);
const std::string tooDeepStack = deepRight(1024);

// A sign straight after an operator is rejected (2*-3), though 2*(-3) is accepted. A space between
// a name and its parenthesis is error 15. An exponent too large for the number is 15, not 13.
// Constant math failures such as LN(0) or 1/0-1/0 are 10 at compile time, and so is a right-nested
// text past the stack limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormulaError,
    ::testing::Values(ErrorCase{"2*-3", 7}, ErrorCase{"2***3", 7}, ErrorCase{"*3", 7}, ErrorCase{"12+", 7},
                      ErrorCase{"()", 7}, ErrorCase{"(1)(2)", 7}, ErrorCase{"   ", 7}, ErrorCase{"SIN(1,2)", 7},
                      ErrorCase{"MAX(1,2,3)", 7}, ErrorCase{"2X", 7}, ErrorCase{"SIN", 7}, ErrorCase{"(1", 8},
                      ErrorCase{"1)", 8}, ErrorCase{"SIN(1", 8}, ErrorCase{"(1,2)", 11}, ErrorCase{"1,2", 11},
                      ErrorCase{"MAX(1,2", 11}, ErrorCase{"FF(0,1,X)", 12}, ErrorCase{"FF(0,1,1+X,X)", 12},
                      ErrorCase{"FF(0,1,X,X", 12}, ErrorCase{"FF(0,1,X,1E8,X)", 12}, ErrorCase{"FF(0,1,X,1/0,X)", 12},
                      ErrorCase{tooDeepFF.c_str(), 12},
                      // Constant pass counts whose product is beyond the work of one evaluation.
                      ErrorCase{"FF(0,1,X,9999999,FF(0,1,Y,9999999,X*Y))", 12},
                      ErrorCase{"FF(0,1,X,100,FF(0,1,Y,100,FF(0,1,Z,100,FF(0,1,W,100,X*Y*Z*W))))", 12},
                      ErrorCase{"FF(0,1,X,9999999,X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X)", 12},
                      ErrorCase{"1E", 13}, ErrorCase{".", 13},
                      ErrorCase{"1E+", 13}, ErrorCase{"1#2", 15}, ErrorCase{"SIN (X)", 15}, ErrorCase{"A B", 15},
                      ErrorCase{"基本工资+1", 15}, ErrorCase{"FF_SYS_1_0000", 15}, ErrorCase{"ff_sys_0+1", 15},
                      ErrorCase{"1;2", 15}, ErrorCase{"1E99999", 15}, ErrorCase{"LN(0)", 10},
                      ErrorCase{"SQRT(-1)", 10}, ErrorCase{"1E4000*1E4000", 10}, ErrorCase{"ARCCOSH(0.5)", 10},
                      ErrorCase{"1 MOD 0", 10}, ErrorCase{"1/0-1/0", 10}, ErrorCase{"TAN(1E19)", 10},
                      ErrorCase{"CTG(0)", 10}, ErrorCase{"0^(-2)", 10}, ErrorCase{"(-2)^0.5", 10},
                      ErrorCase{"TRUNC(1E19)", 10}, ErrorCase{tooDeepStack.c_str(), 10}));

// 126 loops and 1023 right-nested levels are the most accepted. maxDepth counts the pending X
// values plus the last one.
TEST(FormulaLimits, DeepestAcceptedNesting)
{
    EXPECT_NEAR(CalcFormula(QString::fromStdString(nestedFF(126))), 1, 1e-9);
    TCompile c;
    ASSERT_TRUE(c.CompileText(QString::fromStdString(deepRight(1023))));
    EXPECT_EQ(c.program().maxDepth, 1024);
}

// Nested integrals multiply their passes: an evaluation stops once its work
// exceeds the bound, with the formula error and no value, on either back end.
TEST(FormulaLimits, WorkOfOneEvaluationIsBounded)
{
    struct Case {
        const char* text;
        bool stops;
    };
    const Case cases[] = {
        {"FF(0,1,X,9999999,X)", false},  // one loop at its most passes
        {"FF(0,1,X,300,FF(0,1,Y,300,X*Y))", false},
        // Pass counts known only at run time.
        {"FF(0,1,X,20000,FF(0,1,Y,20000+0*X,X*Y))", true},
        {"FF(0,1,X,1000+0*PI,FF(0,1,Y,9999999+0*X,X*Y))", true},
        {"FF(0,1,X,PI*3E6,X)+FF(0,1,X,PI*3E6,X)+FF(0,1,X,PI*3E6,X)+FF(0,1,X,PI*3E6,X)+FF(0,1,X,PI*3E6,X)"
         "+FF(0,1,X,PI*3E6,X)",
         true},  // loops side by side add up
        {"FF(0,1,X,300+0*X,FF(0,1,Y,300+0*Y,X*Y))", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TCompile compiler;
        ASSERT_TRUE(compiler.CompileText(c.text));
        for (bool native : {true, false}) {
            SCOPED_TRACE(native ? "native" : "interpreted");
            const long double value = native ? compiler.RunNative() : compiler.RunInterpreted();
            EXPECT_EQ(std::isnan(value), c.stops);
            EXPECT_EQ(compiler.ErrorCode, c.stops ? 12 : 0);
        }
        double result = -1;
        int code = -1;
        EXPECT_EQ(TryCalcFormula(c.text, result, &code), !c.stops);
        EXPECT_EQ(code, c.stops ? 12 : 0);
        // Finished double loops integrate X*Y to 1/4 and single loops integrate X to 1/2; the
        // letter Y tells them apart.
        if (c.stops)
            EXPECT_EQ(result, 0);
        else
            EXPECT_NEAR(result, std::string(c.text).find('Y') != std::string::npos ? 0.25 : 0.5, 1e-6);
    }
}

// Deep nesting of two-argument names, functions and parentheses compiles
// without exhausting the machine stack.
TEST(FormulaLimits, DeepNestingCompiles)
{
    // 200000 levels of each form. The nested MAX(…,2) and ABS(0-4) give the same value at every
    // level.
    const int depth = 200000;
    auto nested = [depth](const std::string& open, const std::string& inner, const std::string& close) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += open;
        s += inner;
        for (int i = 0; i < depth; ++i)
            s += close;
        return QString::fromStdString(s);
    };
    EXPECT_EQ(CalcFormula(nested("MAX(", "1", ",2)")), 2);
    EXPECT_EQ(CalcFormula(nested("(", "3", ")")), 3);
    EXPECT_EQ(CalcFormula(nested("ABS(", "0-4", ")")), 4);
}

// The expansion of FF calls keeps its results for many calls, side by side
// and nested in the bounds (compile time is measured in bench_formula).
TEST(FormulaLimits, ManyIntegralsExpand)
{
    // Twenty thousand integrals of X side by side, each 0.5, sum to 10000.
    std::string sideBySide = "0";
    for (int i = 0; i < 20000; ++i)
        sideBySide += "+FF(0,1,X,1,X)";
    // Each wrapper uses the previous FF as its lower bound, 5000 times over.
    std::string inBounds = "FF(0,1,X,1,X)";
    for (int i = 0; i < 5000; ++i)
        inBounds = "FF(" + inBounds + ",1,X,1,X)";
    TCompile c;
    ASSERT_TRUE(c.CompileText(QString::fromStdString(sideBySide)));
    EXPECT_NEAR(static_cast<double>(c.Run()), 10000, 1e-6);
    ASSERT_TRUE(c.CompileText(QString::fromStdString(inBounds))) << c.ErrorCode;
    // FF(a,1,X,1,X) = (a+1)/2 * (1-a): the bounds keep being a number in [0, 1).
    long double a = 0.5L;
    for (int i = 0; i < 5000; ++i)
        a = (1 - a) * (a + (1 - a) / 2);
    EXPECT_NEAR(static_cast<double>(c.Run()), static_cast<double>(a), 1e-9);
}

TEST(FormulaComments, StrippedOnlyWhenAllowed)
{
    TCompile c;
    EXPECT_FALSE(c.CompileText("1+{two}2"));
    c.AllowComments = true;
    ASSERT_TRUE(c.CompileText("1+{two}2 /* and */ *3 // rest"));
    EXPECT_EQ(c.Run(), 7.0L);
    EXPECT_FALSE(c.CompileText("1+{2"));
    EXPECT_EQ(c.ErrorCode, 16);
    EXPECT_FALSE(c.CompileText("1/*2"));
    EXPECT_EQ(c.ErrorCode, 16);
}

// 67 entries are stored with an @ prefix, and lookup ignores case and accepts a name with or
// without @. An FF_SYS_1_ name with a numeric suffix normalizes to @FF_SYS_1 at index 65, just
// before the last entry, @FF_SYS_2.
TEST(FormulaFunctions, TableHoldsAllNamesInOrder)
{
    TCompile c;
    ASSERT_EQ(c.functions().size(), 67u);
    EXPECT_EQ(c.functions().front().FuncName, "@ADD");
    EXPECT_EQ(c.functions()[16].FuncName, "@TG");
    EXPECT_EQ(c.functions().back().FuncName, "@FF_SYS_2");
    EXPECT_EQ(c.FindFunction("arctg2"), c.FindFunction("@ARCTG2"));
    EXPECT_EQ(c.FindFunction("@FF_SYS_1_0003"), 65);
    EXPECT_TRUE(TCompile::IsFFName("FF_SYS_1_0003"));
    EXPECT_EQ(TCompile::NormalizeFFName("FF_SYS_1_0003"), "@FF_SYS_1");
    EXPECT_FALSE(c.IsFunction("X"));
}

}  // namespace

// One CompileText is followed by SetVariable calls for each case before Run. Variable names match
// regardless of case, and a name absent from the formula returns false.
TEST(FormulaVariables, OneCompilationServesManyValues)
{
    TCompile compiler;
    ASSERT_TRUE(compiler.CompileText(QStringLiteral("A*2+B")));
    const struct {
        long double a, b, expected;
    } cases[] = {{100, -5, 195}, {1, 0, 2}, {-3, 0.5, -5.5}};
    for (const auto& c : cases) {
        EXPECT_TRUE(compiler.SetVariable("a", c.a));
        EXPECT_TRUE(compiler.SetVariable("B", c.b));
        EXPECT_EQ(double(compiler.Run()), double(c.expected));
    }
    EXPECT_FALSE(compiler.SetVariable("C", 1));
}
