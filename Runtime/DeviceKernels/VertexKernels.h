#pragma once

#include <cstdint>

// Vertex stream transforms for dynamic batching and sprites. Inputs and outputs hold 32-bit
// floats at 4-byte alignment; an output never overlaps its input. A stream of n vertices is
// passed as [in, in + n * stride); n = 0 writes nothing.

// Positions (rows 0-2), normals at byte 12 of each input vertex (rows 1-2) and tangents at
// tangentIn (row 2) through `matrix`, with 4k extra bytes per vertex copied from extraIn
// (k = the column, 0-5). Every input advances by inStride bytes per vertex. Output, packed:
//   position (12) | normal (12, rows 1-2) | extra (4k) | tangent xyz transformed, w copied (16, row 2)
// Positions are points (col3 + col0 x fused, then + col1 y, + col2 z); normals and tangents are
// directions through the 3x3 part (col0 x, then fused + col1 y, + col2 z), not normalised.
using TransformVerticesKernel = void (*)(const void* in, const void* inEnd, const void* extraIn,
    const float* matrix, void* out, int inStride, const void* tangentIn);

constexpr int kTransformVerticesRows = 3;
constexpr int kTransformVerticesColumns = 6;
extern const TransformVerticesKernel TransformVerticesKernels[kTransformVerticesRows][kTransformVerticesColumns];

// Bytes per output vertex of TransformVerticesKernels[row][column].
constexpr int TransformVerticesOutputStride(int row, int column)
{
    return 12 + (row >= 1 ? 12 : 0) + 4 * column + (row == 2 ? 16 : 0);
}

// Sprite vertices (20-byte input records: position, texture coordinate) through `matrix`; every
// output record carries `colour` unchanged. Outputs, packed:
//   TransformSpriteVertices              position | colour | uv                          24 bytes
//   TransformSpriteVerticesNormal        position | -col2 xyz | colour | uv              36 bytes
//   TransformSpriteVerticesNormalTangent position | -col2 xyz | colour | uv | col0 xyz, -1  52 bytes
void TransformSpriteVertices(const void* in, const void* inEnd, const float* matrix, void* out, uint32_t colour);
void TransformSpriteVerticesNormal(const void* in, const void* inEnd, const float* matrix, void* out, uint32_t colour);
void TransformSpriteVerticesNormalTangent(
    const void* in, const void* inEnd, const float* matrix, void* out, uint32_t colour);
