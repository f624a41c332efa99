#pragma once

#include <cstdint>

struct RenderSurfaceBase;

enum RenderTargetSetupFlags : int32_t
{
    kRenderTargetColorDontCare = 1 << 0,
    kRenderTargetDepthDontCare = 1 << 1,
    kRenderTargetForceSet = 1 << 4, // make the target current even when it is the current one
};

// The argument of SetRenderTargets, built by the render-texture code.
struct RenderTargetSetup
{
    static constexpr int kMaxColorSurfaces = 8;

    RenderSurfaceBase* color[kMaxColorSurfaces] = {};
    RenderSurfaceBase* depthSurface = nullptr;
    int32_t colorCount = 1;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;
    int32_t reserved = 0; // 0 in every set-up; compared by back ends that track changes
    int32_t flags = 0; // RenderTargetSetupFlags
    uint8_t colorLoadAction[kMaxColorSurfaces] = {};
    uint8_t colorStoreAction[kMaxColorSurfaces] = {};
    uint8_t depthLoadAction = 0;
    uint8_t depthStoreAction = 0;
};
