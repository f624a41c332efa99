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

// True when any lane of a < b. On SSE the lanes' sign bits are gathered in one instruction; the
// portable lane-by-lane OR takes eleven.
inline bool AnyLess4(float4 a, float4 b)
{
    const int4 less = a < b;
#if defined(__SSE__)
    return __builtin_ia32_movmskps(reinterpret_cast<float4>(less)) != 0;
#else
    return (less[0] | less[1] | less[2] | less[3]) != 0;
#endif
}
