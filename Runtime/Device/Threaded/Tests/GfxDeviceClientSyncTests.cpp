#include "Runtime/Device/Threaded/Tests/ClientTestFixture.h"

#include "Runtime/Image/ImageReference.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace
{
// Answers the read-back operations with values of its own, so a caller sees whether its result
// cell was written.
class ReadBackDevice : public ContextCountingDevice
{
public:
    static GfxThreadableDevice* Create(int) { return NewGfxDevice<ReadBackDevice>(); }
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override
    {
        RecordingGfxDevice::CaptureScreenshot(x, y, width, height, rgba32);
        memset(rgba32, 0xA5, size_t(width) * size_t(height) * 4);
        return true;
    }
    bool ReadbackImage(
        ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY) override
    {
        RecordingGfxDevice::ReadbackImage(image, x, y, width, height, destinationX, destinationY);
        memset(image.GetImageData(), 0x5A, size_t(image.GetRowBytes()) * size_t(image.GetHeight()));
        return true;
    }
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override
    {
        computeReads.fetch_add(1);
        memset(destination, int(id), size);
    }
    std::atomic<int> computeReads {0};
};

// Waits for the worker without a finish of its own (which would count as one).
void WaitThroughFence(GfxDeviceClient& client)
{
    client.WaitOnCPUFence(client.InsertCPUFence());
}

struct SynchronousCase
{
    const char* name;
    // Calls the operation and checks its result; the real device's count of it.
    std::function<void(GfxDeviceClient&)> call;
    std::function<int(ReadBackDevice&)> count;
};

// A synchronous operation while a list is recorded is performed at once on the live stream (or
// the real device) and returns its result, rather than waiting for a list nobody performs yet;
// performing the list afterwards does not do it again.
TEST_F(ClientTest, SynchronousReadsWhileRecordingArePerformedAtOnce)
{
    const SynchronousCase cases[] = {
        {"FinishRendering", [](GfxDeviceClient& client) { client.FinishRendering(); },
            [](ReadBackDevice& real) { return real.Count("FinishRendering"); }},
        {"CaptureScreenshot",
            [](GfxDeviceClient& client)
            {
                uint8_t rgba[2 * 2 * 4] = {};
                EXPECT_TRUE(client.CaptureScreenshot(0, 0, 2, 2, rgba));
                EXPECT_EQ(rgba[15], 0xA5);
            },
            [](ReadBackDevice& real) { return real.Count("CaptureScreenshot"); }},
        {"ReadbackImage",
            [](GfxDeviceClient& client)
            {
                uint8_t pixels[4 * 4 * 4] = {};
                ImageReference image(4, 4, 16, kTexFormatRGBA32, pixels);
                EXPECT_TRUE(client.ReadbackImage(image, 0, 0, 4, 4, 0, 0));
                EXPECT_EQ(pixels[63], 0x5A);
            },
            [](ReadBackDevice& real) { return real.Count("ReadbackImage"); }},
        {"GetComputeBufferData",
            [](GfxDeviceClient& client)
            {
                uint8_t data[12] = {};
                client.GetComputeBufferData(7, data, sizeof(data));
                EXPECT_EQ(data[11], 7);
            },
            [](ReadBackDevice& real) { return real.computeReads.load(); }},
    };
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &ReadBackDevice::Create);
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
        for (const SynchronousCase& test : cases)
        {
            SCOPED_TRACE(testing::Message() << test.name << " flags " << flags);
            GfxDeviceClient& client = NewClient(flags);
            ReadBackDevice& real = static_cast<ReadBackDevice&>(Real(client));
            WaitThroughFence(client);
            const int before = test.count(real);
            ASSERT_TRUE(client.BeginRecording());
            int atReturn = -1;
            EXPECT_TRUE(ReturnsWhileRecording(client,
                [&]
                {
                    test.call(client);
                    atReturn = test.count(real);
                }));
            EXPECT_EQ(atReturn, before + 1) << "performed before it returned";
            WaitThroughFence(client);
            EXPECT_EQ(test.count(real), before + 1) << "not again from the list";
            EXPECT_EQ(client.GetRecordingDepth(), 0);
        }
}
} // namespace
