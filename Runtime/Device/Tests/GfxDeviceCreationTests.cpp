/*
 * Checks how a graphics device is chosen, created, installed and replaced, with recording devices
 * standing behind the renderer ids. A test sets the host API and calls InitializeGfxDevice through
 * the fixture's Create, then looks at the global device accessors, the player loop services and
 * the texture map. All of these are process-wide, so the fixture saves the services before a test
 * and puts the globals back after it. The last test adds a render thread with a real device of its
 * own.
 */
#include "Platform/System/ProcessorCount.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/Device/AsyncUploadManager.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/TextureIdMap.h"
#include "Runtime/Player/PlayerLoopServices.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Recording devices for every renderer id; each test leaves no device installed.
class GfxDeviceCreation : public testing::Test
{
protected:
    // The services are kept as a copy, because installing a device replaces the global entries and
    // TearDown needs the earlier ones.
    void SetUp() override
    {
        m_Services = GetPlayerLoopServices();
        RegisterRecordingGfxDevices();
        RecordingGfxDevice::s_InitSucceeds = true;
    }
    void TearDown() override
    {
        // Create collects the devices, including those that were never installed or were replaced
        // by a later one, so tests need not destroy them.
        for (GfxDevice* device : m_Created)
            DestroyGfxDevice(device);
        SetGfxDevice(nullptr);
        SetPlayerLoopServices(m_Services);
        SetHostRenderingApi(kHostRenderingApiNone);
        UnregisterRecordingGfxDevices();
        RecordingGfxDevice::s_InitSucceeds = true;
    }
    GfxDevice* Create(int hostApi, uint32_t flags = 0)
    {
        // The host API must be set first, since InitializeGfxDevice takes no renderer argument and
        // picks one from this setting.
        SetHostRenderingApi(hostApi);
        GfxDevice* device = InitializeGfxDevice(flags);
        if (device != nullptr)
            m_Created.push_back(device);
        return device;
    }

    PlayerLoopServices m_Services;
    std::vector<GfxDevice*> m_Created;
};

int s_BeforeCreationCalls = 0;
// Starts as true so that a callback that never ran cannot pass for one that saw no device.
bool s_DeviceExistedBeforeCreation = true;
void CountBeforeCreation()
{
    ++s_BeforeCreationCalls;
    s_DeviceExistedBeforeCreation = HasGfxDevice();
}
} // namespace

TEST_F(GfxDeviceCreation, HostApiChoosesTheRendererAndTheInstalledDevice)
{
    struct Case
    {
        int hostApi;
        int32_t renderer;
        int initLevel; // 0: not initialised by the factory
    };
    const Case cases[] = {
        {kHostRenderingApiOpenGLES2, kGfxRendererOpenGLES20, 1},
        {kHostRenderingApiOpenGLES3, kGfxRendererOpenGLES3x, 2},
        {kHostRenderingApiMetal, kGfxRendererMetal, 0},
    };
    for (const Case& c : cases)
    {
        // The level is static and would carry over: without this reset the Metal case, which
        // expects 0, would read the 2 left by OpenGL ES 3.
        RecordingGfxDevice::s_LastInitLevel = 0;
        GfxDevice* device = Create(c.hostApi);
        ASSERT_NE(device, nullptr) << c.hostApi;
        EXPECT_EQ(device->GetRenderer(), c.renderer) << c.hostApi;
        EXPECT_EQ(RecordingGfxDevice::s_LastInitLevel, c.initLevel) << c.hostApi;
        EXPECT_TRUE(HasGfxDevice());
        EXPECT_EQ(GetGfxDevice(), device);
        EXPECT_EQ(GetGfxDeviceNoCheck(), device);
        EXPECT_EQ(GetRealGfxDevice(), device) << "no render thread: the real device is the main device";
        EXPECT_TRUE(device->IsThreadable());
    }
    bool otherThreadIsRenderThread = false;
    // Joining before the read makes the result visible here. With no render thread registered, a
    // second thread also counts as the device thread.
    std::thread([&] { otherThreadIsRenderThread = IsRealGfxDeviceThread(); }).join();
    EXPECT_TRUE(otherThreadIsRenderThread);
    EXPECT_TRUE(IsRealGfxDeviceThread());
}

TEST_F(GfxDeviceCreation, NoDeviceForAnUnknownApiOrAFailedInit)
{
    // The cast gives the list a single element type, which the braces need in order to compile.
    for (int hostApi : {int(kHostRenderingApiNone), 1, 5, -3})
    {
        EXPECT_EQ(Create(hostApi), nullptr) << hostApi;
        EXPECT_FALSE(HasGfxDevice()) << hostApi;
        EXPECT_EQ(GetGfxDevice(), nullptr);
    }
    // The API is valid this time, so the failure comes after a device was built. The player loop
    // services must still be the ones saved in SetUp.
    RecordingGfxDevice::s_InitSucceeds = false;
    EXPECT_EQ(Create(kHostRenderingApiOpenGLES3), nullptr) << "the half-built device is destroyed";
    EXPECT_FALSE(HasGfxDevice());
    EXPECT_EQ(GetPlayerLoopServices().beginFrame, m_Services.beginFrame) << "no global changed";
}

TEST_F(GfxDeviceCreation, ADeviceCreatedWithoutInstallingIsOnlyReturned)
{
    GfxDevice* device = Create(kHostRenderingApiOpenGLES3, kGfxCreateDoNotInstall);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererOpenGLES3x);
    EXPECT_FALSE(HasGfxDevice());
    EXPECT_EQ(GetGfxDevice(), nullptr);
}

TEST_F(GfxDeviceCreation, BeforeCreationCallbacksRunFirst)
{
    s_BeforeCreationCalls = 0;
    s_DeviceExistedBeforeCreation = true;
    // The callback list is global, so the function is unregistered right after the creation and
    // does not run for later tests.
    GetGlobalCallbacks().graphicsDeviceCreated.Register(&CountBeforeCreation);
    Create(kHostRenderingApiOpenGLES2);
    GetGlobalCallbacks().graphicsDeviceCreated.Unregister(&CountBeforeCreation);
    EXPECT_EQ(s_BeforeCreationCalls, 1);
    EXPECT_FALSE(s_DeviceExistedBeforeCreation);
}

TEST_F(GfxDeviceCreation, FlagsAskForTheRealDeviceDirectly)
{
    ASSERT_NE(Create(kHostRenderingApiOpenGLES3, kGfxCreatePassThrough), nullptr);
    const uint32_t flags = GetLastGfxCreationFlags();
    EXPECT_NE(flags & kGfxCreateNoClient, 0u);
    EXPECT_NE(flags & kGfxCreatePassThrough, 0u);
    // The expected value depends on the machine: a single processor or a non-interactive session
    // gives an unthreaded device.
    const bool threaded = GetProcessorCount() > 1 && IsInteractiveSession();
    EXPECT_EQ((flags & kGfxCreateThreaded) != 0, threaded);
}

TEST_F(GfxDeviceCreation, TheInstalledDeviceServesThePlayerLoopAndTheTextureMap)
{
    GfxDevice* device = Create(kHostRenderingApiOpenGLES3);
    ASSERT_NE(device, nullptr);
    const PlayerLoopServices& services = GetPlayerLoopServices();
    ASSERT_NE(services.beginFrame, nullptr);
    services.beginFrame();
    EXPECT_TRUE(services.isInsideFrame());
    services.endFrame();
    EXPECT_FALSE(device->IsInsideFrame());
    EXPECT_EQ(services.presentTimingQuery(), 1) << "statistics complete at the frame's end";
    services.setInvertProjection(true);
    EXPECT_TRUE(device->GetInvertProjectionMatrix());
    services.setSRGBWrite(true);
    EXPECT_TRUE(services.getSRGBWrite());
    EXPECT_TRUE(services.isDeviceValid());
    EXPECT_TRUE(services.recoverDevice());
    services.present();
    EXPECT_EQ(static_cast<RecordingGfxDevice*>(device)->Count("PresentFrame"), 1);
    services.setDynamicVertexBufferFrame(0x12345); // the dynamic VBO is made on first use
    EXPECT_EQ(RecordingGfxDevice::s_DynamicVBOCount, 1);
    EXPECT_EQ(static_cast<RecordingGfxDevice*>(device)->Recorder().m_ResetFrames, std::vector<uint32_t> {0x2345})
        << "the frame index cut to 16 bits";
    EXPECT_EQ(services.applyAsyncUploadSettings, &ProcessAsyncUploadsFromQualitySettings);
    services.applyAsyncUploadSettings(2, 4); // nothing submitted: the queue stays idle

    TextureIdMap* map = GetTextureIdMap();
    ASSERT_NE(map, nullptr);
    // Only the address matters; it stands for a native texture handle and is compared, not read.
    int native = 0;
    device->RegisterNativeTexture(500, &native);
    ASSERT_NE(map->Find(500), nullptr);
    EXPECT_EQ(map->Find(500)->value, &native);
    device->UnregisterNativeTexture(500);
    EXPECT_EQ(map->Find(500), nullptr);
}

TEST_F(GfxDeviceCreation, ARegisteredRenderThreadOwnsTheRealDevice)
{
    GfxDevice* main = Create(kHostRenderingApiOpenGLES3);
    ASSERT_NE(main, nullptr);
    // Made without Create, so it is not in m_Created; DestroyRealGfxDevice below disposes of it.
    GfxDevice* real = CreateRecordingGfxDevice(kGfxRendererMetal);
    bool onRenderThread = false;
    std::thread(
        [&]
        {
            // The thread that makes this call becomes the render thread, which is why it runs
            // inside the new thread and not on the main one.
            SetRealGfxDevice(real);
            onRenderThread = IsRealGfxDeviceThread();
        })
        .join();
    EXPECT_TRUE(onRenderThread);
    EXPECT_FALSE(IsRealGfxDeviceThread()) << "the main thread is not the render thread";
    EXPECT_EQ(GetRealGfxDevice(), real);
    EXPECT_EQ(GetGfxDevice(), main);
    // With the real device gone, the lookup falls back to the main device and the main thread
    // counts as the device thread again.
    DestroyRealGfxDevice();
    EXPECT_EQ(GetRealGfxDevice(), main);
    EXPECT_TRUE(IsRealGfxDeviceThread());
}
