#pragma once

#include "Runtime/Platform/iOS/HostApiSurfaces.h"

#include <cstdint>

class DrawableLayer;
struct CacheTexture;
struct RenderSurfaceBase;

// The part of a display's rendering surface common to both rendering back ends. Allocated
// zero-filled by the display connection; the builders own every object and surface in it.
struct RadirDisplaySurfaceBase
{
    RenderSurfaceBase* engineColorBuffer;
    RenderSurfaceBase* engineDepthBuffer;
    // Over the presentable colour buffer; only with a separate target or an MSAA buffer.
    RenderSurfaceBase* systemColorBuffer;
    RenderSurfaceBase* systemDepthBuffer;
    void* cvTextureCache;
    void* cvTextureCacheTexture;
    void* cvPixelBuffer;
    uint32_t targetWidth;
    uint32_t targetHeight;
    uint32_t systemWidth;
    uint32_t systemHeight;
    int32_t sampleCount; // 0 or 1: none
    int32_t useTextureCache;
    int32_t srgb;
    int32_t noDepthAndStencil;
    int32_t allowCapture;
    int32_t api;
};

// What one sample count draws into besides the target: the MSAA framebuffer and colour buffer
// (none single-sampled) and the depth buffer, attached to the framebuffer the engine draws into.
struct SampleStorageGLES
{
    int32_t held;
    int32_t sampleCount;
    uint32_t msaaFramebuffer;
    uint32_t msaaColorRenderbuffer;
    uint32_t depthRenderbuffer;
    uint32_t depthFormat;
};

// The OpenGL ES form. A GL name of 0 means the object is absent.
struct RadirDisplaySurfaceGLES : RadirDisplaySurfaceBase
{
    DrawableLayer* layer;
    void* context;
    uint32_t systemFramebuffer;
    uint32_t systemColorRenderbuffer;
    uint32_t targetFramebuffer;
    uint32_t targetColorTexture;
    uint32_t msaaFramebuffer;
    uint32_t msaaColorRenderbuffer;
    RenderSurfaceBase* resolvedColorBuffer;
    uint32_t depthRenderbuffer;
    uint32_t colorFormat; // GL_RGBA8_OES, or GL_SRGB8_ALPHA8 when srgb is set
    uint32_t depthFormat;
    SampleStorageGLES keptStorage; // the sample count switched away from (SwitchSampleCountGLES)
};

// The process-wide capabilities the builders follow; written once by InitRenderingGLES (the
// MSAA flag is the host state's msaaSupported).
struct GLESSurfaceCapabilities
{
    bool discardSupported;
    bool packedDepthStencilSupported;
};
GLESSurfaceCapabilities& GetGLESSurfaceCapabilities();

// Makes a context current for the scope's life and restores the one it found at its end.
// From a Metal surface it does nothing.
class ContextScopeGLES
{
public:
    explicit ContextScopeGLES(void* context);
    explicit ContextScopeGLES(const RadirDisplaySurfaceBase* surface);
    ~ContextScopeGLES();
    ContextScopeGLES(const ContextScopeGLES&) = delete;
    ContextScopeGLES& operator=(const ContextScopeGLES&) = delete;

private:
    void Enter(void* context);
    void* m_Previous = nullptr;
    void* m_Current = nullptr;
    bool m_Changed = false;
};

// Context operations of the host and the display code.
bool AllocateDrawableStorageGLES(void* context, DrawableLayer* layer);
bool ReleaseDrawableStorageGLES(void* context);
void* CreateSharedContextGLES(void* context);
void MakeContextCurrentGLES(void* context);
void* GetCurrentContextGLES();

// The surface's builders and releasers; each builder releases what it builds first. Main
// thread only; each runs in the surface's own context.
void InitRenderingGLES();
void BuildSystemSurfaceGLES(RadirDisplaySurfaceGLES* surface);
void ReleaseSystemSurfaceGLES(RadirDisplaySurfaceGLES* surface);
void BuildTargetSurfaceGLES(RadirDisplaySurfaceGLES* surface);
void ReleaseTargetSurfaceGLES(RadirDisplaySurfaceGLES* surface);
void BuildDepthSurfaceGLES(RadirDisplaySurfaceGLES* surface);
void ReleaseDepthSurfaceGLES(RadirDisplaySurfaceGLES* surface);
// Releases the target's and the depth buffer's storage before a rebuild and lets the GL driver
// retire the frames that drew into it: llvmpipe frees a buffer only once two later frames of
// the context have run, so a rebuilt screen would otherwise hold both generations of its 4x
// multisampled buffers at once (some 30 MiB at 750 x 1334).
void ReleaseSurfaceStorageGLES(RadirDisplaySurfaceGLES* surface, bool target, bool depth);
void BuildEngineBuffersGLES(RadirDisplaySurfaceGLES* surface);
// Draws with another sample count, the target and system surfaces as they are. The storage of
// the count left is kept and taken back by a switch back, which then makes and clears nothing:
// a play multisampling only its written frames switches twice per such frame, and a fresh 4x
// colour and depth pair is 32 MiB at 750 x 1334. Any release of the surface's parts (a rebuild,
// the teardown) releases the kept storage too. The engine buffers are rebuilt.
void SwitchSampleCountGLES(RadirDisplaySurfaceGLES* surface, int32_t sampleCount);
void ReleaseEngineBuffersGLES(RadirDisplaySurfaceGLES* surface);
// End of every frame: resolve, capture, blit to the presentable buffer and discards.
void PreparePresentGLES(RadirDisplaySurfaceGLES* surface);
void PresentGLES(RadirDisplaySurfaceGLES* surface);
// Whether the surface has its context and engine buffers and the framebuffer the engine renders
// into is complete; false for a null surface.
bool IsSurfaceCompleteGLES(const RadirDisplaySurfaceGLES* surface);
void StartFrameRenderingGLES(RadirDisplaySurfaceGLES* surface);
void EndFrameRenderingGLES(RadirDisplaySurfaceGLES* surface);
// Prints the GL error pending after the call at file:line, if any; work goes on.
void CheckGLESError(const char* file, int line);
// A GL call followed by that check at its own file and line.
#define GLES_CHK(call)                                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        CheckGLESError(__FILE__, __LINE__);                                                                            \
    } while (0)
// The current context's 2D texture binding and parameters, for the host's other texture users.
uint32_t GetTextureBinding2DGLES();
void BindTexture2DGLES(uint32_t name);
void SetTexParameter2DGLES(uint32_t parameter, int value);

// Shared by both forms of the surface: the descriptions of the target (target size, sample count)
// and of the system buffers (layer size, one sample), the engine-surface release, and the render
// delegate's notice that the frame's colour is final.
RenderSurfaceDesc TargetSurfaceDesc(const RadirDisplaySurfaceBase* surface);
RenderSurfaceDesc SystemSurfaceDesc(const RadirDisplaySurfaceBase* surface);
void DestroyEngineSurface(RenderSurfaceBase*& surface);
void SendFrameResolved();
// A texture cache, a pixel buffer of the target size and a cache texture over it, kept in the
// surface; null (and nothing kept) when the cache or its texture cannot be made.
const CacheTexture* BuildTargetTextureCache(RadirDisplaySurfaceBase* surface);
void ReleaseTargetTextureCache(RadirDisplaySurfaceBase* surface);
