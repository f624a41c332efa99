#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/GLES/Compute/MemoryBarriersGLES.h"
#include "Runtime/Device/GLES/ConstantBufferSetGLES.h"
#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Device/GLES/TranslationTablesGLES.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>

class GLInterfaceGLES;
class GlslGpuProgramGLES;
class ProgramParameterSet;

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

// A depth state: the descriptor and its GL compare function.
struct DepthStateGLES
{
    uint8_t descriptor[2];
    uint16_t compareFunction;
};
// Raster states are stored as given.
using RasterStateGLES = RasterStateDesc;

// State objects by descriptor bytes. Created once per distinct descriptor and kept while the
// device lives: the address of a stored state is its handle, so equal descriptors give equal
// pointers.
template<class State, size_t KeySize> class StateObjectCacheGLES
{
public:
    using Key = std::array<uint8_t, KeySize>;

    template<class Descriptor, class Make> const State* FindOrInsert(const Descriptor& descriptor, Make&& make)
    {
        static_assert(sizeof(Descriptor) == KeySize);
        Key key;
        std::memcpy(key.data(), &descriptor, KeySize);
        auto found = m_States.find(key);
        if (found == m_States.end())
            found = m_States.emplace(key, make()).first;
        return &found->second;
    }
    size_t Size() const { return m_States.size(); }

private:
    std::map<Key, State, std::less<Key>, LabelledAllocator<std::pair<const Key, State>, kMemGfxDevice>> m_States;
};

// What the GL device has told GL and what it still has to: the render-state objects and their
// caches, the transform matrices with their dirty bits, viewport and scissor, texture units
// and the constant buffers. Main thread only, like the device.
struct DeviceStateGLES
{
    struct TextureUnit
    {
        GLuint texture = 0;
        int samplerPreset = -1;
        int targetIndex = 2;
    };

    GLInterfaceGLES* gl = nullptr;

    // The view and the view-projection live in the base device's built-in parameters.
    Matrix4x4f worldMatrix;
    Matrix4x4f projectionMatrix; // as last given
    Matrix4x4f worldViewMatrix; // valid while the world and view bits are clear
    uint32_t dirtyBits = 0;

    ConstantBufferSetGLES constantBuffers;

    int activeUnit = -1;
    int usedUnits = 0;
    TextureUnit units[32];
    // Point/clamp, bilinear/clamp, point/repeat, bilinear/repeat; made on first use.
    GLuint presetSamplers[4] = {};

    // The current GLSL program and its parameter set (the draw path's); null when none can draw.
    GlslGpuProgramGLES* program = nullptr;
    const ProgramParameterSet* parameters = nullptr;

    const BlendStateGLES* blendState = nullptr;
    const DepthStateGLES* depthState = nullptr;
    const StencilStateGLES* stencilState = nullptr;
    const RasterStateGLES* rasterState = nullptr; // as applied: with global bias and forced culling
    const RasterStateGLES* requestedRasterState = nullptr; // as last set, re-applied when forcing ends
    StateObjectCacheGLES<BlendStateGLES, sizeof(BlendStateDesc)> blendStates;
    StateObjectCacheGLES<DepthStateGLES, sizeof(DepthStateDesc)> depthStates;
    StateObjectCacheGLES<StencilStateGLES, sizeof(StencilStateDesc)> stencilStates;
    StateObjectCacheGLES<RasterStateGLES, sizeof(RasterStateDesc)> rasterStates;
    const DepthStateGLES* defaultDepthState = nullptr; // no writes, no test
    const BlendStateGLES* noColorWriteState = nullptr;

    RectInt viewport;
    RectInt scissor;
    int stencilReference = -1;
    bool negativeScaleFrontFace = false;
    bool scissorEnabled = false;
    bool requestedSRGBWrite = false;
    int appliedSRGBWrite = -1; // -1 unknown
    int linearTarget = -1; // the current target is a linear off-screen one; -1 unknown
    bool finishedThisFrame = false; // glFinish issued for a texture upload in this frame

    MemoryBarrierStateGLES barriers;
    // Random-write slots: each holds a texture id or a compute-buffer id, never both.
    static constexpr int kRandomWriteSlots = 8;
    int randomWriteHighest = -1;
    int32_t randomWriteTextures[kRandomWriteSlots] = {};
    int32_t randomWriteBuffers[kRandomWriteSlots] = {};
};

// The state record of the GL device that was initialised last; null before. The GL layer and
// the buffers reach the device through it. One GL device per process.
DeviceStateGLES* GetCurrentDeviceStateGLES();
void SetCurrentDeviceStateGLES(DeviceStateGLES* state);

// Switches the program of the device; always marks the vertex input dirty.
void SetDeviceProgram(GLInterfaceGLES& gl, DeviceStateGLES& state, GLuint program, uint32_t tessellation,
    int patchVertices);
// Binds a texture for drawing on a unit with one of the four sampler presets.
void BindDeviceTexture(
    GLInterfaceGLES& gl, DeviceStateGLES& state, GLuint texture, int targetIndex, int unit, int samplerPreset);
