#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/DeviceKernels/IndexKernels.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Sprite vertex format flags of the destination.
enum SpriteGeometryFlags : uint32_t
{
    kSpriteGeometryNormal = 0x02,
    kSpriteGeometryTangent = 0x80, // with kSpriteGeometryNormal
};

// Bytes per destination vertex: 24 (position, colour, uv), 36 with a normal, 52 with a normal
// and a tangent.
int SpriteGeometryStride(uint32_t formatFlags);

// Writes sprites of one destination format: the format is decided once, for a batch that writes
// thousands of small sprites one after another (a call per sprite with its format tests cost as
// much as the sprite's index writes).
class SpriteGeometryWriter
{
public:
    explicit SpriteGeometryWriter(uint32_t formatFlags);

    // Writes a sprite's vertices (20-byte records: position, uv) through `matrix` with `colour`,
    // and its indices plus `baseVertex`, then advances both write pointers past what was written.
    void Write(uint8_t*& vertexWrite, uint16_t*& indexWrite, const Matrix4x4f& matrix, const void* spriteVertices,
        int vertexCount, const uint16_t* indices, int indexCount, uint32_t colour, int baseVertex) const
    {
        if (vertexCount > 0)
        {
            const uint8_t* begin = static_cast<const uint8_t*>(spriteVertices);
            m_Transform(begin, begin + size_t(vertexCount) * kSourceStride, matrix.GetPtr(), vertexWrite, colour);
            vertexWrite += size_t(vertexCount) * m_Stride;
        }
        if (indexCount <= 0)
            return;
        if (baseVertex == 0)
            std::memcpy(indexWrite, indices, size_t(indexCount) * sizeof(uint16_t));
        else
            RebaseIndices(indices, indexWrite, indexCount, uint16_t(baseVertex));
        indexWrite += indexCount;
    }

private:
    static constexpr int kSourceStride = 20;
    using Transform = void (*)(const void* in, const void* inEnd, const float* matrix, void* out, uint32_t colour);

    Transform m_Transform;
    size_t m_Stride;
};

// One sprite: SpriteGeometryWriter(formatFlags).Write(...).
void WriteSpriteGeometry(uint8_t*& vertexWrite, uint16_t*& indexWrite, uint32_t formatFlags, const Matrix4x4f& matrix,
    const void* spriteVertices, int vertexCount, const uint16_t* indices, int indexCount, uint32_t colour,
    int baseVertex);
