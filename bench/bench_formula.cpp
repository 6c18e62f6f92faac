// The formula compiler: cost per integrand evaluation inside FF loops of 2*10^5
// passes for native code, the interpreter, a plain tree-walking evaluator and
// the same expression hand-written in C++ long double; CalcFormula on a wage
// text; compile time by formula length. Ratios are printed after the run.
#include "fastest_runs.h"
#include "formula/compile_calc.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Passes per integral, the same count as written in the first four workload formulas. The ratio
// table divides each benchmark's time by it to get the cost of one integrand evaluation.
constexpr long kPasses = 200000;  // within the work bound of one evaluation

// ---- a plain tree-walking evaluator of the same language subset ----

struct Node {
    // Pow comes from the '^' operator and Power from the POWER function, and both evaluate the
    // same way. An Integral node keeps five kids: lower bound, upper bound, the variable node, the
    // pass count and the body.
    enum Kind { Number, Variable, Add, Sub, Mul, Div, Mod, Pow, Sin, Exp, Sqrt, Ln, Tanh, Power, ArcTan2, Integral };
    Kind kind = Number;
    // Only Number nodes read value. variable is an index 0..25 into the walker's variable array,
    // set for Variable and Integral nodes.
    long double value = 0;
    int variable = 0;
    std::vector<std::unique_ptr<Node>> kids;
};

// The constructor parses the text once into a tree of Nodes, and run() evaluates that tree
// recursively on each call. The text must be well formed and without spaces, as in the workloads,
// because the parser consumes characters on that assumption.
class TreeWalker {
public:
    // The tree is built in the body, after text_ and pos_ already hold their initial values.
    explicit TreeWalker(const std::string& text) : text_(text) { root_ = expr(); }

    // Each call evaluates the whole tree again. For an FF root this reruns the full integral loop,
    // for example 200000 recursive evaluations of the body.
    long double run() { return eval(*root_); }

private:
    using Ptr = std::unique_ptr<Node>;

    // Returns '\0' past the end of the text, which stops the operator loops in expr, term and
    // power at the end of input.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    // b is optional, but every caller in this class passes both operands.
    Ptr make(Node::Kind k, Ptr a, Ptr b = nullptr)
    {
        auto n = std::make_unique<Node>();
        n->kind = k;
        n->kids.push_back(std::move(a));
        if (b)
            n->kids.push_back(std::move(b));
        return n;
    }
    // Lowest precedence level, left-associative, so "1-2-3" becomes Sub(Sub(1,2),3).
    Ptr expr()
    {
        Ptr left = term();
        while (peek() == '+' || peek() == '-') {
            char op = text_[pos_++];
            left = make(op == '+' ? Node::Add : Node::Sub, std::move(left), term());
        }
        return left;
    }
    // Binds tighter than + and -, because expr builds its operands from term.
    Ptr term()
    {
        Ptr left = power();
        while (peek() == '*' || peek() == '/' || peek() == '%') {
            char op = text_[pos_++];
            left = make(op == '*' ? Node::Mul : op == '/' ? Node::Div : Node::Mod, std::move(left), power());
        }
        return left;
    }
    // The '^' loop is also left-associative, so 2^3^2 parses as (2^3)^2 = 64.
    Ptr power()
    {
        Ptr left = primary();
        while (peek() == '^') {
            ++pos_;
            left = make(Node::Pow, std::move(left), primary());
        }
        return left;
    }
    Ptr primary()
    {
        if (peek() == '(') {
            ++pos_;
            Ptr e = expr();
            // Steps over the closing parenthesis that matches the one consumed above.
            ++pos_;
            return e;
        }
        // std::stold parses the longest number it can from pos_ and reports its length in used.
        // For example "1.5)..." gives 1.5 with used = 3.
        if (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.') {
            std::size_t used = 0;
            auto n = std::make_unique<Node>();
            n->value = std::stold(text_.substr(pos_), &used);
            pos_ += used;
            return n;
        }
        std::size_t start = pos_;
        while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')
            ++pos_;
        const std::string name = text_.substr(start, pos_ - start);
        // A name not followed by '(' is a variable, and only its first letter counts: "X" maps to
        // slot 23 and "Y" to slot 24.
        if (peek() != '(') {
            auto n = std::make_unique<Node>();
            n->kind = Node::Variable;
            n->variable = name[0] - 'A';
            return n;
        }
        // A function call: comma-separated full expressions, then the closing parenthesis is
        // stepped over.
        ++pos_;
        std::vector<Ptr> args;
        args.push_back(expr());
        while (peek() == ',') {
            ++pos_;
            args.push_back(expr());
        }
        ++pos_;
        // Built once on first use. at() throws std::out_of_range for any function name not listed
        // here.
        static const std::map<std::string, Node::Kind> kinds = {
            {"SIN", Node::Sin}, {"EXP", Node::Exp}, {"SQRT", Node::Sqrt}, {"LN", Node::Ln}, {"TANH", Node::Tanh},
            {"POWER", Node::Power}, {"ARCTAN2", Node::ArcTan2}, {"FF", Node::Integral}};
        auto n = std::make_unique<Node>();
        n->kind = kinds.at(name);
        // FF's third argument parses as a variable node. Its slot is copied onto the Integral node
        // so eval knows which variable to step; FF(0,1,X,...) steps slot 23.
        if (n->kind == Node::Integral)
            n->variable = args[2]->variable;
        n->kids = std::move(args);
        return n;
    }

    long double eval(const Node& n)
    {
        // Evaluates the i-th child recursively. Operands are taken left before right, as each case
        // writes them.
        auto k = [&](std::size_t i) { return eval(*n.kids[i]); };
        switch (n.kind) {
        case Node::Number: return n.value;
        case Node::Variable: return vars_[n.variable];
        case Node::Add: return k(0) + k(1);
        case Node::Sub: return k(0) - k(1);
        case Node::Mul: return k(0) * k(1);
        case Node::Div: return k(0) / k(1);
        // % maps to fmod, so it works on fractions: X=0.9 gives (6.3)%3 ≈ 0.3.
        case Node::Mod: return std::fmod(k(0), k(1));
        case Node::Pow:
        case Node::Power: return std::pow(k(0), k(1));
        case Node::Sin: return std::sin(k(0));
        case Node::Exp: return std::exp(k(0));
        case Node::Sqrt: return std::sqrt(k(0));
        case Node::Ln: return std::log(k(0));
        case Node::Tanh: return std::tanh(k(0));
        case Node::ArcTan2: return std::atan2(k(0), k(1));
        // Midpoint rule. The bounds and the count are evaluated once per FF, then the body (kid 4)
        // is evaluated passes times. FF(0,1,X,4,...) gives h = 0.25 and samples at 0.125, 0.375,
        // 0.625 and 0.875. For nestedFF the inner FF's bound Y is read again on every outer pass.
        case Node::Integral: {
            const long double a = k(0), b = k(1), passes = k(3);
            const long double h = (b - a) / passes;
            long double sum = 0;
            // x is a reference into the variable slot, so every body evaluation sees the current
            // sample point.
            long double& x = vars_[n.variable];
            x = a + h / 2;
            for (long i = 0; i < static_cast<long>(passes); ++i) {
                sum += eval(*n.kids[4]);
                x += h;
            }
            return sum * h;
        }
        }
        // Every enumerator returns inside the switch; this line only completes the function's
        // return path.
        return 0;
    }

    std::string text_;
    std::size_t pos_ = 0;
    Ptr root_;
    // One slot per capital letter, zero at the start. Values persist between calls to run().
    long double vars_[26] = {};
};

// ---- workloads ----

long double midpoint(long double (*f)(long double), long passes)
{
    // Splits [0,1], the interval every workload formula uses, into passes strips and samples each
    // strip at its centre.
    const long double h = 1.0L / passes;
    long double x = h / 2, sum = 0;
    for (long i = 0; i < passes; ++i) {
        sum += f(x);
        x += h;
    }
    return sum * h;
}

// name prefixes the four benchmark names. formula is compiled by TCompile and parsed by
// TreeWalker. handWritten computes the same integral directly as the floor.
struct Workload {
    const char* name;
    std::string formula;  // the whole integral
    std::function<long double()> handWritten;
};

// Built once on first call and read by both registerWorkloads and RatioReporter, so the benchmark
// names they use always line up.
const std::vector<Workload>& workloads()
{
    static const std::vector<Workload> list = {
        {"arithmetic", "FF(0,1,X,200000,((X*X+3*X-2)/(X+1.5)-X*0.25)*2)",
         [] {
             // A capture-less lambda converts to the function pointer that midpoint takes.
             return midpoint([](long double x) { return ((x * x + 3 * x - 2) / (x + 1.5L) - x * 0.25L) * 2; },
                             kPasses);
         }},
        {"chain", "FF(0,1,X,200000,X+(X+(X+(X+(X+X*X)))))",
         [] { return midpoint([](long double x) { return x + (x + (x + (x + (x + x * x)))); }, kPasses); }},
        {"transcendental", "FF(0,1,X,200000,SIN(X)*EXP(0-X)+SQRT(X)+LN(X+1))",
         [] {
             return midpoint(
                 [](long double x) { return std::sin(x) * std::exp(0 - x) + std::sqrt(x) + std::log(x + 1); },
                 kPasses);
         }},
        {"heavy", "FF(0,1,X,200000,POWER(X+1,2.5)+ARCTAN2(X,1)+TANH(X)+(X*7)%3)",
         [] {
             return midpoint(
                 [](long double x) {
                     return std::pow(x + 1, 2.5L) + std::atan2(x, 1.0L) + std::tanh(x) + std::fmod(x * 7, 3.0L);
                 },
                 kPasses);
         }},
        {"nestedFF", "FF(0,1,Y,400,FF(0,Y,X,500,X*Y))",
         [] {
             // 400 outer strips on y times 500 inner strips on [0,y] gives 200000 evaluations, the
             // same as kPasses, so the per-evaluation ratios stay comparable. The inner step
             // depends on y, matching the inner FF's upper bound.
             const long double hy = 1.0L / 400;
             long double y = hy / 2, outer = 0;
             for (int i = 0; i < 400; ++i) {
                 const long double hx = y / 500;
                 long double x = hx / 2, inner = 0;
                 for (int j = 0; j < 500; ++j) {
                     inner += x * y;
                     x += hx;
                 }
                 outer += inner * hx;
                 y += hy;
             }
             return outer * hy;
         }},
    };
    return list;
}

// Registers "<name>/native", "/interpreter", "/treewalker" and "/handwritten" for each workload.
// RatioReporter looks times up by exactly these names.
void registerWorkloads()
{
    for (const Workload& w : workloads()) {
        const std::string base = w.name;
        // Compiled once outside any timed loop and shared by the native and interpreter lambdas. A
        // compile failure aborts the program instead of timing nothing.
        auto compiled = std::make_shared<TCompile>();
        if (!compiled->CompileText(QString::fromStdString(w.formula)))
            std::abort();
        benchmark::RegisterBenchmark((base + "/native").c_str(), [compiled](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(compiled->RunNative());
            // Iterations times kPasses, so the reported items per second counts integrand
            // evaluations.
            state.SetItemsProcessed(state.iterations() * kPasses);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "/interpreter").c_str(), [compiled](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(compiled->RunInterpreted());
            state.SetItemsProcessed(state.iterations() * kPasses);
        })->Unit(benchmark::kMillisecond);
        const std::string formula = w.formula;
        benchmark::RegisterBenchmark((base + "/treewalker").c_str(), [formula](benchmark::State& state) {
            // Parsing happens once per benchmark run, before the timed loop, so only evaluation is
            // measured.
            TreeWalker walker(formula);
            for (auto _ : state)
                benchmark::DoNotOptimize(walker.run());
            state.SetItemsProcessed(state.iterations() * kPasses);
        })->Unit(benchmark::kMillisecond);
        auto hand = w.handWritten;
        benchmark::RegisterBenchmark((base + "/handwritten").c_str(), [hand](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(hand());
            state.SetItemsProcessed(state.iterations() * kPasses);
        })->Unit(benchmark::kMillisecond);
    }
}

// A wage formula as the report window hands it over: 20 numbers.
void BM_CalcFormulaWageText(benchmark::State& state)
{
    // Ten addends, the factor 1.05, eight subtrahends and the factor 0.5 make up the 20 numbers.
    const QString text = QStringLiteral(
        "(3200+450.5+300+120+80.25+60+35+200+150+99.9)*1.05-(320+64+16+48+12.5+8+100+3.25)*0.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcFormula(text));
}
BENCHMARK(BM_CalcFormulaWageText)->Unit(benchmark::kMicrosecond);

// Formulas of about 10, 100 and 1,000 tokens: "X*1.5+MAX(X,2)-..." (11 tokens a pair).
QString formulaOfTokens(int tokens)
{
    QString text;
    // Each copy of "X*1.5+MAX(X,2)" has 10 tokens, plus one joining operator. A request for 10
    // gives 1 copy (10 tokens), 100 gives 10 copies (109 tokens) and 1000 gives 91 copies (1000
    // tokens).
    for (int pair = 0; pair * 11 < tokens; ++pair) {
        if (pair > 0)
            text += pair % 2 ? "-" : "+";
        text += "X*1.5+MAX(X,2)";
    }
    return text;
}

void BM_Compile(benchmark::State& state)
{
    const QString text = formulaOfTokens(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new TCompile on every iteration means each pass compiles from scratch.
        TCompile c;
        benchmark::DoNotOptimize(c.CompileText(text));
        benchmark::DoNotOptimize(c.HasNativeCode());
    }
}
BENCHMARK(BM_Compile)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Many FF calls: side by side ("FF(0,1,X,1,X)+FF(...)+...") or each in the
// lower bound of the next ("FF(FF(...),1,X,1,X)"). Expanding them is linear,
// so the time per call stays the same from 5,000 to 50,000 calls.
std::string manyIntegrals(int calls, bool nested)
{
    // Both shapes grow the text by one constant-size piece per call. With nesting, three calls
    // give "FF(FF(FF(0,1,X,1,X),1,X,1,X),1,X,1,X)".
    std::string text = "FF(0,1,X,1,X)";
    for (int i = 1; i < calls; ++i)
        text = nested ? "FF(" + text + ",1,X,1,X)" : text + "+FF(0,1,X,1,X)";
    return text;
}

void BM_CompileIntegrals(benchmark::State& state)
{
    // A non-zero second argument selects the nested shape.
    const QString text = QString::fromStdString(manyIntegrals(static_cast<int>(state.range(0)), state.range(1) != 0));
    for (auto _ : state) {
        TCompile c;
        benchmark::DoNotOptimize(c.CompileText(text));
    }
}
BENCHMARK(BM_CompileIntegrals)
    ->Args({5000, 0})->Args({50000, 0})->Args({5000, 1})->Args({50000, 1})->Unit(benchmark::kMillisecond);

class RatioReporter : public FastestRunReporter {
public:
    void Finalize() override
    {
        // Finishes the console output first, so the summary table prints after it. The table reads
        // times_ as nanoseconds per iteration.
        ConsoleReporter::Finalize();
        std::printf("\nper integrand evaluation (ns) and ratios\n");
        std::printf("  %-15s %9s %9s %9s %9s   %-12s %-13s %-12s\n", "workload", "native", "interp", "tree",
                    "hand", "native/hand", "interp/native", "tree/native");
        for (const Workload& w : workloads()) {
            const std::string b = w.name;
            const double n = times_[b + "/native"] / kPasses, i = times_[b + "/interpreter"] / kPasses,
                         t = times_[b + "/treewalker"] / kPasses, h = times_[b + "/handwritten"] / kPasses;
            // Each ratio is a plain quotient: for example native 3.0 ns against hand 1.0 ns prints
            // 3.00x.
            std::printf("  %-15s %9.2f %9.2f %9.2f %9.2f   %10.2fx %12.2fx %11.2fx\n", w.name, n, i, t, h, n / h,
                        i / n, t / n);
        }
        std::printf("targets: native/hand <= 3 on arithmetic; tree/native >= 2\n");
        // Divided by the nominal token counts, although the 100-token formula actually has 109
        // tokens.
        const double c10 = times_["BM_Compile/10"], c100 = times_["BM_Compile/100"], c1000 = times_["BM_Compile/1000"];
        std::printf("compile time per token (ns): 10 tokens %.0f, 100 tokens %.0f, 1000 tokens %.0f\n", c10 / 10,
                    c100 / 100, c1000 / 1000);
        std::printf("CalcFormula on a 20-number wage text: %.2f us (target < 20 us)\n",
                    times_["BM_CalcFormulaWageText"] / 1000);
        // "0" and "1" match the second argument in names such as "BM_CompileIntegrals/5000/0".
        for (const char* kind : {"0", "1"}) {
            const std::string base = "BM_CompileIntegrals/";
            // Time per call at two sizes. A ratio near 1 means linear expansion, while cost
            // proportional to the call count would give about 10x.
            const double few = times_[base + "5000/" + kind] / 5000, many = times_[base + "50000/" + kind] / 50000;
            std::printf("compile time per FF call %s (us): 5,000 calls %.2f, 50,000 calls %.2f, ratio %.2fx "
                        "(target < 2x: linear)\n",
                        *kind == '0' ? "side by side" : "nested in the bounds", few / 1000, many / 1000, many / few);
        }
    }

};

}  // namespace

// registerWorkloads must run before RunSpecifiedBenchmarks so the dynamically registered
// benchmarks exist when the run starts. The reporter prints the summary in Finalize.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    registerWorkloads();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
