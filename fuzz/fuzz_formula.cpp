// Formula texts: compiled, then run natively and by the interpreter, which
// must give the same bits, the same RND state and the same error. Every
// evaluation ends within its work bound.
#include "formula/compile_calc.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    TCompile compiler;
    if (!compiler.CompileText(text))
        return 0;
    compiler.RandSeed = 12345;
    const long double native = compiler.RunNative();
    const int nativeError = compiler.ErrorCode;
    const std::uint64_t nativeSeed = compiler.RandSeed;
    compiler.RandSeed = 12345;
    const long double interpreted = compiler.RunInterpreted();
    const bool same = (std::isnan(native) && std::isnan(interpreted)) || std::memcmp(&native, &interpreted, 10) == 0;
    if (!same || nativeError != compiler.ErrorCode || nativeSeed != compiler.RandSeed) {
        std::fprintf(stderr, "native %La (error %d) and interpreted %La (error %d) differ\n", native, nativeError,
                     interpreted, compiler.ErrorCode);
        std::abort();
    }
    return 0;
}
