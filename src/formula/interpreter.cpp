/*
 * Runs a postfix program with the top value kept in a local. The values below the top live in the
 * frame's operand stack, and each Load pushes the previous top. The FF loops keep their step, sum
 * and counters per nesting level in a local array. The argument variable's slot and the step
 * budget live in the frame. Each loop start charges the budget and stops the run with NaN once it
 * goes below zero. The value left on top at the end is the result.
 */
#include "formula/interpreter.h"

#include "formula/runtime_ops.h"

#include <cfloat>
#include <cstdint>

namespace formula {

namespace {

struct LoopState {
    long double h;
    long double sum;
    std::int64_t passes;
    std::int64_t count;
};

}  // namespace

long double interpret(const Program& program, Frame& frame)
{
    x87::ControlWordScope fpu;
    Slot* values = frame.values();
    Slot* stack = frame.operandStack();  // the values below the top; slot 0 takes the empty start
    std::uint64_t& seed = frame.seed();
    std::int64_t& budget = frame.budget();
    LoopState loops[kMaxFFLevels];
    long double top = 0.0L;
    int sp = 0;

    const Instr* code = program.code.data();
    const std::size_t size = program.code.size();
    for (std::size_t pc = 0; pc < size; ++pc) {
        const Instr& in = code[pc];
        switch (in.code) {
        case Code::Load:
            // The first load pushes the starting top of 0 into slot 0.
            stack[sp++].value = top;
            top = values[in.arg].value;
            break;
        case Code::Unary:
            top = evalUnary(in.op, top, seed);
            break;
        case Code::Binary: {
            const long double a = stack[--sp].value;
            switch (in.op) {  // the common steps without a call
            case Op::Add: top = a + top; break;
            case Op::Sub: top = a - top; break;
            case Op::Mul: top = a * top; break;
            case Op::Div: top = a / top; break;
            default: top = evalBinary(in.op, a, top); break;
            }
            break;
        }
        case Code::FFHead: {
            // n is rounded to a whole number before anything else.
            const long double n = x87::frndint(top);
            const long double b = stack[sp - 1].value;
            const long double a = stack[sp - 2].value;
            sp -= 2;
            // a and b lie above the value that was on top before them; that value becomes the top
            // again while the body runs.
            top = stack[--sp].value;
            // The negated tests also catch a NaN n. On failure the saved value is pushed back, NaN
            // stands as the integral, and the loop's ++pc continues after the tail.
            if (!(kMaxFFPasses >= n) || !(n >= -LDBL_MAX)) {
                // A pass count that is not finite or too large: the integral is NaN.
                stack[sp++].value = top;
                top = __builtin_nanl("");
                pc = static_cast<std::size_t>(in.arg3);
                break;
            }
            LoopState& loop = loops[in.arg];
            // Midpoint rule: with a = 0, b = 1 and n = 4, h is 0.25 and the variable starts at
            // 0.125.
            loop.h = (b - a) / n;
            values[in.arg2].value = a + loop.h / 2.0L;
            loop.sum = 0.0L;
            // An n below 1 still runs one pass; n = 0 then makes h infinite.
            loop.passes = n < 1.0L ? 1 : static_cast<std::int64_t>(n);
            loop.count = 0;
            // Every start is charged, so an inner head runs and charges once per outer pass, and
            // the charges of nested loops multiply.
            budget -= loop.passes * in.steps;
            if (budget < 0)
                return __builtin_nanl("");  // too much work: the evaluation stops
            break;
        }
        case Code::FFTail: {
            LoopState& loop = loops[in.arg];
            loop.sum = loop.sum + top;
            values[in.arg2].value = values[in.arg2].value + loop.h;
            if (++loop.count < loop.passes) {
                // The saved value is restored, and pc is set to the head so that ++pc reenters the
                // body without running the head again.
                top = stack[--sp].value;
                pc = static_cast<std::size_t>(in.arg3);
                break;
            }
            // For f = x over [0, 1] with n = 4, the sum is 0.125 + 0.375 + 0.625 + 0.875 = 2, and
            // 2 × 0.25 gives 0.5.
            top = loop.sum * loop.h;
            break;
        }
        }
    }
    return top;
}

}  // namespace formula
