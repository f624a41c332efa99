// libFuzzer entry over command-buffer execution on the recording device; built by
// radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/Corpus.
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/RenderLoops/Fuzz/CommandBufferFuzzInput.h"
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/TexturingRegistration.h"

namespace
{
RenderSurfaceBase gBackBufferColor {};
RenderSurfaceBase gBackBufferDepth {};

// The engine's classes with the render libraries' and a recording device with a small back buffer,
// as the cameras' tests start them.
bool StartFuzzEnvironment()
{
    RunStartupCallbacks();
    RegisterTexturing();
    RegisterMaterials();
    RegisterCameras();
    RegisterMeshRendering();
    RegisterRenderLoops();
    StartObjectModelForTests();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.supportsRenderTextures = true;
    caps.maxRenderTextureSize = 256;
    caps.npotRenderTextureSupport = 2;
    for (bool& supported : caps.supportsRenderTextureFormat)
        supported = true;
    auto* device = new RecordingGfxDevice(8);
    gBackBufferColor.width = gBackBufferDepth.width = 64;
    gBackBufferColor.height = gBackBufferDepth.height = 64;
    gBackBufferColor.isColor = true;
    gBackBufferColor.isBackBuffer = gBackBufferDepth.isBackBuffer = true;
    device->SetBackBufferRecords(&gBackBufferColor, &gBackBufferDepth);
    SetGfxDevice(device);
    SetRealGfxDevice(device);
    CreateRenderSurfaceOwnerMap();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Started = StartFuzzEnvironment();
    (void)s_Started;
    RunCommandBufferInput(data, size);
    // The recording device keeps every call; an endless run must not grow it without bound.
    static_cast<RecordingGfxDevice*>(GetGfxDevice())->ClearCalls();
    return 0;
}
