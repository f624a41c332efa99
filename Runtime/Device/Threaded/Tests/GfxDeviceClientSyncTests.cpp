#include "Runtime/Device/Threaded/Tests/ClientTestFixture.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <new>
#include <thread>
#include <utility>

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
    void* GetNativeTexturePointer(int32_t textureID) override
    {
        nativeReads.fetch_add(1);
        return reinterpret_cast<void*>(uintptr_t(textureID));
    }
    std::atomic<int> computeReads {0};
    std::atomic<int> nativeReads {0};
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
        // Taking the device waits for the worker to let the context go.
        {"GetNativeTexturePointer",
            [](GfxDeviceClient& client) { EXPECT_EQ(client.GetNativeTexturePointer(9), reinterpret_cast<void*>(9)); },
            [](ReadBackDevice& real) { return real.nativeReads.load(); }},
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

// Counts the operations whose records the client publishes at once, as the worker performs them.
class PerformedDevice : public ContextCountingDevice
{
public:
    static GfxThreadableDevice* Create(int) { return NewGfxDevice<PerformedDevice>(); }
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil,
        const ShaderPassContext& passContext) override
    {
        ContextCountingDevice::Clear(clearFlags, color, depth, stencil, passContext);
        performed.fetch_add(1);
    }
    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override
    {
        performed.fetch_add(1);
        return ContextCountingDevice::CreateBlendState(desc);
    }
    const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override
    {
        performed.fetch_add(1);
        return ContextCountingDevice::CreateStencilState(desc);
    }
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override
    {
        performed.fetch_add(1);
        return ContextCountingDevice::CreateRasterState(desc);
    }
    void SetRenderTargets(const RenderTargetSetup& setup) override
    {
        ContextCountingDevice::SetRenderTargets(setup);
        performed.fetch_add(1);
    }
    void ImmediateBegin(int primitiveType, const VertexChannelBinding* binding) override
    {
        ContextCountingDevice::ImmediateBegin(primitiveType, binding);
        performed.fetch_add(1);
    }
    void ImmediateVertex(float x, float y, float z) override
    {
        ContextCountingDevice::ImmediateVertex(x, y, z);
        performed.fetch_add(1);
    }
    void GrabIntoRenderTexture(
        RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width, int height) override
    {
        ContextCountingDevice::GrabIntoRenderTexture(color, depth, x, y, width, height);
        performed.fetch_add(1);
    }
    std::atomic<int> performed {0};
};

// A clear, a new state object, a target change, an immediate begin or vertex and a grab are
// published with their record: the worker performs each while nothing follows it.
TEST_F(ClientTest, PublishingCommandsReachTheWorkerWithoutALaterCommand)
{
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &PerformedDevice::Create);
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    PerformedDevice& real = static_cast<PerformedDevice&>(Real(client));
    WaitThroughFence(client);
    RenderSurfaceBase* color = client.GetBackBufferColorSurface();
    RenderSurfaceBase* depth = client.GetBackBufferDepthSurface();
    BlendStateDesc blend;
    blend.sourceColor = uint8_t(5);
    StencilStateDesc stencil;
    stencil.enabled = 1;
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"Clear", [&] { client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, GetDefaultPassContext()); }},
        {"CreateBlendState", [&] { client.CreateBlendState(blend); }},
        {"CreateStencilState", [&] { client.CreateStencilState(stencil); }},
        {"CreateRasterState", [&] { client.CreateRasterState(RasterStateDesc {kCullOff, 3, 0.5f}); }},
        {"SetRenderTargets",
            [&]
            {
                RenderTargetSetup setup {};
                setup.colorCount = 1;
                setup.color[0] = color;
                setup.depthSurface = depth;
                client.SetRenderTargets(setup);
            }},
        {"ImmediateBegin", [&] { client.ImmediateBegin(0, nullptr); }},
        {"ImmediateVertex", [&] { client.ImmediateVertex(1, 2, 3); }},
        {"GrabIntoRenderTexture", [&] { client.GrabIntoRenderTexture(color, depth, 0, 0, 4, 4); }},
    };
    for (const auto& [name, call] : operations)
    {
        const int before = real.performed.load();
        call();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (real.performed.load() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(real.performed.load(), before + 1) << name;
    }
    client.ImmediateEnd();
}

// Remembers whether the thread that let it go was the one that made it.
class HandedOverData : public ThreadSharedObject
{
public:
    HandedOverData(std::atomic<int>& destroyedOnMaker, std::atomic<int>& destroyed)
        : m_OnMaker(destroyedOnMaker)
        , m_Destroyed(destroyed)
    {
    }
    ~HandedOverData() override
    {
        if (std::this_thread::get_id() == m_Maker)
            m_OnMaker.fetch_add(1);
        m_Destroyed.fetch_add(1);
    }

private:
    std::thread::id m_Maker = std::this_thread::get_id();
    std::atomic<int>& m_OnMaker;
    std::atomic<int>& m_Destroyed;
};

// A shared mesh, texture or job record handed back to a threaded client goes with the stream,
// after the records before it that read its bytes by reference; a direct client releases it at
// once. Each is released once, on its own label.
TEST_F(ClientTest, HandedOverReferencesAreDroppedByTheWorkerWhenThreaded)
{
    using Release = void (GfxDevice::*)(ThreadSharedObject*);
    const std::pair<Release, MemoryLabel> kinds[] = {{&GfxDevice::ReleaseSharedMeshData, kMemVertexData},
        {&GfxDevice::ReleaseSharedTextureData, kMemTexture}, {&GfxDevice::ReleaseAsyncCommandArg, kMemTempJobAlloc}};
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        GfxDeviceClient& client = NewClient(flags);
        std::atomic<int> onMaker {0};
        std::atomic<int> destroyed {0};
        for (const auto& [release, label] : kinds)
        {
            void* memory = MallocLabeled(sizeof(HandedOverData), 16, label, 0, __FILE__, __LINE__);
            (client.*release)(new (memory) HandedOverData(onMaker, destroyed));
        }
        WaitThroughFence(client);
        EXPECT_EQ(destroyed.load(), 3) << "flags " << flags;
        EXPECT_EQ(onMaker.load(), flags == 0 ? 3 : 0) << "flags " << flags;
    }
}
} // namespace
