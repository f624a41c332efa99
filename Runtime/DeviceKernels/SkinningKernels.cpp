/*
 * Skins a range of vertices on the CPU by blending bone matrices per vertex and transforming its
 * position and directions. One template holds the loop, and the exported functions fix its bone
 * count and layout. GetSkinVerticesKernel picks one of them at run time, so callers need no branch
 * per vertex. Vertices and influence records advance in step, one record for each vertex.
 */
#include "Runtime/DeviceKernels/SkinningKernels.h"

#include "Runtime/DeviceKernels/KernelVector.h"

#include <cstring>

namespace
{
// The weight and index of influence k of a record of kBones influences.
template<int kBones> inline float InfluenceWeight(const uint8_t* record, int k)
{
    // Copied bytewise, so the record needs no particular alignment.
    float w;
    std::memcpy(&w, record + 4 * k, 4);
    return w;
}

// A record stores all its weights, then all its indices. With four influences, influence 2 has its
// weight at byte 8 and its index at byte 16 + 8 = 24. A one-bone record has no weight, so its
// index sits at byte 0.
template<int kBones> inline int32_t InfluenceIndex(const uint8_t* record, int k)
{
    int32_t i;
    std::memcpy(&i, record + (kBones == 1 ? 0 : 4 * kBones) + 4 * k, 4);
    return i;
}

// Sums the bones' matrices by weight, column by column. Indices are not range-checked and weights
// are not normalised: weights that sum to 0.5 give a matrix of half the size.
template<int kBones> inline KernelMatrixColumns BlendBones(const float* bones, const uint8_t* record)
{
    KernelMatrixColumns m = KernelLoadMatrix(bones + 16 * InfluenceIndex<kBones>(record, 0));
    if constexpr (kBones == 1)
        return m;
    // The first bone is a plain product and the later ones are fused onto it. For weights 0.75 and
    // 0.25 and elements 4 and 8, that is 3, then 3 + 2 = 5.
    const KernelVec4 w0 = KernelSplat(InfluenceWeight<kBones>(record, 0));
    for (int c = 0; c < 4; ++c)
        m.c[c] = KernelMul(m.c[c], w0);
    for (int k = 1; k < kBones; ++k)
    {
        const float* bone = bones + 16 * InfluenceIndex<kBones>(record, k);
        const KernelVec4 w = KernelSplat(InfluenceWeight<kBones>(record, k));
        for (int c = 0; c < 4; ++c)
            m.c[c] = KernelMulAdd(m.c[c], KernelLoad4(bone + 4 * c), w);
    }
    return m;
}

// Uses the three axis columns only, so translation has no effect. The result is not renormalised.
inline KernelVec4 SkinDirection(const KernelMatrixColumns& m, const float* d)
{
    KernelVec4 r = KernelMul(m.c[0], KernelSplat(d[0]));
    r = KernelMulAdd(r, m.c[1], KernelSplat(d[1]));
    return KernelMulAdd(r, m.c[2], KernelSplat(d[2]));
}

// The translation is added last, with its own rounding. KernelTransformPoint starts from column 3
// instead, so swapping one for the other can change the low bits.
inline KernelVec4 SkinPoint(const KernelMatrixColumns& m, const float* p)
{
    return KernelAdd(SkinDirection(m, p), m.c[3]);
}

// One loop for all nine kernels. The blend of a vertex depends only on its own record, so the
// compiler is free to start the next record's loads early; nothing reads past the last record.
template<int kBones, SkinVertexLayout kLayout>
void SkinVertices(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    constexpr int kStride = SkinVertexStride(kLayout);
    const uint8_t* source = static_cast<const uint8_t*>(in);
    const uint8_t* const end = static_cast<const uint8_t*>(inEnd);
    const uint8_t* record = static_cast<const uint8_t*>(influences);
    uint8_t* destination = static_cast<uint8_t*>(out);
    // The test comes after the body, so the range must hold at least one vertex.
    do
    {
        const KernelMatrixColumns m = BlendBones<kBones>(bones, record);
        const float* vertex = reinterpret_cast<const float*>(source);
        float* written = reinterpret_cast<float*>(destination);
        // Exactly three floats are written, so when out equals in, the direction at float 3 is
        // still unread and intact.
        KernelStore3(written, SkinPoint(m, vertex));
        if constexpr (kLayout != kSkinLayoutP)
            KernelStore3(written + 3, SkinDirection(m, vertex + 3));
        if constexpr (kLayout == kSkinLayoutPNT)
        {
            KernelStore3(written + 6, SkinDirection(m, vertex + 6));
            // The fourth component is not part of the direction and passes through unchanged.
            written[9] = vertex[9];
        }
        source += kStride;
        destination += kStride;
        record += SkinInfluenceStride(kBones);
    } while (source < end);
}
} // namespace

// These wrappers share one signature, which lets the table below hold them all.
void SkinVertices1BoneP(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    SkinVertices<1, kSkinLayoutP>(bones, in, inEnd, influences, out);
}

void SkinVertices1BonePN(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    SkinVertices<1, kSkinLayoutPN>(bones, in, inEnd, influences, out);
}

void SkinVertices1BonePNT(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    SkinVertices<1, kSkinLayoutPNT>(bones, in, inEnd, influences, out);
}

void SkinVertices2BonesP(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    SkinVertices<2, kSkinLayoutP>(bones, in, inEnd, influences, out);
}

void SkinVertices2BonesPN(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    SkinVertices<2, kSkinLayoutPN>(bones, in, inEnd, influences, out);
}

void SkinVertices2BonesPNT(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    SkinVertices<2, kSkinLayoutPNT>(bones, in, inEnd, influences, out);
}

void SkinVertices4BonesP(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    SkinVertices<4, kSkinLayoutP>(bones, in, inEnd, influences, out);
}

void SkinVertices4BonesPN(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    SkinVertices<4, kSkinLayoutPN>(bones, in, inEnd, influences, out);
}

void SkinVertices4BonesPNT(const float* bones, const void* in, const void* inEnd, const void* influences, void* out)
{
    SkinVertices<4, kSkinLayoutPNT>(bones, in, inEnd, influences, out);
}

SkinVerticesKernel GetSkinVerticesKernel(int bonesPerVertex, SkinVertexLayout layout)
{
    // Rows follow the bone count and columns the layout's value, so the columns must stay in the
    // order of that enum.
    static const SkinVerticesKernel kKernels[3][3] = {
        {&SkinVertices1BoneP, &SkinVertices1BonePN, &SkinVertices1BonePNT},
        {&SkinVertices2BonesP, &SkinVertices2BonesPN, &SkinVertices2BonesPNT},
        {&SkinVertices4BonesP, &SkinVertices4BonesPN, &SkinVertices4BonesPNT},
    };
    // Other counts have no kernel: 3 maps to -1 and returns null, so the caller must check the
    // result.
    const int row = bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 4 ? 2 : -1;
    if (row < 0 || layout < kSkinLayoutP || layout > kSkinLayoutPNT)
        return nullptr;
    return kKernels[row][layout];
}
