#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Device/RenderSurfaceBase.h"

#include <cstdint>

// The GL back end's colour or depth surface: the common head, then the GL objects.
struct RenderSurfaceGLES : RenderSurfaceBase
{
    GLuint renderbuffer; // the multisampled colour or the depth renderbuffer; 0 for a texture only
    uint32_t formatRow; // in the format table
    GLuint stencilRenderbuffer; // a separate stencil renderbuffer, 0 none
};

inline bool HasSurfaceAPIObject(const RenderSurfaceBase* surface)
{
    return surface != nullptr && (surface->flags & kSurfaceNoStorage) == 0;
}
