/*
 * Checks that compute buffers, constant buffers, resource bindings and compute programs used
 * through a GfxDeviceClient reach the real device with the right values and real handles. The
 * client hands out its own ids and cells at once, and the recording device shows which real object
 * stood behind them when the call was performed. Every test runs for a direct and a threaded
 * client, and Sync has to come between the calls and the look at the device's records. Some
 * answers, such as whether random-write targets are set, are checked before Sync because the
 * client gives them itself.
 */
#include "Runtime/Device/Threaded/Tests/ClientTestFixture.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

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
        // Logs id, size and last byte, so one number shows that the data came along to its end:
        // five bytes ending in 9 on buffer 4 give "data 4 5 9". With a null pointer or size 0
        // nothing is read and -1 is logged instead.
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

    // One list for all buffer operations, so comparing it checks their order as well as their
    // values.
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
// client answers whether random-write targets are set, and only where the device can bind them;
// id 0 is never destroyed.
TEST_F(ClientComputeTest, ComputeBuffersReachTheRealDeviceWithTheirValues)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are shared by the whole process, so the old value is put back at the end.
    // The body uses only EXPECT checks, which don't return early, so a failed check can't skip the
    // restore; an ASSERT added in the loop could.
    const bool hadCompute = caps.supportsComputeShaders;
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        caps.supportsComputeShaders = true;
        GfxDeviceClient& client = NewClient(flags);
        ComputeDevice& real = static_cast<ComputeDevice&>(Real(client));
        client.CreateComputeBuffer(4, 64, 16, 2);
        const uint8_t bytes[5] = {1, 2, 3, 4, 9};
        client.SetComputeBufferData(4, bytes, sizeof(bytes));
        // Null data with a size of 8 is expected to arrive as size 0, logged as "data 4 0 -1", so
        // the device is not told of bytes it has no pointer to.
        client.SetComputeBufferData(4, nullptr, 8);
        client.CopyComputeBufferCount(4, 5, 12);
        EXPECT_FALSE(client.HasRandomWriteTargets());
        client.SetRandomWriteTargetTexture(1, 30);
        client.SetRandomWriteTargetBuffer(2, 4);
        EXPECT_TRUE(client.HasRandomWriteTargets());
        // Only the capability changes here, with no call on the client in between, so the client
        // has to consult it at the time of the question and not when the targets were set.
        caps.supportsComputeShaders = false;
        EXPECT_FALSE(client.HasRandomWriteTargets()) << "set, but the device has no random writes";
        caps.supportsComputeShaders = true;
        client.ClearRandomWriteTargets();
        EXPECT_FALSE(client.HasRandomWriteTargets());
        // Sends nothing: the expected log holds "destroy 4" but no "destroy 0".
        client.DestroyComputeBuffer(0);
        client.DestroyComputeBuffer(4);
        Sync(client);
        EXPECT_EQ(real.bufferLog,
            (std::vector<std::string> {"create 4 64 16 2", "data 4 5 9", "data 4 0 -1", "copy 4 5 12",
                "texture target 1 30", "buffer target 2 4", "clear targets", "destroy 4"}));
    }
    caps.supportsComputeShaders = hadCompute;
}

// A constant buffer's handle is the client's id at once; the real device gets its own handles
// behind them for the update and the destroy, threaded as direct, and the caller's are cleared.
TEST_F(ClientComputeTest, ConstantBufferHandlesStandForTheRealOnes)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        ComputeDevice& real = static_cast<ComputeDevice&>(Real(client));
        // The sizes add up to the 24 bytes of data below, as the buffers' contents lie one after
        // the other: 16 bytes for the first, 8 for the second.
        const uint32_t sizes[2] = {16, 8};
        ConstantBufferHandle handles[2];
        client.CreateComputeConstantBuffers(2, sizes, handles);
        EXPECT_NE(handles[0].id, 0);
        EXPECT_NE(handles[1].id, 0);
        EXPECT_NE(handles[0].id, handles[1].id);
        const uint8_t data[24]
            = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
        const uint32_t offsets[2] = {8, 0};
        const int bindPoints[2] = {3, 1};
        client.UpdateComputeConstantBuffers(0, handles, 3, data, sizes, offsets, bindPoints);
        // The mask 3 selects both buffers. The device is expected to record 3, then 100, 16, 8, 3,
        // 1 for the first buffer and 101, 8, 0, 1, 2 for the second; 100 and 101 are the real
        // handles, and the closing 1 and 2 are data[0] and data[1].
        client.UpdateComputeConstantBuffers(2, handles, 3, data, sizes, offsets, bindPoints);
        Sync(client);
        EXPECT_EQ(real.Called("UpdateComputeConstantBuffers"), 1) << "a count of 0 sends nothing";
        // The mask, then per buffer its real handle, size, offset, bind point and the data's byte
        // at its index: the whole 24 bytes travelled.
        EXPECT_EQ(real.givenValues, (std::vector<int> {3, 100, 16, 8, 3, 1, 101, 8, 0, 1, 2}));
        client.DestroyComputeConstantBuffers(2, handles);
        // Needed before the record count below as well: on a threaded client the destroy has to be
        // performed before the worker's records can be expected to be gone.
        Sync(client);
        EXPECT_EQ(real.givenValues, (std::vector<int> {100, 101}));
        EXPECT_EQ(handles[0].id, 0);
        EXPECT_EQ(handles[1].id, 0);
        EXPECT_EQ(client.GetWorker()->GetConstantBuffers().GetCount(), 0u) << "the records are freed";
    }
}

// The bindings of a dispatch reach the real device as given, through the stream's four groups
// on a threaded client as directly.
TEST_F(ClientComputeTest, ComputeResourcesReachTheRealDeviceAsGiven)
{
    ComputeResourceBindings bindings;
    bindings.textureCount = 2;
    bindings.textures[0] = {12, 0, -1};
    bindings.textures[1] = {13, 4, 2};
    bindings.inputBufferCount = 1;
    bindings.inputBuffers[0] = {7, 2, 5, 12};
    bindings.randomWriteCount = 2;
    bindings.randomWriteTargets[0] = {8, 1, -1, -1};
    // The cast gives -2147483645. A binding with its top bit set has to come through the stream
    // with the same 32 bits, neither clamped nor masked.
    bindings.randomWriteTargets[1] = {14, int32_t(0x80000003u), -1, -1};
    // Turns the bindings into text so that only the entries within the counts are compared and a
    // failure prints readable values. The bindings above give two "t" entries, one "i" and two
    // "w", in that order; whatever lies in the arrays beyond the counts is ignored.
    const auto asText = [](const ComputeResourceBindings& bound)
    {
        std::string text;
        for (int index = 0; index < bound.textureCount; ++index)
            text += "t" + std::to_string(bound.textures[index].textureID) + ","
                + std::to_string(bound.textures[index].unit) + "," + std::to_string(bound.textures[index].samplerPreset)
                + " ";
        for (int list = 0; list < 2; ++list)
        {
            const int count = list == 0 ? bound.inputBufferCount : bound.randomWriteCount;
            const ComputeBufferBinding* buffers = list == 0 ? bound.inputBuffers : bound.randomWriteTargets;
            for (int index = 0; index < count; ++index)
                text += (list == 0 ? "i" : "w") + std::to_string(buffers[index].id) + ","
                    + std::to_string(buffers[index].binding) + "," + std::to_string(buffers[index].counterBinding) + ","
                    + std::to_string(buffers[index].counterOffset) + " ";
        }
        return text;
    };
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        ComputeDevice& real = static_cast<ComputeDevice&>(Real(client));
        client.UpdateComputeResources(bindings);
        Sync(client);
        EXPECT_EQ(real.Called("UpdateComputeResources"), 1);
        EXPECT_EQ(asText(real.givenBindings), asText(bindings));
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
        // The length leaves out the terminating zero, so 6 bytes are sent and the device must
        // record exactly "kernel".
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
        // Stays -1 if the call below never gets to its end. The count is taken inside the lambda,
        // right after the resolve, so a 1 can't be the work of a later Sync.
        int resolvedAtReturn = -1;
        EXPECT_TRUE(ReturnsWhileRecording(client,
            [&]
            {
                client.ResolveComputeProgramResources(program, resources, true);
                resolvedAtReturn = real.Called("ResolveComputeProgramResources");
            }));
        EXPECT_EQ(resolvedAtReturn, 1) << "performed before it returned";
        // The only number recorded for the resolve is its last argument, true, stored as 1; it
        // replaces the 2, 3, 4 of the dispatch.
        EXPECT_EQ(real.givenValues, (std::vector<int> {1}));
        // The caller's pointer is cleared at once, before the Sync, yet the destroy must still
        // reach the real program, which the check on givenContext below confirms.
        client.DestroyComputeProgram(program);
        EXPECT_EQ(program, nullptr) << "the caller's handle is cleared";
        // A null program is dropped by the client, so the dispatch count stays at the 1 from
        // before.
        client.DispatchComputeProgram(nullptr, 1, 1, 1);
        Sync(client);
        EXPECT_EQ(real.Called("DestroyComputeProgram"), 1);
        EXPECT_EQ(real.givenContext, realProgram);
        EXPECT_EQ(real.Called("DispatchComputeProgram"), 1) << "nothing without a cell";
    }
}
} // namespace
