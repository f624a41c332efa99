#pragma once

#include "Platform/MetalFake/MetalTypes.h"

#include <cstdint>

struct RenderSurfaceBase;

// What the host hands with every engine-surface call: the size, a field always 1, the sample
// count and a last field always 1.
struct RenderSurfaceDesc
{
    uint32_t width;
    uint32_t height;
    int32_t depth;
    int32_t samples;
    int32_t flags;
};

// The engine functions a display's rendering surface is built and presented with. They act on
// the GL device in the GL context current on the calling thread (the device follows the host
// from one context to another); without a GL device they do nothing and return null. The GL
// objects named stay the host's: destroying a surface never deletes them. Main thread only.

// Creates (old null) or updates the surface over the host's GL texture or renderbuffer.
RenderSurfaceBase* HostApiCreateRenderSurfaceGLES(RenderSurfaceBase* old, bool isColor, uint32_t texture,
    uint32_t renderbuffer, uint32_t format, const RenderSurfaceDesc& desc);
// Metal: a colour surface over the host's texture (multisampled when the description has more than
// one sample) that resolves into `resolve` when one is given; the resolved texture, else the
// colour texture, is what the surface's texture id samples. Null without a Metal device.
RenderSurfaceBase* HostApiCreateColorSurfaceMTL(RenderSurfaceBase* old, const mtl::TextureRef& texture,
    const mtl::TextureRef& resolve, const RenderSurfaceDesc& desc);
// Metal: a depth surface over the host's depth texture, keeping its stencil texture.
RenderSurfaceBase* HostApiCreateDepthSurfaceMTL(RenderSurfaceBase* old, const mtl::TextureRef& depth,
    const mtl::TextureRef& stencil, const RenderSurfaceDesc& desc);
// The pair becomes the device's single render target (mip 0, every face).
void HostApiSetRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Whether the engine renders with the Metal device.
bool HostApiRendersWithMetal();
// The Metal forms of the dummy surface, of the release and of the blit below.
RenderSurfaceBase* CreateDummyRenderSurfaceMTL(RenderSurfaceBase* old, bool isColor, const RenderSurfaceDesc& desc);
void DestroyRenderSurfaceMTL(RenderSurfaceBase* surface);
void BlitToSystemSurfaceMTL(RenderSurfaceBase* source, RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The Metal blit remembers the surface it last drew into; one being destroyed, under whichever
// device, must not be read again.
void ForgetBlitTargetMTL(const RenderSurfaceBase* surface);
// A surface without storage: rendering into it draws nothing.
RenderSurfaceBase* HostApiCreateDummyRenderSurface(RenderSurfaceBase* old, bool isColor, const RenderSurfaceDesc& desc);
void HostApiDestroyRenderSurface(RenderSurfaceBase* surface);
// The host's framebuffer renders that colour and depth pair from now on.
void HostApiRegisterFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// 0 the draw, 1 the read binding, through the device's binding cache.
void HostApiBindFramebufferGLES(int which, uint32_t framebuffer);
// The GL device takes the state of the current context as its own: its cached bindings are
// those of the context last made current through the host.
void HostApiFollowCurrentContextGLES();
// The pair becomes the default and the current target of the device in the current context.
void SetDefaultTargetGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Draws the source colour surface over the destination pair (under Metal, into the drawable's
// surface on the frame's command buffer).
void HostApiBlitToSystemSurface(RenderSurfaceBase* source, RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The engine stops rendering into the pair: under GL the queued rendering finishes first, and
// when the pair is the default target the context's own back buffer becomes the default again;
// every camera whose colour or depth target is one of the pair goes back to the screen's.
void HostApiReleaseSurfaceFromCameras(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Whether the GL context advertises the extension.
bool HostApiQueryGLExtension(const char* name);
// The pending screenshot request is read from the framebuffer bound for reading.
void HostApiCaptureScreenshot();
// The engine's rendering context, the one every display context shares with.
void* HostApiGetGLContext();
