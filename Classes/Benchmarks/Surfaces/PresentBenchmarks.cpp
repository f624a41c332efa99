#include "Classes/GlesHelper.h"
#include "Platform/GLContext/DrawableLayer.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <benchmark/benchmark.h>

// The present of a display whose engine renders a 320 x 180 target below a 640 x 360 layer:
// the host's prepare-present and present against a hand-written framebuffer blit with the same
// invalidations, on the same surfaces and context. Each frame waits for the GPU, so both sides
// pay for the pixels they move.
namespace
{
struct PeerGL
{
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;
    PFNGLINVALIDATEFRAMEBUFFERPROC InvalidateFramebuffer;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
    PFNGLFINISHPROC Finish;
};

const PeerGL& Peer()
{
    static const PeerGL gl = {
        reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(GetGLLibraryProcAddress("glBindFramebuffer")),
        reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(GetGLLibraryProcAddress("glBlitFramebuffer")),
        reinterpret_cast<PFNGLINVALIDATEFRAMEBUFFERPROC>(GetGLLibraryProcAddress("glInvalidateFramebuffer")),
        reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(GetGLLibraryProcAddress("glBindRenderbuffer")),
        reinterpret_cast<PFNGLFINISHPROC>(GetGLLibraryProcAddress("glFinish")),
    };
    return gl;
}

DrawableLayer s_Layer;

// The built surface; null when EGL cannot make a context.
RadirDisplaySurfaceGLES* PresentSurface()
{
    static RadirDisplaySurfaceGLES s_Surface {};
    static const bool s_Built = []
    {
        if (!CreateMasterGraphicsContext(3))
            return false;
        CreateFileSystem();
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        GfxDevice* device = CreateRealGfxDevice(kGfxRendererOpenGLES3x, false);
        if (device == nullptr)
            return false;
        SetGfxDevice(device);
        SetRealGfxDevice(device);
        HostCallbacks callbacks;
        callbacks.selectedRenderingApi = [] { return int(apiOpenGLES3); };
        SetHostCallbacks(callbacks);
        InitRenderingGLES();
        s_Layer.SetBounds(640, 360);
        s_Surface.layer = &s_Layer;
        s_Surface.context = CreateSharedContextGLES(HostApiGetGLContext());
        s_Surface.api = apiOpenGLES3;
        s_Surface.systemWidth = 640;
        s_Surface.systemHeight = 360;
        s_Surface.targetWidth = 320;
        s_Surface.targetHeight = 180;
        BuildSystemSurfaceGLES(&s_Surface);
        BuildTargetSurfaceGLES(&s_Surface);
        BuildDepthSurfaceGLES(&s_Surface);
        BuildEngineBuffersGLES(&s_Surface);
        return s_Surface.context != nullptr;
    }();
    return s_Built ? &s_Surface : nullptr;
}

void BM_PresentSeparateTarget(benchmark::State& state)
{
    RadirDisplaySurfaceGLES* surface = PresentSurface();
    if (surface == nullptr)
    {
        state.SkipWithError("EGL cannot make a GL ES context here");
        return;
    }
    for (auto _ : state)
    {
        PreparePresentGLES(surface);
        PresentGLES(surface);
        ContextScopeGLES scope(surface);
        Peer().Finish();
    }
}
BENCHMARK(BM_PresentSeparateTarget)->Unit(benchmark::kMicrosecond);

void BM_PresentHandWrittenBlit(benchmark::State& state)
{
    RadirDisplaySurfaceGLES* surface = PresentSurface();
    if (surface == nullptr)
    {
        state.SkipWithError("EGL cannot make a GL ES context here");
        return;
    }
    static const GLenum kAll[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    ContextScopeGLES scope(surface);
    const PeerGL& gl = Peer();
    for (auto _ : state)
    {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, surface->targetFramebuffer);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->systemFramebuffer);
        gl.BlitFramebuffer(0, 0, 320, 180, 0, 0, 640, 360, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl.BindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer);
        gl.InvalidateFramebuffer(GL_FRAMEBUFFER, 3, kAll);
        gl.BindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer);
        gl.InvalidateFramebuffer(GL_FRAMEBUFFER, 2, kAll + 1);
        gl.BindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
        DrawableLayer::PresentBoundRenderbuffer();
        gl.Finish();
    }
    // The device's cached bindings no longer hold after the hand-written binds.
    if (GfxDeviceGLES* device = GetRealGfxDeviceGLES())
        device->InvalidateState();
}
BENCHMARK(BM_PresentHandWrittenBlit)->Unit(benchmark::kMicrosecond);
} // namespace
