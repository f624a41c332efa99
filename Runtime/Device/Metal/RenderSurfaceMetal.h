#pragma once

#include "Platform/MetalFake/MetalObjects.h"
#include "Runtime/Device/RenderSurfaceBase.h"

// The Metal surface record: the common head, then the main texture (the multisample texture of
// a multisampled colour surface, the depth texture of a depth surface) and the second (the
// resolve texture, or the stencil texture). Both are strong references.
struct RenderSurfaceMetal : RenderSurfaceBase
{
    RenderSurfaceMetal()
        : RenderSurfaceBase {}
    {
    }

    mtl::TextureRef texture;
    mtl::TextureRef secondTexture;
};

inline RenderSurfaceMetal* AsMetalSurface(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceMetal*>(surface);
}
