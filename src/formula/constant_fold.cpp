/*
 * Each fold makes a fresh Folder, routes every arithmetic step of the operation through it, and
 * keeps the result only when no step set ok to false. Composite functions (inverse trigonometric,
 * hyperbolic, power) are built from the checked basic steps, so a fault in any inner step fails
 * the whole fold. foldable keeps RND and the FF loop operations out of folding. RND draws on the
 * run's seed, and the loop operations work on the frame at run time.
 */
#include "formula/constant_fold.h"

#include "formula/x87.h"

#include <cmath>

namespace formula {

namespace {

// Checks every step as the floating-point unit would signal it: a NaN out of
// operands that are not NaN is an invalid operation, an infinity out of finite
// operands is an overflow or a division by zero.
class Folder {
public:
    bool ok = true;

    // a and b are the operands that produced r; unary steps leave b at 0, so only a counts. For
    // example, fsqrt(-1) gives NaN from a non-NaN operand and fails the fold, while add(inf, 1)
    // gives inf from a non-finite operand and passes.
    long double step(long double r, long double a, long double b = 0.0L)
    {
        if (std::isnan(r)) {
            if (!std::isnan(a) && !std::isnan(b))
                ok = false;
        } else if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
            ok = false;
        }
        return r;
    }
    long double add(long double a, long double b) { return step(a + b, a, b); }
    long double sub(long double a, long double b) { return step(a - b, a, b); }
    long double mul(long double a, long double b) { return step(a * b, a, b); }
    long double div(long double a, long double b) { return step(a / b, a, b); }
    long double sqrt(long double x) { return step(x87::fsqrt(x), x); }
    long double ln(long double x) { return step(x87::lnStep(x), x); }
    long double exp(long double x) { return step(x87::expSteps(x), x); }
    long double atan2(long double y, long double x) { return step(x87::fpatan(y, x), y, x); }

    // A whole number that must fit a signed 64-bit integer.
    long double integer(long double whole)
    {
        // The negated test also rejects NaN, which fails both comparisons; the accepted range is
        // [-2^63, 2^63).
        if (!(whole >= -0x1p63L && whole < 0x1p63L)) {
            ok = false;
            return 0.0L;
        }
        return whole;
    }
    long double trunc(long double x) { return integer(std::trunc(x)); }

    // At magnitudes of 2^63 and above, sin and cos fold to 0 without a fault, while tan below
    // fails the fold.
    long double sin(long double x) { return std::fabs(x) >= 0x1p63L ? 0.0L : step(x87::fsin(x), x); }
    long double cos(long double x) { return std::fabs(x) >= 0x1p63L ? 0.0L : step(x87::fcos(x), x); }
    long double tan(long double x)
    {
        if (!(std::fabs(x) < 0x1p63L)) {
            ok = false;
            return 0.0L;
        }
        return step(x87::fptan(x), x);
    }
    long double arcSin(long double x)
    {
        if (std::fabs(x) > 1.0L) {
            ok = false;
            return 0.0L;
        }
        // arcsin x = atan2(x, sqrt(1 - x²)); x = 1 gives atan2(1, 0), with no division involved.
        return atan2(x, sqrt(sub(1.0L, mul(x, x))));
    }
    long double arcCos(long double x)
    {
        if (std::fabs(x) > 1.0L) {
            ok = false;
            return 0.0L;
        }
        return atan2(sqrt(sub(1.0L, mul(x, x))), x);
    }
    long double sinh(long double x)
    {
        // Below 1e-16 in magnitude, the result is returned directly instead of being taken from
        // the difference of two exponentials.
        if (std::fabs(x) <= 1e-16L)
            return 0.0L;
        return div(sub(exp(x), exp(-x)), 2.0L);
    }
    long double cosh(long double x)
    {
        if (std::fabs(x) <= 1e-16L)
            return 1.0L;
        return div(add(exp(x), exp(-x)), 2.0L);
    }
    long double tanh(long double x)
    {
        if (std::fabs(x) <= 1e-16L)
            return 0.0L;
        return div(sinh(x), cosh(x));
    }
    long double arcSinh(long double x) { return ln(add(x, sqrt(add(mul(x, x), 1.0L)))); }
    long double arcCosh(long double x)
    {
        // This is ln(x + (x+1)·sqrt((x-1)/(x+1))), equal to ln(x + sqrt(x² - 1)) for x ≥ 1. x = 1
        // gives ln 1 = 0. For x < 1 the square root's argument is negative and the fold fails; at
        // x = -1 the division by zero already fails it.
        long double up = add(x, 1.0L);
        return ln(add(x, mul(up, sqrt(div(sub(x, 1.0L), up)))));
    }
    // Relative tolerance against the smaller magnitude, so target 1 accepts x only within about
    // 1e-16 of it.
    static bool near(long double x, long double target)
    {
        long double scale = std::fmin(std::fabs(x), std::fabs(target));
        return std::fabs(x - target) <= scale * 1e-16L;
    }
    long double arcTanh(long double x)
    {
        // At ±1 the infinity is returned directly, bypassing step, so it does not count as an
        // overflow.
        if (near(x, 1.0L))
            return HUGE_VALL;
        if (near(x, -1.0L))
            return -HUGE_VALL;
        return div(ln(div(add(1.0L, x), sub(1.0L, x))), 2.0L);
    }
    long double rev(long double x) { return div(1.0L, x); }

    // b == 0 gives 1 for any a, NaN included. Whole exponents up to 2^31-1 in magnitude use
    // square-and-multiply: b = 5 (binary 101) gives r = a, then base a², then a⁴, then r = a·a⁴. A
    // negative exponent takes the reciprocal at the end. Other exponents use exp(b·ln a), which
    // fails for a negative base.
    long double power(long double a, long double b)
    {
        if (b == 0.0L)
            return 1.0L;
        if (a == 0.0L && b > 0.0L)
            return 0.0L;
        if (std::isfinite(b) && b == std::trunc(b) && std::fabs(b) <= 2147483647.0L) {
            long long e = static_cast<long long>(b);
            unsigned long long y = static_cast<unsigned long long>(e < 0 ? -e : e);
            long double base = a;
            long double r = 1.0L;
            while (y > 0) {
                if (y & 1u)
                    r = mul(r, base);
                y >>= 1;
                // The square after the last bit is skipped, so an unused square cannot overflow
                // and fail the fold: a = 1e3000 with b = 1 never squares a.
                if (y > 0)
                    base = mul(base, base);
            }
            return e < 0 ? div(1.0L, r) : r;
        }
        return exp(mul(b, ln(a)));
    }
};

}  // namespace

bool foldable(Op op)
{
    switch (op) {
    case Op::Rnd:
    case Op::FFSys0:
    case Op::FFLoopHead:
    case Op::FFLoopTail:
        return false;
    default:
        return true;
    }
}

bool foldUnary(Op op, long double x, long double& result)
{
    Folder f;
    long double r = 0.0L;
    switch (op) {
    case Op::Bracket: r = x; break;
    case Op::Sqr: r = f.mul(x, x); break;
    case Op::Sqrt: r = f.sqrt(x); break;
    // 1/0 gives +infinity on purpose; -0.0 compares equal to 0 and also gives +infinity.
    case Op::Rev: r = x == 0.0L ? HUGE_VALL : f.div(1.0L, x); break;
    case Op::Sin: r = f.sin(x); break;
    case Op::Cos: r = f.cos(x); break;
    case Op::Tan: r = f.tan(x); break;
    case Op::Ctg: r = f.rev(f.tan(x)); break;
    case Op::Sec: r = f.rev(f.cos(x)); break;
    case Op::Csc: r = f.rev(f.sin(x)); break;
    case Op::ArcSin: r = f.arcSin(x); break;
    case Op::ArcCos: r = f.arcCos(x); break;
    case Op::ArcTan: r = f.atan2(x, 1.0L); break;
    // Computed as atan(1/x), so x = 0 overflows in rev and does not fold.
    case Op::ArcCtg: r = f.atan2(f.rev(x), 1.0L); break;
    case Op::ArcSec: r = f.arcCos(f.rev(x)); break;
    case Op::ArcCsc: r = f.arcSin(f.rev(x)); break;
    case Op::Ln: r = f.ln(x); break;
    case Op::Log10: r = f.step(x87::fyl2x(x, x87::fldlg2()), x); break;
    case Op::Log2: r = f.step(x87::fyl2x(x, 1.0L), x); break;
    case Op::Abs: r = std::fabs(x); break;
    case Op::Floor: r = f.integer(std::floor(x)); break;
    case Op::Trunc: r = f.trunc(x); break;
    // nearbyint rounds in the current rounding mode; with the default ties-to-even, 2.5 gives 2.
    case Op::Round: r = f.integer(std::nearbyint(x)); break;
    case Op::Sgn: r = x > 0.0L ? 1.0L : (x < 0.0L ? -1.0L : 0.0L); break;
    case Op::Exp: r = f.exp(x); break;
    case Op::SinH: r = f.sinh(x); break;
    case Op::CosH: r = f.cosh(x); break;
    case Op::TanH: r = f.tanh(x); break;
    case Op::SecH: r = f.rev(f.cosh(x)); break;
    case Op::CscH: r = f.rev(f.sinh(x)); break;
    case Op::CtgH: r = f.rev(f.tanh(x)); break;
    case Op::ArcSinH: r = f.arcSinh(x); break;
    case Op::ArcCosH: r = f.arcCosh(x); break;
    case Op::ArcTanH: r = f.arcTanh(x); break;
    case Op::ArcSecH: r = f.arcCosh(f.rev(x)); break;
    case Op::ArcCscH: r = f.arcSinh(f.rev(x)); break;
    case Op::ArcCotH: r = f.arcTanh(f.rev(x)); break;
    default: return false;
    }
    if (!f.ok)
        return false;
    result = r;
    return true;
}

bool foldBinary(Op op, long double a, long double b, long double& result)
{
    Folder f;
    long double r = 0.0L;
    switch (op) {
    case Op::Add: r = f.add(a, b); break;
    case Op::Sub: r = f.sub(a, b); break;
    case Op::Mul: r = f.mul(a, b); break;
    case Op::Div:
        // Division by zero gives an infinity with the sign of the dividend; 0/0 gives +infinity
        // here, and a NaN dividend gives -infinity.
        r = b == 0.0L ? (a >= 0.0L ? HUGE_VALL : -HUGE_VALL) : f.div(a, b);
        break;
    case Op::DivE:
        r = b == 0.0L ? (a >= 0.0L ? HUGE_VALL : -HUGE_VALL) : f.trunc(f.div(a, b));
        break;
    case Op::Mod:
        // Modulo by zero never folds.
        if (b == 0.0L)
            return false;
        // a - b·trunc(a/b) takes the sign of a. For 7 mod -2, trunc(-3.5) = -3 and 7 - 6 = 1. For
        // -7 mod 2, the result is -1.
        r = f.sub(a, f.mul(b, f.trunc(f.div(a, b))));
        break;
    case Op::Power: r = f.power(a, b); break;
    case Op::Max: r = a > b ? a : b; break;
    case Op::Min: r = a < b ? a : b; break;
    case Op::Hypot: r = f.sqrt(f.add(f.mul(a, a), f.mul(b, b))); break;
    case Op::ArcTan2: r = f.atan2(a, b); break;
    default: return false;
    }
    if (!f.ok)
        return false;
    result = r;
    return true;
}

}  // namespace formula
