// Native x86-64 code for a postfix program: a System V function
// `long double fn(std::byte* frame)` that addresses all its data relative to
// the frame and keeps pending values in x87 registers where it can.
#pragma once

#include "formula/formula_program.h"
#include "formula/parameter_list.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace formula {

class NativeCode {
public:
    // The machine code for `program`, or null where native code cannot be had
    // (another processor, or no executable memory).
    static std::unique_ptr<NativeCode> generate(const Program& program, const std::vector<TParameterList>& params,
                                                const Frame& frame);
    ~NativeCode();
    NativeCode(const NativeCode&) = delete;
    NativeCode& operator=(const NativeCode&) = delete;

    long double run(const Frame& frame) const;
    std::size_t size() const { return size_; }

private:
    NativeCode() = default;
    void* memory_ = nullptr;
    std::size_t mapped_ = 0;
    std::size_t size_ = 0;
};

}  // namespace formula
