/*
 * Skins small random meshes on the GPU with transform feedback and compares the floats with the
 * CPU kernels' result, to within 1e-4. A test makes a pose and buffers through the device, has
 * SkinOnGPU draw or queue the job, then maps the destination and reads it back. Bones reach the
 * program as plain uniforms, in a uniform block or in a texture. The caps decide which when a pose
 * gets its first bones, so they must be changed before that. One test needs no GL at all and runs
 * the generated shader sources through glslangValidator.
 */
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/Skinning/TransformFeedbackSkinning.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"
#include "Runtime/DeviceKernels/SkinningKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
// A rotation about an axis, scaled, then translated: every matrix element matters.
Matrix4x4f SkinTestBone(int index)
{
    const float angle = 0.3f + 0.7f * float(index);
    const float c = std::cos(angle), s = std::sin(angle);
    const float scale = 1.0f + 0.1f * float(index % 3);
    Matrix4x4f m;
    float* e = m.GetPtr();
    // Columns follow one another, so elements 12 to 14 are the translation: (4, -2, 2) for bone 4.
    // It differs for every index, so a vertex that picks the wrong bone ends up in the wrong
    // place.
    const float columns[16] = {c * scale, s * scale, 0, 0, -s * scale, c * scale, 0.2f, 0, 0, -0.2f, scale, 0,
        float(index), -0.5f * float(index), 2.0f, 1};
    std::memcpy(e, columns, sizeof(columns));
    return m;
}

// One mesh in the form both skinning paths read: vertices holds vertexCount records of Stride()
// bytes without gaps, influences one record per vertex.
struct SkinTestMesh
{
    SkinVertexLayout layout;
    int bonesPerVertex;
    int vertexCount;
    std::vector<float> vertices;
    std::vector<uint8_t> influences;

    uint32_t ChannelFlags() const
    {
        // Position is always captured. Tangents come only together with normals, because the one
        // layout that has them contains both.
        return kSkinCapturePosition | (layout != kSkinLayoutP ? kSkinHasNormals : 0u)
            | (layout == kSkinLayoutPNT ? kSkinHasTangents : 0u);
    }
    int Stride() const { return SkinVertexStride(layout); }
};

SkinTestMesh MakeSkinTestMesh(SkinVertexLayout layout, int bonesPerVertex, int vertexCount, int boneCount)
{
    // The seed depends only on the layout and the bones per vertex, so a failing mesh comes out
    // the same in every run.
    std::mt19937 random(uint32_t(11 + bonesPerVertex * 3 + layout));
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    SkinTestMesh mesh {layout, bonesPerVertex, vertexCount, {}, {}};
    const int floats = SkinVertexStride(layout) / 4;
    mesh.vertices.resize(size_t(floats) * vertexCount);
    for (int v = 0; v < vertexCount; ++v)
    {
        float* vertex = mesh.vertices.data() + floats * v;
        for (int i = 0; i < floats; ++i)
            vertex[i] = value(random);
        // Float 9 follows position, normal and tangent direction. It is a sign, so it alternates
        // between 1 and -1 instead of taking a random value.
        if (layout == kSkinLayoutPNT)
            vertex[9] = v % 2 == 0 ? 1.0f : -1.0f;
    }
    const int stride = SkinInfluenceStride(bonesPerVertex);
    mesh.influences.resize(size_t(stride) * vertexCount);
    for (int v = 0; v < vertexCount; ++v)
    {
        uint8_t* record = mesh.influences.data() + size_t(stride) * v;
        // The weights used add up to 1: all four do, and with two bones 0.7 + 0.3 does. One-bone
        // records store no weight.
        float weights[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        if (bonesPerVertex == 2)
            weights[0] = 0.7f;
        // Putting the highest bones on the last vertex shows whether the whole bone array arrives.
        // It counts down from boneCount - 1, so a mesh needs at least as many bones as
        // bonesPerVertex.
        for (int k = 0; k < bonesPerVertex; ++k)
        {
            // The last vertex names the highest bone.
            const int32_t index = v == vertexCount - 1 ? boneCount - 1 - k : int32_t((v * 5 + k * 3) % boneCount);
            // A record holds its weights first and the indices after them: with four bones,
            // weights fill bytes 0 to 15 and indices start at 16. With one bone the index is at 0.
            std::memcpy(record + (bonesPerVertex == 1 ? 0 : 4 * bonesPerVertex) + 4 * k, &index, 4);
            if (bonesPerVertex > 1)
                std::memcpy(record + 4 * k, &weights[k], 4);
        }
    }
    return mesh;
}

class TransformFeedbackSkinningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!swap.Install())
            GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
        device = swap.Get();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(GetGraphicsCaps().supportsTransformFeedback) << "Mesa's ES 3 context has transform feedback";
    }
    void TearDown() override
    {
        // After a skipped SetUp both lists are empty, so the null device is not used. The device
        // must outlive its buffers and poses, which is why the swap is undone last.
        for (GfxBuffer* buffer : buffers)
            device->DeleteBuffer(buffer);
        for (GPUSkinPoseBuffer* pose : poses)
            device->DeleteGPUSkinPoseBuffer(pose);
        swap.Remove();
    }

    // The fixture owns the buffer and deletes it in TearDown, so it stays valid for a job that is
    // still queued when a test goes on.
    VertexBuffer* MakeBuffer(const void* data, size_t size, int usage)
    {
        VertexBuffer* buffer = device->CreateVertexBuffer();
        device->UpdateBuffer(buffer, usage, 0, size, data, 0);
        buffers.push_back(buffer);
        return buffer;
    }

    TransformFeedbackSkinPoseBuffer* MakePose(int boneCount)
    {
        GPUSkinPoseBuffer* pose = device->CreateGPUSkinPoseBuffer();
        poses.push_back(pose);
        std::vector<Matrix4x4f> bones;
        for (int i = 0; i < boneCount; ++i)
            bones.push_back(SkinTestBone(i));
        // The update with bones is what gives the pose its method and its rounded bone count;
        // before it, a pose has nothing to bind.
        device->UpdateSkinPoseBuffer(pose, bones.data(), boneCount);
        return static_cast<TransformFeedbackSkinPoseBuffer*>(pose);
    }

    std::vector<float> ReadBack(VertexBuffer* buffer, size_t floats)
    {
        // Reading back does not flush queued jobs: a destination whose job is still waiting shows
        // its starting values. If mapping fails, the result is all zeros.
        DataBufferGLES* data = static_cast<VertexBufferGLES*>(buffer)->GetDataBuffer();
        std::vector<float> out(floats);
        const void* mapped = data->Map(0, int(floats * 4), GL_MAP_READ_BIT);
        if (mapped != nullptr)
            std::memcpy(out.data(), mapped, floats * 4);
        data->Unmap();
        return out;
    }

    // Skins the mesh on the GPU into a fresh destination that starts filled with `fill`; returns
    // the destination's floats plus `extra` floats past the vertices.
    std::vector<float> SkinMesh(const SkinTestMesh& mesh, GPUSkinPoseBuffer* pose, size_t extra = 0,
        float fill = -1234.0f, bool flush = true, VertexBuffer** destinationOut = nullptr)
    {
        // The extra floats lie behind the last vertex and start with the same fill, so a draw that
        // writes too much can be seen there.
        const size_t floats = mesh.vertices.size() + extra;
        const std::vector<float> initial(floats, fill);
        VertexBuffer* source = MakeBuffer(mesh.vertices.data(), mesh.vertices.size() * 4, 0);
        VertexBuffer* bones = MakeBuffer(mesh.influences.data(), mesh.influences.size(), 0);
        VertexBuffer* destination = MakeBuffer(initial.data(), floats * 4, 3);
        if (destinationOut != nullptr)
            *destinationOut = destination;
        // With flush false the job is only queued. The floats returned are then the fill, and
        // destinationOut lets the caller read the buffer again later.
        device->SkinOnGPU(VertexStreamSource {source, uint32_t(mesh.Stride())}, destination, pose, bones,
            mesh.vertexCount, mesh.bonesPerVertex, mesh.ChannelFlags(), flush);
        return ReadBack(destination, floats);
    }

    // The CPU kernels' result; directions normalised as the GPU program normalises them.
    static std::vector<float> SkinOnCPU(const SkinTestMesh& mesh, int boneCount)
    {
        std::vector<Matrix4x4f> bones;
        for (int i = 0; i < boneCount; ++i)
            bones.push_back(SkinTestBone(i));
        std::vector<float> out(mesh.vertices.size());
        // The kernel is picked by bones per vertex and layout, and it takes the vertices as a
        // begin and an end pointer.
        GetSkinVerticesKernel(mesh.bonesPerVertex, mesh.layout)(bones.data()->GetPtr(), mesh.vertices.data(),
            mesh.vertices.data() + mesh.vertices.size(), mesh.influences.data(), out.data());
        const int floats = mesh.Stride() / 4;
        // Directions start at float 3, the normal, and 6, the tangent. The tangent's sign at 9 is
        // not the start of a full group of three, so it stays as it is. Position-only vertices
        // skip the inner loop.
        for (int v = 0; v < mesh.vertexCount; ++v)
            for (int first = 3; first + 3 <= floats; first += 3)
            {
                float* d = out.data() + floats * v + first;
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                for (int i = 0; i < 3; ++i)
                    d[i] /= length;
            }
        return out;
    }

    static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
    {
        // actual may be longer than expected, as with extra floats, and the tail is not compared
        // here. An ASSERT leaves only this helper, so the first bad float is reported and the test
        // carries on.
        ASSERT_GE(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR(actual[i], expected[i], 1e-4f) << what << ", float " << i;
    }

    GLESTestDeviceSwap swap;
    GfxDeviceGLES* device = nullptr;
    std::vector<GfxBuffer*> buffers;
    std::vector<GPUSkinPoseBuffer*> poses;
};

// Caps that make each method the choice for 16 bones.
void ForceTFMethod(int kind)
{
    // Plain uniforms need no change. With 64 components there is room for (64 / 4 - 10) / 3 = 2
    // bones, so 16 no longer fit and a uniform block is next in line; making blocks unusable as
    // well leaves the texture. The caps stay changed until the caller restores them.
    GraphicsCapsGL& gl = GetGraphicsCaps().gl;
    if (kind == TFMethod::kUniform)
        return;
    gl.maxVertexUniformComponents = 64;
    if (kind == TFMethod::kTexture)
        gl.hasUsableUniformBuffers = false;
}

TEST_F(TransformFeedbackSkinningTest, EveryMethodMatchesTheCPUKernels)
{
    constexpr int kBones = 13;
    for (int kind : {TFMethod::kUniform, TFMethod::kUniformBuffer, TFMethod::kTexture})
    {
        // A full copy is kept because the forced limits add up: without the restore, the next kind
        // would start from the last one's caps.
        const GraphicsCaps saved = GetGraphicsCaps();
        ForceTFMethod(kind);
        for (int bonesPerVertex : {1, 2, 4})
        {
            for (SkinVertexLayout layout : {kSkinLayoutP, kSkinLayoutPN, kSkinLayoutPNT})
            {
                TransformFeedbackSkinPoseBuffer* pose = MakePose(kBones);
                ASSERT_EQ(pose->GetMethod()->GetKind(), kind);
                // Bone counts rise to a multiple of eight, so poses of nearly the same size can
                // share a program.
                EXPECT_EQ(pose->GetBoneCount(), 16u) << "13 bones rise to 16";
                const SkinTestMesh mesh = MakeSkinTestMesh(layout, bonesPerVertex, 19, kBones);
                SCOPED_TRACE(
                    testing::Message() << "method " << kind << ", " << bonesPerVertex << " bones, layout " << layout);
                ExpectNear(SkinMesh(mesh, pose), SkinOnCPU(mesh, kBones), "skinned vertex");
            }
        }
        GetGraphicsCaps() = saved;
    }
}

TEST_F(TransformFeedbackSkinningTest, MethodFollowsTheDeviceLimits)
{
    struct Case
    {
        int boneCount;
        bool adreno;
        int expectedKind;
        uint32_t expectedCount;
    };
    // The limit is compared with the rounded count: 80 stays 80 and fits below 82, while 81
    // becomes 88 and does not.
    const Case cases[] = {
        {80, false, TFMethod::kUniform, 80}, // (1024 / 4 - 10) / 3 = 82 > 80
        {81, false, TFMethod::kUniformBuffer, 88},
        {81, true, TFMethod::kTexture, 88}, // never a uniform block on Adreno
    };
    for (const Case& c : cases)
    {
        const GraphicsCaps saved = GetGraphicsCaps();
        GraphicsCapsGL& gl = GetGraphicsCaps().gl;
        gl.maxVertexUniformComponents = 1024;
        gl.maxUniformBlockSize = 16384;
        gl.hasUsableUniformBuffers = true;
        gl.isAdreno = c.adreno;
        TransformFeedbackSkinPoseBuffer* pose = MakePose(c.boneCount);
        EXPECT_EQ(pose->GetMethod()->GetKind(), c.expectedKind) << c.boneCount << " bones";
        EXPECT_EQ(pose->GetBoneCount(), c.expectedCount);
        GetGraphicsCaps() = saved;
    }
}

TEST_F(TransformFeedbackSkinningTest, PositionOnlyJobCapturesOnlyPositions)
{
    TransformFeedbackSkinPoseBuffer* pose = MakePose(8);
    const SkinTestMesh mesh = MakeSkinTestMesh(kSkinLayoutP, 2, 10, 8);
    // Ten positions take 30 floats and the six after them must keep the fill. If normals were
    // captured too, the draw would run into them.
    const std::vector<float> out = SkinMesh(mesh, pose, 6);
    ExpectNear(out, SkinOnCPU(mesh, 8), "position");
    for (size_t i = mesh.vertices.size(); i < out.size(); ++i)
        EXPECT_EQ(out[i], -1234.0f) << "written past the positions";
}

TEST_F(TransformFeedbackSkinningTest, QueuedJobDrawsAtTheNextFlush)
{
    TransformFeedbackSkinPoseBuffer* pose = MakePose(8);
    const SkinTestMesh first = MakeSkinTestMesh(kSkinLayoutPN, 4, 7, 8);
    const SkinTestMesh second = MakeSkinTestMesh(kSkinLayoutP, 1, 5, 8);
    VertexBuffer* firstDestination = nullptr;
    // This job is queued without a flush, so the destination must still hold -5 everywhere.
    const std::vector<float> unflushed = SkinMesh(first, pose, 0, -5.0f, false, &firstDestination);
    EXPECT_EQ(unflushed, std::vector<float>(first.vertices.size(), -5.0f)) << "drawn before a flush";
    EXPECT_EQ(PendingTransformFeedbackJobCount(), 1u);
    // The second job asks for a flush, and that draws everything waiting. The first destination is
    // therefore filled as well, without another call for it.
    ExpectNear(SkinMesh(second, pose), SkinOnCPU(second, 8), "second job");
    EXPECT_EQ(PendingTransformFeedbackJobCount(), 0u);
    ExpectNear(ReadBack(firstDestination, first.vertices.size()), SkinOnCPU(first, 8), "queued job");
}

TEST_F(TransformFeedbackSkinningTest, ProgramsAreCachedPerBoneCountAndLayout)
{
    // Programs outlive a single pose, so any left over from earlier draws would upset the counts
    // below.
    ClearTransformFeedbackPrograms();
    const SkinTestMesh mesh = MakeSkinTestMesh(kSkinLayoutPN, 2, 4, 8);
    SkinMesh(mesh, MakePose(8));
    SkinMesh(mesh, MakePose(3)); // 3 rises to 8: the same program
    EXPECT_EQ(TransformFeedbackProgramCount(), 1u);
    // 9 bones rise to 16, which makes a different program from the one for 8.
    SkinMesh(mesh, MakePose(9));
    EXPECT_EQ(TransformFeedbackProgramCount(), 2u);
    // The fields must not overlap: the 4 fills bits 16 to 18, so the next one starts at 19. The
    // bone count starts at bit 25 and needs a 64-bit key, since a 32-bit one would have room only
    // up to 127.
    EXPECT_EQ(TransformFeedbackProgramKey(0x83, 4, 2, 16), 0x83u + (4u << 16) + (2u << 19) + (16ull << 25));
}

// The texture method keeps a ring of three textures; after three draws the ring comes back to a
// texture sized for the old, larger count, which the program for the smaller count would read at
// the wrong rows.
TEST_F(TransformFeedbackSkinningTest, TextureMethodShrinksItsTextureWithTheBoneCount)
{
    ForceTFMethod(TFMethod::kTexture);
    TransformFeedbackSkinPoseBuffer* pose = MakePose(24);
    ASSERT_EQ(pose->GetMethod()->GetKind(), TFMethod::kTexture);
    const SkinTestMesh large = MakeSkinTestMesh(kSkinLayoutP, 1, 6, 24);
    // One draw per ring slot, so all three textures have the size for 24 bones before the count
    // drops.
    for (int draw = 0; draw < TextureTFMethod::kRingSize; ++draw)
        SkinMesh(large, pose);
    std::vector<Matrix4x4f> bones;
    for (int i = 0; i < 8; ++i)
        bones.push_back(SkinTestBone(i));
    // The same pose gets fewer bones. It keeps its method, but the texture in slot 0 must now have
    // 8 rows, one for each bone.
    device->UpdateSkinPoseBuffer(pose, bones.data(), 8);
    ASSERT_EQ(pose->GetMethod()->GetKind(), TFMethod::kTexture) << "the method is kept";
    EXPECT_EQ(static_cast<TextureTFMethod*>(pose->GetMethod())->GetTextureRows(0), 8);
    const SkinTestMesh small = MakeSkinTestMesh(kSkinLayoutP, 1, 6, 8);
    ExpectNear(SkinMesh(small, pose), SkinOnCPU(small, 8), "after shrinking");
}

TEST_F(TransformFeedbackSkinningTest, FailedProgramOrMissingPoseSkipsTheJob)
{
    const SkinTestMesh mesh = MakeSkinTestMesh(kSkinLayoutP, 1, 4, 8);
    {
        // Never updated: no method, nothing to bind.
        GPUSkinPoseBuffer* empty = device->CreateGPUSkinPoseBuffer();
        poses.push_back(empty);
        // The job is dropped without a draw, so the destination keeps its fill of 7.
        EXPECT_EQ(SkinMesh(mesh, empty, 0, 7.0f), std::vector<float>(mesh.vertices.size(), 7.0f));
    }
    {
        // Far more uniforms than a vertex program may have: the link fails.
        GetGraphicsCaps().gl.maxVertexUniformComponents = 1 << 20;
        ConsoleCapture console;
        TransformFeedbackSkinPoseBuffer* pose = MakePose(4000);
        ASSERT_EQ(pose->GetMethod()->GetKind(), TFMethod::kUniform);
        EXPECT_EQ(SkinMesh(mesh, pose, 0, 7.0f), std::vector<float>(mesh.vertices.size(), 7.0f));
        // GL implementations may report too many uniforms when compiling or only when linking, so
        // either message will do.
        const bool compile
            = console.Text().find("ERROR: Unable to compile Transform Feedback vertex shader!\n") != std::string::npos;
        const bool link
            = console.Text().find("ERROR: Unable to link Transform Feedback shader!\n") != std::string::npos;
        EXPECT_TRUE(compile || link) << console.Text();
        // The failed job must leave the queue too; otherwise each later flush would try it again.
        EXPECT_EQ(PendingTransformFeedbackJobCount(), 0u);
    }
}

TEST_F(TransformFeedbackSkinningTest, WithoutTransformFeedbackNoPoseBufferIsMade)
{
    GetGraphicsCaps().supportsTransformFeedback = false;
    // A null pose buffer is how the device says that it cannot skin on the GPU.
    EXPECT_EQ(device->CreateGPUSkinPoseBuffer(), nullptr);
}
} // namespace

namespace
{
// Every program the generator can make, for ES and desktop, passes the reference compiler.
TEST(TransformFeedbackSource, ReferenceCompilerAcceptsEveryGeneratedProgram)
{
    if (std::system("glslangValidator --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "glslangValidator is missing (scripts/deps installs glslang-tools)";
    // A folder of its own: test programs of several checkouts may run this at once.
    const char* root = std::getenv("TEST_TMPDIR");
    // mkdtemp writes the folder's final name over the six X characters, so the string has to be
    // modifiable and is turned into a path only afterwards.
    std::string pattern = (std::filesystem::path(root != nullptr ? root : "/tmp") / "tf-sources-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    for (int level : {2, 13})
    {
        const std::filesystem::path fragment = folder / "skin.frag";
        // The temporary stream is closed at the end of this statement, so the source is completely
        // on disk before the validator opens it.
        std::ofstream(fragment) << TransformFeedbackFragmentSource(level).c_str();
        EXPECT_EQ(std::system(("glslangValidator -S frag '" + fragment.string() + "' > /dev/null").c_str()), 0)
            << TransformFeedbackFragmentSource(level).c_str();
        // Three methods, three bone counts and four sets of channels make 36 vertex programs per
        // level, 72 in all. They share one file name, each overwriting the last.
        for (int kind : {TFMethod::kUniform, TFMethod::kUniformBuffer, TFMethod::kTexture})
            for (int bonesPerVertex : {1, 2, 4})
                for (uint32_t flags : {1u, 3u, 0x83u, 0x81u})
                {
                    const CoreString source = TransformFeedbackVertexSource(level, flags, bonesPerVertex, kind, 16);
                    const std::filesystem::path vertex = folder / "skin.vert";
                    std::ofstream(vertex) << source.c_str();
                    // Single quotes keep a folder path with spaces together as one shell argument.
                    // A failed check prints the source that caused it.
                    EXPECT_EQ(
                        std::system(("glslangValidator -S vert '" + vertex.string() + "' > /dev/null").c_str()), 0)
                        << source.c_str();
                }
    }
    std::filesystem::remove_all(folder);
}
} // namespace

namespace
{
// A queued job keeps a pointer to its pose; deleting the pose must take the job with it.
TEST_F(TransformFeedbackSkinningTest, DeletedPoseTakesItsQueuedJobs)
{
    const SkinTestMesh mesh = MakeSkinTestMesh(kSkinLayoutP, 1, 4, 8);
    TransformFeedbackSkinPoseBuffer* doomed = MakePose(8);
    // Without a flush the job stays queued and still refers to the pose that is deleted next.
    SkinMesh(mesh, doomed, 0, -1.0f, false);
    EXPECT_EQ(PendingTransformFeedbackJobCount(), 1u);
    device->DeleteGPUSkinPoseBuffer(doomed);
    // The pose is gone already, so it must leave the list or TearDown would delete it a second
    // time.
    poses.erase(std::find(poses.begin(), poses.end(), doomed));
    EXPECT_EQ(PendingTransformFeedbackJobCount(), 0u);
    // The new job flushes the queue, which would reach the deleted pose if its job were still
    // there.
    ExpectNear(SkinMesh(mesh, MakePose(8)), SkinOnCPU(mesh, 8), "a later flush");
}
} // namespace
