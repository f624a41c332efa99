/*
 * Tests the skinning kernels through GetSkinVerticesKernel, for the three bone counts and three
 * vertex layouts. A scalar reference follows the documented order of fused and plain operations,
 * and random data is compared with it for exact equality. Hand-worked cases then pin down identity
 * bones, unnormalised weights and the copied tangent sign. Others check that a single vertex stays
 * within its buffers and that the lookup returns the right function or null. Influence records are
 * packed as bytes by a shared helper or, for the random test, in place.
 */
#include "Runtime/DeviceKernels/SkinningKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr SkinVertexLayout kSkinLayouts[] = {kSkinLayoutP, kSkinLayoutPN, kSkinLayoutPNT};
constexpr int kSkinBoneCounts[] = {1, 2, 4};

std::array<float, 16> Translation(float x, float y, float z)
{
    // Column-major: the offset fills elements 12 to 14, the fourth column, which moves positions
    // and leaves normals and tangents alone.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// Influence records of `bonesPerVertex` for `count` vertices, each vertex taking the same
// indices and weights.
std::vector<uint8_t> Influences(
    int bonesPerVertex, int count, const std::vector<int32_t>& indices, const std::vector<float>& weights)
{
    // Both lists need at least bonesPerVertex entries, except that weights are ignored for one
    // bone. Longer lists are cut off, which lets callers pass four indices for any bone count.
    const int stride = SkinInfluenceStride(bonesPerVertex);
    std::vector<uint8_t> records(size_t(stride) * count);
    for (int v = 0; v < count; ++v)
    {
        uint8_t* record = records.data() + size_t(stride) * v;
        if (bonesPerVertex == 1)
        {
            std::memcpy(record, indices.data(), 4);
            continue;
        }
        std::memcpy(record, weights.data(), 4 * bonesPerVertex);
        // Indices follow the whole block of weights: at byte 8 of a 16-byte record for two bones,
        // at byte 16 of a 32-byte record for four.
        std::memcpy(record + 4 * bonesPerVertex, indices.data(), 4 * bonesPerVertex);
    }
    return records;
}

// The contract's arithmetic, one scalar at a time.
void ReferenceSkin(const float* bones, int bonesPerVertex, SkinVertexLayout layout, const float* in,
    const uint8_t* records, int count, float* out)
{
    // Floats per vertex: 3, 6 or 10.
    const int floats = SkinVertexStride(layout) / 4;
    for (int v = 0; v < count; ++v)
    {
        const uint8_t* record = records + size_t(SkinInfluenceStride(bonesPerVertex)) * v;
        float m[16];
        int32_t index;
        // The first index sits at byte 0 for one bone, since that record has no weights, and at
        // byte 8 or 16 for two or four bones.
        std::memcpy(&index, record + (bonesPerVertex == 1 ? 0 : 4 * bonesPerVertex), 4);
        float w0 = 1.0f;
        if (bonesPerVertex > 1)
            std::memcpy(&w0, record, 4);
        // One bone takes the matrix as it is. With more, the first term is a rounded product, and
        // the loop below fuses the others onto it one at a time.
        for (int e = 0; e < 16; ++e)
            m[e] = bonesPerVertex == 1 ? bones[16 * index + e] : bones[16 * index + e] * w0;
        for (int k = 1; k < bonesPerVertex; ++k)
        {
            float w;
            std::memcpy(&w, record + 4 * k, 4);
            std::memcpy(&index, record + 4 * bonesPerVertex + 4 * k, 4);
            // A term is added even when w is 0. The sum is not divided by the total weight, so
            // weights adding up to 2 double the matrix.
            for (int e = 0; e < 16; ++e)
                m[e] = std::fma(bones[16 * index + e], w, m[e]);
        }
        const float* vertex = in + floats * v;
        float* written = out + floats * v;
        // Applies the upper 3x3 part: the x product is rounded, then y and z are fused in that
        // order. It serves positions as well, with the translation added afterwards.
        auto direction = [&m](const float* d, float* r)
        {
            for (int i = 0; i < 3; ++i)
                r[i] = std::fma(m[8 + i], d[2], std::fma(m[4 + i], d[1], m[i] * d[0]));
        };
        direction(vertex, written);
        // A separate addition with its own rounding. Starting the sum from the translation, or
        // fusing it in, could change the last bit.
        for (int i = 0; i < 3; ++i)
            written[i] += m[12 + i];
        if (layout != kSkinLayoutP)
            direction(vertex + 3, written + 3);
        if (layout == kSkinLayoutPNT)
        {
            direction(vertex + 6, written + 6);
            // The tangent's fourth float is a sign, not a coordinate, so it bypasses the matrix.
            written[9] = vertex[9];
        }
    }
}

TEST(SkinningKernels, EveryKernelMatchesTheContractArithmeticBitForBit)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    constexpr int kBones = 6;
    // An odd count, so the vertices do not divide evenly into groups of two, four or eight.
    constexpr int kVertices = 37;
    std::vector<float> bones(16 * kBones);
    for (float& f : bones)
        f = value(random);
    for (int bonesPerVertex : kSkinBoneCounts)
    {
        for (SkinVertexLayout layout : kSkinLayouts)
        {
            const int floats = SkinVertexStride(layout) / 4;
            std::vector<float> in(size_t(floats) * kVertices);
            for (float& f : in)
                f = value(random);
            std::vector<uint8_t> records(size_t(SkinInfluenceStride(bonesPerVertex)) * kVertices);
            for (int v = 0; v < kVertices; ++v)
            {
                uint8_t* record = records.data() + size_t(SkinInfluenceStride(bonesPerVertex)) * v;
                for (int k = 0; k < bonesPerVertex; ++k)
                {
                    // Drawn from 0 to 5, because the kernels do not range-check indices and a
                    // larger one would read past the six matrices.
                    const int32_t index = int32_t(random() % kBones);
                    const float weight = k == 3 ? 0.0f : value(random); // a zero weight still enters the blend
                    std::memcpy(record + (bonesPerVertex == 1 ? 0 : 4 * bonesPerVertex) + 4 * k, &index, 4);
                    if (bonesPerVertex > 1)
                        std::memcpy(record + 4 * k, &weight, 4);
                }
            }
            std::vector<float> expected(in.size());
            // Eight extra floats hold a marker value outside the range of the inputs, to reveal a
            // store that runs past the last vertex.
            std::vector<float> actual(in.size() + 8, 12345.0f);
            ReferenceSkin(bones.data(), bonesPerVertex, layout, in.data(), records.data(), kVertices, expected.data());
            // The vertex count is not passed: the kernel derives it from the distance between the
            // in and inEnd pointers.
            GetSkinVerticesKernel(bonesPerVertex, layout)(
                bones.data(), in.data(), in.data() + in.size(), records.data(), actual.data());
            for (size_t i = 0; i < in.size(); ++i)
                ASSERT_EQ(actual[i], expected[i]) << bonesPerVertex << " bones, layout " << layout << ", float " << i;
            for (size_t i = in.size(); i < actual.size(); ++i)
                ASSERT_EQ(actual[i], 12345.0f) << "store past the last vertex, layout " << layout;
        }
    }
}

TEST(SkinningKernels, IdentityBoneCopiesEveryLayout)
{
    const std::array<float, 16> identity = Translation(0, 0, 0);
    // Each row is a full position, normal and tangent. The shorter layouts are prefixes of it, so
    // taking the first 3, 6 or 10 floats gives a valid vertex for each one.
    const float vertices[2][10] = {{1.5f, -2, 3, 0, 1, 0, 1, 0, 0, -1}, {-4, 5, 0.25f, 0.6f, 0, 0.8f, 0, 0, 1, 1}};
    for (int bonesPerVertex : kSkinBoneCounts)
    {
        for (SkinVertexLayout layout : kSkinLayouts)
        {
            const int floats = SkinVertexStride(layout) / 4;
            std::vector<float> in;
            for (const auto& vertex : vertices)
                in.insert(in.end(), vertex, vertex + floats);
            // Every influence names bone 0; weights 1, 0, 0, 0.
            const std::vector<uint8_t> records = Influences(bonesPerVertex, 2, {0, 0, 0, 0}, {1, 0, 0, 0});
            std::vector<float> out(in.size(), -99.0f);
            GetSkinVerticesKernel(bonesPerVertex, layout)(
                identity.data(), in.data(), in.data() + in.size(), records.data(), out.data());
            // Holds exactly, because matrix elements and weights are all 0 or 1 and nothing is
            // rounded.
            EXPECT_EQ(out, in) << bonesPerVertex << " bones, layout " << layout;
        }
    }
}

TEST(SkinningKernels, WeightsBlendTranslationsUnnormalised)
{
    std::array<float, 32> bones;
    const auto first = Translation(1, 0, 0);
    const auto second = Translation(0, 0, 4);
    // Bone 0 moves by 1 along x and occupies floats 0 to 15; bone 1 moves by 4 along z and starts
    // at float 16.
    std::copy(first.begin(), first.end(), bones.begin());
    std::copy(second.begin(), second.end(), bones.begin() + 16);
    struct Case
    {
        int bonesPerVertex;
        std::vector<float> weights;
        std::array<float, 3> position; // the origin skinned
        float normalScale; // (0, 1, 0) comes out scaled by the weight sum
    };
    // Weights are exact in binary, so results can be compared with equality. In the first case x
    // is 0.25 * 1 = 0.25 and z is 0.75 * 4 = 3. In the last, bones 0 and 1 are each named twice at
    // 0.5, which gives each a total of 1 and a weight sum of 2.
    const Case cases[] = {
        {2, {0.25f, 0.75f}, {0.25f, 0, 3}, 1},
        {4, {0.25f, 0.75f, 0, 0}, {0.25f, 0, 3}, 1},
        {2, {1.0f, 1.0f}, {1, 0, 4}, 2}, // the sum 2 doubles the matrix: translations add
        {4, {0.5f, 0.5f, 0.5f, 0.5f}, {1, 0, 4}, 2},
    };
    for (const Case& c : cases)
    {
        // Origin, normal (0, 1, 0), tangent (1, 0, 0) with sign -1. At the origin the columns for
        // x, y and z contribute nothing, so the output position is the blended translation alone.
        const float in[10] = {0, 0, 0, 0, 1, 0, 1, 0, 0, -1};
        const std::vector<uint8_t> records = Influences(c.bonesPerVertex, 1, {0, 1, 0, 1}, c.weights);
        float out[10] = {};
        GetSkinVerticesKernel(c.bonesPerVertex, kSkinLayoutPNT)(bones.data(), in, in + 10, records.data(), out);
        EXPECT_EQ((std::array<float, 3> {out[0], out[1], out[2]}), c.position) << c.bonesPerVertex << " bones";
        EXPECT_EQ((std::array<float, 3> {out[3], out[4], out[5]}), (std::array<float, 3> {0, c.normalScale, 0}));
        EXPECT_EQ(
            (std::array<float, 4> {out[6], out[7], out[8], out[9]}), (std::array<float, 4> {c.normalScale, 0, 0, -1}))
            << "the tangent's sign is copied";
    }
}

TEST(SkinningKernels, OneVertexReadsOneRecordAndWritesOneVertex)
{
    const auto bone = Translation(2, 3, 4);
    for (int bonesPerVertex : kSkinBoneCounts)
    {
        for (SkinVertexLayout layout : kSkinLayouts)
        {
            const int floats = SkinVertexStride(layout) / 4;
            // Exactly one record on the heap: a read of a second one is an overflow the sanitizer
            // reports.
            const std::vector<uint8_t> record = Influences(bonesPerVertex, 1, {0, 0, 0, 0}, {1, 0, 0, 0});
            auto exact = std::make_unique<uint8_t[]>(record.size());
            std::memcpy(exact.get(), record.data(), record.size());
            std::vector<float> in(size_t(floats), 1.0f);
            // Room for two vertices, the second holding a marker that must survive.
            std::vector<float> out(size_t(floats) * 2, -7.0f);
            GetSkinVerticesKernel(bonesPerVertex, layout)(
                bone.data(), in.data(), in.data() + floats, exact.get(), out.data());
            // Input x is 1 and the bone moves it by 2.
            EXPECT_EQ(out[0], 3.0f);
            for (int i = floats; i < 2 * floats; ++i)
                ASSERT_EQ(out[i], -7.0f) << "second vertex written, layout " << layout;
        }
    }
}

TEST(SkinningKernels, OnlyOneTwoAndFourBonesHaveKernels)
{
    EXPECT_EQ(GetSkinVerticesKernel(3, kSkinLayoutP), nullptr);
    EXPECT_EQ(GetSkinVerticesKernel(0, kSkinLayoutPN), nullptr);
    // Comparing addresses catches a lookup that mixes up bone counts or layouts, which a check for
    // non-null would miss.
    EXPECT_EQ(GetSkinVerticesKernel(4, kSkinLayoutPNT), &SkinVertices4BonesPNT);
    EXPECT_EQ(GetSkinVerticesKernel(2, kSkinLayoutPN), &SkinVertices2BonesPN);
    EXPECT_EQ(GetSkinVerticesKernel(1, kSkinLayoutP), &SkinVertices1BoneP);
}
} // namespace
