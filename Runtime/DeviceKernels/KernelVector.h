#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Four float lanes for the kernels, with the multiply-add fused exactly as the kernels' contract
// says. SSE here (fused with FMA when the library is built for it), NEON on the device, four
// scalars elsewhere. Loads and stores are unaligned; only 32-bit float alignment is assumed.
#if defined(__SSE2__)
#include <immintrin.h>

struct KernelVec4
{
    __m128 v;
};

inline KernelVec4 KernelLoad4(const float* p)
{
    return {_mm_loadu_ps(p)};
}


inline KernelVec4 KernelSplat(float f)
{
    return {_mm_set1_ps(f)};
}

inline KernelVec4 KernelMul(KernelVec4 a, KernelVec4 b)
{
    return {_mm_mul_ps(a.v, b.v)};
}

inline KernelVec4 KernelAdd(KernelVec4 a, KernelVec4 b)
{
    return {_mm_add_ps(a.v, b.v)};
}

// acc + a * b rounded once.
inline KernelVec4 KernelMulAdd(KernelVec4 acc, KernelVec4 a, KernelVec4 b)
{
#if defined(__FMA__)
    return {_mm_fmadd_ps(a.v, b.v, acc.v)};
#else
    alignas(16) float x[4], y[4], z[4];
    _mm_store_ps(x, a.v);
    _mm_store_ps(y, b.v);
    _mm_store_ps(z, acc.v);
    return {_mm_setr_ps(std::fma(x[0], y[0], z[0]), std::fma(x[1], y[1], z[1]), std::fma(x[2], y[2], z[2]),
        std::fma(x[3], y[3], z[3]))};
#endif
}

inline void KernelStore4(float* p, KernelVec4 a)
{
    _mm_storeu_ps(p, a.v);
}

// Writes exactly three floats.
inline void KernelStore3(float* p, KernelVec4 a)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(p), a.v);
    _mm_store_ss(p + 2, _mm_movehl_ps(a.v, a.v));
}

// Three floats and the 32-bit word after them, in one store: (x, y, z, word).
inline void KernelStorePointAndWord(float* p, KernelVec4 a, uint32_t word)
{
    const __m128 w = _mm_castsi128_ps(_mm_cvtsi32_si128(int(word)));
    const __m128 zw = _mm_shuffle_ps(a.v, w, _MM_SHUFFLE(0, 0, 2, 2));
    _mm_storeu_ps(p, _mm_shuffle_ps(a.v, zw, _MM_SHUFFLE(2, 0, 1, 0)));
}


#elif defined(__ARM_NEON)
#include <arm_neon.h>

struct KernelVec4
{
    float32x4_t v;
};

inline KernelVec4 KernelLoad4(const float* p)
{
    return {vld1q_f32(p)};
}


inline KernelVec4 KernelSplat(float f)
{
    return {vdupq_n_f32(f)};
}

inline KernelVec4 KernelMul(KernelVec4 a, KernelVec4 b)
{
    return {vmulq_f32(a.v, b.v)};
}

inline KernelVec4 KernelAdd(KernelVec4 a, KernelVec4 b)
{
    return {vaddq_f32(a.v, b.v)};
}

inline KernelVec4 KernelMulAdd(KernelVec4 acc, KernelVec4 a, KernelVec4 b)
{
    return {vfmaq_f32(acc.v, a.v, b.v)};
}

inline void KernelStore4(float* p, KernelVec4 a)
{
    vst1q_f32(p, a.v);
}

inline void KernelStore3(float* p, KernelVec4 a)
{
    vst1_f32(p, vget_low_f32(a.v));
    vst1q_lane_f32(p + 2, a.v, 2);
}


#else

struct KernelVec4
{
    float v[4];
};

inline KernelVec4 KernelLoad4(const float* p)
{
    return {{p[0], p[1], p[2], p[3]}};
}


inline KernelVec4 KernelSplat(float f)
{
    return {{f, f, f, f}};
}

inline KernelVec4 KernelMul(KernelVec4 a, KernelVec4 b)
{
    return {{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}};
}

inline KernelVec4 KernelAdd(KernelVec4 a, KernelVec4 b)
{
    return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}

inline KernelVec4 KernelMulAdd(KernelVec4 acc, KernelVec4 a, KernelVec4 b)
{
    return {{std::fma(a.v[0], b.v[0], acc.v[0]), std::fma(a.v[1], b.v[1], acc.v[1]),
        std::fma(a.v[2], b.v[2], acc.v[2]), std::fma(a.v[3], b.v[3], acc.v[3])}};
}

inline void KernelStore4(float* p, KernelVec4 a)
{
    for (int i = 0; i < 4; ++i)
        p[i] = a.v[i];
}

inline void KernelStore3(float* p, KernelVec4 a)
{
    for (int i = 0; i < 3; ++i)
        p[i] = a.v[i];
}

#endif

#if !defined(__SSE2__)
inline void KernelStorePointAndWord(float* p, KernelVec4 a, uint32_t word)
{
    KernelStore3(p, a);
    std::memcpy(p + 3, &word, 4);
}
#endif

// A matrix held as its four columns.
struct KernelMatrixColumns
{
    KernelVec4 c[4];
};

inline KernelMatrixColumns KernelLoadMatrix(const float* m)
{
    return {{KernelLoad4(m), KernelLoad4(m + 4), KernelLoad4(m + 8), KernelLoad4(m + 12)}};
}

inline void KernelStoreMatrix(float* out, const KernelMatrixColumns& m)
{
    KernelStore4(out, m.c[0]);
    KernelStore4(out + 4, m.c[1]);
    KernelStore4(out + 8, m.c[2]);
    KernelStore4(out + 12, m.c[3]);
}

// Column j of a x b: a.col0 * b(0,j), then fused + a.col1 * b(1,j), + a.col2 * b(2,j), + a.col3 * b(3,j).
inline KernelVec4 KernelProductColumn(const KernelMatrixColumns& a, const float* bColumn)
{
    KernelVec4 column = KernelMul(a.c[0], KernelSplat(bColumn[0]));
    column = KernelMulAdd(column, a.c[1], KernelSplat(bColumn[1]));
    column = KernelMulAdd(column, a.c[2], KernelSplat(bColumn[2]));
    return KernelMulAdd(column, a.c[3], KernelSplat(bColumn[3]));
}

inline KernelMatrixColumns KernelProduct(const KernelMatrixColumns& a, const float* b)
{
    return {{KernelProductColumn(a, b), KernelProductColumn(a, b + 4), KernelProductColumn(a, b + 8),
        KernelProductColumn(a, b + 12)}};
}

// A point with implied w = 1: col3 + col0 * x fused, then the y and z products added in turn.
inline KernelVec4 KernelTransformPoint(const KernelMatrixColumns& m, const float* p)
{
    KernelVec4 r = KernelMulAdd(m.c[3], m.c[0], KernelSplat(p[0]));
    r = KernelAdd(r, KernelMul(m.c[1], KernelSplat(p[1])));
    return KernelAdd(r, KernelMul(m.c[2], KernelSplat(p[2])));
}

// A direction through the 3x3 part: col0 * x, then fused + col1 * y, + col2 * z.
inline KernelVec4 KernelTransformDirection(const KernelMatrixColumns& m, const float* d)
{
    KernelVec4 r = KernelMul(m.c[0], KernelSplat(d[0]));
    r = KernelMulAdd(r, m.c[1], KernelSplat(d[1]));
    return KernelMulAdd(r, m.c[2], KernelSplat(d[2]));
}
