#include "Runtime/Device/Drawing/SpriteGeometry.h"

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/DeviceKernels/IndexKernels.h"
#include "Runtime/DeviceKernels/VertexKernels.h"

#include <cstring>

namespace
{
constexpr int kSpriteSourceStride = 20;

bool SpriteHasTangent(uint32_t formatFlags)
{
    const uint32_t both = kSpriteGeometryNormal | kSpriteGeometryTangent;
    return (formatFlags & both) == both;
}
} // namespace

int SpriteGeometryStride(uint32_t formatFlags)
{
    if (SpriteHasTangent(formatFlags))
        return 52;
    return (formatFlags & kSpriteGeometryNormal) != 0 ? 36 : 24;
}

void WriteSpriteGeometry(uint8_t*& vertexWrite, uint16_t*& indexWrite, uint32_t formatFlags, const Matrix4x4f& matrix,
    const void* spriteVertices, int vertexCount, const uint16_t* indices, int indexCount, uint32_t colour,
    int baseVertex)
{
    if (vertexCount > 0)
    {
        const uint8_t* begin = static_cast<const uint8_t*>(spriteVertices);
        const uint8_t* end = begin + size_t(vertexCount) * kSpriteSourceStride;
        if (SpriteHasTangent(formatFlags))
            TransformSpriteVerticesNormalTangent(begin, end, matrix.GetPtr(), vertexWrite, colour);
        else if ((formatFlags & kSpriteGeometryNormal) != 0)
            TransformSpriteVerticesNormal(begin, end, matrix.GetPtr(), vertexWrite, colour);
        else
            TransformSpriteVertices(begin, end, matrix.GetPtr(), vertexWrite, colour);
        vertexWrite += size_t(vertexCount) * size_t(SpriteGeometryStride(formatFlags));
    }
    if (indexCount <= 0)
        return;
    if (baseVertex == 0)
        std::memcpy(indexWrite, indices, size_t(indexCount) * sizeof(uint16_t));
    else
        RebaseIndices(indices, indexWrite, indexCount, uint16_t(baseVertex));
    indexWrite += indexCount;
}
