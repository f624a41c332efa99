#pragma once

#include "Classes/GlesHelper.h"
#include "Platform/MetalFake/MetalLayer.h"

#include <cstdint>

// The Metal form of a display's rendering surface. Textures and the frame's drawable are strong
// references; the layer is the view's and the device the one chosen at start-up.
struct RadirDisplaySurfaceMTL : RadirDisplaySurfaceBase
{
    mtl::MetalLayer* layer;
    mtl::Device* device;
    mtl::CommandQueueRef commandQueue;
    mtl::DrawableRef drawable; // of the current frame; null between frames
    mtl::TextureRef systemColorTexture; // the drawable's texture, for the current frame
    mtl::TextureRef targetColorRT; // only with a separate target
    mtl::TextureRef targetAAColorRT; // only with MSAA
    mtl::TextureRef depthTexture;
    mtl::TextureRef stencilTexture;
    uint32_t colorFormat; // BGRA8Unorm, or BGRA8Unorm_sRGB when srgb is set
    uint32_t depthFormat;
};

// The builders and releasers of the surface; each builder releases what it builds first. Main
// thread only.
void InitRenderingMTL();
void BuildSystemSurfaceMTL(RadirDisplaySurfaceMTL* surface);
void ReleaseSystemSurfaceMTL(RadirDisplaySurfaceMTL* surface);
void BuildTargetSurfaceMTL(RadirDisplaySurfaceMTL* surface);
void ReleaseTargetSurfaceMTL(RadirDisplaySurfaceMTL* surface);
// Metal surfaces always have depth and stencil: the no-depth flag is not consulted.
void BuildDepthSurfaceMTL(RadirDisplaySurfaceMTL* surface);
void ReleaseDepthSurfaceMTL(RadirDisplaySurfaceMTL* surface);
void BuildEngineBuffersMTL(RadirDisplaySurfaceMTL* surface);
void ReleaseEngineBuffersMTL(RadirDisplaySurfaceMTL* surface);
// Takes the frame's drawable and points the engine's surfaces at it. Without a drawable the
// display renders nowhere this frame and asks again the next.
void StartFrameRenderingMTL(RadirDisplaySurfaceMTL* surface);
void EndFrameRenderingMTL(RadirDisplaySurfaceMTL* surface);
// Capture, then the copy of the engine's target into the drawable.
void PreparePresentMTL(RadirDisplaySurfaceMTL* surface);
// Schedules the drawable's presentation on the frame's command buffer.
void PresentMTL(RadirDisplaySurfaceMTL* surface);

// What the Metal back end asks the host for through its hooks besides the main display's engine
// surfaces: the main display's queue (null without a Metal surface) and the main screen's pixel
// size (0 without one).
mtl::CommandQueue* GetMainDisplayCommandQueue();
void HostScreenSize(uint32_t& width, uint32_t& height);
