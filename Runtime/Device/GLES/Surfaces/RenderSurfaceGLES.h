#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Device/RenderSurfaceBase.h"

#include <cstdint>

// The GL back end's surface record: the device-independent head, then what GL made for it.
struct RenderSurfaceGLES : RenderSurfaceBase
{
    // The multisampled colour renderbuffer or the depth renderbuffer; 0 for a texture-only surface.
    GLuint renderbuffer;
    uint32_t formatRow;
    // A stencil renderbuffer beside a depth texture or renderbuffer; 0 none.
    GLuint stencilRenderbuffer;
};

inline RenderSurfaceGLES* AsSurfaceGLES(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES*>(surface);
}
inline const RenderSurfaceGLES* AsSurfaceGLES(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderSurfaceGLES*>(surface);
}

// Whether the surface has something GL can render into.
inline bool HasSurfaceAPIObject(const RenderSurfaceBase* surface)
{
    return surface != nullptr && (surface->flags & kSurfaceNoStorage) == 0;
}
