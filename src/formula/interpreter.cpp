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
    Slot* stack = frame.operandStack();
    std::uint64_t& seed = frame.seed();
    LoopState loops[kMaxFFLevels];
    int sp = 0;

    const Instr* code = program.code.data();
    const std::size_t size = program.code.size();
    for (std::size_t pc = 0; pc < size; ++pc) {
        const Instr& in = code[pc];
        switch (in.code) {
        case Code::Load:
            stack[sp++].value = values[in.arg].value;
            break;
        case Code::Unary:
            stack[sp - 1].value = evalUnary(in.op, stack[sp - 1].value, seed);
            break;
        case Code::Binary:
            --sp;
            stack[sp - 1].value = evalBinary(in.op, stack[sp - 1].value, stack[sp].value);
            break;
        case Code::FFHead: {
            const long double n = x87::frndint(stack[sp - 1].value);
            const long double b = stack[sp - 2].value;
            const long double a = stack[sp - 3].value;
            sp -= 3;
            if (!(kMaxFFPasses >= n) || !(n >= -LDBL_MAX)) {
                // A pass count that is not finite or too large: the integral is NaN.
                stack[sp++].value = __builtin_nanl("");
                pc = static_cast<std::size_t>(in.arg3);
                break;
            }
            LoopState& loop = loops[in.arg];
            loop.h = (b - a) / n;
            values[in.arg2].value = a + loop.h / 2.0L;
            loop.sum = 0.0L;
            loop.passes = n < 1.0L ? 1 : static_cast<std::int64_t>(n);
            loop.count = 0;
            break;
        }
        case Code::FFTail: {
            LoopState& loop = loops[in.arg];
            const long double f = stack[--sp].value;
            loop.sum = loop.sum + f;
            values[in.arg2].value = values[in.arg2].value + loop.h;
            if (++loop.count < loop.passes) {
                pc = static_cast<std::size_t>(in.arg3);
                break;
            }
            stack[sp++].value = loop.sum * loop.h;
            break;
        }
        }
    }
    return sp > 0 ? stack[sp - 1].value : 0.0L;
}

}  // namespace formula
