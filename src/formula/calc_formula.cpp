// The evaluation service: one fresh compiler per formula text.
#include "formula/compile_calc.h"

#include <cmath>

// Returns false with result 0 when the text does not compile or the run stops, and false with the
// value kept when it is not finite as a double; errorCode, when not null, receives ErrorCode
// either way.
bool TryCalcFormula(const QString& text, long double& result, int* errorCode)
{
    TCompile compiler;
    if (!compiler.CompileText(text)) {
        result = 0.0L;
        if (errorCode)
            *errorCode = compiler.ErrorCode;
        return false;
    }
    result = compiler.Run();
    if (errorCode)
        *errorCode = compiler.ErrorCode;
    if (compiler.ErrorCode != 0) {
        result = 0.0L;  // the evaluation was stopped
        return false;
    }
    return std::isfinite(static_cast<double>(result));
}

// Evaluates in long double and narrows the value, whether or not it succeeded.
bool TryCalcFormula(const QString& text, double& result, int* errorCode)
{
    long double value = 0.0L;
    bool ok = TryCalcFormula(text, value, errorCode);
    result = static_cast<double>(value);
    return ok;
}

// Any failure, such as a compile error, a stopped run or a non-finite value, gives 0.0.
double CalcFormula(const QString& text)
{
    double result = 0.0;
    return TryCalcFormula(text, result) ? result : 0.0;
}
