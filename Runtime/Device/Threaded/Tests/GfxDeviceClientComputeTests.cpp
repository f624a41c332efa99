#include "Runtime/Device/Threaded/Tests/ClientTestFixture.h"

#include <cstring>

namespace
{
// Records what the compute-buffer operations were given (the program operations are recorded by
// the counting device).
class ComputeDevice : public ContextCountingDevice
{
public:
    static GfxThreadableDevice* Create(int) { return NewGfxDevice<ComputeDevice>(); }
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        bufferLog.push_back("data " + std::to_string(id) + " " + std::to_string(size) + " "
            + std::to_string(bytes != nullptr && size != 0 ? bytes[size - 1] : -1));
    }
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t offset) override
    {
        bufferLog.push_back(
            "copy " + std::to_string(source) + " " + std::to_string(destination) + " " + std::to_string(offset));
    }
    void SetRandomWriteTargetTexture(int index, int32_t textureID) override
    {
        bufferLog.push_back("texture target " + std::to_string(index) + " " + std::to_string(textureID));
    }
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override
    {
        bufferLog.push_back("buffer target " + std::to_string(index) + " " + std::to_string(buffer));
    }
    void ClearRandomWriteTargets() override { bufferLog.push_back("clear targets"); }
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override
    {
        bufferLog.push_back("create " + std::to_string(id) + " " + std::to_string(count) + " " + std::to_string(stride)
            + " " + std::to_string(flags));
    }
    void DestroyComputeBuffer(ComputeBufferID id) override { bufferLog.push_back("destroy " + std::to_string(id)); }

    std::vector<std::string> bufferLog;
};

class ClientComputeTest : public ClientTest
{
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &ComputeDevice::Create);
    }
};

// Compute buffers reach the real device with their values and bytes, threaded or direct; the
// client answers whether random-write targets are set; id 0 is never destroyed.
TEST_F(ClientComputeTest, ComputeBuffersReachTheRealDeviceWithTheirValues)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        ComputeDevice& real = static_cast<ComputeDevice&>(Real(client));
        client.CreateComputeBuffer(4, 64, 16, 2);
        const uint8_t bytes[5] = {1, 2, 3, 4, 9};
        client.SetComputeBufferData(4, bytes, sizeof(bytes));
        client.SetComputeBufferData(4, nullptr, 8);
        client.CopyComputeBufferCount(4, 5, 12);
        EXPECT_FALSE(client.HasRandomWriteTargets());
        client.SetRandomWriteTargetTexture(1, 30);
        client.SetRandomWriteTargetBuffer(2, 4);
        EXPECT_TRUE(client.HasRandomWriteTargets());
        client.ClearRandomWriteTargets();
        EXPECT_FALSE(client.HasRandomWriteTargets());
        client.DestroyComputeBuffer(0);
        client.DestroyComputeBuffer(4);
        Sync(client);
        EXPECT_EQ(real.bufferLog,
            (std::vector<std::string> {"create 4 64 16 2", "data 4 5 9", "data 4 0 -1", "copy 4 5 12",
                "texture target 1 30", "buffer target 2 4", "clear targets", "destroy 4"}));
    }
}

// A compute program is the client's cell at once; the real program it holds is prepared,
// dispatched, resolved (waited for, also while a list is recorded) and destroyed.
TEST_F(ClientComputeTest, ComputeProgramsStandForTheRealOnesUntilDestroyed)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        ComputeDevice& real = static_cast<ComputeDevice&>(Real(client));
        const char source[] = "kernel";
        ComputeProgram* program
            = client.CreateComputeProgram(reinterpret_cast<const uint8_t*>(source), sizeof(source) - 1);
        ASSERT_NE(program, nullptr);
        client.PrepareComputeProgram(program, nullptr, nullptr);
        client.DispatchComputeProgram(program, 2, 3, 4);
        Sync(client);
        ComputeProgram* const realProgram = reinterpret_cast<ComputeProgram*>(uintptr_t(0x50));
        EXPECT_EQ(real.givenText, "kernel");
        EXPECT_EQ(real.givenContext, realProgram);
        EXPECT_EQ(real.givenValues, (std::vector<int> {2, 3, 4}));
        EXPECT_EQ(real.Called("PrepareComputeProgram"), 1);

        ComputeProgramResources resources;
        ASSERT_TRUE(client.BeginRecording());
        int resolvedAtReturn = -1;
        EXPECT_TRUE(ReturnsWhileRecording(client,
            [&]
            {
                client.ResolveComputeProgramResources(program, resources, true);
                resolvedAtReturn = real.Called("ResolveComputeProgramResources");
            }));
        EXPECT_EQ(resolvedAtReturn, 1) << "performed before it returned";
        EXPECT_EQ(real.givenValues, (std::vector<int> {1}));
        client.DestroyComputeProgram(program);
        EXPECT_EQ(program, nullptr) << "the caller's handle is cleared";
        client.DispatchComputeProgram(nullptr, 1, 1, 1);
        Sync(client);
        EXPECT_EQ(real.Called("DestroyComputeProgram"), 1);
        EXPECT_EQ(real.givenContext, realProgram);
        EXPECT_EQ(real.Called("DispatchComputeProgram"), 1) << "nothing without a cell";
    }
}
} // namespace
