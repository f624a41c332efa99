/*
 * Starts the engine services in a fixed order, then opens a GL context, creates the device on it
 * and installs that as both the current and the real device.
 */
#include "Runtime/MeshRendering/Benchmarks/BenchmarkDevice.h"

#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"

GfxDeviceGLES* BenchmarkGLDevice()
{
    // Runs on the first call only. A null result is kept as well, so a failed context is not tried
    // again, though the start-up steps before it have still been done.
    static GfxDeviceGLES* device = []() -> GfxDeviceGLES*
    {
        RunStartupCallbacks();
        CreateJobSystem();
        RegisterMeshRendering();
        StartObjectModelForTests({.componentRules = false});
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        auto* made = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        if (made == nullptr)
            return nullptr;
        SetGfxDevice(made);
        SetRealGfxDevice(made);
        return made;
    }();
    return device;
}
