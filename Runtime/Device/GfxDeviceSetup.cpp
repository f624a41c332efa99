/*
 * Creates the graphics device for the API the host selected, installs it as the main device and
 * tears it down again. A creator must be registered and the host API set before
 * InitializeGfxDevice, which maps the API to a renderer id and looks its creator up. The player
 * loop then reaches the device through a table of function pointers. Those wrappers fetch the main
 * device at each call without a null check, so the table is filled after SetGfxDevice and its
 * device entries are cleared before the device is destroyed. A render thread may register a
 * separate real device, kept in atomics beside the main pointer.
 */
#include "Runtime/Device/GfxDeviceSetup.h"

#include "Platform/System/PhysicalMemory.h"
#include "Platform/System/ProcessorCount.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/AsyncUploadManager.h"
#include "Runtime/Device/GfxThreadableDevice.h"
#include "Runtime/Device/TextureIdMap.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialization/Loading/LoadOperation.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <atomic>

namespace
{
constexpr int kMaxRendererID = 32;

GfxDeviceCreator s_DeviceCreators[kMaxRendererID] = {};
GfxDeviceHooks s_DeviceHooks;
int s_HostRenderingApi = kHostRenderingApiNone;
uint32_t s_LastCreationFlags = 0;

GfxDevice* s_MainDevice = nullptr;
// Registered by a render thread that takes the device over; none in this engine's start-up.
std::atomic<GfxDevice*> s_RealDevice {nullptr};
// Means something only while s_RealDevice is set; IsRealGfxDeviceThread does not look at it
// otherwise.
std::atomic<ThreadID> s_RenderThread {};
GfxThreadingMode s_ThreadingMode = kGfxThreadingAutomatic;
int s_ClientMode = kGfxClientFailed;

int RendererForHostApi(int api)
{
    switch (api)
    {
    case kHostRenderingApiOpenGLES2:
        return kGfxRendererOpenGLES20;
    case kHostRenderingApiOpenGLES3:
        return kGfxRendererOpenGLES3x;
    case kHostRenderingApiMetal:
        return kGfxRendererMetal;
    // An API without a case here yields a renderer that CreateRealGfxDevice does not build, so
    // start-up then returns no device.
    default:
        return kGfxRendererNull;
    }
}

int GLESApiLevelForRenderer(int renderer)
{
    if (renderer == kGfxRendererOpenGLES20)
        return 1;
    if (renderer == kGfxRendererOpenGLCore)
        return 13;
    // A host value from 2 to 5 is lowered by one, so 3 gives 2; a value outside that range gives
    // 4.
    return s_HostRenderingApi >= 2 && s_HostRenderingApi <= 5 ? s_HostRenderingApi - 1 : 4;
}

GfxDeviceCreator CreatorFor(int renderer)
{
    return renderer >= 0 && renderer < kMaxRendererID ? s_DeviceCreators[renderer] : nullptr;
}

// The player loop's calls into the installed device.
void DeviceBeginFrame()
{
    GetGfxDevice()->BeginFrame();
}
void DeviceEndFrame()
{
    GetGfxDevice()->EndFrame();
}
void DevicePresentFrame()
{
    GetGfxDevice()->PresentFrame();
}
bool DeviceIsInsideFrame()
{
    return GetGfxDevice()->IsInsideFrame();
}
int DevicePresentTiming()
{
    return GetGfxDevice()->HasDelayedFrameStats() ? 1 : 0;
}
void DeviceResetFrameStats()
{
    GetGfxDevice()->ResetFrameStats();
}
void DeviceInvalidateState()
{
    GetGfxDevice()->InvalidateState();
}
bool DeviceIsValid()
{
    return GetGfxDevice()->IsValidState();
}
bool DeviceRecover()
{
    return GetGfxDevice()->HandleInvalidState();
}
void DeviceFinishRendering()
{
    GetGfxDevice()->FinishRendering();
}
void DeviceSetInvertProjection(bool inverted)
{
    GetGfxDevice()->SetInvertProjectionMatrix(inverted);
}
bool DeviceGetSRGBWrite()
{
    return GetGfxDevice()->GetSRGBWrite();
}
void DeviceSetSRGBWrite(bool enabled)
{
    GetGfxDevice()->SetSRGBWrite(enabled);
}
void DeviceSelectDisplay(int displayIndex)
{
    GetGfxDevice()->SetActiveDisplay(displayIndex);
}
void DeviceEndDynamicVBOFrame(int frame)
{
    GetGfxDevice()->EndDynamicVBOFrame(uint32_t(frame));
}

// The preload's side of streamed textures: a loaded Texture2D starts its upload on the loading
// thread and joins the live objects once the queue has finished it.
uint64_t PreloadRequestUpload(Object& texture, uint64_t& request)
{
    AsyncUploadRequest* started = nullptr;
    uint32_t counter = 0;
    // Zero tells the caller that no upload began, and request then keeps its old value.
    if (!TryStartAsyncUpload(texture, started, counter) || started == nullptr)
        return 0;
    request = uint64_t(reinterpret_cast<uintptr_t>(started));
    return counter;
}

bool PreloadIsUploadDone(uint64_t request, uint64_t fence)
{
    // The fence came from a 32-bit counter, so narrowing it loses nothing.
    return IsAsyncUploadDone(reinterpret_cast<const AsyncUploadRequest*>(uintptr_t(request)), uint32_t(fence));
}

const AsyncUploadHooks kPreloadUploadHooks
    = {&PreloadRequestUpload, &PreloadIsUploadDone, &ProcessAsyncUploadsWithCurrentQuality};

void InstallDevicePlayerLoopServices()
{
    // The current table is read, changed and written back, so entries that other code has set
    // survive.
    PlayerLoopServices services = GetPlayerLoopServices();
    services.beginFrame = &DeviceBeginFrame;
    services.endFrame = &DeviceEndFrame;
    services.present = &DevicePresentFrame;
    services.isInsideFrame = &DeviceIsInsideFrame;
    services.presentTimingQuery = &DevicePresentTiming;
    services.resetFrameStats = &DeviceResetFrameStats;
    services.invalidateDeviceState = &DeviceInvalidateState;
    services.isDeviceValid = &DeviceIsValid;
    services.recoverDevice = &DeviceRecover;
    services.finishRendering = &DeviceFinishRendering;
    services.setInvertProjection = &DeviceSetInvertProjection;
    services.getSRGBWrite = &DeviceGetSRGBWrite;
    services.setSRGBWrite = &DeviceSetSRGBWrite;
    services.selectDeviceDisplay = &DeviceSelectDisplay;
    services.setDynamicVertexBufferFrame = &DeviceEndDynamicVBOFrame;
    services.applyAsyncUploadSettings = &ProcessAsyncUploadsFromQualitySettings;
    SetPlayerLoopServices(services);
    SetAsyncUploadHooks(&kPreloadUploadHooks);
}

void RemoveDevicePlayerLoopServices()
{
    PlayerLoopServices services = GetPlayerLoopServices();
    services.beginFrame = nullptr;
    services.endFrame = nullptr;
    services.present = nullptr;
    services.isInsideFrame = nullptr;
    services.presentTimingQuery = nullptr;
    services.resetFrameStats = nullptr;
    services.invalidateDeviceState = nullptr;
    services.isDeviceValid = nullptr;
    services.recoverDevice = nullptr;
    services.finishRendering = nullptr;
    services.setInvertProjection = nullptr;
    services.getSRGBWrite = nullptr;
    services.setSRGBWrite = nullptr;
    services.selectDeviceDisplay = nullptr;
    services.setDynamicVertexBufferFrame = nullptr;
    SetPlayerLoopServices(services);
}

// What the player settings ask of the device: whether one exists and whether it can show the
// linear colour space (the capability record's sRGB flag).
void InstallPlayerSettingsGraphicsHooks()
{
    PlayerSettingsGraphicsHooks hooks = GetPlayerSettingsGraphicsHooks();
    // The lambdas look up the device and its capabilities when called, so the answers follow a
    // later shutdown or restart.
    hooks.isDeviceCreated = [] { return HasGfxDevice(); };
    hooks.supportsSRGB = [] { return GetGraphicsCaps().gfxFlagsBit9; };
    SetPlayerSettingsGraphicsHooks(hooks);
}

void CallDeviceHook(void (*hook)())
{
    if (hook != nullptr)
        hook();
}
} // namespace

// An id outside 0 to 31 is ignored without notice. A null creator empties the slot, which is how
// UnregisterGfxDeviceCreator works.
void RegisterGfxDeviceCreator(int renderer, GfxDeviceCreator creator)
{
    if (renderer >= 0 && renderer < kMaxRendererID)
        s_DeviceCreators[renderer] = creator;
}

void UnregisterGfxDeviceCreator(int renderer)
{
    RegisterGfxDeviceCreator(renderer, nullptr);
}

void SetGfxDeviceHooks(const GfxDeviceHooks& hooks)
{
    s_DeviceHooks = hooks;
}

void SetHostRenderingApi(int api)
{
    // Read when a device is created; changing it later leaves a running device as it is.
    s_HostRenderingApi = api;
}

int GetSelectedRenderingApi()
{
    return s_HostRenderingApi;
}

GfxDevice* CreateRealGfxDevice(int renderer, bool)
{
    GfxDeviceCreator creator = CreatorFor(renderer);
    if (creator == nullptr)
        return nullptr;
    switch (renderer)
    {
    case kGfxRendererOpenGLES20:
    case kGfxRendererOpenGLES3x:
    case kGfxRendererOpenGLCore:
    {
        GfxThreadableDevice* device = creator(renderer);
        if (device == nullptr)
            return nullptr;
        // The OpenGL devices need a second step that can fail, and the object is then destroyed
        // here so that the caller sees only null.
        if (!device->Init(GLESApiLevelForRenderer(renderer)))
        {
            DestroyGfxDevice(device);
            return nullptr;
        }
        return device;
    }
    case kGfxRendererMetal:
        return creator(renderer);
    default:
        return nullptr;
    }
}

GfxDevice* InitializeGfxDevice(uint32_t flags)
{
    GetGlobalCallbacks().graphicsDeviceCreated.Invoke();

    s_ThreadingMode = kGfxThreadingAutomatic;
    bool threaded = s_ThreadingMode == kGfxThreadingAlways;
    if (s_ThreadingMode == kGfxThreadingAutomatic)
        threaded = GetProcessorCount() > 1 && IsInteractiveSession();

    const int renderer = RendererForHostApi(s_HostRenderingApi);
    // Every renderer gets the real device directly: no client device, no worker thread.
    const uint32_t creationFlags = flags | (threaded ? kGfxCreateThreaded : 0u) | kGfxCreateNoClient;
    // Stored before creation, so GetLastGfxCreationFlags also reports an attempt that failed.
    s_LastCreationFlags = creationFlags;
    GfxDevice* device = CreateRealGfxDevice(renderer, (creationFlags & kGfxCreatePassThrough) != 0);
    if (device == nullptr)
        return nullptr;

    // With kGfxCreateDoNotInstall the device reaches the caller only as the return value:
    // GetGfxDevice keeps its former answer and ShutdownGfxDevice will not destroy this device, yet
    // the setup below still runs.
    if ((flags & kGfxCreateDoNotInstall) == 0)
    {
        SetGfxDevice(device);
        InstallDevicePlayerLoopServices();
    }

    InstallPlayerSettingsGraphicsHooks();
    GetActiveColorSpace();
    GetGraphicsCaps().UpdateDerivedRenderPathCaps(GetPhysicalMemoryMB());
    CreateTextureIdMap();
    CallDeviceHook(s_DeviceHooks.createRenderSurfaceMap);
    CallDeviceHook(s_DeviceHooks.activateBackBuffer);
    return device;
}

void ShutdownGfxDevice()
{
    GfxDevice* device = s_MainDevice;
    if (device == nullptr)
        return;
    // The loop's entries go first and the pointer second, so no new call can reach the device
    // through either while it is being destroyed.
    RemoveDevicePlayerLoopServices();
    s_MainDevice = nullptr;
    DestroyGfxDevice(device);
    // The capabilities described the device just destroyed, so they return to their defaults
    // before another is created.
    GetGraphicsCaps() = GraphicsCaps();
}

uint32_t GetLastGfxCreationFlags()
{
    return s_LastCreationFlags;
}

bool HasGfxDevice()
{
    return s_MainDevice != nullptr;
}

GfxDevice* GetGfxDevice()
{
    return s_MainDevice;
}

GfxDevice* GetGfxDeviceNoCheck()
{
    return s_MainDevice;
}

void SetGfxDevice(GfxDevice* device)
{
    s_MainDevice = device;
}

GfxDevice* GetRealGfxDevice()
{
    // With no real device registered, the main device is the real one.
    GfxDevice* real = s_RealDevice.load(std::memory_order_acquire);
    return real != nullptr ? real : s_MainDevice;
}

GfxDevice* GetRealGfxDeviceNoCheck()
{
    return GetRealGfxDevice();
}

bool IsRealGfxDeviceThread()
{
    // Without a separate real device there is no thread to compare with, so every caller passes.
    if (s_RealDevice.load(std::memory_order_acquire) == nullptr)
        return true;
    return Thread::EqualsCurrentThreadID(s_RenderThread.load(std::memory_order_acquire));
}

void SetRealGfxDevice(GfxDevice* device)
{
    // The thread id is stored before the device, and the release store pairs with the acquire
    // loads: a thread that sees the device also sees the id. Call this on the render thread, since
    // the current thread is the one recorded.
    s_RenderThread.store(Thread::GetCurrentThreadID(), std::memory_order_release);
    s_RealDevice.store(device, std::memory_order_release);
}

void SetRealGfxDeviceThread()
{
    s_RenderThread.store(Thread::GetCurrentThreadID(), std::memory_order_release);
}

void DestroyRealGfxDevice()
{
    // The exchange hands the pointer to one caller only, so two concurrent calls cannot both
    // destroy it; afterwards GetRealGfxDevice falls back to the main device.
    GfxDevice* real = s_RealDevice.exchange(nullptr, std::memory_order_acq_rel);
    if (real != nullptr)
        DestroyGfxDevice(real);
}

void SetGfxClientMode(int mode)
{
    s_ClientMode = mode;
}

void ReloadGfxResources(uint32_t flags)
{
    // The bits are independent and taken in this order: flags 5 reloads the textures, then
    // recreates the render textures, and 7 also logs the shader error between them.
    if ((flags & 4) != 0)
        CallDeviceHook(s_DeviceHooks.reloadAllTextures);
    if ((flags & 2) != 0)
        RADIR_LOG_ERROR("Cannot reload shaders on this platform");
    if ((flags & 1) != 0)
        CallDeviceHook(s_DeviceHooks.recreateAllRenderTextures);
}

void* AllocateGfxDeviceMemory(size_t size, size_t alignment)
{
    return AllocateForNew(size, kMemGfxDevice, alignment, __FILE__, __LINE__);
}

void DestroyGfxDevice(GfxDevice* device)
{
    if (device == nullptr)
        return;
    // Devices must live in memory allocated under kMemGfxDevice, as AllocateGfxDeviceMemory
    // provides. The destructor therefore runs by hand and the block goes back under the same
    // label, where a plain delete could use another allocator.
    device->~GfxDevice();
    FreeLabeled(device, kMemGfxDevice);
}
