#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

struct DeviceContextGLES;
struct RenderSurfaceBase;
struct RenderSurfaceGLES;
struct TextureRecordGLES;

// The size part of a surface the host describes.
struct ExternalSurfaceSizeGLES
{
    int width = 0;
    int height = 0;
    int depth = 1;
    int samples = 1;
    bool backBuffer = false;
};

// The record of the surface's GL texture; null for a renderbuffer surface or a texture without a
// GL name.
TextureRecordGLES* SurfaceTextureRecordGLES(const RenderSurfaceGLES& surface);

// The GL objects behind render surfaces: textures, renderbuffers and separate stencil
// renderbuffers, and records of surfaces the host made.
void CreateColorSurfaceGLES(const DeviceContextGLES& context, RenderSurfaceGLES& surface, uint32_t formatRow);
void CreateDepthSurfaceGLES(const DeviceContextGLES& context, RenderSurfaceGLES& surface, uint32_t formatRow);
// The device's CreateColorSurfacePlatform: the row of a render-texture format (21 the default).
void CreateColorSurfacePlatformGLES(const DeviceContextGLES& context, RenderSurfaceBase* surface, int format);
void CreateDepthSurfacePlatformGLES(const DeviceContextGLES& context, RenderSurfaceBase* surface, int depthFormat);
// A null surface gets a new record from the device.
RenderSurfaceGLES* CreateExternalSurfaceGLES(const DeviceContextGLES& context, RenderSurfaceGLES* surface,
    bool isColor, int dimension, int32_t textureID, GLuint renderbuffer, GLenum internalFormat, uint32_t flags,
    const ExternalSurfaceSizeGLES& size);
RenderSurfaceGLES* MakeNullSurfaceGLES(const DeviceContextGLES& context, bool isColor, const ExternalSurfaceSizeGLES& size);
// Attaches an outside GL texture to the surface's texture id (a new id without one); 0 when
// there is no id to attach it to.
int32_t RegisterNativeTextureNameGLES(const DeviceContextGLES& context, RenderSurfaceGLES* surface, GLuint name);
