// Native x86-64 code for the postfix program.
//
// The function is `long double fn(std::byte* frame)` (System V): RDI holds the
// frame and every data access is [RDI + disp32], so the code needs no
// relocation. It saves the caller's x87 control word, runs under FNINIT's
// settings and restores the word (after FNCLEX) before it returns ST0.
//
// Pending values: the top `w` values of the evaluation stack live in x87
// registers, the others in the frame's operand stack at a slot fixed by their
// depth. Loads and operations that would need more registers than are free
// first store the registers to their slots. The innermost FF loops keep their
// sum, integration variable and step in registers. Every operation performs
// the same floating-point steps as the interpreter (runtime_ops.h), so both
// give the same bits.
#include "formula/native_x64.h"

#include "formula/x87.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if QV_FORMULA_X87
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace formula {

#if QV_FORMULA_X87

namespace {

// Each value is the low nibble of the near Jcc opcode (0F 80+cc). After FUCOMI/FUCOMIP the flags
// read like an unsigned compare, so B, AE, E, NE, BE and A serve x87 tests, while L and GE serve
// signed integer compares; an unordered compare sets ZF, PF and CF together, so it passes B, BE
// and E.
enum Cond : std::uint8_t { B = 0x2, AE = 0x3, E = 0x4, NE = 0x5, BE = 0x6, A = 0x7, L = 0xC, GE = 0xD };

// Collects machine code bytes and supports forward jumps: each jump writes a zero rel32 and
// records where, and resolve() patches every recorded spot once all labels are bound.
class Assembler {
public:
    std::vector<std::uint8_t> code;

    void b(std::initializer_list<std::uint8_t> bytes) { code.insert(code.end(), bytes); }
    // Appends the value little-endian, for example 0x12345678 becomes 78 56 34 12.
    void d32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            code.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    // opcode with a ModRM addressing [rdi + disp32]
    void mem(std::uint8_t opcode, int reg, std::int32_t disp)
    {
        code.push_back(opcode);
        // ModRM with mod=10 (disp32 follows), the reg or opcode-extension field, and rm=7 (RDI);
        // for example fld80 gives DB with ModRM 0xAF.
        code.push_back(static_cast<std::uint8_t>(0x80 | (reg << 3) | 7));
        d32(disp);
    }

    // labels
    int label()
    {
        // A position of -1 marks a label not yet bound.
        labels_.push_back({-1, {}});
        return static_cast<int>(labels_.size()) - 1;
    }
    void bind(int l)
    {
        // Binds the label to the next byte to be emitted; every jump that refers to it, earlier or
        // later, lands there.
        labels_[static_cast<std::size_t>(l)].pos = static_cast<int>(code.size());
    }
    void jcc(Cond c, int l)
    {
        // Always the six-byte near form, so offsets recorded before resolve() never move.
        b({0x0F, static_cast<std::uint8_t>(0x80 | c)});
        refer(l);
    }
    void jmp(int l)
    {
        b({0xE9});
        refer(l);
    }
    bool resolve()
    {
        for (const auto& l : labels_) {
            // A label that is jumped to but never bound fails the whole generation.
            if (l.pos < 0 && !l.uses.empty())
                return false;
            for (int use : l.uses) {
                // rel32 counts from the end of the four displacement bytes, which are the last
                // bytes of both jump forms; a jmp whose E9 sits at offset 10 has use 11, and a
                // label at 100 gives 100 - 15 = 85.
                std::int32_t rel = l.pos - (use + 4);
                std::memcpy(&code[static_cast<std::size_t>(use)], &rel, 4);
            }
        }
        return true;
    }

    // x87, memory operands
    void fld80(std::int32_t d) { mem(0xDB, 5, d); }
    // fld80/fstp80 move 80-bit extended values; fld64 and fop64 read 64-bit doubles;
    // fild64/fistp64 move signed 64-bit integers; fnstcw/fldcw move the 16-bit control word.
    void fstp80(std::int32_t d) { mem(0xDB, 7, d); }
    void fld64(std::int32_t d) { mem(0xDD, 0, d); }
    void fop64(int reg, std::int32_t d) { mem(0xDC, reg, d); }  // 0 add, 1 mul, 4 sub, 5 subr, 6 div, 7 divr
    void fild64(std::int32_t d) { mem(0xDF, 5, d); }
    void fistp64(std::int32_t d) { mem(0xDF, 7, d); }
    void fnstcw(std::int32_t d) { mem(0xD9, 7, d); }
    void fldcw(std::int32_t d) { mem(0xD9, 5, d); }
    // x87, registers
    void fldst(int i) { b({0xD9, static_cast<std::uint8_t>(0xC0 + i)}); }
    // fstpst(0) discards ST0, and fstpst(1) keeps ST0 while discarding the value under it; the
    // generator uses both forms throughout.
    void fstpst(int i) { b({0xDD, static_cast<std::uint8_t>(0xD8 + i)}); }
    void fxch(int i) { b({0xD9, static_cast<std::uint8_t>(0xC8 + i)}); }
    void faddp(int i) { b({0xDE, static_cast<std::uint8_t>(0xC0 + i)}); }    // st(i) += st0, pop
    void fmulp(int i) { b({0xDE, static_cast<std::uint8_t>(0xC8 + i)}); }    // st(i) *= st0, pop
    void fsubp(int i) { b({0xDE, static_cast<std::uint8_t>(0xE8 + i)}); }    // st(i) = st(i) - st0, pop
    void fsubrp(int i) { b({0xDE, static_cast<std::uint8_t>(0xE0 + i)}); }   // st(i) = st0 - st(i), pop
    void fdivp(int i) { b({0xDE, static_cast<std::uint8_t>(0xF8 + i)}); }    // st(i) = st(i) / st0, pop
    void fdivrp(int i) { b({0xDE, static_cast<std::uint8_t>(0xF0 + i)}); }   // st(i) = st0 / st(i), pop
    void fadd0(int i) { b({0xD8, static_cast<std::uint8_t>(0xC0 + i)}); }    // st0 += st(i)
    void fmul0(int i) { b({0xD8, static_cast<std::uint8_t>(0xC8 + i)}); }    // st0 *= st(i)
    void fsub0(int i) { b({0xD8, static_cast<std::uint8_t>(0xE0 + i)}); }    // st0 = st0 - st(i)
    void fsubr0(int i) { b({0xD8, static_cast<std::uint8_t>(0xE8 + i)}); }   // st0 = st(i) - st0
    void fdiv0(int i) { b({0xD8, static_cast<std::uint8_t>(0xF0 + i)}); }    // st0 = st0 / st(i)
    void fdivr0(int i) { b({0xD8, static_cast<std::uint8_t>(0xF8 + i)}); }   // st0 = st(i) / st0
    void fsubToI(int i) { b({0xDC, static_cast<std::uint8_t>(0xE8 + i)}); }  // st(i) = st(i) - st0
    // fucomi compares ST0 with ST(i) and sets ZF, PF and CF; fucomip does the same and then pops,
    // and fcmovb/fcmovnb copy ST(i) into ST0 when CF is set or clear.
    void fucomi(int i) { b({0xDB, static_cast<std::uint8_t>(0xE8 + i)}); }
    void fucomip(int i) { b({0xDF, static_cast<std::uint8_t>(0xE8 + i)}); }
    void fcmovb(int i) { b({0xDA, static_cast<std::uint8_t>(0xC0 + i)}); }
    void fcmovnb(int i) { b({0xDB, static_cast<std::uint8_t>(0xC0 + i)}); }
    void fchs() { b({0xD9, 0xE0}); }
    void fabs() { b({0xD9, 0xE1}); }
    void fld1() { b({0xD9, 0xE8}); }
    void fldl2e() { b({0xD9, 0xEA}); }
    void fldlg2() { b({0xD9, 0xEC}); }
    void fldln2() { b({0xD9, 0xED}); }
    void fldz() { b({0xD9, 0xEE}); }
    void f2xm1() { b({0xD9, 0xF0}); }
    void fyl2x() { b({0xD9, 0xF1}); }
    void fptan() { b({0xD9, 0xF2}); }
    void fpatan() { b({0xD9, 0xF3}); }
    void fprem() { b({0xD9, 0xF8}); }
    void fsqrt() { b({0xD9, 0xFA}); }
    void frndint() { b({0xD9, 0xFC}); }
    void fscale() { b({0xD9, 0xFD}); }
    void fsin() { b({0xD9, 0xFE}); }
    void fcos() { b({0xD9, 0xFF}); }
    void fninit() { b({0xDB, 0xE3}); }
    void fnclex() { b({0xDB, 0xE2}); }

private:
    void refer(int l)
    {
        labels_[static_cast<std::size_t>(l)].uses.push_back(static_cast<int>(code.size()));
        d32(0);
    }
    struct Label {
        int pos;
        std::vector<int> uses;
    };
    std::vector<Label> labels_;
};

// Registers each operation uses at most, its operands included.
int registersNeeded(Op op)
{
    // unaryOperand, binaryOperands and fitsInRegisters use these counts to decide when pending
    // registers must be stored first; the count includes the operands, so Add needs exactly its
    // two inputs, while Power peaks at five during its remainder test.
    switch (op) {
    case Op::Power:
    case Op::ArcSinH:
    case Op::ArcCscH:
        return 5;
    case Op::Tan: case Op::Ctg: case Op::ArcSin: case Op::ArcCos: case Op::Exp: case Op::SinH: case Op::CosH:
    case Op::TanH: case Op::SecH: case Op::CscH: case Op::CtgH: case Op::ArcCosH: case Op::ArcTanH:
    case Op::ArcSec: case Op::ArcCsc: case Op::ArcSecH: case Op::ArcCotH: case Op::Rnd:
        return 3;
    default:
        return 2;
    }
}

// Translates the postfix program in one pass. depth_ is the evaluation stack depth, w_ the number
// of its top values held in x87 registers (ST0 is depth_ - 1), and reserved_ the registers below
// them held by a register loop's sum, variable and step.
class Generator {
public:
    Generator(const Program& program, const std::vector<TParameterList>& params, const Frame& frame)
        : program_(program), params_(params), frame_(frame)
    {
    }

    bool run()
    {
        // Scratch layout: the caller's control word at +0, the words used while rounding at +2 and
        // +4, and an 8-byte integer at +8 for FISTP.
        const std::int32_t s = frame_.scratchOffset();
        cwSaved_ = s;
        cwOld_ = s + 2;
        cwNew_ = s + 4;
        tmp_ = s + 8;

        // stop_ is bound after the normal return; chargeWork jumps there when the budget runs out.
        stop_ = a_.label();
        // The caller's word must be saved before FNINIT replaces it with the default settings (all
        // exceptions masked, extended precision, round to nearest).
        a_.fnstcw(cwSaved_);
        a_.fninit();
        const auto& code = program_.code;
        for (std::size_t pc = 0; pc < code.size(); ++pc) {
            const Instr& in = code[pc];
            switch (in.code) {
            case Code::Load:
                // Load then +, -, * or / with an exact double constant becomes a single
                // memory-operand operation, so the Binary is skipped as well.
                if (pc + 1 < code.size() && constantOperand(code[pc + 1], in.arg)) {
                    ++pc;
                    break;
                }
                // Load c, Load v, op: v is loaded and c is applied as a memory operand with the
                // reversed operation, skipping both following instructions.
                if (pc + 2 < code.size() && code[pc + 1].code == Code::Load && leftConstant(in.arg, code[pc + 1], code[pc + 2])) {
                    pc += 2;
                    break;
                }
                load(in.arg);
                break;
            case Code::Unary:
                unary(in.op);
                break;
            case Code::Binary:
                binary(in.op);
                break;
            case Code::FFHead:
                loopHead(pc, in);
                break;
            case Code::FFTail:
                loopTail();
                break;
            }
        }
        // A well-formed program leaves exactly one value.
        if (depth_ != 1)
            return false;
        // If the result was stored to its slot, it is reloaded because the return value must be in
        // ST0.
        if (w_ == 0)
            a_.fld80(slot(0));
        // FNCLEX drops the exception flags the evaluation raised before the caller's control word
        // comes back; C3 is RET.
        a_.fnclex();
        a_.fldcw(cwSaved_);
        a_.b({0xC3});
        // The work budget is spent: empty the x87 stack and return NaN.
        a_.bind(stop_);
        // FNINIT empties every register in use, loop registers included, whatever depth the jump
        // came from.
        a_.fninit();
        a_.fld80(constant(FrameConst::NaN));
        a_.fnclex();
        a_.fldcw(cwSaved_);
        a_.b({0xC3});
        return a_.resolve();
    }

    std::vector<std::uint8_t>& code() { return a_.code; }

private:
    struct Loop {
        // Only one loop at a time can be in registers, because loopHead requires reserved_ to be
        // 0.
        bool inRegisters;
        int level;
        int variable;
        int counter;  // GPR number, or -1 for the count slot
        int start;
        int bad;
        int end;
    };

    // Operand stack entries are 16 bytes apart, which holds an 80-bit value with padding; depth 2
    // is at stackOffset() + 32.
    std::int32_t slot(int depth) const { return frame_.stackOffset() + 16 * depth; }
    std::int32_t constant(FrameConst c) const { return frame_.constOffset(c); }

    // Only constant symbols (IsConst == 1) whose value survives the round trip through double
    // qualify; 0.5 passes, 0.1L generally does not, and negative zero is refused, so such values
    // are loaded as 80-bit.
    bool exactDouble(int symbol) const
    {
        const TParameterList& p = params_[static_cast<std::size_t>(symbol)];
        if (p.IsConst != 1)
            return false;
        double d = static_cast<double>(p.Value);
        return static_cast<long double>(d) == p.Value && !(p.Value == 0 && std::signbit(p.Value));
    }

    const Loop* registerLoopOf(int symbol) const
    {
        for (const Loop& l : loops_)
            if (l.inRegisters && l.variable == symbol)
                return &l;
        return nullptr;
    }

    // Eight x87 registers, minus the three a register loop keeps below the pending values.
    int budget() const { return 8 - reserved_; }

    void flush()
    {
        // Stores from ST0 downward, each FSTP popping the next one up: with depth_ 5 and w_ 2, ST0
        // goes to slot 4 and ST1 to slot 3.
        for (int i = 0; i < w_; ++i)
            a_.fstp80(slot(depth_ - 1 - i));
        w_ = 0;
    }

    void load(int symbol)
    {
        if (w_ + 1 > budget())
            flush();
        // Before the push, the register loop's variable sits at ST(w_ + 1): w_ pending values,
        // then the sum, then the variable.
        if (registerLoopOf(symbol))
            a_.fldst(w_ + 1);  // above it: the window, then the sum
        else if (exactDouble(symbol))
            a_.fld64(frame_.doubleOffset(symbol));
        else
            a_.fld80(Frame::slotOffset(symbol));
        ++w_;
        ++depth_;
    }

    // The ModRM reg field of "fop qword [m]" for +, -, * and / (`reversed`: m op st0), or -1.
    static int memoryOperation(Op op, bool reversed)
    {
        // Add and Mul commute, so only Sub and Div have reversed forms (FSUBR, FDIVR).
        switch (op) {
        case Op::Add: return 0;
        case Op::Mul: return 1;
        case Op::Sub: return reversed ? 5 : 4;
        case Op::Div: return reversed ? 7 : 6;
        default: return -1;
        }
    }

    // a Load of a double constant right before +, -, * or /: use it as a memory operand
    bool constantOperand(const Instr& next, int symbol)
    {
        // The left operand is the current top of the stack; it becomes ST0 = ST0 op [m], so depth_
        // and w_ do not change after it is brought into a register.
        const int reg = next.code == Code::Binary ? memoryOperation(next.op, false) : -1;
        if (reg < 0 || !exactDouble(symbol))
            return false;
        if (w_ == 0) {
            a_.fld80(slot(depth_ - 1));
            w_ = 1;
        }
        a_.fop64(reg, frame_.doubleOffset(symbol));
        return true;
    }

    // c op v with c a double constant and v any operand: load v, then the reversed operation
    bool leftConstant(int symbol, const Instr& second, const Instr& op)
    {
        // Reversed form: after v is loaded, ST0 = [m] op ST0, so 2 - x becomes FSUBR and gives 2 -
        // x.
        const int reg = op.code == Code::Binary ? memoryOperation(op.op, true) : -1;
        if (reg < 0 || !exactDouble(symbol))
            return false;
        load(second.arg);
        a_.fop64(reg, frame_.doubleOffset(symbol));
        return true;
    }

    void unaryOperand(int need)
    {
        // The operand must be in ST0 before any step runs.
        if (w_ == 0) {
            a_.fld80(slot(depth_ - 1));
            w_ = 1;
        }
        // The operand plus the step's extra registers must fit above the w_ - 1 values below it;
        // with w_ 4, need 5 and budget 5, 3 + 5 > 5, so everything is stored and only the operand
        // is reloaded.
        if (w_ - 1 + need > budget()) {
            flush();
            a_.fld80(slot(depth_ - 1));
            w_ = 1;
        }
    }

    // Brings both operands into registers. Returns true for ST0 = a, ST1 = b
    // (after an exchange when `ordered`), false for ST0 = b, ST1 = a.
    bool binaryOperands(int need, bool ordered)
    {
        // After flush() w_ is 0, so the last branch reloads both operands.
        if (w_ >= 2 && w_ - 2 + need > budget())
            flush();
        bool aOnTop;
        // a lies under b, and b is the top of the stack. With both in registers b is ST0; two
        // registers become one result, so w_ drops by one.
        if (w_ >= 2) {
            aOnTop = false;
            if (ordered) {
                a_.fxch(1);
                aOnTop = true;
            }
            w_ -= 1;
        } else if (w_ == 1) {
            // b already occupies the only pending register; a is loaded above it, and w_ stays 1
            // for the single result.
            a_.fld80(slot(depth_ - 2));
            aOnTop = true;
        } else {
            a_.fld80(slot(depth_ - 1));
            a_.fld80(slot(depth_ - 2));
            aOnTop = true;
            w_ = 1;
        }
        // Two operands become one value.
        --depth_;
        return aOnTop;
    }

    // ---- one-operand steps (x in ST0, result in ST0) ----

    void rev() { a_.fld1(); a_.fdivrp(1); }
    // FYL2X computes ST1 * log2(ST0) and pops, so with the constant swapped under x this yields ln
    // 2 * log2 x = ln x, lg 2 * log2 x = log10 x, or 1 * log2 x.
    void ln(void (Assembler::*constant)()) { (a_.*constant)(); a_.fxch(1); a_.fyl2x(); }
    // e^x = 2^t with t = x * log2 e, split into i = round(t) and f = t - i, which keeps f within
    // F2XM1's range; FSCALE multiplies 2^f by 2^i. For x = 1, t ≈ 1.4427, i = 1, 2^0.4427 ≈ 1.359,
    // times 2 ≈ 2.718.
    void exp()
    {
        a_.fldl2e();
        a_.fmulp(1);
        a_.fldst(0);
        a_.frndint();
        a_.fsubToI(1);
        a_.fxch(1);
        a_.f2xm1();
        a_.fld1();
        a_.faddp(1);
        a_.fscale();
        a_.fstpst(1);
    }
    void rounding(std::uint16_t bits)
    {
        // The current word is saved so it can be restored after FRNDINT; the ORed bits set the
        // precision field to extended and the rounding field, 0x0700 to round down and 0x0F00 to
        // toward zero.
        a_.fnstcw(cwOld_);
        a_.fnstcw(cwNew_);
        // 66 is the 16-bit operand prefix, 81 /1 is OR with an immediate, and ModRM 0x8F addresses
        // [rdi + disp32].
        a_.b({0x66, 0x81, 0x8F});  // or word [rdi + disp32], imm16
        a_.d32(cwNew_);
        a_.b({static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)});
        a_.fldcw(cwNew_);
        a_.frndint();
        a_.fldcw(cwOld_);
    }
    void tangent(bool cotangent)
    {
        // FPTAN only reduces arguments whose size is below its limit; |x| is compared against the
        // TwoPow63 constant first, and anything not below it (NaN included) yields the NaN
        // constant.
        int ok = a_.label(), end = a_.label();
        a_.fldst(0);
        a_.fabs();
        a_.fld80(constant(FrameConst::TwoPow63));
        a_.fucomip(1);
        // FSTP does not change EFLAGS, so the following jump still sees the compare.
        a_.fstpst(0);
        a_.jcc(A, ok);
        a_.fstpst(0);
        a_.fld80(constant(FrameConst::NaN));
        a_.jmp(end);
        a_.bind(ok);
        // FPTAN pushes 1.0 above tan x; the cotangent divides that 1 by tan x, and the tangent
        // discards it.
        a_.fptan();
        if (cotangent)
            a_.fdivrp(1);
        else
            a_.fstpst(0);
        a_.bind(end);
    }
    void arcSin()
    {
        // FPATAN computes atan(ST1 / ST0) using both signs, so here it gives atan(x / sqrt(1 -
        // x^2)) = asin x.
        a_.fldst(0);
        a_.fmul0(0);
        a_.fld1();
        a_.fsubrp(1);
        a_.fsqrt();
        a_.fpatan();
    }
    void arcCos()
    {
        // The exchange puts x on top, so FPATAN gives atan(sqrt(1 - x^2) / x), which lands in
        // (pi/2, pi] for negative x and so gives acos x.
        a_.fldst(0);
        a_.fmul0(0);
        a_.fld1();
        a_.fsubrp(1);
        a_.fsqrt();
        a_.fxch(1);
        a_.fpatan();
    }
    void arcTan() { a_.fld1(); a_.fpatan(); }
    void sgn()
    {
        // 0 is compared with x: B means 0 < x; an unordered compare also sets CF, so NaN takes
        // that branch too and gives 1. E means x is zero, and anything else gives -1.
        int pos = a_.label(), zero = a_.label(), end = a_.label();
        a_.fldz();
        a_.fucomip(1);
        a_.jcc(B, pos);
        a_.jcc(E, zero);
        a_.fstpst(0);
        a_.fld1();
        a_.fchs();
        a_.jmp(end);
        a_.bind(pos);
        a_.fstpst(0);
        a_.fld1();
        a_.jmp(end);
        a_.bind(zero);
        a_.fstpst(0);
        a_.fldz();
        a_.bind(end);
    }
    void hyperbolic(bool sine)
    {
        // With e = exp(x): 1 / e is formed above e, combined to e - 1/e or e + 1/e, and then
        // divided by 2, made as 1 + 1.
        exp();
        a_.fld1();
        a_.fdiv0(1);
        if (sine)
            a_.fsubp(1);
        else
            a_.faddp(1);
        a_.fld1();
        a_.fadd0(0);
        a_.fdivp(1);
    }
    void tanh()
    {
        // Beyond plus or minus TanhCutoff the result is 1 or -1 without calling exp; an unordered
        // compare takes the first branch, B. Otherwise (e^2 - 1) / (e^2 + 1) with e = exp(x).
        int one = a_.label(), minus = a_.label(), end = a_.label();
        a_.fld80(constant(FrameConst::TanhCutoff));
        a_.fucomip(1);
        a_.jcc(B, one);
        a_.fld80(constant(FrameConst::TanhCutoff));
        a_.fchs();
        a_.fucomip(1);
        a_.jcc(A, minus);
        exp();
        a_.fmul0(0);
        a_.fld1();
        a_.fsubr0(1);
        a_.fxch(1);
        a_.fld1();
        a_.faddp(1);
        a_.fdivp(1);
        a_.jmp(end);
        a_.bind(one);
        a_.fstpst(0);
        a_.fld1();
        a_.jmp(end);
        a_.bind(minus);
        a_.fstpst(0);
        a_.fld1();
        a_.fchs();
        a_.bind(end);
    }
    void arcCosH()
    {
        // x <= 1 gives 0. Up to BigArgument, ln(x + sqrt(x^2 - 1)) is used; above it ln(2x), which
        // avoids squaring a large x.
        int zero = a_.label(), normal = a_.label(), end = a_.label();
        a_.fld1();
        a_.fucomip(1);
        a_.jcc(AE, zero);
        a_.fld80(constant(FrameConst::BigArgument));
        a_.fucomip(1);
        a_.jcc(AE, normal);
        a_.fadd0(0);
        ln(&Assembler::fldln2);
        a_.jmp(end);
        a_.bind(normal);
        a_.fldst(0);
        a_.fmul0(0);
        a_.fld1();
        a_.fsubp(1);
        a_.fsqrt();
        a_.faddp(1);
        ln(&Assembler::fldln2);
        a_.jmp(end);
        a_.bind(zero);
        a_.fstpst(0);
        a_.fldz();
        a_.bind(end);
    }
    // ST0 = r, ST1 = x: r negated when x < 0, x dropped
    void signOf()
    {
        // After FLDZ the stack is 0, r, x, so ST2 is x; BE (0 <= x, or unordered) keeps r.
        int keep = a_.label();
        a_.fldz();
        a_.fucomip(2);
        a_.jcc(BE, keep);
        a_.fchs();
        a_.bind(keep);
        a_.fstpst(1);
    }
    void arcSinH()
    {
        // Works on y = |x| and restores the sign through signOf. Above BigArgument it uses ln(2y);
        // otherwise ln(1 + y + y^2 / (1 + sqrt(1 + y^2))), which equals ln(y + sqrt(y^2 + 1)). The
        // five-value peak matches registersNeeded.
        int zero = a_.label(), normal = a_.label(), sign = a_.label(), end = a_.label();
        a_.fldz();
        a_.fucomip(1);
        a_.jcc(E, zero);
        a_.fldst(0);
        a_.fabs();
        a_.fld80(constant(FrameConst::BigArgument));
        a_.fucomip(1);
        a_.jcc(AE, normal);
        a_.fadd0(0);
        ln(&Assembler::fldln2);
        a_.jmp(sign);
        a_.bind(normal);  // y, x
        a_.fldst(0);
        a_.fmul0(0);      // s, y, x
        a_.fldst(0);
        a_.fld1();
        a_.faddp(1);      // s+1, s, y, x
        a_.fsqrt();
        a_.fld1();
        a_.faddp(1);      // t+1, s, y, x
        a_.fdivp(1);      // q, y, x
        a_.faddp(1);      // y+q, x
        a_.fld1();
        a_.faddp(1);
        ln(&Assembler::fldln2);
        a_.bind(sign);
        signOf();
        a_.jmp(end);
        a_.bind(zero);
        a_.fstpst(0);
        a_.fldz();
        a_.bind(end);
    }
    void arcTanH()
    {
        // Works on y = |x|. For y < 1 the result is ln(1 + 2y / (1 - y)) / 2; y >= 1 or NaN gives
        // the TanhCutoff constant, and signOf then gives it the sign of x.
        int zero = a_.label(), normal = a_.label(), sign = a_.label(), end = a_.label();
        a_.fldz();
        a_.fucomip(1);
        a_.jcc(E, zero);
        a_.fldst(0);
        a_.fabs();        // y, x
        a_.fld1();
        a_.fucomip(1);
        a_.jcc(A, normal);
        a_.fstpst(0);
        a_.fld80(constant(FrameConst::TanhCutoff));
        a_.jmp(sign);
        a_.bind(normal);
        a_.fld1();
        a_.fsub0(1);      // 1-y, y, x
        a_.fxch(1);
        a_.fadd0(0);      // 2y, 1-y, x
        a_.fdivrp(1);     // 2y/(1-y), x
        a_.fld1();
        a_.faddp(1);
        ln(&Assembler::fldln2);
        a_.fld1();
        a_.fadd0(0);
        a_.fdivp(1);
        a_.bind(sign);
        signOf();
        a_.jmp(end);
        a_.bind(zero);
        a_.fstpst(0);
        a_.fldz();
        a_.bind(end);
    }
    void rnd()
    {
        // The seed is a 32-bit linear congruential step, seed * 134775813 + 1, wrapping on
        // overflow; the result is x * seed * RndScale, with the seed read back as a 64-bit integer
        // from the same slot.
        const std::int32_t seed = frame_.seedOffset();
        a_.mem(0x8B, 0, seed);                 // mov eax, [seed]
        a_.b({0x69, 0xC0});                    // imul eax, eax, 134775813
        a_.d32(134775813);
        a_.b({0xFF, 0xC0});                    // inc eax
        a_.mem(0x89, 0, seed);                 // mov [seed], eax
        a_.fild64(seed);
        a_.fld80(constant(FrameConst::RndScale));
        a_.fmulp(1);
        a_.fmulp(1);
    }

    void unaryStep(Op op)
    {
        // Composite operations chain the helpers on ST0, for example Sec as cos then 1/x, ArcSec
        // as 1/x then acos.
        switch (op) {
        case Op::Bracket: break;
        case Op::Sqr: a_.fmul0(0); break;
        case Op::Sqrt: a_.fsqrt(); break;
        case Op::Rev: rev(); break;
        case Op::Sin: a_.fsin(); break;
        case Op::Cos: a_.fcos(); break;
        case Op::Tan: tangent(false); break;
        case Op::Ctg: tangent(true); break;
        case Op::Sec: a_.fcos(); rev(); break;
        case Op::Csc: a_.fsin(); rev(); break;
        case Op::ArcSin: arcSin(); break;
        case Op::ArcCos: arcCos(); break;
        case Op::ArcTan: arcTan(); break;
        case Op::Ln: ln(&Assembler::fldln2); break;
        case Op::Log10: ln(&Assembler::fldlg2); break;
        case Op::Log2: ln(&Assembler::fld1); break;
        case Op::Abs: a_.fabs(); break;
        // Floor and Trunc change the rounding mode; Round uses FRNDINT under FNINIT's
        // round-to-nearest-even.
        case Op::Floor: rounding(0x0700); break;
        case Op::Trunc: rounding(0x0F00); break;
        case Op::Round: a_.frndint(); break;
        case Op::Sgn: sgn(); break;
        case Op::Exp: exp(); break;
        case Op::SinH: hyperbolic(true); break;
        case Op::CosH: hyperbolic(false); break;
        case Op::TanH: tanh(); break;
        case Op::SecH: hyperbolic(false); rev(); break;
        case Op::CscH: hyperbolic(true); rev(); break;
        case Op::CtgH: tanh(); rev(); break;
        case Op::ArcCosH: arcCosH(); break;
        case Op::ArcSinH: arcSinH(); break;
        case Op::ArcTanH: arcTanH(); break;
        case Op::ArcSec: rev(); arcCos(); break;
        case Op::ArcCsc: rev(); arcSin(); break;
        case Op::ArcCtg: rev(); arcTan(); break;
        case Op::ArcSecH: rev(); arcCosH(); break;
        case Op::ArcCscH: rev(); arcSinH(); break;
        case Op::ArcCotH: rev(); arcTanH(); break;
        case Op::Rnd: rnd(); break;
        // An operation with no native form marks the generation failed, and generate() then
        // returns nullptr.
        default: failed_ = true; break;
        }
    }

    void unary(Op op)
    {
        // Bracket changes no value, so its operand is not even brought into a register.
        if (op == Op::Bracket)
            return;
        unaryOperand(registersNeeded(op));
        unaryStep(op);
    }

    void power()
    {
        // Entered with a in ST0 and b in ST1, it computes a^b as exp(b * ln a). b = 0 gives 1, and
        // a = 0 with b > 0 gives 0. For a negative a with a whole b the sign is set aside in EAX
        // and |a| is used: (-2)^3 takes b rem 2 = 1, EAX 1, exp(3 ln 2) = 8 and gives -8, while
        // (-2)^2 gives 4.
        int step6 = a_.label(), one = a_.label(), zero = a_.label(), check = a_.label(), even = a_.label(),
            done = a_.label();
        a_.b({0x31, 0xC0});  // xor eax, eax: no sign change
        a_.fldz();
        a_.fucomip(1);
        a_.jcc(B, step6);    // a > 0 or unordered
        a_.fldz();
        a_.fucomip(2);
        a_.jcc(E, one);      // b = 0 or unordered
        a_.fldz();
        a_.fucomip(1);
        a_.jcc(NE, check);   // a < 0
        a_.fldz();
        a_.fucomip(2);
        a_.jcc(B, zero);     // a = 0, b > 0
        a_.bind(check);
        // Computes b rem 1 or b rem 2 with FPREM, sets ZF when the remainder is zero, and then
        // pops the remainder and the divisor, leaving a and b as they were.
        auto remainderIsZero = [&](bool two) {
            a_.fld1();
            if (two)
                a_.fadd0(0);
            a_.fldst(2);
            a_.fprem();
            a_.fldz();
            a_.fucomip(1);
            a_.fstpst(0);
            a_.fstpst(0);
        };
        remainderIsZero(false);
        a_.jcc(NE, step6);   // b is not whole
        remainderIsZero(true);
        a_.jcc(E, even);
        a_.b({0xB8, 0x01, 0x00, 0x00, 0x00});  // mov eax, 1: odd power of a negative
        a_.bind(even);
        // Both the odd and the even path make a positive here; only EAX records the sign.
        a_.fchs();
        a_.bind(step6);
        ln(&Assembler::fldln2);
        a_.fmulp(1);
        exp();
        // Nothing from the check onward writes EAX, so this sees the flag set before the check.
        a_.b({0x85, 0xC0});  // test eax, eax
        a_.jcc(E, done);
        a_.fchs();
        a_.jmp(done);
        a_.bind(one);
        a_.fstpst(0);
        a_.fstpst(0);
        a_.fld1();
        a_.jmp(done);
        a_.bind(zero);
        a_.fstpst(0);
        a_.fstpst(0);
        a_.fldz();
        a_.bind(done);
    }

    void binary(Op op)
    {
        const int need = registersNeeded(op);
        switch (op) {
        case Op::Add:
            binaryOperands(need, false);
            a_.faddp(1);
            return;
        case Op::Mul:
            binaryOperands(need, false);
            a_.fmulp(1);
            return;
        case Op::Sub:
            // ST0 = a gives FSUBRP: ST1 = ST0 - ST1 = a - b. ST0 = b gives FSUBP: ST1 = ST1 - ST0
            // = a - b. Division pairs the same way.
            if (binaryOperands(need, false))
                a_.fsubrp(1);
            else
                a_.fsubp(1);
            return;
        case Op::Div:
        case Op::DivE:
            if (binaryOperands(need, false))
                a_.fdivrp(1);
            else
                a_.fdivp(1);
            if (op == Op::DivE)
                rounding(0x0F00);
            return;
        case Op::Mod:
            binaryOperands(need, true);
            // FPREM leaves a rem b in ST0, with the sign of a; the divisor b is then dropped.
            a_.fprem();
            a_.fstpst(1);
            return;
        case Op::Power:
            binaryOperands(need, true);
            power();
            return;
        case Op::Max:
        case Op::Min:
            if (binaryOperands(need, false))
                a_.fxch(1);  // b on top
            // b in ST0 is compared with a in ST1; after the conditional move, FSTP into ST1 keeps
            // the chosen value and drops the other.
            a_.fucomi(1);
            if (op == Op::Max)
                a_.fcmovb(1);   // b < a or unordered: a
            else
                a_.fcmovnb(1);  // b >= a: a
            a_.fstpst(1);
            return;
        case Op::Hypot:
            binaryOperands(need, true);
            // sqrt(a^2 + b^2): each operand is squared in place while on top.
            a_.fmul0(0);
            a_.fxch(1);
            a_.fmul0(0);
            a_.faddp(1);
            a_.fsqrt();
            return;
        case Op::ArcTan2:
            if (binaryOperands(need, false))
                a_.fxch(1);  // b on top, a below: atan(a / b)
            // FPATAN computes atan(ST1 / ST0) and picks the quadrant from both signs.
            a_.fpatan();
            return;
        default:
            failed_ = true;
            return;
        }
    }

    // Whether the loop's sum, variable and step can stay in registers: an
    // innermost loop whose body never needs more than the five left over.
    static bool fitsInRegisters(const Program& p, std::size_t head)
    {
        // arg3 of the FFHead is the index of its FFTail. The body is simulated from depth 0, since
        // its values sit above the three reserved registers; the body Load x, Load y, Power peaks
        // at 2 - 2 + 5 = 5 and still fits.
        const std::size_t tail = static_cast<std::size_t>(p.code[head].arg3);
        int depth = 0;
        for (std::size_t i = head + 1; i < tail; ++i) {
            const Instr& in = p.code[i];
            int used = 0;
            switch (in.code) {
            case Code::FFHead:
            // Nested loops are kept out of registers.
            case Code::FFTail:
                return false;
            case Code::Load:
                used = ++depth;
                break;
            case Code::Unary:
                used = depth - 1 + registersNeeded(in.op);
                break;
            case Code::Binary:
                used = depth - 2 + registersNeeded(in.op);
                --depth;
                break;
            }
            if (used > 5)
                return false;
        }
        return true;
    }

    // counters: rcx, rdx, rsi, r8..r11 by nesting depth, then the level's count slot
    static constexpr int kCounters[] = {1, 2, 6, 8, 9, 10, 11};

    void counterFromTmp(int reg, std::int32_t countSlot)
    {
        // REX.W is always set; REX.R or REX.B selects r8 and above, depending on whether the
        // register sits in the ModRM reg or rm field.
        int r = reg < 0 ? 0 : reg;  // rax for a count kept in memory
        std::uint8_t rexR = static_cast<std::uint8_t>(0x48 | (r >= 8 ? 4 : 0));
        std::uint8_t rexB = static_cast<std::uint8_t>(0x48 | (r >= 8 ? 1 : 0));
        a_.b({rexR, 0x8B, static_cast<std::uint8_t>(0x80 | ((r & 7) << 3) | 7)});  // mov r, [tmp]
        a_.d32(tmp_);
        int ok = a_.label();
        // Counts below 1 become 1, so a loop always runs at least one pass; for example n = 0 or n
        // = -3 gives one pass.
        a_.b({rexB, 0x83, static_cast<std::uint8_t>(0xF8 | (r & 7)), 0x01});  // cmp r, 1
        a_.jcc(GE, ok);
        a_.b({rexB, 0xC7, static_cast<std::uint8_t>(0xC0 | (r & 7))});  // mov r, 1
        a_.d32(1);
        a_.bind(ok);
        if (reg < 0) {
            a_.b({0x48, 0x89, 0x87});  // mov [count], rax
            a_.d32(countSlot);
        }
    }

    // Charges the loop's passes (in `reg`, or in RAX for a count kept in
    // memory) times its body's steps to the frame's budget, and stops the
    // evaluation when the budget goes below 0, as the interpreter does.
    void chargeWork(int reg, std::int32_t passSteps)
    {
        // The step count is multiplied into the charge, so a count that is not positive fails
        // generation.
        if (passSteps <= 0) {
            failed_ = true;
            return;
        }
        if (reg >= 0) {
            a_.b({static_cast<std::uint8_t>(0x48 | (reg >= 8 ? 4 : 0)), 0x89,
                  static_cast<std::uint8_t>(0xC0 | ((reg & 7) << 3))});  // mov rax, reg
        }
        // The 64-bit product of passes and steps is subtracted from the budget; L tests the signed
        // result, so 1000 passes of 7 steps take 7000 and stop only if the budget goes below 0.
        a_.b({0x48, 0x69, 0xC0});  // imul rax, rax, imm32
        a_.d32(passSteps);
        a_.b({0x48, 0x29, 0x87});  // sub [rdi + budget], rax
        a_.d32(frame_.budgetOffset());
        a_.jcc(L, stop_);
    }

    void loopHead(std::size_t pc, const Instr& in)
    {
        // The loop's three operands a, b and n are the top of the stack with n on top; it computes
        // the midpoint sum of f(a + h/2 + k*h) over the passes, times h, with h = (b - a) / n.
        Loop loop;
        loop.level = in.arg;
        loop.variable = in.arg2;
        loop.inRegisters = reserved_ == 0 && fitsInRegisters(program_, pc);
        loop.counter = loops_.size() < std::size(kCounters) ? kCounters[loops_.size()] : -1;
        loop.start = a_.label();
        loop.bad = a_.label();
        loop.end = a_.label();

        // flush() puts a, b and n in their slots, so the head works from memory with an empty
        // window.
        flush();
        const std::int32_t aSlot = slot(depth_ - 3), bSlot = slot(depth_ - 2), nSlot = slot(depth_ - 1);
        a_.fld80(nSlot);
        a_.frndint();
        a_.fld80(constant(FrameConst::MaxPasses));
        a_.fucomip(1);
        // After each FUCOMIP pops the limit, only the rounded n remains in ST0, and the bad path
        // expects exactly that.
        a_.jcc(B, loop.bad);  // n above the limit, or NaN
        a_.fld80(constant(FrameConst::NegativeMax));
        a_.fucomip(1);
        a_.jcc(A, loop.bad);  // n = -inf
        // A copy is stored as an integer, so the rounded n stays in ST0 to compute h.
        a_.fldst(0);
        a_.fistp64(tmp_);
        counterFromTmp(loop.counter, ffSlot(loop.level, 5) + frame_.scratchOffset());
        chargeWork(loop.counter, in.steps);
        a_.fld80(bSlot);
        a_.fld80(aSlot);
        // h uses the rounded n, not the clamped pass count.
        a_.fsubp(1);   // b - a, n
        a_.fdivrp(1);  // h
        a_.fld1();
        a_.fadd0(0);
        a_.fdivr0(1);  // h/2, h
        a_.fld80(aSlot);
        a_.faddp(1);   // x, h
        if (loop.inRegisters) {
            // The stack from here until loopTail is sum, x, h; these three registers are kept out
            // of budget().
            a_.fldz();  // sum, x, h
            reserved_ = 3;
        } else {
            // A loop kept in memory puts x in the variable's own slot, which body loads read, and
            // h and the sum in the level's scratch slots 3 and 4.
            a_.fstp80(Frame::slotOffset(loop.variable));
            a_.fstp80(ffScratch(loop.level, 3));
            a_.fldz();
            a_.fstp80(ffScratch(loop.level, 4));
        }
        // a, b and n are consumed; the body starts with no pending values.
        depth_ -= 3;
        w_ = 0;
        a_.bind(loop.start);
        loops_.push_back(loop);
    }

    std::int32_t ffScratch(int level, int which) const { return frame_.scratchOffset() + ffSlot(level, which); }

    void loopTail()
    {
        // The body must leave exactly one value f; any other count fails generation.
        Loop loop = loops_.back();
        loops_.pop_back();
        if (w_ == 0) {
            a_.fld80(slot(depth_ - 1));
            w_ = 1;
        }
        if (w_ != 1) {
            failed_ = true;
            return;
        }
        if (loop.inRegisters) {
            // f, sum, x, h
            a_.faddp(1);
            // The exchange brings x on top so x += h can be done in place; the second exchange
            // puts the sum back on top.
            a_.fxch(1);
            a_.fadd0(2);
            a_.fxch(1);
        } else {
            const std::int32_t sum = ffScratch(loop.level, 4), h = ffScratch(loop.level, 3);
            const std::int32_t x = Frame::slotOffset(loop.variable);
            a_.fld80(sum);
            a_.faddp(1);
            a_.fstp80(sum);
            a_.fld80(x);
            a_.fld80(h);
            a_.faddp(1);
            a_.fstp80(x);
        }
        // DEC sets ZF and the loop repeats until the counter reaches 0; a register counter uses FF
        // /1, and a deep loop decrements its count slot in memory.
        if (loop.counter >= 0) {
            int r = loop.counter;
            a_.b({static_cast<std::uint8_t>(0x48 | (r >= 8 ? 1 : 0)), 0xFF, static_cast<std::uint8_t>(0xC8 | (r & 7))});
        } else {
            a_.b({0x48, 0xFF, 0x8F});  // dec qword [count]
            a_.d32(ffScratch(loop.level, 5));
        }
        a_.jcc(NE, loop.start);
        if (loop.inRegisters) {
            // FMULP into ST2 sets h = sum * h and pops the sum; dropping x then leaves the
            // integral, and the three reserved registers are released for later loops.
            a_.fmulp(2);  // x, sum*h
            a_.fstpst(0);
            reserved_ = 0;
        } else {
            a_.fld80(ffScratch(loop.level, 4));
            a_.fld80(ffScratch(loop.level, 3));
            a_.fmulp(1);
        }
        a_.jmp(loop.end);
        // Only the head jumps here, with the rounded n in ST0; it is replaced by NaN, so either
        // path leaves one value.
        a_.bind(loop.bad);
        a_.fstpst(0);
        a_.fld80(constant(FrameConst::NaN));
        a_.bind(loop.end);
        w_ = 1;
    }

public:
    // Set by steps that cannot be emitted; generate() checks it after run().
    bool failed_ = false;

private:
    const Program& program_;
    const std::vector<TParameterList>& params_;
    const Frame& frame_;
    Assembler a_;
    std::vector<Loop> loops_;
    int depth_ = 0;
    int w_ = 0;
    int reserved_ = 0;
    std::int32_t cwSaved_ = 0, cwOld_ = 0, cwNew_ = 0, tmp_ = 0;
    int stop_ = -1;
};

}  // namespace

// Returns nullptr whenever native code cannot be used: the environment variable set to "1", a
// frame that is not allocated, an empty program, failed generation, or a failed mapping.
std::unique_ptr<NativeCode> NativeCode::generate(const Program& program, const std::vector<TParameterList>& params,
                                                 const Frame& frame)
{
    const char* force = std::getenv("QARVELO_FORMULA_INTERPRETER");
    if (force && std::strcmp(force, "1") == 0)
        return nullptr;
    if (!frame.allocated() || program.code.empty())
        return nullptr;
    Generator g(program, params, frame);
    if (!g.run() || g.failed_)
        return nullptr;
    const std::vector<std::uint8_t>& code = g.code();
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages; 5000 bytes with 4096-byte pages maps 8192.
    const std::size_t mapped = (code.size() + page - 1) / page * page;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    // The pages are written while read-write and only then made read-execute, so they are never
    // writable and executable at once.
    std::memcpy(memory, code.data(), code.size());
    if (mprotect(memory, mapped, PROT_READ | PROT_EXEC) != 0) {
        munmap(memory, mapped);
        return nullptr;
    }
    std::unique_ptr<NativeCode> native(new NativeCode());
    native->memory_ = memory;
    native->mapped_ = mapped;
    native->size_ = code.size();
    return native;
}

// memory_ is set only by a successful generate().
NativeCode::~NativeCode()
{
    if (memory_)
        munmap(memory_, mapped_);
}

// Every frame offset is built into the code, so the frame passed here must have the same layout as
// the one given to generate(); its base goes in RDI and the result comes back in ST0.
long double NativeCode::run(const Frame& frame) const
{
    using Function = long double (*)(std::byte*);
    return reinterpret_cast<Function>(memory_)(frame.base());
}

#else

// Without x87 support generation always declines, so no NativeCode object is ever created and
// run() is never reached.
std::unique_ptr<NativeCode> NativeCode::generate(const Program&, const std::vector<TParameterList>&, const Frame&)
{
    return nullptr;
}

NativeCode::~NativeCode() = default;

long double NativeCode::run(const Frame&) const
{
    return 0.0L;
}

#endif

}  // namespace formula
