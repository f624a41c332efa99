#include "Runtime/Device/Drawing/SpriteGeometry.h"

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/DeviceKernels/VertexKernels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr int kSpriteSourceStride = 20;

// Indices plus `base`, wrapping as 16-bit indices do. Eight, four and two at a time: a quad's six
// indices are one four-wide and one two-wide add.
void RebaseIndices(uint16_t* out, const uint16_t* in, int count, uint16_t base)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i offset = _mm_set1_epi16(int16_t(base));
    for (; i + 8 <= count; i += 8)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi16(v, offset));
    }
    if (i + 4 <= count)
    {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_add_epi16(v, offset));
        i += 4;
    }
    if (i + 2 <= count)
    {
        int32_t pair;
        std::memcpy(&pair, in + i, 4);
        pair = _mm_cvtsi128_si32(_mm_add_epi16(_mm_cvtsi32_si128(pair), offset));
        std::memcpy(out + i, &pair, 4);
        i += 2;
    }
#endif
    for (; i < count; ++i)
        out[i] = uint16_t(in[i] + base);
}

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
        RebaseIndices(indexWrite, indices, indexCount, uint16_t(baseVertex));
    indexWrite += indexCount;
}
