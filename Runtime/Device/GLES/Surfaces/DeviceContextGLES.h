#pragma once

class GfxDevice;
class GLInterfaceGLES;
struct DeviceStateGLES;
class FramebufferManagerGLES;

// What the GL back end's surface, blit and read-back code works on: the device (state objects,
// viewport and scissor, surface records, texture ids), its GL interface and state record, and the
// framebuffer manager of the current GL context.
struct DeviceContextGLES
{
    GfxDevice* device = nullptr;
    GLInterfaceGLES* gl = nullptr;
    DeviceStateGLES* state = nullptr;
    FramebufferManagerGLES* framebuffers = nullptr;
};
