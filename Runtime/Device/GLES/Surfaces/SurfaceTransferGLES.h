#pragma once

#include <cstdint>

struct DeviceContextGLES;
struct RenderSurfaceBase;
struct RenderSurfaceGLES;
class ImageReference;

// Colour channels and alpha of a format row; `valid` false for rows of no class.
struct FormatChannelClassGLES
{
    int colors = 0;
    bool alpha = false;
    bool valid = false;
};
FormatChannelClassGLES FormatChannelClass(const DeviceContextGLES& context, uint32_t formatRow);
// The row a surface renders in; the back buffer's is the default render-texture format's.
uint32_t SurfaceFormatGLES(const DeviceContextGLES& context, const RenderSurfaceBase& surface);
bool IsSurfaceMultisampledGLES(const DeviceContextGLES& context, const RenderSurfaceBase& source,
    const RenderSurfaceBase* destination);

// These work on the current target; the device flushes the pending target first.
void ResolveSurfaceGLES(const DeviceContextGLES& context, RenderSurfaceGLES& destination, RenderSurfaceGLES& source);
void ResolveDepthGLES(const DeviceContextGLES& context, RenderSurfaceGLES& depth);
// Copies the rectangle (x, y, width, height) of the current target into the destination's
// texture at (0, 0). False, with an error, when no copy, blit or read-back can do it.
bool GrabIntoSurfaceGLES(
    const DeviceContextGLES& context, RenderSurfaceGLES& destination, int x, int y, int width, int height);
// Reads the rectangle into the image at (destinationX, destinationY), clipped to the image. A
// multisampled target is resolved first, into the context's kept resolve surface when it has one.
bool ReadbackImageGLES(const DeviceContextGLES& context, ImageReference& image, int x, int y, int width, int height,
    int destinationX, int destinationY);
// Destroys a kept resolve surface (the device's, at its end); null afterwards.
void ReleaseReadbackResolveGLES(const DeviceContextGLES& context, RenderSurfaceGLES*& surface);
