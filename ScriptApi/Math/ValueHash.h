#pragma once

#include "Platform/ScriptingRuntime/Boxing.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace RadirEngine
{
// The class library's float hash: the bits read as a signed 32-bit integer.
inline int32_t FloatHash(float value)
{
    return std::bit_cast<int32_t>(value);
}

// The class library's float equality: exact, except that NaN equals NaN.
inline bool FloatEquals(float a, float b)
{
    return a == b || (a != a && b != b);
}

// The object equality of the value types starts here: only a boxed value of exactly the type T
// compares, copied out into `value`.
template<class T> bool UnboxExactly(managed::Object* other, T& value)
{
    if (other == nullptr || other->GetClass() != managed::ClassOf<T>())
        return false;
    std::memcpy(&value, managed::Unbox(other), sizeof(T));
    return true;
}

// Squared distances below this (the float nearest 1e-10 from below) count as equal vectors.
inline constexpr float kVectorEqualityThreshold = std::bit_cast<float>(0x2EDBE6FEu);
// Lengths at most this count as zero when normalising.
inline constexpr float kNormalizeEpsilon = std::bit_cast<float>(0x3727C5ACu);

// Raises the class library's index-out-of-range exception naming the type.
[[noreturn]] void RaiseComponentIndex(const char* typeName);
} // namespace RadirEngine
