#pragma once

#include "Runtime/Device/GLES/ConstantBufferSetGLES.h"
#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

class GLInterfaceGLES;

// The part of the GL device's state record that the GL foundation touches; the device's render
// state builds on it.
enum DeviceDirtyBitsGLES : uint32_t
{
    kDeviceDirtyWorldMatrix = 1 << 0,
    kDeviceDirtyViewMatrix = 1 << 1,
    kDeviceDirtyProjectionMatrix = 1 << 2,
    kDeviceDirtyMatrices = kDeviceDirtyWorldMatrix | kDeviceDirtyViewMatrix | kDeviceDirtyProjectionMatrix,
    kDeviceDirtyVertexDeclaration = 1 << 3,
    kDeviceDirtyVertexBuffers = 1 << 4,
    kDeviceDirtyVertexAttributes = 1 << 5,
    kDeviceDirtyVertexInput = kDeviceDirtyVertexDeclaration | kDeviceDirtyVertexBuffers | kDeviceDirtyVertexAttributes,
};

struct DeviceStateGLES
{
    struct TextureUnit
    {
        GLuint texture = 0;
        int samplerPreset = -1;
        int targetIndex = 2;
    };

    uint32_t dirtyBits = 0;
    int activeUnit = -1;
    int usedUnits = 0;
    TextureUnit units[32];
    // Point/clamp, bilinear/clamp, point/repeat, bilinear/repeat; made on first use.
    GLuint presetSamplers[4] = {};
    ConstantBufferSetGLES constantBuffers;
};

// Switches the program of the device; always marks the vertex input dirty.
void SetDeviceProgram(GLInterfaceGLES& gl, DeviceStateGLES& state, GLuint program, uint32_t tessellation,
    int patchVertices);
// Binds a texture for drawing on a unit with one of the four sampler presets.
void BindDeviceTexture(
    GLInterfaceGLES& gl, DeviceStateGLES& state, GLuint texture, int targetIndex, int unit, int samplerPreset);
