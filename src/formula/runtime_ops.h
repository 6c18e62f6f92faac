// Run-time values of the operations, step for step as the native code
// computes them (see native_x64.cpp): the interpreter calls these.
#pragma once

#include "formula/formula_program.h"
#include "formula/x87.h"

#include <cstdint>

namespace formula {

namespace detail {

// True when either operand is NaN, since NaN is the only value that compares unequal to itself.
inline bool unordered(long double a, long double b) { return a != a || b != b; }

inline long double tanRt(long double x)
{
    // NaN and any |x| ≥ 2^63 fail this test and give NaN, so fptan only ever sees arguments where
    // it completes.
    if (!(x87::fabs_(x) < 0x1p63L))
        return __builtin_nanl("");
    return x87::fptan(x);
}

inline long double arcCosH(long double x)
{
    // Every x ≤ 1 gives 0 rather than NaN; NaN fails both tests and reaches the last line.
    if (1.0L >= x)
        return 0.0L;
    // Up to kBigArgument this is ln(x + sqrt(x*x - 1)); above it sqrt(x*x - 1) is taken as x,
    // giving ln(2x).
    if (kBigArgument >= x) {
        long double s = x * x;
        s = s - 1.0L;
        s = x87::fsqrt(s);
        return x87::lnStep(x + s);
    }
    return x87::lnStep(x + x);
}

// -0 is not below 0, so both zeros keep r's sign.
inline long double withSignOf(long double r, long double x) { return 0.0L > x ? -r : r; }

inline long double arcSinH(long double x)
{
    if (x == 0.0L || x != x)
        return 0.0L;
    long double y = x87::fabs_(x);
    long double r;
    // s/(sqrt(s+1)+1) equals sqrt(s+1)-1, so u = y + sqrt(y*y+1). For y = 0.75: s = 0.5625, t =
    // 2.25, q = 0.25, u = 2, r = ln 2.
    if (kBigArgument >= y) {
        long double s = y * y;
        long double t = x87::fsqrt(s + 1.0L);
        t = t + 1.0L;
        long double q = s / t;
        long double u = y + q;
        u = u + 1.0L;
        r = x87::lnStep(u);
    } else {
        r = x87::lnStep(y + y);
    }
    return withSignOf(r, x);
}

inline long double arcTanH(long double x)
{
    if (x == 0.0L || x != x)
        return 0.0L;
    long double y = x87::fabs_(x);
    long double r;
    // Uses atanh y = ln(1 + 2y/(1-y))/2; for y = 0.5, q = 2 and r = ln 3 / 2. Any |x| ≥ 1 gives
    // tanhCutoff() with x's sign instead.
    if (1.0L > y) {
        long double q = (y + y) / (1.0L - y);
        r = x87::lnStep(q + 1.0L);
        r = r / 2.0L;
    } else {
        r = tanhCutoff();
    }
    return withSignOf(r, x);
}

inline long double sinhRt(long double x)
{
    // One expSteps call serves both terms: (e^x - e^-x)/2.
    long double e = x87::expSteps(x);
    long double d = e - 1.0L / e;
    return d / 2.0L;
}

inline long double coshRt(long double x)
{
    long double e = x87::expSteps(x);
    long double d = e + 1.0L / e;
    return d / 2.0L;
}

inline long double tanhRt(long double x)
{
    const long double c = tanhCutoff();
    // NaN fails this test and gives 1, as does any x above the cutoff; below -cutoff gives -1.
    if (!(c >= x))
        return 1.0L;
    if (-c > x)
        return -1.0L;
    // e^2x is formed by squaring e^x, then tanh = (e^2x - 1)/(e^2x + 1).
    long double e = x87::expSteps(x);
    e = e * e;
    return (e - 1.0L) / (e + 1.0L);
}

inline long double arcSinRt(long double x)
{
    long double s = 1.0L - x * x;
    // asin x = atan2(x, sqrt(1-x²)); arcCosRt swaps the operands. For x = 1 these give π/2 and 0.
    return x87::fpatan(x, x87::fsqrt(s));
}

inline long double arcCosRt(long double x)
{
    long double s = 1.0L - x * x;
    return x87::fpatan(x87::fsqrt(s), x);
}

inline long double powerRt(long double a, long double b)
{
    bool negate = false;
    // Positive or NaN bases go straight to e^(b ln a). For a = -2, b = 3: r1 = 0, r2 = 1, so
    // negate is set, a becomes 2, and 8 is returned as -8. With a fractional b, a stays negative
    // and the logarithm gives NaN.
    if (!(0.0L < a || a != a)) {
        if (b == 0.0L || b != b)
            return 1.0L;
        if (a == 0.0L && 0.0L < b)
            return 0.0L;
        long double r1 = x87::fprem(b, 1.0L);
        if (r1 == 0.0L || r1 != r1) {
            long double r2 = x87::fprem(b, 2.0L);
            if (!(r2 == 0.0L || r2 != r2))
                negate = true;
            a = -a;
        }
    }
    long double t = b * x87::lnStep(a);
    long double r = x87::expSteps(t);
    return negate ? -r : r;
}

}  // namespace detail

// Only Rnd reads or writes `seed`.
inline long double evalUnary(Op op, long double x, std::uint64_t& seed)
{
    using namespace detail;
    switch (op) {
    case Op::Bracket: return x;
    case Op::Sqr: return x * x;
    case Op::Sqrt: return x87::fsqrt(x);
    case Op::Rev: return 1.0L / x;
    case Op::Sin: return x87::fsin(x);
    case Op::Cos: return x87::fcos(x);
    case Op::Tan: return tanRt(x);
    case Op::Ctg: return 1.0L / tanRt(x);
    case Op::Sec: return 1.0L / x87::fcos(x);
    case Op::Csc: return 1.0L / x87::fsin(x);
    case Op::ArcSin: return arcSinRt(x);
    case Op::ArcCos: return arcCosRt(x);
    case Op::ArcTan: return x87::fpatan(x, 1.0L);
    case Op::Ln: return x87::lnStep(x);
    case Op::Log10: return x87::fyl2x(x, x87::fldlg2());
    case Op::Log2: return x87::fyl2x(x, 1.0L);
    case Op::Abs: return x87::fabs_(x);
    case Op::Floor: return x87::floorStep(x);
    case Op::Trunc: return x87::truncStep(x);
    case Op::Round: return x87::frndint(x);
    case Op::Sgn:
        // NaN counts as positive here.
        if (0.0L < x || x != x)
            return 1.0L;
        if (0.0L == x)
            return 0.0L;
        return -1.0L;
    case Op::Exp: return x87::expSteps(x);
    case Op::SinH: return sinhRt(x);
    case Op::CosH: return coshRt(x);
    case Op::TanH: return tanhRt(x);
    case Op::SecH: return 1.0L / coshRt(x);
    case Op::CscH: return 1.0L / sinhRt(x);
    case Op::CtgH: return 1.0L / tanhRt(x);
    case Op::ArcCosH: return arcCosH(x);
    case Op::ArcSinH: return arcSinH(x);
    case Op::ArcTanH: return arcTanH(x);
    case Op::ArcSec: return arcCosRt(1.0L / x);
    case Op::ArcCsc: return arcSinRt(1.0L / x);
    case Op::ArcCtg: return x87::fpatan(1.0L / x, 1.0L);
    case Op::ArcSecH: return arcCosH(1.0L / x);
    case Op::ArcCscH: return arcSinH(1.0L / x);
    case Op::ArcCotH: return arcTanH(1.0L / x);
    case Op::Rnd: {
        // A 32-bit linear congruential step that wraps modulo 2^32 and replaces the whole seed.
        // The result is x scaled by rndScale() times the new state.
        std::uint32_t s = static_cast<std::uint32_t>(seed) * 134775813u + 1u;
        seed = s;
        long double k = rndScale() * static_cast<long double>(s);
        return x * k;
    }
    // Ops that have no unary case give NaN.
    default: return __builtin_nanl("");
    }
}

inline long double evalBinary(Op op, long double a, long double b)
{
    switch (op) {
    case Op::Add: return a + b;
    case Op::Sub: return a - b;
    case Op::Mul: return a * b;
    case Op::Div: return a / b;
    // The quotient is truncated toward zero: 7\2 gives 3 and -7\2 gives -3.
    case Op::DivE: return x87::truncStep(a / b);
    // The remainder takes a's sign: -7 % 2 gives -1.
    case Op::Mod: return x87::fprem(a, b);
    case Op::Power: return detail::powerRt(a, b);
    // When either operand is NaN, b >= a is false, so Max gives a and Min gives b.
    case Op::Max: return b >= a ? b : a;
    case Op::Min: return b >= a ? a : b;
    case Op::Hypot: return x87::fsqrt(a * a + b * b);
    case Op::ArcTan2: return x87::fpatan(a, b);
    default: return __builtin_nanl("");
    }
}

}  // namespace formula
