#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/Drawing/MeshVertexTransform.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/GeometryJobTable.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/VertexDeclaration.h"

#include <cstddef>
#include <cstdint>

class ThreadedBuffer;
class ThreadedDisplayList;
class ImageReference;
struct AsyncUploadRequest;
class GpuProgram;
class ProgramParameterSet;
struct CreateGpuProgramOutput;
class ThreadedGPUSkinPoseBuffer;
class ThreadedVertexDeclaration;

// The fixed payload records of the commands that carry more than one value in one item. Writer
// and reader take each as one item of its size; records that start with a pointer or a 64-bit
// value sit at a multiple of 8.

// Geometry-job schedules carry the caller's descriptions and chunk record byte for byte.
static_assert(sizeof(GeometryJobDesc) == 80);
static_assert(sizeof(DynamicVBOChunkHandle) == 24);

struct GfxClearPayload
{
    uint32_t clearFlags;
    float color[4];
    float depth;
    uint32_t stencil;
};
static_assert(sizeof(GfxClearPayload) == 28);

struct GfxStatsPayload
{
    uint32_t primitives;
    uint32_t vertices;
    uint32_t objects;
};
static_assert(sizeof(GfxStatsPayload) == 12);

struct GfxUpdateBufferPayload
{
    ThreadedBuffer* buffer;
    uint32_t usage;
    uint32_t mode;
    uint64_t size;
    uint32_t flags; // bit 0: the data stays the caller's and is passed by reference
    uint32_t hasData;
};
static_assert(sizeof(GfxUpdateBufferPayload) == 32);

struct GfxEndBufferWritePayload
{
    ThreadedBuffer* buffer;
    uint64_t offset;
    uint64_t bytesWritten;
};
static_assert(sizeof(GfxEndBufferWritePayload) == 24);

struct GfxDrawBuffersPayload
{
    ThreadedBuffer* indexBuffer;
    uint32_t streamCount;
    uint32_t rangeCount;
    ThreadedVertexDeclaration* declaration;
    VertexChannelBinding channels;
    uint32_t unused;
};
static_assert(sizeof(GfxDrawBuffersPayload) == 64);

// One vertex stream of DrawBuffers, each its own 8-aligned item.
struct GfxDrawStreamPayload
{
    ThreadedBuffer* buffer;
    uint32_t stride;
    uint32_t unused;
};
static_assert(sizeof(GfxDrawStreamPayload) == 16);

// The ten words of UploadTexture2D, the data pointer left out.
struct GfxUploadTexture2DPayload
{
    int32_t textureID;
    int32_t dimension;
    uint32_t size;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags; // bit 0: the data stays the caller's and is passed by reference
    int32_t colorSpace;
    uint32_t unused;
};
static_assert(sizeof(GfxUploadTexture2DPayload) == 40);

// The nine words of UploadTextureSubData2D, the data pointer left out.
struct GfxUploadTextureSubData2DPayload
{
    int32_t textureID;
    uint32_t size;
    int32_t mipLevel;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t colorSpace;
};
static_assert(sizeof(GfxUploadTextureSubData2DPayload) == 36);

struct GfxUploadTextureCubePayload
{
    int32_t textureID;
    uint32_t size;
    uint32_t faceDataSize;
    int32_t faceSize;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags; // bit 0: by reference
    int32_t colorSpace;
};
static_assert(sizeof(GfxUploadTextureCubePayload) == 32);

struct GfxUploadTexture3DPayload
{
    int32_t textureID;
    uint32_t size;
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags; // bit 0: by reference
};
static_assert(sizeof(GfxUploadTexture3DPayload) == 32);

// One mesh of a dynamic batch: the source vertex record is copied unchanged; its streams and the
// indices stay the caller's until the batch ends.
struct GfxDynamicBatchMeshPayload
{
    Matrix4x4f matrix;
    BatchVertexSource vertices;
    uint32_t firstVertex;
    uint32_t vertexCount;
    const uint16_t* indices;
    uint32_t indexCount;
    int32_t transformFlags;
};
static_assert(sizeof(GfxDynamicBatchMeshPayload) == 64 + sizeof(BatchVertexSource) + 24);

struct ClientComputeProgram;

// The caller waits: the resources record is its own and filled before the signal.
struct GfxResolveComputeResourcesPayload
{
    ClientComputeProgram* program;
    ComputeProgramResources* resources;
    void* unused[2];
    uint8_t update;
    uint8_t unused2[7];
};
static_assert(sizeof(GfxResolveComputeResourcesPayload) == 40);

struct GfxRegisterNativeTexturePayload
{
    int32_t textureID;
    uint32_t unused;
    void* nativeTexture;
    uint32_t argument;
    uint8_t flag;
    uint8_t unused2[3];
};
static_assert(sizeof(GfxRegisterNativeTexturePayload) == 24);

// The result cell holds {1, 1} until the worker writes it.
struct GfxCreateSparseTexturePayload
{
    int32_t textureID;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t mipCount;
    int32_t unused;
    SparseTextureInfo* result;
};
static_assert(sizeof(GfxCreateSparseTexturePayload) == 32);

// The tile's bytes follow as a copied data block when there are any.
struct GfxUploadSparseTextureTilePayload
{
    int32_t textureID;
    int32_t tileX;
    int32_t tileY;
    int32_t mipLevel;
    uint32_t size;
    int32_t unused;
};
static_assert(sizeof(GfxUploadSparseTextureTilePayload) == 24);

struct GfxCaptureScreenshotPayload
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint8_t* destination;
    uint8_t* result;
};
static_assert(sizeof(GfxCaptureScreenshotPayload) == 32);

struct GfxPresentPayload
{
    uint8_t signal; // 1 when no earlier present was pending: the worker then signals the present
    uint8_t hasArgument;
    uint8_t zero[2];
    uint32_t presentNumber;
};
static_assert(sizeof(GfxPresentPayload) == 8);

constexpr uint32_t kGfxPresentArgumentSize = 36;

// A name's head for the commands that name a record (buffer, surface, program).
struct GfxRecordNamePayload
{
    const void* record;
    uint32_t textSize; // with the terminating zero
    uint32_t unused;
};
static_assert(sizeof(GfxRecordNamePayload) == 16);

struct GfxTextureNamePayload
{
    int32_t textureID;
    uint32_t textSize; // with the terminating zero
};
static_assert(sizeof(GfxTextureNamePayload) == 8);

// Sampler settings of one texture; the has-mipmaps flag is a byte in a 4-byte word.
struct GfxTextureParamsPayload
{
    int32_t textureID;
    int32_t dimension;
    int32_t filterMode;
    int32_t wrapMode;
    int32_t anisoLevel;
    float mipBias;
    uint8_t hasMipMap;
    uint8_t unused[3];
    int32_t colorSpace;
    int32_t compareMode;
};
static_assert(sizeof(GfxTextureParamsPayload) == 36);

struct GfxBeginDynamicBatchingPayload
{
    VertexChannelBinding channels;
    uint32_t channelMask;
    uint32_t stride;
    uint32_t unused;
    ThreadedVertexDeclaration* declaration;
    uint64_t vertexCount;
    uint64_t indexCount;
    int32_t topology;
    uint32_t unused2;
};
static_assert(sizeof(GfxBeginDynamicBatchingPayload) == 80);

// The source stream names the client's buffer record in place of the real buffer.
struct GfxSkinOnGPUPayload
{
    ThreadedBuffer* sourceBuffer;
    uint32_t sourceStride;
    uint32_t unused;
    ThreadedBuffer* destination;
    ThreadedGPUSkinPoseBuffer* pose;
    ThreadedBuffer* boneStream;
    uint32_t vertexCount;
    uint32_t bonesPerVertex;
    uint32_t channelFlags;
    uint8_t flush;
    uint8_t unused2[3];
};
static_assert(sizeof(GfxSkinOnGPUPayload) == 56);

// One 8-byte item at alignment 4; the channel binding follows when present.
struct GfxImmediateBeginPayload
{
    int32_t primitiveType;
    uint32_t hasBinding;
};
static_assert(sizeof(GfxImmediateBeginPayload) == 8);

// The source stays the caller's until the result is signalled.
struct GfxCreateGpuProgramPayload
{
    uint32_t programType;
    uint32_t unused;
    const char* source;
    uint32_t sourceSize;
    uint32_t unused2;
    CreateGpuProgramOutput* output;
    GpuProgram** result;
};
static_assert(sizeof(GfxCreateGpuProgramPayload) == 40);

// Six stages; each stage with a program is followed by its parameter block.
struct GfxSetShadersPayload
{
    GpuProgram* programs[6];
    const ProgramParameterSet* parameters[6];
};
static_assert(sizeof(GfxSetShadersPayload) == 96);

// A released dynamic-VBO chunk; its vertex and index bytes follow as large blocks.
struct GfxDynamicVBOReleasePayload
{
    uint32_t stride;
    uint32_t vertexCount;
    uint32_t indexCount;
    uint32_t topology;
    DynamicVBOChunkHandle chunk;
};
static_assert(sizeof(GfxDynamicVBOReleasePayload) == 40);

// A draw of a released chunk; `rangeCount` draw ranges of 20 bytes follow.
struct GfxDynamicVBODrawPayload
{
    VertexChannelBinding channels;
    uint32_t channelMask;
    ThreadedVertexDeclaration* declaration;
    DynamicVBOChunkHandle chunk;
    uint32_t rangeCount;
    uint32_t unused;
};
static_assert(sizeof(GfxDynamicVBODrawPayload) == 80);

struct GfxReadbackImagePayload
{
    ImageReference* image;
    int32_t x, y, width, height;
    int32_t destinationX, destinationY;
    uint8_t* result;
};
static_assert(sizeof(GfxReadbackImagePayload) == 40);

// Bulk bytes of this many bytes or fewer go inline; more go as a large block in chunks.
constexpr uint32_t kGfxLargeBlockChunkSize = 4096;
// The live stream's ring.
constexpr uint32_t kGfxLiveStreamSize = 8u * 1024u * 1024u;
// Display lists nest at most this deep.
constexpr int kGfxMaxDisplayListDepth = 4;
// The worker's fixed translation arrays.
constexpr int kGfxMaxDrawStreams = 4;
constexpr int kGfxMaxColorSurfaces = 8;
constexpr int kGfxMaxComputeEntries = 16;
