/*
 * Checks that dynamic batches, batch statistics and GPU skinning calls made on a GfxDeviceClient
 * arrive at the real device with their values intact and the client's own objects swapped for the
 * real ones. A recording device stores what it is given; a test makes its calls on the client,
 * runs Sync, then compares what was stored. Both tests run once with a direct client (flags 0) and
 * once with a threaded one. The stored fields may be read only after Sync, since until then a
 * worker may still be writing them.
 */
#include "Runtime/Device/Threaded/Tests/ClientTestFixture.h"
#include "Runtime/Device/Threaded/ThreadedBuffer.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"

namespace
{
// Hands out distinct pose buffers and records what the pose, batch-end and statistics operations
// were given.
class SkinningDevice : public ContextCountingDevice
{
public:
    static GfxThreadableDevice* Create(int) { return NewGfxDevice<SkinningDevice>(); }
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override
    {
        calls.push_back("CreateGPUSkinPoseBuffer");
        // The call is logged first, so the count is already 1 for the first buffer and its address
        // is 0x70 + 0x10 = 0x80; a second one would get 0x90. The address is only a token to
        // compare and must not be dereferenced.
        return reinterpret_cast<GPUSkinPoseBuffer*>(uintptr_t(0x70 + 0x10 * Called("CreateGPUSkinPoseBuffer")));
    }
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int boneCount) override
    {
        calls.push_back("UpdateSkinPoseBuffer");
        givenPose = buffer;
        updatedBones = boneCount;
        // Keeps element 12 of the last matrix, so a match shows that the array arrived up to its
        // end; -1 marks an update without bones, where the array must not be read.
        lastBoneX = boneCount > 0 ? bones[boneCount - 1][12] : -1.0f;
    }
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer) override
    {
        calls.push_back("DeleteGPUSkinPoseBuffer");
        deletedPose = buffer;
    }
    void EndDynamicBatching(int transformType) override
    {
        calls.push_back("EndDynamicBatching");
        endTransform = transformType;
    }
    void AddStaticBatchStats(int primitives, int vertices, int objects) override
    {
        staticStats = {primitives, vertices, objects};
    }
    // Leaves no entry in calls: its name contains "DynamicBatch", so it would pass the filter of
    // the batching test and break the expected list of three.
    void AddDynamicBatchStats(int primitives, int vertices, int objects) override
    {
        dynamicStats = {primitives, vertices, objects};
    }

    int updatedBones = -1;
    float lastBoneX = 0.0f;
    GPUSkinPoseBuffer* deletedPose = nullptr;
    int endTransform = -1;
    std::vector<int> staticStats, dynamicStats;
};

class ClientBatchingTest : public ClientTest
{
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        // Clients made from here on get a SkinningDevice, which the unchecked downcast in Skinning
        // depends on.
        RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &SkinningDevice::Create);
    }
    static SkinningDevice& Skinning(GfxDeviceClient& client) { return static_cast<SkinningDevice&>(Real(client)); }
};

// A dynamic batch reaches the real device with its values and the real declaration, in order,
// threaded or direct; so do the batch statistics.
TEST_F(ClientBatchingTest, DynamicBatchesReachTheRealDeviceWithTheRealDeclaration)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        SkinningDevice& real = Skinning(client);
        VertexChannelsLayout layout {};
        layout.channels[0].dimension = 3;
        VertexDeclaration* declaration = client.GetVertexDeclaration(layout);
        VertexChannelBinding channels {};
        channels.channelMask = 5;
        client.BeginDynamicBatching(channels, 3, 24, declaration, 40, 60, kPrimitiveTriangles);
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix[12] = 7.0f;
        BatchVertexSource vertices {};
        vertices.strides[0] = 24;
        // The device is expected to be given this very address, threaded too, so the array has to
        // stay alive until Sync has returned.
        const uint16_t indices[3] = {0, 1, 2};
        client.DynamicBatchMesh(matrix, vertices, 2, 4, indices, 3, 1);
        client.EndDynamicBatching(2);
        client.AddStaticBatchStats(1, 2, 3);
        client.AddDynamicBatchStats(4, 5, 6);
        Sync(client);
        const std::vector<std::string> expected = {"BeginDynamicBatching", "DynamicBatchMesh", "EndDynamicBatching"};
        std::vector<std::string> batching;
        for (const std::string& call : real.calls)
            if (call.find("DynamicBatch") != std::string::npos)
                batching.push_back(call);
        EXPECT_EQ(batching, expected);
        EXPECT_EQ(real.givenDeclaration, static_cast<ThreadedVertexDeclaration*>(declaration)->realDeclaration);
        EXPECT_NE(real.givenDeclaration, nullptr);
        // 7 is element 12 of the matrix, 24 the stride, and 2, 4, 3, 1 are the numbers of
        // DynamicBatchMesh in argument order.
        EXPECT_EQ(real.givenValues, (std::vector<int> {7, 24, 2, 4, 3, 1}));
        EXPECT_EQ(real.givenContext, indices);
        EXPECT_EQ(real.endTransform, 2);
        EXPECT_EQ(real.staticStats, (std::vector<int> {1, 2, 3}));
        EXPECT_EQ(real.dynamicStats, (std::vector<int> {4, 5, 6}));
    }
}

// A pose buffer is the client's record at once; the real one is made, updated with the bones,
// skinned with and deleted on the real device, threaded or direct.
TEST_F(ClientBatchingTest, PoseBuffersStandForTheRealOnesFromCreationToDeletion)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        SkinningDevice& real = Skinning(client);
        GPUSkinPoseBuffer* pose = client.CreateGPUSkinPoseBuffer();
        ASSERT_NE(pose, nullptr);
        Matrix4x4f bones[2];
        bones[0].SetIdentity();
        bones[1].SetIdentity();
        bones[1][12] = 5.0f;
        client.UpdateSkinPoseBuffer(pose, bones, 2);
        // No Sync comes before this check, so on a threaded client the count can't depend on the
        // worker having performed the update.
        EXPECT_EQ(pose->GetBoneCount(), 2u) << "answered by the record";
        VertexBuffer* source = client.CreateVertexBuffer();
        VertexBuffer* destination = client.CreateVertexBuffer();
        client.SkinOnGPU(VertexStreamSource {source, 32}, destination, pose, nullptr, 9, 4, 6, true);
        Sync(client);
        GPUSkinPoseBuffer* const realPose = reinterpret_cast<GPUSkinPoseBuffer*>(uintptr_t(0x80));
        EXPECT_EQ(real.Called("CreateGPUSkinPoseBuffer"), 1);
        EXPECT_EQ(real.updatedBones, 2);
        EXPECT_EQ(real.lastBoneX, 5.0f) << "the bones came along";
        EXPECT_EQ(real.givenPose, realPose);
        // Source and destination must arrive as the real buffers; the null passed after the pose
        // must arrive as null.
        EXPECT_EQ(real.givenBuffers,
            (std::vector<GfxBuffer*> {
                ThreadedRecordOf(source)->realBuffer, ThreadedRecordOf(destination)->realBuffer, nullptr}));
        EXPECT_NE(real.givenBuffers[0], nullptr);
        EXPECT_EQ(real.givenValues, (std::vector<int> {32, 9, 4, 6, 1}));
        // Deleted only after the checks above, which read realBuffer through the records of both
        // vertex buffers.
        client.DeleteGPUSkinPoseBuffer(pose);
        client.DeleteBuffer(source);
        client.DeleteBuffer(destination);
        Sync(client);
        EXPECT_EQ(real.deletedPose, realPose);
    }
}
} // namespace
