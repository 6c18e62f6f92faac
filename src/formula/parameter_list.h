// The symbol table entry of the formula compiler, shared by the compiler and
// the native code generator, so the generator needs nothing else of the
// compiler.
#pragma once

#include <string>

// One symbol: a variable, a literal constant or an integration variable.
struct TParameterList {
    std::string ParamName;  // "&" and the name in upper case
    int DataOffset;         // offset of the 16-byte value slot
    int IsConst;            // 1 for a literal constant
    long double Value;      // value at the start of a run
    bool Internal;          // a constant or an FF variable: never found by a user's name
};
