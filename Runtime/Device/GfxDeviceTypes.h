#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstddef>
#include <cstdint>

// Renderer ids: the `renderer` field of every device, read by other subsystems to choose code
// paths and shader variants.
enum GfxDeviceRenderer : int32_t
{
    kGfxRendererNull = 4, // no supported rendering API; no device is created for it
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17, // desktop OpenGL; start-up never chooses it
};

// Rendering APIs as the host names its choice.
enum HostRenderingApi : int
{
    kHostRenderingApiNone = 0,
    kHostRenderingApiOpenGLES2 = 2,
    kHostRenderingApiOpenGLES3 = 3,
    kHostRenderingApiMetal = 4,
};

// Device creation flags, passed from InitializeGfxDevice to the device factory.
enum GfxCreationFlags : uint32_t
{
    kGfxCreateThreaded = 1 << 0, // a client device would run the real device on a worker
    kGfxCreatePassThrough = 1 << 1, // handed on to the real device's creation unread
    kGfxCreateNoClient = 1 << 2, // create and return the real device directly
    kGfxCreateDetached = 1 << 3,
    kGfxCreateWorkerWithoutThread = 1 << 4,
    kGfxCreateDoNotInstall = 1 << 5, // the new device is returned but not made the main device
};

// How graphics start-up decides whether a client device would run the real one on a worker.
enum GfxThreadingMode : int32_t
{
    kGfxThreadingAutomatic = 0,
    kGfxThreadingAlways = 1,
    kGfxThreadingNever = 2,
};

// What the client factory made; stored, never read.
enum GfxClientMode : int32_t
{
    kGfxClientFailed = 0,
    kGfxClientThreaded = 1,
    kGfxClientWithoutThread = 2,
};

enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
};

// Topology of every draw.
enum GfxPrimitiveType : int
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

class VertexBuffer;

// A vertex stream of a draw.
struct VertexStreamSource
{
    VertexBuffer* buffer = nullptr;
    uint32_t stride = 0;
};

// One sub-mesh range of DrawBuffers.
struct DeviceDrawRange
{
    int32_t topology = kPrimitiveTriangles;
    int32_t firstIndexByte = 0; // byte offset into the index buffer
    int32_t indexCount = 0;
    int32_t baseVertex = 0;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t instanceCount = 1;
};

// Viewport and scissor rectangles in pixels.
struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const RectInt&, const RectInt&) = default;
};

// The tile size a sparse texture was created with.
struct SparseTextureInfo
{
    int tileWidth = 1;
    int tileHeight = 1;
};

using ComputeBufferID = int32_t;

using PluginRenderEventCallback = void (*)(int eventID);

// Records of the layers that build on the device interface (state objects, programs, buffers,
// geometry and compute); the device passes them through by pointer or reference.
struct ColorRGBAf;
class Matrix4x4f;
class ShaderPropertySheet;
struct ShaderPassContext;
class ThreadSharedObject;
class ImageReference;
class GpuProgram;
class DynamicVBO;
class VertexDeclaration;
class GPUSkinPoseBuffer;
class ComputeProgram;
class ShaderSubProgram;
struct BlendStateDesc;
struct DepthStateDesc;
struct StencilStateDesc;
struct RasterStateDesc;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;
struct GfxTextureBinding;
struct GfxSamplerSettings;
struct CreateGpuProgramOutput;
struct VertexChannelsLayout;
struct VertexChannelBinding;
struct ChannelAssigns;
struct GeometryJobInstruction;
struct DynamicVBOChunkHandle;
struct AsyncUploadRequest;
struct ComputeProgramResources;
struct ComputeUniformParam;
struct ComputeResourceBindings;
struct ConstantBufferHandle;
using GeometryJobFunc = void(void* data);
