// Single floating-point steps shared by the interpreter and constant folding.
// On x86-64 each is the one x87 instruction that the generated native code
// uses for the same step, so interpreted and native results are identical bit
// for bit. Elsewhere they fall back on the host's long double library.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define QV_FORMULA_X87 1
#else
#define QV_FORMULA_X87 0
#endif

namespace formula::x87 {

// The control word the evaluation runs under: all exceptions masked, 64-bit
// mantissa, round to nearest (what FNINIT sets).
inline constexpr std::uint16_t kControlWord = 0x037F;

#if QV_FORMULA_X87

inline long double fsin(long double x) { asm("fsin" : "+t"(x)); return x; }
inline long double fcos(long double x) { asm("fcos" : "+t"(x)); return x; }
inline long double fsqrt(long double x) { asm("fsqrt" : "+t"(x)); return x; }
inline long double frndint(long double x) { asm("frndint" : "+t"(x)); return x; }
inline long double f2xm1(long double x) { asm("f2xm1" : "+t"(x)); return x; }
inline long double fabs_(long double x) { asm("fabs" : "+t"(x)); return x; }
// tan x; only for |x| < 2^63, where FPTAN always completes and pushes 1.
inline long double fptan(long double x)
{
    long double one;
    long double t;
    asm("fptan" : "=t"(one), "=u"(t) : "0"(x));
    (void)one;
    return t;
}
// atan(y / x) in the quadrant of (x, y).
inline long double fpatan(long double y, long double x)
{
    long double r;
    asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}
// y * log2(x)
inline long double fyl2x(long double x, long double y)
{
    long double r;
    asm("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}
// x * 2^trunc(n)
inline long double fscale(long double x, long double n)
{
    asm("fscale" : "+t"(x) : "u"(n));
    return x;
}
// One partial remainder step of a by b (FPREM).
inline long double fprem(long double a, long double b)
{
    asm("fprem" : "+t"(a) : "u"(b));
    return a;
}
inline long double fldl2e() { long double r; asm("fldl2e" : "=t"(r)); return r; }
inline long double fldln2() { long double r; asm("fldln2" : "=t"(r)); return r; }
inline long double fldlg2() { long double r; asm("fldlg2" : "=t"(r)); return r; }
inline long double fldpi() { long double r; asm("fldpi" : "=t"(r)); return r; }
// FRNDINT with the rounding field forced by OR-ing `bits` into a copy of the
// control word (0700h rounds down, 0F00h toward zero), then restored.
inline long double frndintWith(long double x, std::uint16_t bits)
{
    std::uint16_t saved, changed;
    asm volatile("fnstcw %1\n\t"
                 "fnstcw %2\n\t"
                 "orw %3, %2\n\t"
                 "fldcw %2\n\t"
                 "frndint\n\t"
                 "fldcw %1"
                 : "+t"(x), "=m"(saved), "=m"(changed)
                 : "ri"(bits));
    return x;
}
inline std::uint16_t controlWord() { std::uint16_t cw; asm volatile("fnstcw %0" : "=m"(cw)); return cw; }
inline void setControlWord(std::uint16_t cw) { asm volatile("fnclex\n\tfldcw %0" : : "m"(cw) : "memory"); }

#else

inline long double fsin(long double x) { return std::fabs(x) >= 0x1p63L ? x : std::sin(x); }
inline long double fcos(long double x) { return std::fabs(x) >= 0x1p63L ? x : std::cos(x); }
inline long double fsqrt(long double x) { return std::sqrt(x); }
inline long double frndint(long double x) { return std::nearbyint(x); }
inline long double f2xm1(long double x) { return std::expm1(x * 0.693147180559945309417232121458176568L); }
inline long double fabs_(long double x) { return std::fabs(x); }
inline long double fptan(long double x) { return std::tan(x); }
inline long double fpatan(long double y, long double x) { return std::atan2(y, x); }
inline long double fyl2x(long double x, long double y) { return y * std::log2(x); }
inline long double fscale(long double x, long double n)
{
    if (std::isnan(n))
        return n;
    if (std::isinf(n))
        return n > 0 ? x * n : (x == 0 || std::isnan(x) ? x : x * 0.0L);
    long double t = std::trunc(n);
    long s = t > 100000 ? 100000 : (t < -100000 ? -100000 : static_cast<long>(t));
    return std::scalbln(x, s);
}
inline long double fprem(long double a, long double b) { return std::fmod(a, b); }
inline long double fldl2e() { return 1.44269504088896340735992468100189214L; }
inline long double fldln2() { return 0.693147180559945309417232121458176568L; }
inline long double fldlg2() { return 0.301029995663981195213738894724493027L; }
inline long double fldpi() { return 3.14159265358979323846264338327950288L; }
inline long double frndintWith(long double x, std::uint16_t bits)
{
    return bits == 0x0F00 ? std::trunc(x) : std::floor(x);
}
inline std::uint16_t controlWord() { return kControlWord; }
inline void setControlWord(std::uint16_t) {}

#endif

// Round down (FLOOR, INT) and toward zero (TRUNC, the integer quotient).
inline long double floorStep(long double x) { return frndintWith(x, 0x0700); }
inline long double truncStep(long double x) { return frndintWith(x, 0x0F00); }

// e^x: t = x*log2(e), n = t rounded, ((2^(t-n) - 1) + 1) scaled by 2^n.
inline long double expSteps(long double x)
{
    long double t = x * fldl2e();
    long double n = frndint(t);
    long double f = t - n;
    long double g = f2xm1(f);
    g = g + 1.0L;
    return fscale(g, n);
}
inline long double lnStep(long double x) { return fyl2x(x, fldln2()); }

// Runs the evaluation under kControlWord and restores the caller's word.
class ControlWordScope {
public:
    ControlWordScope() : saved_(controlWord()) { setControlWord(kControlWord); }
    ~ControlWordScope() { setControlWord(saved_); }
    ControlWordScope(const ControlWordScope&) = delete;
    ControlWordScope& operator=(const ControlWordScope&) = delete;

private:
    std::uint16_t saved_;
};

}  // namespace formula::x87
