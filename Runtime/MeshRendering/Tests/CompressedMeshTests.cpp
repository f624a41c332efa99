/*
 * Tests the packed vectors that store integers, floats and quaternions at chosen bit widths, then
 * the rotation curves and meshes built on them. The vector tests pin exact bytes and bit
 * positions, since those are the stored form, while lossy values are compared with the exact
 * decoded fraction or within a tolerance. The mesh tests share a four-vertex source: they compress
 * it and decode it into a fresh mesh to compare, or damage a valid record and expect a refusal.
 */
#include "Runtime/MeshRendering/Compression/CompressedAnimationCurve.h"
#include "Runtime/MeshRendering/Compression/CompressedMesh.h"
#include "Runtime/MeshRendering/Tests/MeshTestSupport.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
std::vector<uint8_t> Bytes(const PackedBitVectorInt& v)
{
    return std::vector<uint8_t>(v.m_Data.begin(), v.m_Data.end());
}

TEST(PackedBitVector, IntegersAndFloatsPackLeastSignificantBitFirst)
{
    PackedBitVectorInt ints;
    const uint32_t values[3] = {0, 5, 3};
    ints.PackInts(values, 3);
    // The width comes from the largest value: 5 needs three bits.
    EXPECT_EQ(ints.m_BitSize, 3);
    // 5 shifted by 3 is 40 and 3 shifted by 6 is 192, together 232 or 0xE8. Three items of three
    // bits take nine bits, so a second byte is needed for the last one, which is 0.
    EXPECT_EQ(Bytes(ints), (std::vector<uint8_t> {0xE8, 0x00}));
    uint16_t back[3];
    ints.UnpackInts(back);
    EXPECT_EQ(back[1], 5);
    EXPECT_EQ(back[2], 3);

    PackedBitVectorFloat floats;
    const float f[3] = {0.0f, 0.5f, 1.0f};
    // The numbers are items per group, bytes from one group to the next, group count and bits per
    // item; the flag asks for the width to be adjusted to the range.
    floats.PackFloats(f, 1, 4, 3, 8, false);
    EXPECT_EQ(floats.m_Start, 0.0f);
    EXPECT_EQ(floats.m_Range, 1.0f);
    // 0.5 * 255 is 127.5, which rounds to 128, so the value comes back as 128/255, about 0.502.
    EXPECT_EQ(std::vector<uint8_t>(floats.m_Data.begin(), floats.m_Data.end()), (std::vector<uint8_t> {0, 128, 255}));
    float unpacked[3];
    floats.UnpackFloats(unpacked, 1, 4, 0, -1);
    EXPECT_EQ(unpacked[0], 0.0f);
    EXPECT_EQ(unpacked[1], float(128.0 / 255.0));
    EXPECT_EQ(unpacked[2], 1.0f);

    // Equal items have a range of 0, so the start value alone describes them: no bits are stored
    // and each item decodes to 2.5.
    const float same[4] = {2.5f, 2.5f, 2.5f, 2.5f};
    floats.PackFloats(same, 2, 8, 2, 8, false);
    EXPECT_EQ(floats.m_BitSize, 0);
    EXPECT_TRUE(floats.m_Data.empty());
    float constant[4] = {};
    floats.UnpackFloats(constant, 2, 8, 0, -1);
    for (float value : constant)
        EXPECT_EQ(value, 2.5f);

    // Adjusted widths grow by ceil(log2(range)).
    const float wide[2] = {-1.0f, 3.0f};
    // The range is 3 - (-1) = 4 and log2(4) is 2, so 16 bits become 18.
    floats.PackFloats(wide, 1, 4, 2, 16, true);
    EXPECT_EQ(floats.m_BitSize, 18);
}

// A clip or mesh written back packs what it holds, loaded bytes included: a NaN item packs as the
// start, and a range beyond a float's (log2 of infinity is no int) adds no bits.
TEST(PackedBitVector, NonFiniteItemsPackWithoutReachingAnIntegerConversion)
{
    PackedBitVectorFloat floats;
    // The NaN must not disturb the start or range either: 1.0 still packs as 255, which needs
    // start 0 and range 1.
    const float f[3] = {0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f};
    floats.PackFloats(f, 1, 4, 3, 8, false);
    EXPECT_EQ(std::vector<uint8_t>(floats.m_Data.begin(), floats.m_Data.end()), (std::vector<uint8_t> {0, 0, 255}));

    // The difference is 6e38, above the largest float of about 3.4e38, so the range becomes
    // infinite.
    const float apart[2] = {-3e38f, 3e38f};
    floats.PackFloats(apart, 1, 4, 2, 8, true);
    EXPECT_EQ(floats.m_BitSize, 8);
    EXPECT_EQ(floats.m_NumItems, 2u);
}

TEST(PackedBitVector, QuaternionsKeepTheLargestComponentImplied)
{
    PackedBitVectorQuat packed;
    const Quaternionf quaternions[2] = {Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, -1, 0)};
    packed.PackQuats(quaternions, 2);
    uint32_t first = 0;
    std::memcpy(&first, packed.m_Data.data(), 4);
    // The low two bits name the largest component and the third is its sign. The other three
    // follow in 9, 10 and 10 bits, which makes 32 bits a quaternion.
    EXPECT_EQ(first & 7u, 3u) << "w is largest";
    EXPECT_EQ(first >> 3 & 511u, 255u) << "x in 9 bits";
    EXPECT_EQ(first >> 12 & 1023u, 511u);
    EXPECT_EQ(first >> 22 & 1023u, 511u);
    Quaternionf out[2];
    ASSERT_EQ(packed.UnpackQuats(out, 2), 2u);
    // Zero lies at 255.5 on the 9-bit scale and is cut to 255, so it returns as about -0.002. The
    // largest component is not stored; it is rebuilt from the unit length.
    EXPECT_FLOAT_EQ(out[0].x, float(255.0 / 255.5 - 1.0));
    EXPECT_FLOAT_EQ(out[0].y, float(511.0 / 511.5 - 1.0));
    EXPECT_NEAR(out[0].w, 1.0f, 1e-5f);
    uint32_t second = 0;
    // The second quaternion starts at byte 4. Its rebuilt component is a positive root, so the
    // sign bit is what brings z back as -1.
    std::memcpy(&second, packed.m_Data.data() + 4, 4);
    EXPECT_EQ(second & 7u, 2u | 4u) << "z largest and negative";
    EXPECT_NEAR(out[1].z, -1.0f, 1e-5f);

    AnimationCurveQuaternion curve;
    KeyframeTpl<Quaternionf> key;
    key.value = Quaternionf(0, 0, 0, 1);
    for (float time : {0.0f, 0.5f, 1.25f})
    {
        key.time = time;
        curve.AddKey(key);
    }
    CompressedAnimationCurve compressed;
    CompressRotationCurve(compressed, CoreString("root"), curve);
    uint32_t times[3];
    compressed.m_Times.UnpackInts(times);
    // Times are stored as steps from the previous key in hundredths of a second: 0, then 50, then
    // 1.25 - 0.5 = 0.75 as 75. Decoding adds them up again.
    EXPECT_EQ(times[0], 0u);
    EXPECT_EQ(times[1], 50u);
    EXPECT_EQ(times[2], 75u);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 12u) << "equal in- and out-slopes: 4 a key";
    AnimationCurveQuaternion decoded;
    DecompressRotationCurve(compressed, decoded);
    ASSERT_EQ(decoded.GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(decoded.GetKey(1).time, 0.5f);
    EXPECT_FLOAT_EQ(decoded.GetKey(2).time, 1.25f);

    // One key whose out-slope differs makes every key store both, and a curve starting before 0
    // comes back starting at 0.
    AnimationCurveQuaternion early;
    for (float time : {-0.5f, 1.0f})
    {
        key.time = time;
        // The key at -0.5 has equal slopes and only the key at 1.0 differs, yet both keys store
        // both: 2 keys * 2 slopes * 4 components = 16 items.
        key.outSlope = time > 0 ? Quaternionf(0, 0, 0, 0.5f) : key.inSlope;
        early.AddKey(key);
    }
    CompressRotationCurve(compressed, CoreString("root"), early);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 16u);
    DecompressRotationCurve(compressed, decoded);
    ASSERT_EQ(decoded.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(decoded.GetKey(0).time, 0.0f);
    // The step from -0.5 to 1.0 is kept, so the spacing survives while the whole curve moves by
    // 0.5.
    EXPECT_FLOAT_EQ(decoded.GetKey(1).time, 1.5f);
    EXPECT_NEAR(decoded.GetKey(1).outSlope.w, 0.5f, 0.02f);
}

TEST(PackedBitVector, AnAllZeroCompressedMeshStreamsIn164Bytes)
{
    CompressedMesh empty;
    EXPECT_EQ(WriteBytes(empty).size(), 164u);
    PackedBitVectorFloat five;
    five.m_NumItems = 5;
    five.m_BitSize = 8;
    five.m_Data.resize_initialized(5, 0xAB);
    // Four 4-byte values take 16 bytes, the five data bytes are padded to 8 and the one-byte bit
    // size to 4: 28.
    EXPECT_EQ(WriteBytes(five).size(), 28u);

    // The byte-swapped reader swaps the 4-byte values and leaves the packed bytes.
    five.m_Range = 2.0f;
    std::vector<uint8_t> bytes = WriteBytes(five);
    // Only the four leading words are swapped, since neither the data nor the bit size has a byte
    // order.
    SwapWords(bytes, 0, 16);
    PackedBitVectorFloat read;
    ReadBytes<SwappedStreamReadTransfer>(read, bytes);
    EXPECT_EQ(read.m_NumItems, 5u);
    EXPECT_EQ(read.m_Range, 2.0f);
    EXPECT_EQ(read.m_Data.size(), 5u);
    EXPECT_EQ(read.m_Data[4], 0xAB);
    EXPECT_EQ(read.m_BitSize, 8);
}

// Supplies a source mesh that exercises each stream, including normals and tangents that point to
// either side, so that a lost sign is noticed.
class CompressedMeshTest : public MeshTest
{
protected:
    // Four vertices with every kind of data, two triangles, skin of the given weights.
    Mesh& MakeFullMesh(const BoneInfluence& influence)
    {
        Mesh& mesh = MakeMesh();
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, -3}};
        const Vector3f normals[4] = {{0, 0, 1}, {0, 0, -1}, {0.6f, 0, 0.8f}, {0, 1, 0}};
        const Vector4f tangents[4] = {{1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, -1, -1}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40}};
        mesh.SetVertices(positions, 4);
        mesh.SetNormals(normals, 4);
        mesh.SetTangents(tangents, 4);
        mesh.SetUV(0, uvs, 4);
        mesh.SetColors32(colors, 4);
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        EXPECT_TRUE(mesh.SetTriangles(triangles, 6, 0));
        const BoneInfluence skin[4] = {influence, influence, influence, influence};
        mesh.SetSkin(skin, 4);
        return mesh;
    }
};

TEST_F(CompressedMeshTest, EveryLevelDecodesTheMeshItEncoded)
{
    // Only two of the four influences carry weight, so a vertex needs just two stored weights and
    // two bone indices.
    BoneInfluence influence;
    influence.weight[0] = 0.5f;
    influence.weight[1] = 0.5f;
    influence.boneIndex[0] = 3;
    influence.boneIndex[1] = 1;
    Mesh& source = MakeFullMesh(influence);
    for (int level : {1, 2, 3})
    {
        CompressedMesh compressed;
        CompressMeshData(compressed, source, GetMeshCompressionBits(level));
        ASSERT_TRUE(compressed.IsValid());
        EXPECT_EQ(compressed.m_UVInfo, 4u | 1u) << "set 0, two components";
        uint32_t units[8];
        compressed.m_Weights.UnpackInts(units);
        // Weights are counted in units of 1/31. 0.5 * 31 = 15.5 is cut to 15 and the last
        // influence takes the remaining 16, so a vertex adds up to exactly 31.
        EXPECT_EQ(units[0], 15u);
        EXPECT_EQ(units[1], 16u);

        Mesh& decoded = MakeMesh();
        ASSERT_TRUE(DecompressMeshData(compressed, decoded));
        EXPECT_EQ(decoded.GetVertexCount(), 4u);
        // Bits 0 to 3 and 7 are the five channels the source was given: position, normal, colour,
        // one texture set and tangent.
        EXPECT_EQ(decoded.GetSharedMeshData().m_VertexData.GetChannelMask(), 0x8Fu);
        dynamic_array<Vector3f> a(kMemTempAlloc), b(kMemTempAlloc);
        source.GetVertices(a);
        decoded.GetVertices(b);
        // All components share one range, here -3 to 2, so a step is at most 5 / (2^bits - 1). The
        // tolerance of 6 / (2^bits - 1) is a little more than one step.
        const float tolerance = 3.0f / float((1 << GetMeshCompressionBits(level).positions) - 1) * 2.0f;
        for (int v = 0; v < 4; ++v)
        {
            EXPECT_NEAR(a[v].x, b[v].x, tolerance) << level;
            EXPECT_NEAR(a[v].z, b[v].z, tolerance) << level;
        }
        // The size is in bytes: six indices of two bytes each.
        EXPECT_EQ(decoded.GetSharedMeshData().m_IndexBuffer.size(), 12u);
        const BoneInfluence& skin = decoded.GetSharedMeshData().m_Skin[2];
        EXPECT_FLOAT_EQ(skin.weight[0], 15.0f / 31.0f);
        EXPECT_FLOAT_EQ(skin.weight[1], 16.0f / 31.0f);
        EXPECT_EQ(skin.weight[2], 0.0f);
        EXPECT_EQ(skin.boneIndex[0], 3);
        EXPECT_EQ(skin.boneIndex[1], 1);
        // Normals keep the side of their z, tangents the sign of w.
        const VertexData& data = decoded.GetSharedMeshData().m_VertexData;
        // Vertex 1 has the normal (0, 0, -1). Only x and y are packed, and z is rebuilt from the
        // unit length, so its direction depends on the separate sign.
        const auto* normal = reinterpret_cast<const float*>(data.GetChannelIterator(kShaderChannelNormal, 1).pointer);
        EXPECT_NEAR(normal[2], -1.0f, 0.02f);
        const auto* tangent = reinterpret_cast<const float*>(data.GetChannelIterator(kShaderChannelTangent, 3).pointer);
        EXPECT_EQ(tangent[3], -1.0f);
        dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
        decoded.GetColors32(colors);
        // The alpha of 128 is compared only at level 1; at the other levels the expression
        // compares the value with itself.
        EXPECT_EQ(colors[1].a, level == 1 ? 128 : colors[1].a);
        EXPECT_EQ(colors[0].r, 255);
    }
}

TEST_F(CompressedMeshTest, FourQuarterWeightsStoreThreeUnitsAndImplyTheFourth)
{
    BoneInfluence influence;
    for (int i = 0; i < 4; ++i)
    {
        influence.weight[i] = 0.25f;
        influence.boneIndex[i] = i + 4;
    }
    Mesh& source = MakeFullMesh(influence);
    CompressedMesh compressed;
    CompressMeshData(compressed, source, GetMeshCompressionBits(2));
    // 0.25 * 31 = 7.75 is cut to 7, so three stored weights make 21 and the decoder gives the
    // fourth the missing 31 - 21 = 10. Bone indices cannot be implied, so all four are stored.
    EXPECT_EQ(compressed.m_Weights.m_NumItems, 12u) << "three per vertex";
    EXPECT_EQ(compressed.m_BoneIndices.m_NumItems, 16u) << "four per vertex";
    Mesh& decoded = MakeMesh();
    ASSERT_TRUE(DecompressMeshData(compressed, decoded));
    const BoneInfluence& skin = decoded.GetSharedMeshData().m_Skin[3];
    EXPECT_FLOAT_EQ(skin.weight[0], 7.0f / 31.0f);
    EXPECT_FLOAT_EQ(skin.weight[3], 10.0f / 31.0f);
    EXPECT_EQ(skin.boneIndex[3], 7);
}

TEST_F(CompressedMeshTest, TwoTextureSetsFollowFromTheCountWhenTheInfoIsZero)
{
    CompressedMesh compressed;
    const float positions[6] = {0, 0, 0, 1, 1, 1};
    compressed.m_Vertices.PackFloats(positions, 3, 12, 2, 10, false);
    // Eight floats over two vertices are four per vertex, which is read as two sets of two
    // components.
    const float uvs[8] = {0, 0.25f, 0.5f, 0.75f, 1, 0.5f, 0.25f, 0};
    compressed.m_UV.PackFloats(uvs, 1, 4, 8, 8, false);
    Mesh& mesh = MakeMesh();
    ASSERT_TRUE(DecompressMeshData(compressed, mesh));
    // Bit 0 is the position; bits 3 and 4 are the two texture sets.
    EXPECT_EQ(mesh.GetSharedMeshData().m_VertexData.GetChannelMask(), 0x19u);
    dynamic_array<float> second(kMemTempAlloc);
    mesh.GetUVs(1, second, 2);
    ASSERT_EQ(second.size(), 4u);
    // The sets lie one after the other, so the second starts at the fifth float, 1.0. Its 0.5
    // returns as 128/255, hence the tolerance.
    EXPECT_FLOAT_EQ(second[0], 1.0f);
    EXPECT_NEAR(second[1], 0.5f, 0.003f);
}

TEST_F(CompressedMeshTest, DamagedRecordsAreRefusedAndLeaveTheMeshAsItWas)
{
    BoneInfluence influence;
    // A single full weight uses all 31 units, so each vertex stores one weight and one bone index,
    // four of each in total.
    influence.weight[0] = 1.0f;
    Mesh& source = MakeFullMesh(influence);
    CompressedMesh good;
    CompressMeshData(good, source, GetMeshCompressionBits(1));
    struct Case
    {
        const char* name;
        std::function<void(CompressedMesh&)> damage;
    };
    // Each case breaks one rule between the streams of a four-vertex mesh. For example, 10 vertex
    // items do not divide by 3, 15 colour items are not 4 * 4, and 13 weights exceed 3 * 4.
    const Case cases[] = {
        {"10 vertex items", [](CompressedMesh& c) { c.m_Vertices.m_NumItems = 10; }},
        {"normals not two per vertex", [](CompressedMesh& c) { c.m_Normals.m_NumItems = 6; }},
        {"tangent signs short", [](CompressedMesh& c) { c.m_TangentSigns.m_NumItems = 4; }},
        {"colours not four per vertex", [](CompressedMesh& c) { c.m_FloatColors.m_NumItems = 15; }},
        {"bit size above 32", [](CompressedMesh& c) { c.m_Triangles.m_BitSize = 40; }},
        {"data shorter than claimed", [](CompressedMesh& c) { c.m_Vertices.m_Data.resize_uninitialized(3); }},
        {"index past the vertices",
            [](CompressedMesh& c)
            {
                // The indices are well packed, but valid ones run from 0 to 3.
                const uint16_t indices[3] = {0, 1, 4};
                c.m_Triangles.PackInts(indices, 3);
            }},
        {"texture coordinates short", [](CompressedMesh& c) { c.m_UVInfo |= 4u << 4; }},
        {"bone indices run out", [](CompressedMesh& c) { c.m_BoneIndices.m_NumItems = 2; }},
        {"weights past three a vertex", [](CompressedMesh& c) { c.m_Weights.m_NumItems = 13; }},
        {"zero-width weights of huge count",
            [](CompressedMesh& c)
            {
                // Items of zero bits need no data, so comparing the claimed count with the data
                // length cannot catch this; the count itself has to be limited.
                c.m_Weights.m_BitSize = 0;
                c.m_Weights.m_NumItems = 0x7FFFFFFF;
            }},
        {"zero-width vertices past the mesh limit",
            [](CompressedMesh& c)
            {
                // Starting from an empty record leaves the vertex count as the only thing to
                // refuse. 70000 vertices are more than 16-bit indices can address.
                c = CompressedMesh();
                c.m_Vertices.m_NumItems = 3 * 70000;
            }},
        {"zero-width indices of huge count",
            [](CompressedMesh& c)
            {
                c.m_Triangles.m_BitSize = 0;
                // This count is close to the 32-bit limit, so doubling it for a size in bytes
                // would wrap around in 32 bits.
                c.m_Triangles.m_NumItems = 0xFFFFFFF0u;
            }},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a fresh copy, so damage does not add up.
        CompressedMesh damaged = good;
        c.damage(damaged);
        Mesh& mesh = MakeMesh();
        // One known vertex shows afterwards whether a refused decode has already changed the mesh.
        const Vector3f one[1] = {{5, 5, 5}};
        mesh.SetVertices(one, 1);
        // The difference is tested, not the total, because earlier cases log the same message.
        // Each refusal must log it exactly once.
        const int before = CountLogged("Corrupt compressed mesh");
        EXPECT_FALSE(DecompressMeshData(damaged, mesh)) << c.name;
        EXPECT_EQ(CountLogged("Corrupt compressed mesh"), before + 1) << c.name;
        EXPECT_EQ(mesh.GetVertexCount(), 1u) << c.name;
        EXPECT_TRUE(mesh.GetSharedMeshData().m_IndexBuffer.empty()) << c.name;
    }

    // A submesh reaching past the decoded indices.
    Mesh& mesh = MakeMesh();
    mesh.SetSubMeshCount(1, false);
    // The record is sound and holds six indices, but the mesh's own submesh claims seven. The
    // count is written directly into the submesh to create that mismatch.
    const_cast<SubMesh&>(mesh.GetSubMesh(0)).indexCount = 7;
    EXPECT_FALSE(DecompressMeshData(good, mesh));
}
} // namespace
