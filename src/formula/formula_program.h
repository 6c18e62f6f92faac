// The postfix program that the formula front end produces and both back ends
// (native x86-64 code and the interpreter) run, and the memory frame they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace formula {

// Operations of the function table. Aliases share one operation.
enum class Op : std::uint8_t {
    // two operands
    Add, Sub, Mul, Div, DivE, Mod, Power, Max, Min, Hypot, ArcTan2,
    // one operand
    Bracket, Sqr, Sqrt, Rev, Sin, Cos, Tan, Ctg, Sec, Csc, ArcSin, ArcCos, ArcTan,
    Ln, Log10, Log2, Abs, Floor, Trunc, Round, Sgn, Exp,
    SinH, CosH, TanH, SecH, CscH, CtgH, ArcCosH, ArcSinH, ArcTanH,
    ArcSec, ArcCsc, ArcCtg, ArcSecH, ArcCscH, ArcCotH, Rnd,
    // the definite integral (internal)
    FFSys0, FFLoopHead, FFLoopTail,
};

enum class Code : std::uint8_t {
    Load,    // push the value of symbol `arg`
    Unary,   // replace the top value by op(top)
    Binary,  // replace the two top values (a below b) by op(a, b)
    FFHead,  // pop n, b, a and start the integration loop
    FFTail,  // pop f, add it to the sum and loop again, or push the integral
};

struct Instr {
    Code code;
    Op op;
    std::int32_t arg = 0;   // Load: symbol; FFHead/FFTail: nesting level
    std::int32_t arg2 = 0;  // FFHead/FFTail: the integration variable's symbol
    std::int32_t arg3 = 0;  // FFHead: index of its tail; FFTail: index of its head
    std::int32_t steps = 0;  // FFHead: the steps of one pass (stepsOf its body, its tail included)
};

// The work of one instruction, in steps: 1 for a load, the four basic
// operations and the loop instructions, which take a few nanoseconds; 16 for
// the other operations, which run a function of the floating-point unit or
// change its rounding.
inline int stepsOf(const Instr& in)
{
    switch (in.code) {
    case Code::Load:
    case Code::FFHead:
    case Code::FFTail:
        return 1;
    case Code::Unary:
        return in.op == Op::Bracket ? 1 : 16;
    case Code::Binary:
        return in.op == Op::Add || in.op == Op::Sub || in.op == Op::Mul || in.op == Op::Div ? 1 : 16;
    }
    return 16;
}

// One 80-bit extended value in a 16-byte slot.
struct alignas(16) Slot {
    long double value;
};
static_assert(sizeof(Slot) == 16);

inline constexpr int kOperandStackSlots = 1024;  // pending values of one evaluation
inline constexpr int kMaxFFLevels = 126;         // FF nesting levels 0..125
inline constexpr long double kMaxFFPasses = 10000000.0L;
// The work one evaluation may do, in steps (stepsOf, below): each time an FF
// loop starts it is charged its passes times the steps of one pass (the nested
// loops' instructions included), and the evaluation stops when the charges
// exceed this. Nested loops multiply, so the per-loop limit above does not
// bound them. With ordinary values the bound is reached in about a tenth of a
// second; NaNs, infinities and denormals slow the floating-point unit down up
// to a hundredfold, so a loop over nothing else can take a few seconds.
inline constexpr std::int64_t kMaxSteps = 20000000;
inline constexpr std::size_t kMaxSymbols = 1u << 20;  // keeps frame offsets within 32 bits

// The constants the operations use besides the literal numbers.
long double tanhCutoff();        // 5678.2224944132199997 (exponent 400Bh, mantissa B171C7AB26A294B4h)
inline constexpr long double kBigArgument = 1e10L;  // ARCCOSH and ARCSINH switch to ln(2x) above it
long double rndScale();          // 1 / (2^32 - 1)

// Fixed constants of the operations, in the frame's constant block.
enum class FrameConst : int {
    TanhCutoff, BigArgument, RndScale, TwoPow63, MaxPasses, NegativeMax, NaN, Count
};

// Memory shared by the compiled program and its runs: the value slots of the
// symbols, the fixed constants, a double copy of each constant that is exactly
// a double, the scratch space of the FF loops, the operand stack and the RND
// state. Native code addresses all of it relative to the frame's base.
class Frame {
public:
    Frame() = default;
    // Lays the frame out for `symbolCount` symbols, `stackSlots` pending values
    // and FF levels 0..ffLevels-1; the symbols' values are set by the caller.
    void allocate(std::size_t symbolCount, int stackSlots, int ffLevels);
    bool allocated() const { return memory_ != nullptr; }

    std::byte* base() const { return memory_.get(); }
    Slot* values() const { return reinterpret_cast<Slot*>(memory_.get()); }
    Slot* operandStack() const { return reinterpret_cast<Slot*>(memory_.get() + stackOffset_); }
    std::uint64_t& seed() const { return *reinterpret_cast<std::uint64_t*>(memory_.get() + seedOffset_); }
    // Steps left to the running evaluation; below 0 once it was stopped.
    std::int64_t& budget() const { return *reinterpret_cast<std::int64_t*>(memory_.get() + budgetOffset()); }
    double* doubles() const { return reinterpret_cast<double*>(memory_.get() + doubleOffset_); }

    static std::int32_t slotOffset(int symbol) { return symbol * 16; }
    std::int32_t constOffset(FrameConst c) const { return constOffset_ + 16 * static_cast<int>(c); }
    std::int32_t doubleOffset(int symbol) const { return doubleOffset_ + symbol * 8; }
    std::int32_t scratchOffset() const { return scratchOffset_; }
    std::int32_t stackOffset() const { return stackOffset_; }
    std::int32_t seedOffset() const { return seedOffset_; }
    std::int32_t budgetOffset() const { return seedOffset_ + 8; }

private:
    struct Free {
        void operator()(std::byte* p) const;
    };
    std::unique_ptr<std::byte, Free> memory_;
    std::int32_t constOffset_ = 0;
    std::int32_t doubleOffset_ = 0;
    std::int32_t scratchOffset_ = 0;
    std::int32_t stackOffset_ = 0;
    std::int32_t seedOffset_ = 0;
};

// Scratch layout: bytes 0..15 hold control words and a temporary; then 96
// bytes per FF level: a, b, n, h and the sum at +0, +16, +32, +48, +64, the
// pass count (a 64-bit integer) at +80.
inline std::int32_t ffSlot(int level, int which) { return 16 + 96 * level + 16 * which; }

struct Program {
    std::vector<Instr> code;
    int maxDepth = 0;     // most values pending at once
    int ffLevels = 0;     // highest FF nesting level used, plus one
    bool hasLoops = false;
};

}  // namespace formula
