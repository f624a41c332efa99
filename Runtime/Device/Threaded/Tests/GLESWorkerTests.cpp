/*
 * Draws with the real GL back end on Mesa and checks the pixels that come back. One group of tests
 * writes commands into a ring by hand and lets a worker perform them on the same thread, so each
 * step can be followed without a second thread. The other group runs the same drawing through a
 * direct client and then a threaded one, and expects equal images. All of them need the master
 * context first, then the registered back end, then a device set as the current one, which is
 * unset again before the device goes.
 */
#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxCommandWriter.h"
#include "Runtime/Device/Threaded/GfxDeviceClient.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"
#include "Runtime/Device/Threaded/Tests/WorkerTestSupport.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The GL back end registered over Mesa's ES 3 master context; skipped when EGL cannot make one.
class MesaContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Thread::InitializeMainThreadID();
        // GTEST_SKIP returns from this function only. A derived SetUp that calls this one goes on
        // running and has to ask IsSkipped itself.
        if (!CreateMasterGraphicsContext(3))
            GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
    }
};

// The worker made by Startup over the GL back end on Mesa, fed by hand on the test's thread.
class GLESWorker : public MesaContextTest
{
protected:
    void SetUp() override
    {
        MesaContextTest::SetUp();
        if (IsSkipped())
            return;
        // The ring is in threaded mode although one thread both writes and reads it. A reader that
        // finds nothing would wait for ever, so each RunCommand needs a command that was written
        // and published before it.
        ring.Create(CrossThreadRingBuffer::kModeThreaded, 64 * 1024);
        worker = std::make_unique<GfxDeviceWorker>(kGfxMaxDisplayListDepth, &ring);
        // Startup makes the real device on the calling thread, so its GL calls are made on the
        // test's thread too.
        device = worker->Startup(kGfxRendererOpenGLES3x, false, false);
        ASSERT_NE(device, nullptr);
        SetGfxDevice(device);
    }
    void TearDown() override
    {
        // googletest calls TearDown after a skipped or failed SetUp as well, so the worker may be
        // null here. The current device is unset first, so that it never points at a device whose
        // worker is gone.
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
        // One Publish covers both commands, but each RunCommand performs a single one, hence two
        // calls. A command added here needs another call.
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
        // The payload carries the addresses of two locals. That works because the command is
        // performed before this function returns.
        writer.WriteValue8(GfxCaptureScreenshotPayload {x, y, 1, 1, rgba.data(), &result});
        writer.Publish();
        worker->RunCommand(&ring);
        // The capture is already done at this point, as RunCommand ran on this thread. The wait
        // takes the signal the worker gave, so that none is left over for the next capture.
        worker->WaitForDone();
        EXPECT_EQ(result, 1);
        return rgba;
    }

    // The order of the members matters: the writer is built from the ring and the worker holds its
    // address, so the ring must be made first and destroyed last.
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
    // The scissor stays set through the viewport command that ClearTo writes before its clear.
    // Pixel (1, 1) lies inside the 4 by 4 rectangle and turns blue, while the one near the far
    // corner keeps the red of the first clear.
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
    // Covers x and y from 2 to 5, so the 8 by 8 pixels captured below show both the yellow inside
    // and the blue around it.
    device->SetScissorRect(RectInt {2, 2, 4, 4});
    device->Clear(kGfxClearColor, ColorRGBAf(1, 1, 0, 1), 1.0f, 0, GetDefaultPassContext());
    device->DisableScissor();
    std::vector<uint8_t> rgba(size_t(8 * 8 * 4));
    EXPECT_TRUE(device->CaptureScreenshot(0, 0, 8, 8, rgba.data()));
    SetGfxDevice(nullptr);
    DestroyGfxDevice(device);
    return rgba;
}

// A red triangle over blue, shaded by a GLSL program built through the client: its world puts the
// right angle at (-2, -2) with legs of 3 and the view and projection halve x and y.
std::vector<uint8_t> ShadedTriangleThroughAClient(uint32_t flags, int width, int height)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, flags);
    EXPECT_NE(device, nullptr);
    if (device == nullptr)
        return {};
    SetGfxDevice(device);
    CreateGpuProgramOutput output;
    output.Init();
    GpuProgram* program = device->CreateGpuProgram(
        kGpuProgramGlslEs30, kGLESTestColorProgram, std::strlen(kGLESTestColorProgram), output);
    EXPECT_TRUE(program != nullptr && program->IsSupported() && output.channelBinding != nullptr);
    // Starts as zeros at full size. If the program could not be built, the image still has the
    // expected size and the colour checks fail, rather than an access outside the vector.
    std::vector<uint8_t> rgba(size_t(width * height * 4));
    if (program != nullptr && output.channelBinding != nullptr)
    {
        const float positions[9] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
        VertexBuffer* vertices = device->CreateVertexBuffer();
        device->UpdateBuffer(vertices, kGfxBufferUsageStatic, 0, sizeof(positions), positions, 0);
        VertexChannelsLayout layout {};
        layout.channels[0] = {0, 0, 0, 3};
        VertexDeclaration* declaration = device->GetVertexDeclaration(layout);

        device->SetViewport(RectInt {0, 0, width, height});
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 1, 1), 1.0f, 0, GetDefaultPassContext());
        // With all three matrices the corners land at (-1, -1), (-1, 0.5) and (0.5, -1) in clip
        // space. For example (1, 0) goes to (1, -2) in the world and to (0.5, -1) after the
        // halving. The triangle therefore fills the part of the image where x / width + y / height
        // is below 0.75.
        Matrix4x4f world;
        world.SetTranslate(Vector3f(-2, -2, 0));
        world.Scale(Vector3f(3, 3, 1));
        Matrix4x4f view;
        view.SetIdentity();
        view.Scale(Vector3f(0.5f, 1, 1));
        Matrix4x4f projection;
        projection.SetIdentity();
        projection.Scale(Vector3f(1, 0.5f, 1));
        device->SetViewMatrix(view);
        device->SetWorldMatrix(world);
        device->SetProjectionMatrix(projection);
        int32_t colorId = -1;
        FastPropertyName::Init(colorId, "_Color");
        ShaderPropertySheet sheet(kMemShader);
        sheet.SetVector(colorId, Vector4f(1, 0, 0, 1), false);
        TestSubProgram linked(program, output.parameters);
        // Only the stage at index 1 is filled; the other entries are null.
        ShaderSubProgram* stages[6] = {nullptr, &linked};
        device->SetShadersMainThread(stages, &sheet, nullptr);
        // The stride is 12 bytes, three floats for each position, with no gap between vertices.
        const VertexStreamSource stream {vertices, 12};
        const DeviceDrawRange range {kPrimitiveTriangles, 0, 0, 0, 0, 3, 1};
        device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, *output.channelBinding);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, width, height, rgba.data()));
        device->DeleteBuffer(vertices);
    }
    // Also reached when the checks above failed, so the program may be null here. It has to go
    // before the device that made it.
    device->DestroyGpuProgram(program);
    SetGfxDevice(nullptr);
    DestroyGfxDevice(device);
    // Destroyed after the device, because the draw was given the parameters and the channel
    // binding it holds.
    output.Destroy();
    return rgba;
}

// Rows follow each other without gaps, 4 bytes a pixel. With a width of 100, pixel (10, 2) starts
// at byte (200 + 10) * 4 = 840. The caller must keep x and y inside the image.
std::vector<uint8_t> PixelOf(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const size_t at = size_t((y * width + x) * 4);
    return std::vector<uint8_t>(rgba.begin() + std::ptrdiff_t(at), rgba.begin() + std::ptrdiff_t(at + 4));
}

using GLESClient = MesaContextTest;

TEST_F(GLESClient, AShadedTriangleThroughAThreadedClientHasTheDirectOnesPixels)
{
    const int width = GetMasterBackBufferWidthGLES();
    const int height = GetMasterBackBufferHeightGLES();
    const std::vector<uint8_t> direct = ShadedTriangleThroughAClient(0, width, height);
    const std::vector<uint8_t> threaded = ShadedTriangleThroughAClient(kGfxCreateThreaded, width, height);
    // The threaded client's worker used the master context on its own thread. Making it current
    // here works only once that thread has let go of it.
    EXPECT_TRUE(MakeMasterContextCurrentGLES()) << "the worker's thread gave the context back when it ended";
    ASSERT_EQ(direct.size(), size_t(width * height * 4));
    EXPECT_EQ(threaded, direct);
    const std::vector<uint8_t> red {255, 0, 0, 255};
    const std::vector<uint8_t> blue {0, 0, 255, 255};
    // The sums x / width + y / height of the four points are 0.2, 0.7, 1.2 and 0.7, against the
    // edge at 0.75. The two at 0.7 lie close to the hypotenuse along either axis, so a wrong scale
    // in x or y is likely to show.
    EXPECT_EQ(PixelOf(direct, width, width / 10, height / 10), red);
    EXPECT_EQ(PixelOf(direct, width, width * 6 / 10, height / 10), red);
    EXPECT_EQ(PixelOf(direct, width, width * 6 / 10, height * 6 / 10), blue) << "beyond the hypotenuse";
    EXPECT_EQ(PixelOf(threaded, width, width / 10, height * 6 / 10), red);
}

TEST_F(GLESClient, AThreadedClientDrawsTheSamePixelsAsADirectOne)
{
    const int width = GetMasterBackBufferWidthGLES();
    const int height = GetMasterBackBufferHeightGLES();
    const std::vector<uint8_t> direct = ClearsThroughAClient(0, width, height);
    const std::vector<uint8_t> threaded = ClearsThroughAClient(kGfxCreateThreaded, width, height);
    // 8 * 8 pixels of 4 bytes. This has to be an ASSERT, since an empty vector from a failed
    // client would make the iterators below invalid.
    ASSERT_EQ(direct.size(), 256u);
    EXPECT_EQ(threaded, direct);
    EXPECT_EQ(std::vector<uint8_t>(direct.begin(), direct.begin() + 4), (std::vector<uint8_t> {0, 0, 255, 255}));
    // Pixel (3, 3), at byte 108, is inside the scissor rectangle. The first pixel, checked above,
    // is outside it and keeps the blue.
    const size_t inside = (3 * 8 + 3) * 4;
    EXPECT_EQ(std::vector<uint8_t>(direct.begin() + inside, direct.begin() + inside + 4),
        (std::vector<uint8_t> {255, 255, 0, 255}));
}
} // namespace
