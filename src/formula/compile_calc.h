// The formula compiler: turns an arithmetic formula text into a postfix
// program (with constant folding), then into native x86-64 code, or runs the
// program through the interpreter where native code cannot be had.
#pragma once

#include "formula/formula_program.h"
#include "formula/parameter_list.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace formula {
class NativeCode;
}

// One entry of the function table.
struct TFunctionList {
    std::string FuncName;  // "@" and the name in upper case
    formula::Op Emitter;   // the operation; names that share one are aliases
    int Arity;             // 1: a function that opens a parenthesis; 2: an infix operator
};

// Whether a pending value is a compile-time constant, and its value.
struct TOperandInfo {
    bool IsConst = false;
    long double ConstValue = 0;
};

class TCompile {
public:
    enum class Backend { Native, Interpreter };

    TCompile();  // Create
    ~TCompile();
    TCompile(const TCompile&) = delete;
    TCompile& operator=(const TCompile&) = delete;

    bool CompileText(const QString& text);
    // Runs the last successful compilation; call only after CompileText returned true.
    // An evaluation that would do more than formula::kMaxSteps steps stops with
    // NaN and sets ErrorCode to kErrorTooMuchWork; a formula whose constant
    // pass counts alone exceed that fails to compile with the same code.
    long double Run();
    static constexpr int kErrorTooMuchWork = 12;
    // Gives a variable of the compiled formula (its name without "&", any
    // case) the value the next runs read, so one compilation serves many
    // values. False when the formula has no such variable.
    bool SetVariable(const std::string& name, long double value);

    bool AllowComments = false;
    QString SourceText;
    int ErrorCode = 0;
    std::uint64_t RandSeed = 0;  // low 32 bits: the RND state

    // The back end the next Run uses: native code, except for the first run of
    // a formula without FF loops, where executable memory cannot be had, or
    // when QARVELO_FORMULA_INTERPRETER=1 is set. Both give the same bits.
    Backend backend() const;
    // Both back ends on demand (tests and benchmarks compare them).
    long double RunInterpreted();
    bool HasNativeCode() const;
    long double RunNative();

    const formula::Program& program() const { return program_; }
    const std::vector<TParameterList>& params() const { return Params; }
    const std::vector<TFunctionList>& functions() const { return Functions; }

    // Function table lookups (names with or without "@", any case).
    int FindFunction(const std::string& name) const;
    bool IsFunction(const std::string& name) const;
    static bool IsFFName(const std::string& name);
    static std::string NormalizeFFName(const std::string& name);

private:
    struct Token {
        enum Kind { Operand, Operator, End } kind = End;
        int symbol = -1;    // operand
        int function = -1;  // operator: index in Functions; -1 for "(", ")" and the end
        int ffLevel = 0;    // internal integration operators
        enum Special { None, Open, Close } special = None;
    };
    enum class Group { None, Additive, Multiplicative, Power, Opener, Closer, End, Operand };

    void InitFunctions();
    void AddFunction(const std::string& name, formula::Op emitter, int arity);

    bool Compile();
    bool Preprocess(std::string& text);
    bool StripComments(std::string& text);
    bool ExpandFF(std::string& text);
    bool RewriteCommas(std::string& text);
    bool Tokenize(const std::string& text);
    static std::size_t ScanName(const std::string& text, std::size_t pos);

    bool ReadToken(Token& op);
    bool CheckAdjacent(const Token* previous, const Token& current);
    int Precedence(const Token& top, const Token& incoming) const;
    Group GroupOf(const Token& token) const;
    void PushOperator(const Token& token) { OperatorStack.push_back(token); }
    Token PopOperator();
    const Token& TopOperator() const { return OperatorStack.back(); }

    void EmitLoadOperand(int symbol);
    void GenerateOperator(const Token& token);
    void EmitFoldedConst(int arity, long double value);
    bool PushOperandInfo(const TOperandInfo& info);

    int DeclareVar(const std::string& name);
    std::string AddConst(long double value);
    int FindConst(const std::string& name) const;
    bool VarExists(const std::string& name) const;
    int FindSymbol(const std::string& name, bool internal) const;
    const long double* GetVarAddress(const std::string& name) const;
    int GetVarOffset(const std::string& name) const;
    int AddSymbol(const std::string& name, long double value, bool isConst, bool internal);
    int InternalConst(long double value);  // AddConst, giving the symbol's index
    int FFVariable(int level);

    void Finish();
    void EnsureNative();
    long double FinishRun(long double result);

    std::vector<TFunctionList> Functions;
    std::vector<Token> OperatorStack;
    std::vector<Token> Tokens;  // the token string
    std::size_t TokenPos = 0;
    std::vector<TParameterList> Params;
    std::unordered_map<std::string, int> UserNames;      // user variables by "&NAME"
    std::unordered_map<std::string, int> InternalNames;  // FF variables
    const Token* LastToken = nullptr;
    Token LastTokenValue;
    int FFLevel = 0;
    std::vector<TOperandInfo> OperandInfoStack;  // one record per pending value, the top last
    // The FF loops whose tails are still to come, the innermost last: the
    // head's program index, its passes when n is a constant (else 0), and the
    // least work of the loops already closed in its body.
    struct OpenLoop {
        int head;
        long double passes;
        long double innerWork;
    };
    std::vector<OpenLoop> OpenLoops;
    long double LeastWork = 0;  // of the closed outermost loops, in program steps
    int MaxDepth = 0;

    formula::Program program_;
    formula::Frame frame_;
    std::unique_ptr<formula::NativeCode> native_;
    bool nativeTried_ = false;
    int runs_ = 0;
    bool compiled_ = false;
};

// Compiles and runs one formula text with a fresh compiler. Returns 0 when the
// text does not compile or its value is not a finite double.
double CalcFormula(const QString& text);

// The same, reporting the outcome: true with the value in `result` when the
// text compiled and its value is a finite double. Otherwise false, with
// *errorCode the compiler's error code (0 when the text compiled but its value
// is infinite or NaN, which is then in `result`; `result` is 0 after a
// compilation failure and after an evaluation stopped for too much work).
bool TryCalcFormula(const QString& text, double& result, int* errorCode = nullptr);
bool TryCalcFormula(const QString& text, long double& result, int* errorCode = nullptr);
