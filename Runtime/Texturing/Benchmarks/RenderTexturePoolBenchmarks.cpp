/*
 * Times twenty render targets per frame in two ways on one OpenGL ES device: borrowed from a
 * RenderBufferManager, and created and deleted through raw GL calls. Both benchmarks get the
 * device from PoolBenchmarkDevice, whose first call starts the engine and whose later calls only
 * make the device current again. If start-up fails, both skip with an error. The raw variant goes
 * around the device, so it must invalidate the device's tracked state before it returns.
 */
#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{
constexpr int kTemporariesPerFrame = 20;
constexpr int kTemporarySide = 256;

// The OpenGL ES device on Mesa with the engine's classes, made once for the program.
GfxDeviceGLES* PoolBenchmarkDevice()
{
    // The initialiser runs once and a null result is kept too, so a failed start-up is not retried
    // by the second benchmark. The class registry is built after both registration calls, and the
    // device is created after its own type is registered; keep that order.
    static GfxDeviceGLES* const s_Device = []() -> GfxDeviceGLES* {
        RunStartupCallbacks();
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RegisterTexturing();
        RegisterEngineClasses();
        Object::BuildClassRegistry();
        RunProgramModuleRegistrations();
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        auto* device = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        if (device == nullptr)
            return nullptr;
        CreateRenderSurfaceOwnerMap();
        return device;
    }();
    if (s_Device != nullptr)
    {
        // Repeated on every call, so this device is current again even if other code in the
        // program installed a different one in between.
        SetGfxDevice(s_Device);
        SetRealGfxDevice(s_Device);
    }
    return s_Device;
}

// One frame: 20 temporaries of 256x256 (RGBA8 with a 24-bit depth buffer) taken and returned,
// then the per-frame collection; after the first frame every request is served from the pool.
void BM_TempBufferFrame(benchmark::State& state)
{
    if (PoolBenchmarkDevice() == nullptr)
        return state.SkipWithError("no GL context");
    RenderBufferManager pool;
    std::array<RenderTexture*, kTemporariesPerFrame> textures {};
    for (auto _ : state)
    {
        // All twenty are held before the first goes back. Returning each one at once would let a
        // single texture serve every request.
        for (RenderTexture*& texture : textures)
            texture = pool.GetTempBuffer(kTemporarySide, kTemporarySide, 2, 0, 0);
        for (RenderTexture* texture : textures)
            pool.ReleaseTempBuffer(texture);
        pool.ReleaseUnused(RenderBufferManager::kMaxIdleFrames);
    }
    // The pool is new for each call of this function, so the counter covers this run alone: 20
    // means that later frames created nothing.
    state.counters["created"] = double(pool.GetCreatedCount());
}
BENCHMARK(BM_TempBufferFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the framebuffer textures made and deleted directly in GL each time.
void BM_DirectFramebufferFrame(benchmark::State& state)
{
    GfxDeviceGLES* device = PoolBenchmarkDevice();
    if (device == nullptr)
        return state.SkipWithError("no GL context");
    const GLEntryPointsGLES& gl = device->GetGLInterface().gl;
    std::array<GLuint, kTemporariesPerFrame> colors {}, depths {}, framebuffers {};
    for (auto _ : state)
    {
        gl.glGenTextures(kTemporariesPerFrame, colors.data());
        gl.glGenRenderbuffers(kTemporariesPerFrame, depths.data());
        gl.glGenFramebuffers(kTemporariesPerFrame, framebuffers.data());
        for (int i = 0; i < kTemporariesPerFrame; ++i)
        {
            gl.glBindTexture(GL_TEXTURE_2D, colors[i]);
            // Null pixels allocate the storage without uploading anything, which keeps the cost of
            // a data transfer out of the timing.
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTemporarySide, kTemporarySide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                nullptr);
            gl.glBindRenderbuffer(GL_RENDERBUFFER, depths[i]);
            gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kTemporarySide, kTemporarySide);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
            gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colors[i], 0);
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depths[i]);
            // The status query makes the driver evaluate the attachments, and DoNotOptimize keeps
            // the otherwise unused result.
            benchmark::DoNotOptimize(gl.glCheckFramebufferStatus(GL_FRAMEBUFFER));
        }
        // The last framebuffer of the loop is still bound here. It is unbound before deletion, and
        // the framebuffers go before the attachments they refer to.
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glDeleteFramebuffers(kTemporariesPerFrame, framebuffers.data());
        gl.glDeleteRenderbuffers(kTemporariesPerFrame, depths.data());
        gl.glDeleteTextures(kTemporariesPerFrame, colors.data());
    }
    // The device tracks its GL state; these calls went around it.
    device->InvalidateState();
}
BENCHMARK(BM_DirectFramebufferFrame)->Unit(benchmark::kMicrosecond);
} // namespace
