/*
 * Defines the two computed constants and lays out the frame as one block. The block holds the
 * symbol slots, the fixed constants, a double per symbol, the FF scratch area, the operand stack,
 * and the seed and budget.
 */
#include "formula/formula_program.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace formula {

long double tanhCutoff()
{
    // Exponent 400Bh, mantissa B171C7AB26A294B4h: 5678.2224944132199997.
    return std::ldexp(static_cast<long double>(0xB171C7AB26A294B4ull), 0x400B - 0x3FFF - 63);
}

long double rndScale()
{
    return 1.0L / 4294967295.0L;
}

void Frame::Free::operator()(std::byte* p) const
{
    std::free(p);
}

void Frame::allocate(std::size_t symbolCount, int stackSlots, int ffLevels)
{
    // Rounds up to a multiple of 16: 40 gives 48.
    auto align16 = [](std::size_t n) { return (n + 15) & ~std::size_t(15); };
    std::size_t size = symbolCount * 16;
    constOffset_ = static_cast<std::int32_t>(size);
    size += 16 * static_cast<std::size_t>(FrameConst::Count);
    doubleOffset_ = static_cast<std::int32_t>(size);
    size = align16(size + symbolCount * 8);
    scratchOffset_ = static_cast<std::int32_t>(size);
    size += align16(static_cast<std::size_t>(ffSlot(ffLevels, 0)));
    stackOffset_ = static_cast<std::int32_t>(size);
    // The extra slot is slot 0, which the interpreter's first load fills with the empty starting
    // top.
    size += 16 * static_cast<std::size_t>(stackSlots + 1);
    seedOffset_ = static_cast<std::int32_t>(size);
    // These 16 bytes hold the seed at +0 and the step budget at +8.
    size += 16;

    // aligned_alloc needs a size that is a multiple of the alignment: 100 bytes are rounded up to
    // 128.
    auto* p = static_cast<std::byte*>(std::aligned_alloc(64, (size + 63) / 64 * 64));
    if (!p)
        throw std::bad_alloc();
    // This zeroes the symbol values, scratch, stack, seed and budget before the constants are
    // written.
    std::memset(p, 0, size);
    memory_.reset(p);

    auto setConst = [&](FrameConst c, long double v) {
        reinterpret_cast<Slot*>(p + constOffset(c))->value = v;
    };
    setConst(FrameConst::TanhCutoff, tanhCutoff());
    setConst(FrameConst::BigArgument, kBigArgument);
    setConst(FrameConst::RndScale, rndScale());
    setConst(FrameConst::TwoPow63, 0x1p63L);
    setConst(FrameConst::MaxPasses, kMaxFFPasses);
    setConst(FrameConst::NegativeMax, -LDBL_MAX);
    setConst(FrameConst::NaN, __builtin_nanl(""));
}

}  // namespace formula
