#include "formula/native_x64.h"

namespace formula {

std::unique_ptr<NativeCode> NativeCode::generate(const Program&, const std::vector<TParameterList>&, const Frame&)
{
    return nullptr;
}

NativeCode::~NativeCode() = default;

long double NativeCode::run(const Frame&) const
{
    return 0.0L;
}

}  // namespace formula
