#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxCommandWriter.h"
#include "Runtime/Device/Threaded/GfxDeviceClient.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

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

namespace
{
// The same clears through a threaded client and a direct one give the same pixels on Mesa.
std::vector<uint8_t> ClearsThroughAClient(uint32_t flags, int width, int height)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, flags);
    EXPECT_NE(device, nullptr);
    if (device == nullptr)
        return {};
    SetGfxDevice(device);
    device->SetViewport(RectInt {0, 0, width, height});
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, GetDefaultPassContext());
    device->SetScissorRect(RectInt {2, 2, 4, 4});
    device->Clear(kGfxClearColor, ColorRGBAf(1, 1, 0, 1), 1.0f, 0, GetDefaultPassContext());
    device->DisableScissor();
    std::vector<uint8_t> rgba(size_t(8 * 8 * 4));
    EXPECT_TRUE(device->CaptureScreenshot(0, 0, 8, 8, rgba.data()));
    SetGfxDevice(nullptr);
    DestroyGfxDevice(device);
    return rgba;
}

TEST(GLESClient, AThreadedClientDrawsTheSamePixelsAsADirectOne)
{
    Thread::InitializeMainThreadID();
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    RegisterGfxDeviceGLES();
    SetHostRenderingApi(kHostRenderingApiOpenGLES3);
    const int width = GetMasterBackBufferWidthGLES();
    const int height = GetMasterBackBufferHeightGLES();
    const std::vector<uint8_t> direct = ClearsThroughAClient(0, width, height);
    const std::vector<uint8_t> threaded = ClearsThroughAClient(kGfxCreateThreaded, width, height);
    ASSERT_EQ(direct.size(), 256u);
    EXPECT_EQ(threaded, direct);
    EXPECT_EQ(std::vector<uint8_t>(direct.begin(), direct.begin() + 4), (std::vector<uint8_t> {0, 0, 255, 255}));
    const size_t inside = (3 * 8 + 3) * 4;
    EXPECT_EQ(std::vector<uint8_t>(direct.begin() + inside, direct.begin() + inside + 4),
        (std::vector<uint8_t> {255, 255, 0, 255}));
}
} // namespace
