#pragma once

#include <cstdint>

// Skinning on the processor: each vertex blended by the 4x4 column-major matrices of the bones
// that influence it. Three influence counts times three packed vertex layouts, the same layout
// in and out:
//   P    position                                   12 bytes
//   PN   position | normal                          24 bytes
//   PNT  position | normal | tangent (xyz, w sign)  40 bytes
// Influence records, one per vertex, packed:
//   1 bone   index (uint32)                                      4 bytes
//   2 bones  weight 0, weight 1 (float) | index 0, index 1 (int32)  16 bytes
//   4 bones  weights 0-3 (float) | indices 0-3 (int32)             32 bytes
// [in, inEnd) holds n >= 1 vertices; out receives n vertices and must not overlap in. Bone
// indices are not range-checked.
//
// Arithmetic, in this order and fused where it says so:
//   M   = w0 * B[i0], then fused + w1 * B[i1] (+ w2 * B[i2] + w3 * B[i3]); every term is added,
//         zero weights too; weights are taken as given, never normalised. One bone: M = B[i0].
//   p'  = M.col0 * px, fused + M.col1 * py, fused + M.col2 * pz, then + M.col3
//   n'  = M.col0 * nx, fused + M.col1 * ny, fused + M.col2 * nz (not normalised)
//   t'  = as n' for xyz; t'.w = t.w
using SkinVerticesKernel
    = void (*)(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);

void SkinVertices1BoneP(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);
void SkinVertices1BonePN(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);
void SkinVertices1BonePNT(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);
void SkinVertices2BonesP(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);
void SkinVertices2BonesPN(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);
void SkinVertices2BonesPNT(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);
void SkinVertices4BonesP(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);
void SkinVertices4BonesPN(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);
void SkinVertices4BonesPNT(const float* bones, const void* in, const void* inEnd, const void* influences, void* out);

enum SkinVertexLayout
{
    kSkinLayoutP,
    kSkinLayoutPN,
    kSkinLayoutPNT,
};

// The kernel for 1, 2 or 4 bones per vertex and a layout; null for other bone counts.
SkinVerticesKernel GetSkinVerticesKernel(int bonesPerVertex, SkinVertexLayout layout);
// Bytes per vertex of a layout and per influence record of a bone count (0 for other counts).
constexpr int SkinVertexStride(SkinVertexLayout layout)
{
    return layout == kSkinLayoutP ? 12 : layout == kSkinLayoutPN ? 24 : 40;
}
constexpr int SkinInfluenceStride(int bonesPerVertex)
{
    return bonesPerVertex == 1 ? 4 : bonesPerVertex == 2 ? 16 : bonesPerVertex == 4 ? 32 : 0;
}
