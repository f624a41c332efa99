#include "Runtime/Texturing/TexturingRegistration.h"

#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/Device/AsyncUploadManager.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/ShaderPropertyLookup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/Texture3D.h"
#include "Runtime/Texturing/RenderTextureBindingCalls.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "Runtime/Texturing/TextureBindingCalls.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/ScriptingStartup.h"

namespace
{
// The built-ins need a device; a program without one (a tool) has none to bind them to.
void PostInitializeTexture2D()
{
    if (HasGfxDevice())
        InitializeBuiltinTextures();
}

void RegisterTexturingClasses()
{
    RegisterClassCallbacks(Texture::kClassID, &Texture::RegisterClass);
    RegisterClassCallbacks(Texture2D::kClassID, &Texture2D::RegisterClass, nullptr, &PostInitializeTexture2D);
    RegisterClassCallbacks(Cubemap::kClassID, &Cubemap::RegisterClass);
    RegisterClassCallbacks(Texture3D::kClassID, &Texture3D::RegisterClass);
    RegisterClassCallbacks(RenderTexture::kClassID, &RenderTexture::RegisterClass);
}

void ReleaseUnusedTempBuffers(int frames)
{
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseUnused(frames);
}

// Engine clean-up: the pooled textures go before the mass destruction of objects.
void DestroyAllTempBuffers()
{
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->DestroyAll();
}

void ClearScreenCursorFlags()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->OnPlayerPause();
}

void ReleaseScreenCursorOnQuit()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->OnPlayerQuit();
}

void SetScreenCursorInsideWindow(bool inside)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetCursorInsideWindow(inside);
}

void ActivateBackBuffer()
{
    if (HasGfxDevice())
        RenderTexture::SetBackBufferActive();
}

void ApplyAnisotropicFilteringMode(int mode)
{
    Texture::SetAnisotropicFilteringMode(mode, false);
}

void ApplyTextureQualityLimit(int limit)
{
    Texture::SetTextureQualityLimit(limit, true);
}

// The upload queue's side of streamed textures: the quality-limited 2D upload and the texture's
// own start.
bool UploadQueuedTexture2D(GfxDevice& device, int32_t textureID, const uint8_t* data, size_t size, int width,
    int height, int mipCount, int format, uint32_t uploadFlags, int usageKind, int colorSpace)
{
    return UploadTextureToDevice(textureID, data, size, width, height, mipCount, format, uploadFlags, usageKind,
        colorSpace, Texture::GetTextureQualityLimit(), device);
}

bool StartQueuedTexture2DUpload(Object& texture, AsyncUploadRequest*& request, uint32_t& counter)
{
    return static_cast<Texture2D&>(texture).StartAsyncUpload(request, counter);
}

// A device reset lost every texture the device held: each is unloaded and uploaded again.
void ReloadAllTexturesAfterDeviceReset()
{
    Texture::ReloadAll(true, true, false);
}

void RegisterTexturingModule()
{
    AsyncUploadTextureRoutines routines;
    routines.uploadTexture2D = &UploadQueuedTexture2D;
    routines.startAsyncUpload = &StartQueuedTexture2DUpload;
    SetAsyncUploadTextureRoutines(routines);

    QualitySettingsAppliers appliers = GetQualitySettingsAppliers();
    appliers.setAnisotropicFilteringMode = &ApplyAnisotropicFilteringMode;
    appliers.setTextureQualityLimit = &ApplyTextureQualityLimit;
    SetQualitySettingsAppliers(appliers);
    // Value streams give a parameter whose texture is missing the default of its dimension.
    SetDefaultTextureIDFunction(&GetDefaultTextureID);

    // The pool exists from here; engine clean-up frees it and the next engine start makes another.
    InitializeRenderBufferManager();
    ModuleCallbacks& moduleCallbacks = GetModuleCallbacks();
    if (!moduleCallbacks.initialize.IsRegistered(&InitializeRenderBufferManager))
        moduleCallbacks.initialize.Register(&InitializeRenderBufferManager);
    if (!moduleCallbacks.cleanup.IsRegistered(&ShutdownRenderBufferManager))
        moduleCallbacks.cleanup.Register(&ShutdownRenderBufferManager);
    PlayerLoopServices services = GetPlayerLoopServices();
    services.releaseUnusedRenderTextures = &ReleaseUnusedTempBuffers;
    services.setBackBufferActive = &ActivateBackBuffer;
    services.clearCursorFlags = &ClearScreenCursorFlags;
    services.releaseCursorOnQuit = &ReleaseScreenCursorOnQuit;
    services.setCursorInsideWindow = &SetScreenCursorInsideWindow;
    SetPlayerLoopServices(services);
    GetGlobalCallbacks().engineCleanupStarted.Unregister(&DestroyAllTempBuffers);
    GetGlobalCallbacks().engineCleanupStarted.Register(&DestroyAllTempBuffers);
    GfxDeviceHooks hooks;
    hooks.createRenderSurfaceMap = &CreateRenderSurfaceOwnerMap;
    hooks.activateBackBuffer = &ActivateBackBuffer;
    hooks.reloadAllTextures = &ReloadAllTexturesAfterDeviceReset;
    hooks.recreateAllRenderTextures = &RenderTexture::ReleaseAll;
    SetGfxDeviceHooks(hooks);
}
} // namespace

void RegisterTexturing()
{
    AddProgramClassRegistration(&RegisterTexturingClasses);
    AddEngineInternalCallRegistration(&RegisterTextureBindingCalls);
    AddEngineInternalCallRegistration(&RegisterRenderTextureBindingCalls);
    AddProgramModuleRegistration(&RegisterTexturingModule);
}
