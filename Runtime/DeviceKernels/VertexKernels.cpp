/*
 * Transforms vertex streams by one matrix and writes tightly packed records. A template generates
 * the general kernels, one for each mix of normal, tangent and number of copied extra words, and a
 * table exposes them by row and column. A second template serves the three sprite functions, which
 * take 20-byte records, add one colour to each vertex and derive normal and tangent from the
 * matrix. In both, the optional fields are settled at compile time, so the loops do not test for
 * them per vertex.
 */
#include "Runtime/DeviceKernels/VertexKernels.h"

#include "Runtime/DeviceKernels/KernelVector.h"

#include <cstring>

namespace
{
// Row 0 writes positions, row 1 adds normals and row 2 adds tangents too. The normal is read from
// byte 12 of the input vertex, while extra words and tangents come through their own pointers,
// which may be null when the chosen row and column do not use them.
template<int kRow, int kExtraWords>
void TransformVerticesRowColumn(const void* in, const void* inEnd, const void* extraIn, const float* matrix, void* out,
    int inStride, const void* tangentIn)
{
    const KernelMatrixColumns m = KernelLoadMatrix(matrix);
    const uint8_t* source = static_cast<const uint8_t*>(in);
    const uint8_t* const end = static_cast<const uint8_t*>(inEnd);
    const uint8_t* extra = static_cast<const uint8_t*>(extraIn);
    const uint8_t* tangent = static_cast<const uint8_t*>(tangentIn);
    uint8_t* destination = static_cast<uint8_t*>(out);
    // Equal pointers write nothing. The stride must be positive, and the range should be a whole
    // number of strides: 228 bytes at 76 make three rounds.
    while (source < end)
    {
        const float* vertex = reinterpret_cast<const float*>(source);
        KernelStore3(reinterpret_cast<float*>(destination), KernelTransformPoint(m, vertex));
        destination += 12;
        if constexpr (kRow >= 1)
        {
            KernelStore3(reinterpret_cast<float*>(destination), KernelTransformDirection(m, vertex + 3));
            destination += 12;
        }
        if constexpr (kExtraWords > 0)
        {
            std::memcpy(destination, extra, 4 * kExtraWords);
            destination += 4 * kExtraWords;
            // Extra data steps by the input stride, not by the size copied, because it is
            // interleaved with the vertices.
            extra += inStride;
        }
        if constexpr (kRow == 2)
        {
            const float* t = reinterpret_cast<const float*>(tangent);
            float* written = reinterpret_cast<float*>(destination);
            KernelStore3(written, KernelTransformDirection(m, t));
            // The tangent's w is copied untransformed. It completes the 16 bytes after the three
            // floats stored above.
            written[3] = t[3];
            destination += 16;
            tangent += inStride;
        }
        source += inStride;
    }
}

// The position in this list is the number of extra words, so the order must stay as it is.
template<int kRow> constexpr TransformVerticesKernel kTransformVerticesRow[kTransformVerticesColumns] = {
    &TransformVerticesRowColumn<kRow, 0>,
    &TransformVerticesRowColumn<kRow, 1>,
    &TransformVerticesRowColumn<kRow, 2>,
    &TransformVerticesRowColumn<kRow, 3>,
    &TransformVerticesRowColumn<kRow, 4>,
    &TransformVerticesRowColumn<kRow, 5>,
};

enum SpriteOutputForm
{
    kSpriteOutputPlain,
    kSpriteOutputNormal,
    kSpriteOutputNormalTangent,
};

// Input records hold a position and, at byte 12, a texture coordinate. Output records take 24, 36
// or 52 bytes depending on the form.
template<SpriteOutputForm kForm>
void TransformSpriteRecords(const void* in, const void* inEnd, const float* matrix, void* out, uint32_t colour)
{
    const KernelMatrixColumns m = KernelLoadMatrix(matrix);
    // Normal and tangent depend on the matrix alone, so they are computed once before the loop and
    // copied into each record. Neither is normalised, so a scaled matrix gives scaled axes.
    const float normal[3] = {-matrix[8], -matrix[9], -matrix[10]};
    const float tangent[4] = {matrix[0], matrix[1], matrix[2], -1.0f};
    const uint8_t* source = static_cast<const uint8_t*>(in);
    const uint8_t* const end = static_cast<const uint8_t*>(inEnd);
    uint8_t* destination = static_cast<uint8_t*>(out);
    while (source < end)
    {
        const float* vertex = reinterpret_cast<const float*>(source);
        const KernelVec4 position = KernelTransformPoint(m, vertex);
        if constexpr (kForm == kSpriteOutputPlain)
        {
            // Position and colour are adjacent: one 16-byte store instead of three narrow ones.
            KernelStorePointAndWord(reinterpret_cast<float*>(destination), position, colour);
            std::memcpy(destination + 16, vertex + 3, 8);
            destination += 24;
        }
        else
        {
            KernelStore3(reinterpret_cast<float*>(destination), position);
            std::memcpy(destination + 12, normal, 12);
            std::memcpy(destination + 24, &colour, 4);
            std::memcpy(destination + 28, vertex + 3, 8);
            destination += 36;
        }
        // Follows the 36 bytes written by the branch above, which this form shares with the one
        // that has only a normal.
        if constexpr (kForm == kSpriteOutputNormalTangent)
        {
            std::memcpy(destination, tangent, 16);
            destination += 16;
        }
        source += 20;
    }
}
} // namespace

// Indexed by row, then by extra words: [2][1] writes 12 + 12 + 4 + 16 = 44 bytes per vertex.
// Callers size their output by the same two numbers, so entries must not be reordered.
const TransformVerticesKernel TransformVerticesKernels[kTransformVerticesRows][kTransformVerticesColumns] = {
    {kTransformVerticesRow<0>[0], kTransformVerticesRow<0>[1], kTransformVerticesRow<0>[2],
        kTransformVerticesRow<0>[3], kTransformVerticesRow<0>[4], kTransformVerticesRow<0>[5]},
    {kTransformVerticesRow<1>[0], kTransformVerticesRow<1>[1], kTransformVerticesRow<1>[2],
        kTransformVerticesRow<1>[3], kTransformVerticesRow<1>[4], kTransformVerticesRow<1>[5]},
    {kTransformVerticesRow<2>[0], kTransformVerticesRow<2>[1], kTransformVerticesRow<2>[2],
        kTransformVerticesRow<2>[3], kTransformVerticesRow<2>[4], kTransformVerticesRow<2>[5]},
};

void TransformSpriteVertices(const void* in, const void* inEnd, const float* matrix, void* out, uint32_t colour)
{
    TransformSpriteRecords<kSpriteOutputPlain>(in, inEnd, matrix, out, colour);
}

void TransformSpriteVerticesNormal(const void* in, const void* inEnd, const float* matrix, void* out, uint32_t colour)
{
    TransformSpriteRecords<kSpriteOutputNormal>(in, inEnd, matrix, out, colour);
}

void TransformSpriteVerticesNormalTangent(
    const void* in, const void* inEnd, const float* matrix, void* out, uint32_t colour)
{
    TransformSpriteRecords<kSpriteOutputNormalTangent>(in, inEnd, matrix, out, colour);
}
