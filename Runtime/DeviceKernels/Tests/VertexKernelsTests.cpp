/*
 * Tests the vertex transform table and the three sprite transforms against scalar references that
 * repeat the kernels' rounding, so results are compared exactly. The table test builds an
 * interleaved stream, runs each row and column over it and walks the packed output field by field
 * with a running offset. Smaller tests fix strides, a single tightly packed vertex, pure
 * translation and empty input. Most outputs are prefilled with a guard byte or end in guard bytes,
 * so a store that is too wide is caught.
 */
#include "Runtime/DeviceKernels/VertexKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using Matrix = std::array<float, 16>;
constexpr uint8_t kGuardByte = 0xCD;
constexpr size_t kGuardBytes = 32;

Matrix TestMatrix()
{
    // Rotation-and-scale 3x3 part with a translation, so every column matters.
    return {0.8f, 0.3f, -0.5f, 0.0f, -0.2f, 1.1f, 0.4f, 0.0f, 0.6f, -0.7f, 0.9f, 0.0f, 10.0f, -20.0f, 30.0f, 1.0f};
}

// The kernels' rounding: col3 + col0 x fused, then separate products added; directions col0 x,
// then fused.
std::array<float, 3> ReferencePoint(const Matrix& m, const float* p)
{
    std::array<float, 3> r;
    for (int i = 0; i < 3; ++i)
    {
        // The translation enters in the first fused step, and the y and z products are each
        // rounded before they are added. Directions differ: they have no translation and fuse y
        // and z, so the two helpers cannot share one loop.
        float v = std::fma(m[i], p[0], m[12 + i]);
        v = v + m[4 + i] * p[1];
        r[i] = v + m[8 + i] * p[2];
    }
    return r;
}

std::array<float, 3> ReferenceDirection(const Matrix& m, const float* d)
{
    std::array<float, 3> r;
    for (int i = 0; i < 3; ++i)
    {
        float v = m[i] * d[0];
        v = std::fma(m[4 + i], d[1], v);
        // The fourth column is never read, so directions are unaffected by translation. The result
        // is not normalised.
        r[i] = std::fma(m[8 + i], d[2], v);
    }
    return r;
}

void ExpectFloats(const uint8_t* bytes, const std::array<float, 3>& expected, const char* what, int vertex)
{
    float actual[3];
    // Copied out of the byte buffer rather than read through a cast pointer, so no float access is
    // made to byte storage here.
    std::memcpy(actual, bytes, sizeof(actual));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(actual[i], expected[i]) << what << " " << i << " of vertex " << vertex;
}

// One input stream of `count` vertices: position, normal, 20 extra bytes, tangent (76 bytes).
struct StreamInput
{
    // The fields end at byte 60: 12 + 12 + 20 + 16. The other 16 bytes are padding that stays
    // zero, so a kernel that advanced by the size of the fields instead of the stride would read
    // the wrong data from the second vertex on.
    static constexpr int kStride = 76;
    std::vector<uint8_t> bytes;
    int count;

    explicit StreamInput(int vertexCount)
        : bytes(size_t(vertexCount) * kStride)
        , count(vertexCount)
    {
        // Seeded with the vertex count, so equal counts give equal streams.
        std::mt19937 random(vertexCount);
        std::uniform_real_distribution<float> values(-3.0f, 3.0f);
        for (int v = 0; v < count; ++v)
        {
            float* f = Floats(v);
            for (int i = 0; i < 6; ++i)
                f[i] = values(random);
            // For three vertices the runs are 0-19, 31-50 and 62-81. They do not overlap, so extra
            // bytes taken from the wrong vertex or offset cannot match.
            for (int i = 0; i < 20; ++i)
                bytes[size_t(v) * kStride + 24 + i] = uint8_t(v * 31 + i);
            // Float 11 is byte 44, directly after the extra bytes, and float 14 is the tangent's
            // w.
            for (int i = 0; i < 3; ++i)
                f[11 + i] = values(random);
            f[14] = -1.0f;
        }
    }
    float* Floats(int vertex) { return reinterpret_cast<float*>(bytes.data() + size_t(vertex) * kStride); }
    // Points into the first vertex, as Tangent does. The kernel steps both pointers by the same
    // stride as the positions.
    const uint8_t* Extra() const { return bytes.data() + 24; }
    const uint8_t* Tangent() const { return bytes.data() + 44; }
};

TEST(VertexKernels, EveryRowAndColumnWritesItsPackedLayoutAndNothingBeyond)
{
    const Matrix m = TestMatrix();
    for (int row = 0; row < kTransformVerticesRows; ++row)
    {
        for (int column = 0; column < kTransformVerticesColumns; ++column)
        {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            StreamInput input(3);
            const int stride = TransformVerticesOutputStride(row, column);
            // Sized from the reported stride, so a stride that disagrees with what the kernel
            // writes misplaces records or damages the guard bytes.
            std::vector<uint8_t> out(size_t(stride * input.count) + kGuardBytes, kGuardByte);
            TransformVerticesKernels[row][column](input.bytes.data(), input.bytes.data() + input.bytes.size(),
                input.Extra(), m.data(), out.data(), StreamInput::kStride, input.Tangent());

            for (int v = 0; v < input.count; ++v)
            {
                const uint8_t* record = out.data() + size_t(v) * stride;
                const float* source = input.Floats(v);
                ExpectFloats(record, ReferencePoint(m, source), "position", v);
                // Byte offset of the next field in the output record. It moves past optional
                // fields only when the row or column includes them: at row 2, column 5 the tangent
                // starts at 12 + 12 + 20 = 44.
                int at = 12;
                if (row >= 1)
                {
                    ExpectFloats(record + at, ReferenceDirection(m, source + 3), "normal", v);
                    at += 12;
                }
                // The column is the number of 4-byte words copied unchanged. Column 0 compares
                // zero bytes and passes.
                EXPECT_EQ(std::memcmp(record + at, input.bytes.data() + size_t(v) * StreamInput::kStride + 24,
                              size_t(4 * column)),
                    0)
                    << "extra bytes of vertex " << v;
                at += 4 * column;
                if (row == 2)
                {
                    ExpectFloats(record + at, ReferenceDirection(m, source + 11), "tangent", v);
                    float w;
                    std::memcpy(&w, record + at + 12, 4);
                    EXPECT_EQ(w, -1.0f) << "tangent w of vertex " << v;
                }
            }
            for (size_t i = size_t(stride * input.count); i < out.size(); ++i)
                ASSERT_EQ(out[i], kGuardByte) << "byte " << i << " past the output";
        }
    }
}

TEST(VertexKernels, RowTwoColumnOneIs44BytesPerVertex)
{
    // Position 12, normal 12, one extra word 4 and tangent 16 make 44. Row 1 with five words
    // reaches the same size without a tangent: 12 + 12 + 20.
    EXPECT_EQ(TransformVerticesOutputStride(2, 1), 44);
    EXPECT_EQ(TransformVerticesOutputStride(0, 0), 12);
    EXPECT_EQ(TransformVerticesOutputStride(1, 5), 44);
}

TEST(VertexKernels, OneVertexOfRowZeroColumnZeroWritesTwelveBytes)
{
    const Matrix m = TestMatrix();
    // Exactly 12 input bytes: an over-wide load would read past them (the sanitizer reports it).
    const std::vector<float> position = {1.0f, 2.0f, 3.0f};
    std::vector<uint8_t> out(12 + kGuardBytes, kGuardByte);
    // Row 0, column 0 uses neither extra data nor tangents, so null is accepted for both pointers.
    TransformVerticesKernels[0][0](position.data(), position.data() + 3, nullptr, m.data(), out.data(), 12, nullptr);
    ExpectFloats(out.data(), ReferencePoint(m, position.data()), "position", 0);
    for (size_t i = 12; i < out.size(); ++i)
        ASSERT_EQ(out[i], kGuardByte) << "byte " << i;
}

TEST(VertexKernels, TranslationMovesPositionsOnly)
{
    Matrix m {};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    m[12] = 5.0f;
    m[13] = -6.0f;
    m[14] = 7.0f;
    // position, normal, tangent: 40 bytes per input vertex.
    const float vertex[10] = {1, 2, 3, 0, 1, 0, 1, 0, 0, 1};
    float out[10];
    // Column 0 with a stride of 40: the tangent follows the normal directly in input and output,
    // so both sides share one layout.
    TransformVerticesKernels[2][0](vertex, vertex + 10, nullptr, m.data(), out, 40, vertex + 6);
    // The position becomes 1 + 5, 2 - 6 and 3 + 7. Normal and tangent keep their values, including
    // w.
    const float expected[10] = {6, -4, 10, 0, 1, 0, 1, 0, 0, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(VertexKernels, NoVerticesWriteNothing)
{
    const Matrix m = TestMatrix();
    const float vertex[3] = {1, 2, 3};
    uint8_t out[16];
    std::memset(out, kGuardByte, sizeof(out));
    // Equal start and end pointers mean an empty range.
    TransformVerticesKernels[0][0](vertex, vertex, nullptr, m.data(), out, 12, nullptr);
    TransformSpriteVertices(vertex, vertex, m.data(), out, 0);
    for (uint8_t b : out)
        EXPECT_EQ(b, kGuardByte);
}

TEST(VertexKernels, SpriteFormsCarryTheColourAndTheMatrixAxes)
{
    const Matrix m = TestMatrix();
    // Neighbouring bytes differ, so a colour stored in the wrong byte order or shifted by one byte
    // is noticed.
    constexpr uint32_t kColour = 0xFF00FF00u;
    // Two 20-byte records: position, texture coordinate.
    const std::vector<float> sprite = {1, 2, 0, 0.25f, 0.75f, -1, 0.5f, 0, 1.0f, 0.0f};
    struct Form
    {
        // The three sprite functions share this signature, which lets one loop test them all.
        void (*kernel)(const void*, const void*, const float*, void*, uint32_t);
        int stride;
        bool normal, tangent;
    };
    const Form forms[] = {
        {&TransformSpriteVertices, 24, false, false},
        {&TransformSpriteVerticesNormal, 36, true, false},
        {&TransformSpriteVerticesNormalTangent, 52, true, true},
    };
    for (const Form& form : forms)
    {
        SCOPED_TRACE(testing::Message() << "stride " << form.stride);
        std::vector<uint8_t> out(size_t(2 * form.stride) + kGuardBytes, kGuardByte);
        form.kernel(sprite.data(), sprite.data() + sprite.size(), m.data(), out.data(), kColour);
        for (int v = 0; v < 2; ++v)
        {
            const uint8_t* record = out.data() + v * form.stride;
            const float* source = sprite.data() + 5 * v;
            ExpectFloats(record, ReferencePoint(m, source), "position", v);
            int at = 12;
            if (form.normal)
            {
                // The normal is the negated third column, the same for each vertex and not
                // normalised: here (-0.6, 0.7, -0.9).
                ExpectFloats(record + at, {-m[8], -m[9], -m[10]}, "normal", v);
                at += 12;
            }
            uint32_t colour;
            // The colour is at byte 12 without a normal and at byte 24 with one; the 8 bytes of
            // texture coordinates follow it.
            std::memcpy(&colour, record + at, 4);
            EXPECT_EQ(colour, kColour) << "colour of vertex " << v << " at byte " << at;
            EXPECT_EQ(std::memcmp(record + at + 4, source + 3, 8), 0) << "uv of vertex " << v;
            at += 12;
            if (form.tangent)
            {
                float tangent[4];
                std::memcpy(tangent, record + at, 16);
                // The tangent is the first matrix column, also unnormalised, with a fixed w of -1.
                EXPECT_EQ(tangent[0], m[0]);
                EXPECT_EQ(tangent[1], m[1]);
                EXPECT_EQ(tangent[2], m[2]);
                EXPECT_EQ(tangent[3], -1.0f);
            }
        }
        for (size_t i = size_t(2 * form.stride); i < out.size(); ++i)
            ASSERT_EQ(out[i], kGuardByte) << "byte " << i;
    }
    // The plain form's colour sits at byte 12 of each 24-byte record.
    std::vector<uint8_t> plain(48);
    TransformSpriteVertices(sprite.data(), sprite.data() + sprite.size(), m.data(), plain.data(), kColour);
    // Little-endian storage puts the lowest byte, 00, first. The last check reads byte 39, the top
    // colour byte of the second record: 24 + 12 + 3.
    EXPECT_EQ(plain[12], 0x00);
    EXPECT_EQ(plain[13], 0xFF);
    EXPECT_EQ(plain[14], 0x00);
    EXPECT_EQ(plain[15], 0xFF);
    EXPECT_EQ(plain[36 + 3], 0xFF);
}
} // namespace
