#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxCommandWriter.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The worker made by Startup over the GL back end on Mesa, fed by hand on the test's thread.
class GLESWorker : public testing::Test
{
protected:
    void SetUp() override
    {
        Thread::InitializeMainThreadID();
        if (!CreateMasterGraphicsContext(3))
            GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        ring.Create(CrossThreadRingBuffer::kModeThreaded, 64 * 1024);
        worker = std::make_unique<GfxDeviceWorker>(kGfxMaxDisplayListDepth, &ring);
        device = worker->Startup(kGfxRendererOpenGLES3x, false, false);
        ASSERT_NE(device, nullptr);
        SetGfxDevice(device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        worker.reset();
    }

    void ClearTo(float red, float green, float blue, int width, int height)
    {
        writer.WriteCommand(kGfxCmd_SetViewport);
        writer.WriteValue(RectInt {0, 0, width, height});
        writer.WriteCommand(kGfxCmd_Clear);
        writer.WriteValue(
            GfxClearPayload {kGfxClearColor | kGfxClearDepth | kGfxClearStencil, {red, green, blue, 1}, 1.0f, 0});
        writer.Publish();
        worker->RunCommand(&ring);
        worker->RunCommand(&ring);
    }

    // Read back through the stream, as the client waits for a screenshot.
    std::vector<uint8_t> Pixel(int x, int y)
    {
        std::vector<uint8_t> rgba(4);
        uint8_t result = 0;
        writer.WriteCommand(kGfxCmd_CaptureScreenshot);
        writer.WriteValue8(GfxCaptureScreenshotPayload {x, y, 1, 1, rgba.data(), &result});
        writer.Publish();
        worker->RunCommand(&ring);
        worker->WaitForDone();
        EXPECT_EQ(result, 1);
        return rgba;
    }

    CrossThreadRingBuffer ring;
    GfxCommandWriter writer {ring};
    std::unique_ptr<GfxDeviceWorker> worker;
    GfxDevice* device = nullptr;
};

TEST_F(GLESWorker, ClearsFromTheStreamReachTheBackBuffer)
{
    const int width = GetMasterBackBufferWidthGLES();
    const int height = GetMasterBackBufferHeightGLES();
    ClearTo(1, 0, 0, width, height);
    EXPECT_EQ(Pixel(width / 2, height / 2), (std::vector<uint8_t> {255, 0, 0, 255}));

    // A scissored clear changes only its rectangle.
    writer.WriteCommand(kGfxCmd_SetScissorRect);
    writer.WriteValue(RectInt {0, 0, 4, 4});
    writer.Publish();
    worker->RunCommand(&ring);
    ClearTo(0, 0, 1, width, height);
    EXPECT_EQ(Pixel(1, 1), (std::vector<uint8_t> {0, 0, 255, 255}));
    EXPECT_EQ(Pixel(width - 2, height - 2), (std::vector<uint8_t> {255, 0, 0, 255}));
    EXPECT_FALSE(worker->IsQuit());
}
} // namespace
