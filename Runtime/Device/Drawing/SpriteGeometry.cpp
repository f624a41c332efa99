/*
 * Maps destination format flags to a vertex stride and a matching transform kernel, both chosen by
 * the same tests so that the write pointer advances by the layout the kernel writes.
 */
#include "Runtime/Device/Drawing/SpriteGeometry.h"

#include "Runtime/DeviceKernels/VertexKernels.h"

namespace
{
bool SpriteHasTangent(uint32_t formatFlags)
{
    const uint32_t both = kSpriteGeometryNormal | kSpriteGeometryTangent;
    // Both bits are needed, so the tangent flag alone counts for nothing: 0x80 gives 24 bytes and
    // the plain kernel, 0x02 gives 36, and 0x82 gives 52.
    return (formatFlags & both) == both;
}
} // namespace

int SpriteGeometryStride(uint32_t formatFlags)
{
    if (SpriteHasTangent(formatFlags))
        return 52;
    return (formatFlags & kSpriteGeometryNormal) != 0 ? 36 : 24;
}

SpriteGeometryWriter::SpriteGeometryWriter(uint32_t formatFlags)
    : m_Transform(SpriteHasTangent(formatFlags)                     ? &TransformSpriteVerticesNormalTangent
              : (formatFlags & kSpriteGeometryNormal) != 0 ? &TransformSpriteVerticesNormal
                                                           : &TransformSpriteVertices)
    , m_Stride(size_t(SpriteGeometryStride(formatFlags)))
{
}

void WriteSpriteGeometry(uint8_t*& vertexWrite, uint16_t*& indexWrite, uint32_t formatFlags, const Matrix4x4f& matrix,
    const void* spriteVertices, int vertexCount, const uint16_t* indices, int indexCount, uint32_t colour,
    int baseVertex)
{
    SpriteGeometryWriter(formatFlags)
        .Write(vertexWrite, indexWrite, matrix, spriteVertices, vertexCount, indices, indexCount, colour, baseVertex);
}
