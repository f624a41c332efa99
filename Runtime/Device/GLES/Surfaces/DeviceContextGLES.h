#pragma once

class GfxDevice;
class GLInterfaceGLES;
struct DeviceStateGLES;
class FramebufferManagerGLES;
struct RenderSurfaceGLES;

// What the GL back end's surface, blit and read-back code works on: the device (state objects,
// viewport and scissor, surface records, texture ids), its GL interface and state record, and the
// framebuffer manager of the current GL context.
struct DeviceContextGLES
{
    GfxDevice* device = nullptr;
    GLInterfaceGLES* gl = nullptr;
    DeviceStateGLES* state = nullptr;
    FramebufferManagerGLES* framebuffers = nullptr;
    // The surface a multisampled target is resolved into for read-backs, kept by the device from
    // one read-back to the next (a frame's screenshot every frame would otherwise make, clear and
    // free a screen-sized texture each time); null: one is made for each read-back.
    RenderSurfaceGLES** readbackResolve = nullptr;
};
