// Compile-time values of operations on constants, in extended precision.
// A fold fails (error 10) where the arithmetic faults: an invalid operation,
// a division by zero other than the ones that give an infinity on purpose,
// an overflow, or an integer conversion out of the 64-bit range.
#pragma once

#include "formula/formula_program.h"

namespace formula {

// Whether the operation folds at all when its operands are constants.
bool foldable(Op op);

bool foldUnary(Op op, long double x, long double& result);
bool foldBinary(Op op, long double a, long double b, long double& result);

}  // namespace formula
