#pragma once

#include <cstring>

// Four floats in one vector register, through the compiler's portable vector extension so the
// same code maps to SSE here and to NEON on the device. Loads and stores are unaligned: matrices
// and planes live inside records whose layout we do not control.
typedef float float4 __attribute__((vector_size(16)));
typedef int int4 __attribute__((vector_size(16)));

inline float4 Load4(const float* p)
{
    float4 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

inline void Store4(float* p, float4 v)
{
    std::memcpy(p, &v, sizeof(v));
}

inline float4 Splat4(float f)
{
    return float4 {f, f, f, f};
}

inline float4 Abs4(float4 v)
{
    int4 bits;
    std::memcpy(&bits, &v, sizeof(v));
    bits &= 0x7FFFFFFF;
    std::memcpy(&v, &bits, sizeof(v));
    return v;
}

// The lanes' sign bits, lane i in bit i: the state of a vector comparison (lanes all ones or all
// zeros) in one integer. On SSE one instruction gathers them; elsewhere each lane is tested.
inline int LaneMask4(int4 mask)
{
#if defined(__SSE__)
    return __builtin_ia32_movmskps(reinterpret_cast<float4>(mask));
#else
    return int(mask[0] < 0) | int(mask[1] < 0) << 1 | int(mask[2] < 0) << 2 | int(mask[3] < 0) << 3;
#endif
}

// True when any lane of a < b.
inline bool AnyLess4(float4 a, float4 b)
{
    return LaneMask4(a < b) != 0;
}

// True when every lane of a vector comparison holds.
inline bool AllLanesSet(int4 mask)
{
    return LaneMask4(mask) == 0xF;
}
