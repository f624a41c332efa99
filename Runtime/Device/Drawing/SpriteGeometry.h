#pragma once

#include <cstdint>

class Matrix4x4f;

// Sprite vertex format flags of the destination.
enum SpriteGeometryFlags : uint32_t
{
    kSpriteGeometryNormal = 0x02,
    kSpriteGeometryTangent = 0x80, // with kSpriteGeometryNormal
};

// Bytes per destination vertex: 24 (position, colour, uv), 36 with a normal, 52 with a normal
// and a tangent.
int SpriteGeometryStride(uint32_t formatFlags);

// Writes a sprite's vertices (20-byte records: position, uv) through `matrix` with `colour`,
// and its indices plus `baseVertex`, then advances both write pointers past what was written.
void WriteSpriteGeometry(uint8_t*& vertexWrite, uint16_t*& indexWrite, uint32_t formatFlags, const Matrix4x4f& matrix,
    const void* spriteVertices, int vertexCount, const uint16_t* indices, int indexCount, uint32_t colour,
    int baseVertex);
