/*
 * Checks the mesh deformation that applies blend shapes and bones to raw vertex buffers described
 * by a SkinMeshInfo record. Each test fills such a record by hand with source, destination,
 * strides, influences and matrices, then runs either the whole deformation or one of its two
 * skinning paths. The kernel path returns false for vertex layouts it does not take, and the
 * scalar path has to give the same bytes where both apply. A record is released either by the
 * small owner type here or, when self-owned, by the job that runs it.
 */
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/MeshRendering/BlendShapeData.h"
#include "Runtime/MeshRendering/SharedMeshData.h"
#include "Runtime/MeshRendering/Skinning/SkinMeshInfo.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"

#include <cstring>
#include <vector>

namespace
{
// The offset goes into column 3, so Get takes the row first and then the column.
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 3) = x;
    m.Get(1, 3) = y;
    m.Get(2, 3) = z;
    return m;
}

// A record over caller-owned buffers, released by the test.
struct SkinRecord
{
    SkinMeshInfo* info;
    SkinRecord(int bones, int blendShapes)
        : info(SkinMeshInfo::Allocate(bones, blendShapes))
    {
        // Allocate returns a self-owned record. Clearing the flag leaves the release to the
        // destructor, so the record can be used several times and is freed once.
        info->selfOwned = false;
    }
    ~SkinRecord() { SkinMeshInfo::Release(info); }
    SkinMeshInfo* operator->() { return info; }
};

// Blend shapes of three frames on vertex 0: frame 0 moves x, frame 1 y, frame 2 z. Channel 0
// holds frames 0 and 1 at full weights 50 and 100; channel 1 holds frame 2 alone at 100.
BlendShapeData ThreeFrames()
{
    BlendShapeData data;
    const Vector3f deltas[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (uint32_t i = 0; i < 3; ++i)
    {
        BlendShapeVertex vertex;
        vertex.vertex = deltas[i];
        vertex.index = 0;
        data.vertices.push_back(vertex);
        // Each frame owns one vertex entry, starting at position i.
        data.shapes.push_back({i, 1, false, false});
    }
    data.channels.resize_initialized(2);
    data.channels[0].frameIndex = 0;
    data.channels[0].frameCount = 2;
    data.channels[1].frameIndex = 2;
    data.channels[1].frameCount = 1;
    // One full weight for each frame, in frame order across the channels, so channel 1 finds its
    // own at index 2.
    data.fullWeights.push_back(50.0f);
    data.fullWeights.push_back(100.0f);
    data.fullWeights.push_back(100.0f);
    return data;
}

// A channel weight is measured against the full weights of its frames. 75 lies at (75 - 50) / (100
// - 50) = 0.5 between the first two, and 25 gives the first frame 25 / 50 = 0.5.
TEST(SkinnedMeshDeformation, ChannelWeightsPickAndBlendTheirFrames)
{
    const BlendShapeData shapes = ThreeFrames();
    struct Case
    {
        float channel0;
        float channel1;
        Vector3f moved;
    };
    const Case cases[] = {
        {75.0f, 0.0f, Vector3f(0.5f, 0.5f, 0.0f)}, // halfway between 50 and 100: each frame at 0.5
        {25.0f, 0.0f, Vector3f(0.5f, 0.0f, 0.0f)}, // below the first frame: it alone at 0.5
        {100.0f, 0.0f, Vector3f(0.0f, 1.0f, 0.0f)},
        {150.0f, 0.0f, Vector3f(0.0f, 1.0f, 0.0f)}, // past the last frame: clamped to it, frame 2 untouched
        {0.0f, 150.0f, Vector3f(0.0f, 0.0f, 1.0f)}, // one frame: weight clamped to 1
        {0.00005f, 0.0f, Vector3f(0.0f, 0.0f, 0.0f)}, // at or below 0.0001: skipped
    };
    for (const Case& c : cases)
    {
        // No frame touches the second vertex, so it shows that untouched vertices are still copied
        // to the destination.
        const Vector3f source[2] = {Vector3f(0, 0, 0), Vector3f(7, 7, 7)};
        Vector3f out[2];
        // No bones and room for two channel weights, so blend shapes alone move the vertices.
        SkinRecord record(0, 2);
        record->source = source;
        record->destination = out;
        record->sourceStride = record->destinationStride = 12;
        record->vertexCount = 2;
        record->blendShapeCount = 2;
        record->blendShapes = &shapes;
        record->blendShapeWeights[0] = c.channel0;
        record->blendShapeWeights[1] = c.channel1;
        DeformSkinnedMesh(*record.info);
        EXPECT_FLOAT_EQ(out[0].x, c.moved.x) << c.channel0 << " " << c.channel1;
        EXPECT_FLOAT_EQ(out[0].y, c.moved.y) << c.channel0 << " " << c.channel1;
        EXPECT_FLOAT_EQ(out[0].z, c.moved.z) << c.channel0 << " " << c.channel1;
        EXPECT_EQ(out[1], Vector3f(7, 7, 7));
    }
    EXPECT_EQ(FindBlendShapeChannelIndex(shapes, ""), 0);
    EXPECT_EQ(FindBlendShapeChannelIndex(shapes, "Smile"), -1);
}

// Positions skinned by two bones translated by (2, 0, 0) and (4, 0, 0).
void SkinTwoBones(bool kernel, float w0, float w1, float expectedX)
{
    const Vector3f source[3] = {Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(-1, 0, 5)};
    Vector3f out[3];
    BoneInfluence2 influences[3];
    // All vertices share the same weights, so one expected offset fits them all: 2 * w0 + 4 * w1.
    for (BoneInfluence2& influence : influences)
        influence = {{w0, w1}, {0, 1}};
    SkinRecord record(2, 0);
    record->boneMatrices[0] = Translation(2, 0, 0);
    record->boneMatrices[1] = Translation(4, 0, 0);
    record->bonesPerVertex = 2;
    record->boneInfluences = influences;
    record->source = source;
    record->destination = out;
    record->sourceStride = record->destinationStride = 12;
    record->vertexCount = 3;
    if (kernel)
        ASSERT_TRUE(SkinMeshOptimized(*record.info));
    else
        SkinMeshGeneric(*record.info);
    for (int i = 0; i < 3; ++i)
    {
        // The position is scaled by the sum of the weights as well. Weights of 0.6 and 0.6 give
        // 1.2 times the position plus 3.6, where normalised weights would give the position plus
        // 3.
        EXPECT_FLOAT_EQ(out[i].x, source[i].x * (w0 + w1) + expectedX) << kernel << " " << i;
        EXPECT_FLOAT_EQ(out[i].y, source[i].y * (w0 + w1)) << kernel << " " << i;
    }
}

TEST(SkinnedMeshDeformation, WeightsApplyAsStoredWithoutNormalisationOnBothPaths)
{
    for (bool kernel : {false, true})
    {
        SkinTwoBones(kernel, 0.5f, 0.5f, 3.0f);
        SkinTwoBones(kernel, 0.6f, 0.6f, 3.6f);
    }
}

// Offsets are in bytes from the start of a vertex. The packed flag states whether the kernel path
// is expected to accept the layout.
struct Layout
{
    const char* name;
    int stride;
    int normalOffset; // -1 none
    int tangentOffset; // -1 none
    bool packed;
};

// Deterministic vertex bytes, bone matrices and influences for 4 bones per vertex.
void FillSkinInputs(std::vector<float>& vertices, std::vector<BoneInfluence>& influences, SkinMeshInfo& info,
    int vertexCount, int stride)
{
    vertices.resize(size_t(vertexCount) * size_t(stride) / 4);
    // Repeatable values between -1.5625 and 1.5625, with both signs.
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = float(int(i * 37 % 101) - 50) * 0.03125f;
    // Writes three matrices, so the record must have been allocated for at least three bones.
    for (int b = 0; b < 3; ++b)
    {
        Matrix4x4f& m = info.boneMatrices[b];
        for (int e = 0; e < 16; ++e)
            m.m_Data[e] = float((b * 16 + e) * 7 % 13) * 0.25f - 1.0f;
    }
    influences.resize(size_t(vertexCount));
    // The weights add up to about 1, 1.05 or 1.1 depending on the vertex, and the bone indices
    // stay between 0 and 2.
    for (int v = 0; v < vertexCount; ++v)
        influences[size_t(v)] = {{0.4f, 0.3f, 0.2f, 0.1f + float(v % 3) * 0.05f}, {v % 3, (v + 1) % 3, 2, 0}};
}

TEST(SkinnedMeshDeformation, TheKernelPathAndTheScalarPathWriteTheSameVertices)
{
    const Layout layouts[] = {
        {"P", 12, -1, -1, true},
        {"PN", 24, 12, -1, true},
        {"PNT", 40, 12, 24, true},
        {"PNT padded", 48, 16, 32, false},
    };
    for (const Layout& layout : layouts)
    {
        for (int bones : {1, 2, 4})
        {
            // An odd count, so a path that takes vertices in groups has some left over at the end.
            constexpr int kVertices = 37;
            SkinRecord record(3, 0);
            std::vector<float> source;
            std::vector<BoneInfluence> influences4;
            FillSkinInputs(source, influences4, *record.info, kVertices, layout.stride);
            // The same influences in each record form.
            std::vector<uint8_t> influences(size_t(kVertices) * 32);
            // The record size depends on the number of bones: 4 bytes hold a bare index, 16 hold
            // two weights and two indices, and 32 hold four of each. The buffer is sized for the
            // largest, and each form is packed from its start.
            for (int v = 0; v < kVertices; ++v)
            {
                const BoneInfluence& b4 = influences4[size_t(v)];
                if (bones == 1)
                    std::memcpy(&influences[size_t(v) * 4], &b4.boneIndex[0], 4);
                else if (bones == 2)
                {
                    const BoneInfluence2 b2 {{b4.weight[0], b4.weight[1]}, {b4.boneIndex[0], b4.boneIndex[1]}};
                    std::memcpy(&influences[size_t(v) * 16], &b2, 16);
                }
                else
                    std::memcpy(&influences[size_t(v) * 32], &b4, 32);
            }
            record->bonesPerVertex = bones;
            record->boneInfluences = influences.data();
            record->boneCount = 3;
            record->source = source.data();
            record->sourceStride = record->destinationStride = layout.stride;
            record->hasNormals = layout.normalOffset >= 0;
            record->hasTangents = layout.tangentOffset >= 0;
            // Turns the -1 for a missing part into offset 0; the two flags above tell whether the
            // part exists.
            record->normalOffset = std::max(layout.normalOffset, 0);
            record->tangentOffset = std::max(layout.tangentOffset, 0);
            record->vertexCount = kVertices;

            // Both outputs start with the same filler, so a float written by only one of the paths
            // shows up as a difference.
            std::vector<float> scalar(source.size(), -99.0f);
            std::vector<float> kernel(source.size(), -99.0f);
            record->destination = scalar.data();
            SkinMeshGeneric(*record.info);
            record->destination = kernel.data();
            // The padded layout must be refused, and there is then no kernel output to compare.
            EXPECT_EQ(SkinMeshOptimized(*record.info), layout.packed) << layout.name;
            if (!layout.packed)
                continue;
            // Compares bytes, not rounded values, so both paths have to give identical floats.
            EXPECT_EQ(std::memcmp(scalar.data(), kernel.data(), scalar.size() * 4), 0) << layout.name << " " << bones;
            // The tangent's sign survives.
            if (layout.tangentOffset >= 0)
            {
                // The tangent starts at byte 24, which is float 6, so float 9 is its fourth
                // component in the first vertex.
                EXPECT_EQ(scalar[9], source[9]) << bones;
            }
        }
    }
}

TEST(SkinnedMeshDeformation, TangentsWithoutNormalsAreSkinnedAsPositionsOnly)
{
    // position | tangent, stride 28; one vertex exercises only the padded last-vertex copy.
    float source[7] = {1, 2, 3, 0.5f, 0.25f, 0.125f, -1};
    float out[7];
    // The output starts as a copy of the source, so the tangent floats match at the end only if
    // skinning leaves them alone.
    std::memcpy(out, source, sizeof(out));
    const int32_t bone = 0;
    SkinRecord record(1, 0);
    record->boneMatrices[0] = Translation(10, 0, 0);
    record->bonesPerVertex = 1;
    record->boneInfluences = &bone;
    record->boneCount = 1;
    record->source = source;
    record->destination = out;
    record->sourceStride = record->destinationStride = 28;
    // Tangents are announced while normals are not. The kernel path refuses this, and the full
    // deformation must still move the position.
    record->hasTangents = true;
    record->tangentOffset = 12;
    record->vertexCount = 1;
    EXPECT_FALSE(SkinMeshOptimized(*record.info));
    DeformSkinnedMesh(*record.info);
    // Only x changes, from 1 to 1 + 10.
    const float expected[7] = {11, 2, 3, 0.5f, 0.25f, 0.125f, -1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(SkinnedMeshDeformation, WithoutBonesOrShapesTheSingleMatrixScalesDirectionsOnly)
{
    const Vector3f source[2] = {Vector3f(1, 2, 3), Vector3f(-1, 0, 1)};
    Vector3f out[2];
    // Even with no bones the record has room for one matrix, which is filled in below.
    SkinRecord record(0, 0);
    // The matrix both moves by 5 and doubles x. The expected (1, 2, 3) to (2, 2, 3) shows that the
    // scale applies and the translation does not.
    Matrix4x4f scale = Translation(5, 5, 5);
    scale.Get(0, 0) = 2;
    record->boneMatrices[0] = scale;
    record->source = source;
    record->destination = out;
    record->sourceStride = record->destinationStride = 12;
    record->vertexCount = 2;
    DeformSkinnedMesh(*record.info);
    EXPECT_EQ(out[0], Vector3f(2, 2, 3));
    EXPECT_EQ(out[1], Vector3f(-2, 0, 1));

    record->destination = nullptr;
    DeformSkinnedMesh(*record.info); // no destination: nothing, no crash
}

TEST(SkinnedMeshDeformation, ASelfOwnedRecordRunsOnAWorkerAndFreesItself)
{
    const Vector3f source[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    Vector3f out[4];
    const int32_t bones[4] = {0, 1, 0, 1};
    // Made without the owner type above, because the job releases a self-owned record and a second
    // release would follow from the destructor.
    SkinMeshInfo* info = SkinMeshInfo::Allocate(2, 0);
    EXPECT_TRUE(info->selfOwned);
    // The record must start on a 64-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(info) % 64, 0u);
    info->boneMatrices[0] = Translation(1, 0, 0);
    info->boneMatrices[1] = Translation(0, 0, -1);
    info->bonesPerVertex = 1;
    info->boneInfluences = bones;
    info->boneCount = 2;
    info->source = source;
    // The output is given through the override instead of the destination field the other tests
    // use.
    info->destinationOverride.vertexData = out;
    info->sourceStride = info->destinationStride = 12;
    info->vertexCount = 4;
    JobWaitHandle handle;
    // From here on the record belongs to the job, so the test does not touch it again.
    ScheduleJob(handle, &DeformSkinnedMeshJob, info);
    // The job writes into arrays on this stack frame, so the test must wait before reading them
    // and before returning.
    WaitForJobHandle(handle);
    EXPECT_EQ(out[0], Vector3f(1, 0, 0));
    // Vertex 1 follows bone 1: (1, 0, 0) moved by (0, 0, -1).
    EXPECT_EQ(out[1], Vector3f(1, 0, -1));
    EXPECT_EQ(out[2], Vector3f(1, 1, 0));
    EXPECT_EQ(out[3], Vector3f(0, 0, 0));
}
} // namespace
