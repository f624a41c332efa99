#pragma once

#include "Platform/MetalFake/MetalDevice.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Metal/MetalHostHooks.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

inline RenderTargetSetup TargetsOf(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.depthSurface = depth;
    return setup;
}

// A host around the stand-in Metal device: its device and queue are the host's, its main
// display is 640 x 480 with a colour texture and depth and stencil textures.
class MetalDeviceTest : public testing::Test
{
public:
    // The hook lambdas capture nothing and CaptureConsole is static, so this pointer is their only
    // way to the running fixture.
    static inline MetalDeviceTest* s_Current = nullptr;

protected:
    void SetUp() override
    {
        // Set before the hooks and the console handler are installed, since both dereference it
        // without a check.
        s_Current = this;
        m_Console.clear();
        m_Metal = std::make_shared<mtl::Device>("Test GPU");
        m_Queue = m_Metal->newCommandQueue();
        m_Color.width = 640;
        m_Color.height = 480;
        m_Color.samples = 1;
        m_Color.dimension = 2;
        m_Color.isColor = true;
        m_Color.isBackBuffer = true;
        m_Color.texture = NewTexture(mtl::kPixelFormatBGRA8Unorm, 640, 480);
        m_Depth.width = 640;
        m_Depth.height = 480;
        m_Depth.samples = 1;
        m_Depth.dimension = 2;
        m_Depth.isBackBuffer = true;
        m_Depth.texture = NewTexture(mtl::kPixelFormatDepth32Float, 640, 480);
        // Stencil lives in a second texture beside the 32-bit float depth, so the depth surface
        // carries two textures.
        m_Depth.secondTexture = NewTexture(mtl::kPixelFormatStencil8, 640, 480);
        // Hooks and console handler go in before the device is created, so calls made during
        // creation already reach the fixture.
        SetMetalHostHooks(Hooks());
        SetConsoleHandler(&CaptureConsole);
        m_Device = static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice(kGfxRendererMetal));
        ASSERT_NE(m_Device, nullptr);
        SetRealGfxDevice(m_Device);
    }

    void TearDown() override
    {
        // The device is unpublished before it is destroyed, so the global pointer never refers to
        // a dead device.
        SetRealGfxDevice(nullptr);
        DestroyGfxDevice(m_Device);
        MetalGlobalState& state = GetMetalState();
        state.commandBuffer.reset();
        state.setup = RenderTargetSetup();
        state.defaultColor = RenderSurfaceMetal();
        state.defaultDepth = RenderSurfaceMetal();
        state.device = nullptr;
        state.queue = nullptr;
        state.frameNumber.store(0);
        // The completed frame starts one behind frame number 0, so the next test does not begin
        // with frame 0 counted as finished.
        state.completedFrame.store(-1);
        SetConsoleHandler(nullptr);
        SetMetalHostHooks(MetalHostHooks());
        SetMetalGpuProgramFactory(nullptr);
        // Cleared last: until the handler and hooks above are replaced, a late call would still
        // dereference it.
        s_Current = nullptr;
    }

    MetalHostHooks Hooks()
    {
        MetalHostHooks hooks;
        hooks.getMetalDevice = []() -> void* { return s_Current->m_Metal.get(); };
        hooks.getCommandQueue = []() { return s_Current->m_Queue.get(); };
        // Read at call time, so a test can change m_IOS81 after SetUp and later queries see the
        // new value.
        hooks.isIOS81OrLater = []() { return s_Current->m_IOS81; };
        hooks.getScreenSize = [](uint32_t& width, uint32_t& height)
        {
            width = 640;
            height = 480;
        };
        hooks.getMainDisplaySurfaces = [](RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
        {
            color = &s_Current->m_Color;
            depth = &s_Current->m_Depth;
        };
        hooks.present = [](const RadirFrameStats& stats) { s_Current->m_Presented.push_back(stats); };
        hooks.drawClearQuad = [](uint32_t flags, const ColorRGBAf&, const ShaderPassContext&)
        { s_Current->m_ClearQuads.push_back(flags); };
        return hooks;
    }

    mtl::TextureRef NewTexture(uint64_t format, int width, int height, int samples = 1)
    {
        mtl::TextureDescriptor desc;
        desc.pixelFormat = format;
        desc.width = width;
        desc.height = height;
        desc.sampleCount = samples;
        return m_Metal->newTextureWithDescriptor(desc);
    }

    // A render texture's colour surface.
    RenderSurfaceMetal ColorTarget(uint64_t format, int width, int height, int samples = 1)
    {
        RenderSurfaceMetal surface;
        surface.width = width;
        surface.height = height;
        surface.samples = samples;
        surface.dimension = 2;
        surface.isColor = true;
        surface.texture = NewTexture(format, width, height, samples);
        return surface;
    }

    void StartFrame()
    {
        // The display surfaces are handed over before BeginFrame opens the frame on the device.
        MetalFrameStart(&m_Color, &m_Depth);
        m_Device->BeginFrame();
    }

    mtl::CommandBuffer& Commands() { return *MetalCurrentCommandBuffer(); }
    // Needs a current command buffer with at least one render encoder in it, so a test draws
    // before calling this.
    mtl::RenderCommandEncoder& LastEncoder() { return *Commands().renderEncoders.back(); }

    static int CaptureConsole(int, const char* format, va_list args)
    {
        char buffer[4096];
        // A message longer than 4095 characters is cut to fit the buffer. Messages are appended to
        // one string, so a test can search everything logged since SetUp.
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        s_Current->m_Console += buffer;
        return 0;
    }

    std::shared_ptr<mtl::Device> m_Metal;
    mtl::CommandQueueRef m_Queue;
    RenderSurfaceMetal m_Color;
    RenderSurfaceMetal m_Depth;
    GfxDeviceMetal* m_Device = nullptr;
    bool m_IOS81 = true;
    std::string m_Console;
    std::vector<RadirFrameStats> m_Presented;
    std::vector<uint32_t> m_ClearQuads;
    ShaderPassContext m_PassContext;
};
