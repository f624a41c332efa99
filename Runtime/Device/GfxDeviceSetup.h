#pragma once

#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>
#include <new>

class GfxDevice;
class GfxThreadableDevice;

// Creates a back end's device for a renderer id, constructed but not yet initialised; null when
// it cannot. Allocate it with NewGfxDevice: a failed device is freed with DestroyGfxDevice.
using GfxDeviceCreator = GfxThreadableDevice* (*)(int renderer);

// Back ends register their creator per renderer id before graphics start-up.
void RegisterGfxDeviceCreator(int renderer, GfxDeviceCreator creator);
void UnregisterGfxDeviceCreator(int renderer);

// What graphics start-up reaches in layers built above the device, each skipped while missing.
struct GfxDeviceHooks
{
    void (*createRenderSurfaceMap)() = nullptr; // the map from surfaces to their render textures
    void (*activateBackBuffer)() = nullptr; // the back buffer as the active render target
    void (*reloadAllTextures)() = nullptr;
    void (*recreateAllRenderTextures)() = nullptr;
};
void SetGfxDeviceHooks(const GfxDeviceHooks& hooks);

// The rendering API the host created (HostRenderingApi); the host sets it before graphics
// start-up.
void SetHostRenderingApi(int api);
int GetSelectedRenderingApi();

// Graphics start-up: runs the before-creation callbacks, creates the device for the host's API,
// installs it as the main device (unless kGfxCreateDoNotInstall) with its player-loop services,
// and prepares colour space, capabilities and the texture-id map. Null on failure, no global
// changed; the host then reports "gfx device intialization failed" and exits. Main thread, once.
GfxDevice* InitializeGfxDevice(uint32_t flags);
// Graphics shut-down, while the engine's memory still works: the main device is uninstalled
// from the player loop and destroyed, and the capability record returns to its defaults.
void ShutdownGfxDevice();
// The back end of a renderer id, initialised; null when none can be made.
GfxDevice* CreateRealGfxDevice(int renderer, bool passThrough);
// The creation flags of the last InitializeGfxDevice.
uint32_t GetLastGfxCreationFlags();

// The main device, null before start-up. Written once before any reader exists; no lock.
bool HasGfxDevice();
GfxDevice* GetGfxDevice();
GfxDevice* GetGfxDeviceNoCheck();
void SetGfxDevice(GfxDevice* device);
// The device a render thread owns when one is registered, else the main device.
GfxDevice* GetRealGfxDevice();
GfxDevice* GetRealGfxDeviceNoCheck();
// True when no real device is registered, else only on the recorded render thread.
bool IsRealGfxDeviceThread();
void SetRealGfxDevice(GfxDevice* device);
void SetRealGfxDeviceThread();
void DestroyRealGfxDevice();
void SetGfxClientMode(int mode);

// Rebuilds resources after the API context was lost: 4 reloads every texture, 2 reports that
// shaders cannot be reloaded, 1 recreates every render texture.
void ReloadGfxResources(uint32_t flags);

// Device memory management on the graphics-device label.
void* AllocateGfxDeviceMemory(size_t size, size_t alignment);
void DestroyGfxDevice(GfxDevice* device);
template<class Device, class... Args> Device* NewGfxDevice(Args&&... args)
{
    return new (AllocateGfxDeviceMemory(sizeof(Device), alignof(Device) < 16 ? 16 : alignof(Device)))
        Device(static_cast<Args&&>(args)...);
}
