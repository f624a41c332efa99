/*
 * Brings up one process-wide OpenGL ES device for the benchmarks to share: the first call to the
 * start function runs the whole sequence inside a static initialiser, and later calls return the
 * same pointer. Classes are registered before the object model starts, and the screen and
 * back-buffer sizes are set before the context and the device are made. The finished device is
 * installed as both the current and the real one.
 */
#pragma once

#include "Platform/GLContext/GLContext.h"
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/CoreServices/Benchmarks/BenchmarkMainThread.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "Runtime/Texturing/TexturingRegistration.h"

// The render loops' benchmark program starts once: the engine's classes with the render
// libraries', the job system, a 640 x 360 screen and the OpenGL ES device on Mesa. Null when EGL
// cannot make a context here.
constexpr int kBenchmarkScreenWidth = 640;
constexpr int kBenchmarkScreenHeight = 360;

class BenchmarkScreen : public ScreenManager
{
public:
    int GetWidth() const override { return kBenchmarkScreenWidth; }
    int GetHeight() const override { return kBenchmarkScreenHeight; }
};

inline GfxDeviceGLES* StartBenchmarkDeviceGLES()
{
    // The initialiser runs once, so a failure is kept too: after a null result, later calls return
    // null without trying again.
    static GfxDeviceGLES* const device = []() -> GfxDeviceGLES*
    {
        StartBenchmarkMainThread();
        RunStartupCallbacks();
        CreateJobSystem();
        RegisterTexturing();
        RegisterMaterials();
        RegisterCameras();
        RegisterMeshRendering();
        RegisterRenderLoops();
        StartObjectModelForTests();
        // Static because SetScreenManager receives its address, so the object has to outlive this
        // lambda.
        static BenchmarkScreen screen;
        SetScreenManager(&screen);
        SetMasterBackBufferSizeGLES(kBenchmarkScreenWidth, kBenchmarkScreenHeight);
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        auto* made = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        if (made == nullptr)
            return nullptr;
        SetGfxDevice(made);
        SetRealGfxDevice(made);
        CreateRenderSurfaceOwnerMap();
        return made;
    }();
    return device;
}
