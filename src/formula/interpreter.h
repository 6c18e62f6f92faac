// Runs a postfix program without native code, with the same steps and values.
#pragma once

#include "formula/formula_program.h"

namespace formula {

long double interpret(const Program& program, Frame& frame);

}  // namespace formula
