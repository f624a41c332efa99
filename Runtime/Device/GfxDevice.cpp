/*
 * Supplies the shared half of a graphics device: lifetime, intrusive buffer lists, lazily made
 * helper buffers, render surface records, frame counters and plugin events. Work that needs the
 * graphics API goes through virtual hooks, so control passes from a base method to the derived
 * device and back, as when a surface record is filled here and given storage there. Operations
 * with no shared work do nothing or answer a constant. Teardown is ordered: the derived destructor
 * releases what needs its hooks, then the base destructor joins the geometry jobs and takes the
 * list heads apart.
 */
#include "Runtime/Device/GfxDevice.h"

#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/Device/AsyncUploadManager.h"
#include "Runtime/Device/Drawing/ImmediateModeState.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/TextureIdMap.h"
#include "Runtime/Player/RenderingPluginList.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
// Ids 1 to 10 are never handed out; ids are never reused.
std::atomic<int32_t> s_TextureIDCounter {10};
std::atomic<int32_t> s_ComputeBufferIDCounter {0};

// Bytes of one vertex of each default-value stream.
constexpr uint8_t kDefaultVertexBytes[2][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00},
};

// A fresh link points at itself, which is the empty list, and its null owner is what ends a walk.
// The labeled memory has to be paired with an explicit destructor call and FreeLabeled, not
// delete.
GfxBufferLink* NewBufferListHead()
{
    void* memory = AllocateForNew(sizeof(GfxBufferLink), kMemGfxDevice, alignof(GfxBufferLink), __FILE__, __LINE__);
    return new (memory) GfxBufferLink();
}

// Joins the neighbours and leaves the node pointing at itself, which IsLinked reads as unlinked.
// On a node that is already alone the assignments write its own address back, so a second call
// changes nothing.
void UnlinkNode(GfxBufferLink& node)
{
    node.prev->next = node.next;
    node.next->prev = node.prev;
    node.prev = node.next = &node;
}
} // namespace

GfxDevice::GfxDevice()
{
    ResetBaseState();
    void* immediateMemory
        = AllocateForNew(sizeof(ImmediateModeState), kMemGfxDevice, alignof(ImmediateModeState), __FILE__, __LINE__);
    // Only the base part of the device exists at this point: a virtual call made on it now would
    // run the base version, and the list heads are still null.
    immediate = new (immediateMemory) ImmediateModeState(*this);
    bufferLists[kGfxBufferVertex] = NewBufferListHead();
    bufferLists[kGfxBufferIndex] = NewBufferListHead();
}

GfxDevice::~GfxDevice()
{
    // Running jobs may still write to buffer or dynamic-VBO memory, so they are joined before it
    // is released. A virtual call from a destructor runs the base version, so a back end that
    // needs its own EndBufferWrite must finish its jobs in its own destructor.
    WaitAllGeometryJobs();
    // Only when the derived device did not release it: its buffers then outlive the back end.
    DestroyImmediateMode();
    ReleaseDynamicVBO();
    // Buffers still linked belong to the back end, which deleted its own.
    for (GfxBufferLink*& head : bufferLists)
    {
        // Taking the head out closes the ring among the remaining nodes: head, A, B becomes A and
        // B pointing at each other. None keeps a pointer to the freed head, so each can still be
        // unlinked later.
        UnlinkNode(*head);
        head->~GfxBufferLink();
        FreeLabeled(head, kMemGfxDevice);
        head = nullptr;
    }
}

// Overwrites dynamicVBO without deleting it, so this may run only while the device holds none.
void GfxDevice::ResetBaseState()
{
    builtinParams.Reset();
    frameStats.Reset();
    savedStats.Reset();
    depthBias = slopeDepthBias = 0;
    stencilRefBits = 0;
    activeCubeFace = -1;
    insideFrame = recording = threadable = false;
    invertProjection = invertCulling = false;
    forcedCullMode = -1;
    auxiliaryValue2 = 0;
    for (const BuiltinMatrixBinding*& bindings : stageMatrixBindings)
        bindings = noMatrixBindings;
    dynamicVBO = nullptr;
    defaultVertexBuffers[0] = defaultVertexBuffers[1] = nullptr;
}

// A null answer from the back end falls through to the base class object, so callers get a usable
// reference without testing. CreateDynamicVBO is pure virtual here, which rules out a first call
// from the base constructor or destructor.
DynamicVBO& GfxDevice::GetDynamicVBO()
{
    if (dynamicVBO == nullptr)
        dynamicVBO = CreateDynamicVBO();
    if (dynamicVBO == nullptr)
        dynamicVBO = new DynamicVBO();
    return *dynamicVBO;
}

void GfxDevice::ReleaseDynamicVBO()
{
    delete dynamicVBO;
    dynamicVBO = nullptr;
}

void GfxDevice::LinkBuffer(GfxBuffer* buffer)
{
    // Linking a buffer that is still in a list would leave its old neighbours pointing at it.
    UnlinkBuffer(buffer);
    GfxBufferLink* head = bufferLists[buffer->kind == kGfxBufferIndex ? kGfxBufferIndex : kGfxBufferVertex];
    buffer->link.prev = head;
    buffer->link.next = head->next;
    // Has to run before head->next is overwritten, or the old first node is lost. In an empty list
    // head->next is the head itself, so this line sets head->prev and closes the ring.
    head->next->prev = &buffer->link;
    head->next = &buffer->link;
}

void GfxDevice::UnlinkBuffer(GfxBuffer* buffer)
{
    if (buffer->link.IsLinked())
        UnlinkNode(buffer->link);
}

GfxBuffer* GfxDevice::FirstLinkedBuffer(int kind) const
{
    const GfxBufferLink* head = bufferLists[kind];
    return head->next != head ? head->next->owner : nullptr;
}

// After the last node comes the head, whose null owner ends the walk. An unlinked buffer points at
// itself and would be returned again and again, so a loop that unlinks or deletes must fetch the
// next buffer first.
GfxBuffer* GfxDevice::NextLinkedBuffer(const GfxBuffer* buffer) const
{
    const GfxBufferLink* next = buffer->link.next;
    return next->owner;
}

// Reached from both ReleaseBaseResources and the destructor; the null test turns the second call
// into a no-op.
void GfxDevice::DestroyImmediateMode()
{
    if (immediate == nullptr)
        return;
    immediate->~ImmediateModeState();
    FreeLabeled(immediate, kMemGfxDevice);
    immediate = nullptr;
}

void GfxDevice::ReleaseBaseResources()
{
    DestroyImmediateMode();
    // DeleteBuffer is virtual and its base body does nothing, so the streams are freed only when
    // this runs while the derived device is still whole.
    for (VertexBuffer*& buffer : defaultVertexBuffers)
    {
        if (buffer != nullptr)
            DeleteBuffer(buffer);
        buffer = nullptr;
    }
}

VertexBuffer* GfxDevice::GetDefaultVertexBuffer(int kind, int vertexCount, int& stride)
{
    // Set ahead of the early exits, so the caller gets 8 even when no buffer can be created.
    stride = 8;
    kind = kind == 1 ? 1 : 0;
    VertexBuffer*& buffer = defaultVertexBuffers[kind];
    if (buffer == nullptr)
        buffer = CreateVertexBuffer();
    if (buffer == nullptr)
        return nullptr;
    size_t count = size_t(vertexCount < 1 ? 1 : vertexCount);
    // Reuse depends on UpdateBuffer recording the new size in the buffer; if size stayed 0, each
    // call would build and upload the stream again.
    if (buffer->size >= int64_t(8 * count))
        return buffer;
    // A request for 1,000 vertices builds 1,024, or 8,192 bytes, and later requests up to 1,024
    // reuse them. A count of 0 or less was raised to 1 and builds one vertex.
    size_t rounded = 1;
    while (rounded < count)
        rounded *= 2;
    dynamic_array<uint8_t> data(kMemTempAlloc);
    data.resize_uninitialized(8 * rounded);
    for (size_t vertex = 0; vertex < rounded; ++vertex)
        std::memcpy(data.data() + 8 * vertex, kDefaultVertexBytes[kind], 8);
    UpdateBuffer(buffer, kGfxBufferUsageStatic, 1, data.size(), data.data(), 0);
    return buffer;
}

void GfxDevice::InvalidateState()
{
    invertCulling = false;
    forcedCullMode = -1;
    if (immediate != nullptr)
        immediate->ResetCurrentVertex();
}

void GfxDevice::BeginPluginRendering()
{
    InvalidateState();
}

void GfxDevice::EndPluginRendering()
{
    InvalidateState();
}

void GfxDevice::SetAuxiliaryValue(int32_t value)
{
    auxiliaryValue = value;
}

void GfxDevice::SetInvertProjectionMatrix(bool enable)
{
    // The matrix elements are negated in place, so applying the same setting twice would turn the
    // matrix back while the flag still said inverted.
    if (enable == invertProjection)
        return;
    invertProjection = enable;
    builtinParams.vectors[kBuiltinVectorProjectionParams].x = enable ? -1.0f : 1.0f;
    Matrix4x4f& projection = builtinParams.matrices[kBuiltinMatrixProjection];
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::SetStencilRefBits(int32_t bits)
{
    stencilRefBits = bits;
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    SetWorldMatrix(matrix);
    // Only the bit of value 4 counts here: type 5 passes true, type 3 passes false.
    SetNegativeScaleFrontFace((transformType & 4) != 0);
}

// Clip-space depth from -w..w to 0..w for APIs that clip at 0, optionally upside down:
//
//   row 1 (elements 1, 5, 9, 13) negated when inverted;  e(4c+2) = 0.5 e(4c+2) + 0.5 e(4c+3)
void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool nativeClipSpace, bool invert) const
{
    // With a native clip space the matrix stays untouched, and `invert` has no effect either.
    if (nativeClipSpace)
        return;
    if (invert)
    {
        for (int column = 0; column < 4; ++column)
            matrix[4 * column + 1] = -matrix[4 * column + 1];
    }
    // For a position with w = 2, z = -2 becomes 0 and z = 2 stays 2. The conversion is in place,
    // so a second run on the same matrix would squeeze the depth range again.
    for (int column = 0; column < 4; ++column)
        matrix[4 * column + 2] = 0.5f * matrix[4 * column + 2] + 0.5f * matrix[4 * column + 3];
}

void GfxDevice::SetLODFadeParameter(float fade)
{
    // Rounds the fade down to sixteenths: 0.3 gives floor(4.8) = 4 steps, or 0.25. A fade of 1
    // would give 16 steps and is held at 15/16 = 0.9375. There is no lower bound: -0.1 gives -2
    // steps, or -0.125.
    const float steps = std::floor(16.0f * fade);
    const float quantized = steps > 15.0f ? 0.9375f : steps / 16.0f;
    builtinParams.vectors[kBuiltinVectorLODFade] = Vector4f(fade, quantized, 0, 0);
}

void GfxDevice::SetShaderPropertiesShared(const ShaderPropertySheet& properties)
{
    SetShaderPropertiesCopied(properties);
}

GpuProgram* GfxDevice::CreateGpuProgram(
    int programType, const char* source, size_t sourceSize, CreateGpuProgramOutput& output)
{
    // The leading :: picks the free function; without it the name would find this method and
    // recurse.
    return ::CreateGpuProgram(programType, source, sourceSize, output);
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    delete program;
}

void GfxDevice::AddStaticBatchStats(int primitives, int vertices, int objects)
{
    // Slots hold batches, objects, primitives and vertices, which is not the parameter order: 200
    // primitives, 400 vertices and 10 objects add 1, 10, 200 and 400.
    int32_t* stats = frameStats.staticBatchStats;
    stats[0] += 1;
    stats[1] += objects;
    stats[2] += primitives;
    stats[3] += vertices;
}

void GfxDevice::AddDynamicBatchStats(int primitives, int vertices, int objects)
{
    int32_t* stats = frameStats.dynamicBatchStats;
    stats[0] += 1;
    stats[1] += objects;
    stats[2] += primitives;
    stats[3] += vertices;
}

void GfxDevice::AddSetPassCall()
{
    frameStats.setPassCalls += 1;
}

void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    data->Release(kMemVertexData);
}

void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    data->Release(kMemTexture);
}

void GfxDevice::ReleaseAsyncCommandArg(ThreadSharedObject* argument)
{
    argument->Release(kMemTempJobAlloc);
}

RenderSurfaceBase* GfxDevice::AllocRenderSurface(bool color)
{
    // The back end gives the size because its record may extend RenderSurfaceBase. No constructor
    // runs on the zeroed memory, so a field a back end adds must be valid as zero bytes or be set
    // in its platform hook.
    const size_t size = RenderSurfaceStructSize(color);
    void* memory = MallocLabeled(size, 16, kMemGfxDevice, 0, __FILE__, __LINE__);
    std::memset(memory, 0, size);
    RenderSurfaceBase* surface = static_cast<RenderSurfaceBase*>(memory);
    surface->depth = 1;
    surface->isColor = color;
    return surface;
}

void GfxDevice::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    FreeLabeled(surface, kMemGfxDevice);
}

RenderSurfaceBase* GfxDevice::CreateRenderColorSurface(
    int32_t textureID, int width, int height, int samples, int depth, int dimension, int format, uint32_t flags)
{
    RenderSurfaceBase* surface = AllocRenderSurface(true);
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->depth = depth;
    surface->samples = samples;
    surface->flags = flags;
    surface->dimension = dimension;
    surface->isBackBuffer = false;
    // Failure shows in the flags, not as a null result, and the record stays allocated, so the
    // caller still has to destroy it. The bit is added after `flags` was stored, which would
    // otherwise overwrite it.
    if (!CreateColorSurfacePlatform(surface, format))
        surface->flags |= kSurfaceNoStorage;
    return surface;
}

RenderSurfaceBase* GfxDevice::CreateRenderDepthSurface(
    int32_t textureID, int width, int height, int samples, int dimension, int depthFormat, uint32_t flags)
{
    RenderSurfaceBase* surface = AllocRenderSurface(false);
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->depth = 1;
    surface->samples = samples;
    surface->flags = flags;
    surface->dimension = dimension;
    surface->isBackBuffer = false;
    if (!CreateDepthSurfacePlatform(surface, depthFormat))
        surface->flags |= kSurfaceNoStorage;
    return surface;
}

void GfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface, int argument)
{
    // Back-buffer records are left alone, and the caller's pointer to one keeps its value.
    if (surface == nullptr || surface->isBackBuffer)
        return;
    // The hook is given the record to work from, so the memory can go back only afterwards.
    DestroyRenderSurfacePlatform(surface, argument);
    DeallocRenderSurface(surface);
    surface = nullptr;
}

void GfxDevice::CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    // The source's kind decides how many bytes are copied, back-end fields included, so the
    // destination must have been allocated for the same kind.
    std::memcpy(static_cast<void*>(destination), source, RenderSurfaceStructSize(source->isColor));
}

void GfxDevice::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The device's records are overwritten in place, so pointers handed out by the back-buffer
    // getters stay usable. The flag is set after each copy because the copy brings the source's
    // flag along, and DestroyRenderSurface would free a record without it.
    CopyRenderSurfaceDesc(backBufferColor, color);
    backBufferColor->isBackBuffer = true;
    CopyRenderSurfaceDesc(backBufferDepth, depth);
    backBufferDepth->isBackBuffer = true;
}

RenderSurfaceBase* GfxDevice::GetBackBufferColorSurface() const
{
    return backBufferColor;
}

RenderSurfaceBase* GfxDevice::GetBackBufferDepthSurface() const
{
    return backBufferDepth;
}

int GfxDevice::GetCurrentTargetWidth()
{
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->width : 0;
}

int GfxDevice::GetCurrentTargetHeight()
{
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->height : 0;
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height) const
{
    const int limit = GetGraphicsCaps().maxRenderTextureSize;
    return width <= limit && height <= limit;
}

int32_t GfxDevice::CreateTextureID()
{
    // fetch_add returns the value before the addition, so the first id is 11. The atomic step
    // keeps ids unique across threads and devices.
    return s_TextureIDCounter.fetch_add(1) + 1;
}

void GfxDevice::RegisterNativeTexture(int32_t textureID, void* nativeTexture)
{
    if (TextureIdMap* map = GetTextureIdMap())
        map->Set(textureID, nativeTexture);
}

void GfxDevice::UnregisterNativeTexture(int32_t textureID)
{
    if (TextureIdMap* map = GetTextureIdMap())
        map->Erase(textureID);
}

void GfxDevice::PresentFrameForDisplay(int)
{
    PresentFrame();
}

void GfxDevice::ResetFrameStats()
{
    frameStats.Reset();
}

void GfxDevice::BeginFrameStats()
{
    frameStats.BeginFrameStats();
}

void GfxDevice::EndFrameStats()
{
    frameStats.EndFrameStats();
}

void GfxDevice::SaveStats()
{
    // There is one saved copy: a second save replaces the first, so save and restore pairs cannot
    // nest.
    savedStats.CopyFrom(frameStats);
}

void GfxDevice::RestoreStats()
{
    frameStats.CopyFrom(savedStats);
}

void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    depthBias = bias;
    slopeDepthBias = slopeBias;
}

void GfxDevice::IssuePluginEvent(int eventID)
{
    if (!HasGfxDevice())
        return;
    for (const RenderingPlugin& plugin : GetRenderingPluginList())
    {
        if (plugin.renderEvent == nullptr)
            continue;
        // The event goes to the real device, which need not be this object. Each plugin gets its
        // own begin and end, so cached state is reset between one plugin and the next.
        GfxDevice* device = GetRealGfxDevice();
        device->BeginPluginRendering();
        plugin.renderEvent(eventID);
        device->EndPluginRendering();
    }
}

void GfxDevice::IssuePluginEventWithCallback(PluginRenderEventCallback callback, int eventID)
{
    // Begin and end go to this device itself, and a null callback still runs both.
    BeginPluginRendering();
    if (callback != nullptr)
        callback(eventID);
    EndPluginRendering();
}

ComputeBufferID GfxDevice::CreateComputeBufferID()
{
    return s_ComputeBufferIDCounter.fetch_add(1) + 1;
}

// The VR module interface has no operations these would reach, and nothing installs a module.
void GfxDevice::VRDeviceHookA(int) { }

void GfxDevice::VRDeviceHookB(int) { }

void GfxDevice::VRDeviceHookC(int) { }

void GfxDevice::CopyBuiltinParamsFrom(const GfxDevice& other)
{
    builtinParams = other.builtinParams;
}

void GfxDevice::ExecuteAsync(JobFunc function, void* data, JobWaitHandle* dependency)
{
    // Without this wait the function could use data that the job it depends on is still producing.
    // It then runs on the calling thread and is done when this returns.
    if (dependency != nullptr && !dependency->IsEmpty())
        WaitForJobHandle(*dependency);
    function(data);
}

// Base bodies that answer a constant or do nothing.

int GfxDevice::GetApiLevel() const
{
    return 0;
}

void GfxDevice::BlendBarrier() { }

void GfxDevice::CreateConstantBuffer(int32_t, int) { }

IndexBuffer* GfxDevice::CreateIndexBuffer()
{
    return nullptr;
}

VertexBuffer* GfxDevice::CreateVertexBuffer()
{
    return nullptr;
}

void GfxDevice::UpdateBuffer(GfxBuffer*, int, int, size_t, const void*, uint32_t) { }

void* GfxDevice::BeginBufferWrite(GfxBuffer*, size_t, size_t)
{
    return nullptr;
}

void GfxDevice::EndBufferWrite(GfxBuffer*, size_t) { }

void GfxDevice::DeleteBuffer(GfxBuffer*) { }

VertexDeclaration* GfxDevice::GetVertexDeclaration(const VertexChannelsLayout&)
{
    return nullptr;
}

void GfxDevice::DrawBuffers(
    GfxBuffer*, const VertexStreamSource*, int, const DeviceDrawRange*, int, VertexDeclaration*, const VertexChannelBinding&)
{
}

GPUSkinPoseBuffer* GfxDevice::CreateGPUSkinPoseBuffer()
{
    return nullptr;
}

void GfxDevice::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer*) { }

void GfxDevice::UpdateSkinPoseBuffer(GPUSkinPoseBuffer*, const Matrix4x4f*, int) { }

void GfxDevice::SkinOnGPU(
    const VertexStreamSource&, VertexBuffer*, GPUSkinPoseBuffer*, VertexBuffer*, int, int, uint32_t, bool)
{
}

void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) { }

void GfxDevice::ResetActiveSurfaceStates() { }

void GfxDevice::ResetSurfaceState(RenderSurfaceBase*) { }

void GfxDevice::FreeTextureID(int32_t) { }

SparseTextureInfo GfxDevice::CreateSparseTexture(int32_t, int, int, int, int)
{
    return SparseTextureInfo();
}

void GfxDevice::UploadSparseTextureTile(int32_t, int, int, int, const uint8_t*, size_t) { }

bool GfxDevice::HandleInvalidState()
{
    return true;
}

void GfxDevice::NoOpHookB() { }

// The base fences fit together: the id is 0 and waiting on it returns at once, so callers need no
// special case.
uint32_t GfxDevice::InsertCPUFence()
{
    return 0;
}

uint32_t GfxDevice::GetNextCPUFence() const
{
    return 0;
}

void GfxDevice::WaitOnCPUFence(uint32_t) { }

void GfxDevice::MakeContextCurrent() { }

void GfxDevice::ReleaseContext() { }

void GfxDevice::NoOpHookA() { }

void GfxDevice::SetActiveContext(void*) { }

void GfxDevice::CollectRenderThreadStats() { }

void GfxDevice::SetTextureName(int32_t, const char*) { }

void GfxDevice::SetRenderSurfaceName(RenderSurfaceBase*, const char*) { }

void GfxDevice::SetBufferName(GfxBuffer*, const char*) { }

void GfxDevice::SetGpuProgramName(GpuProgram*, const char*) { }

void GfxDevice::FlushCommands() { }

int GfxDevice::GetDefaultRenderTextureFormat() const
{
    return 0;
}

int GfxDevice::GetDefaultHDRRenderTextureFormat() const
{
    return 2;
}

void* GfxDevice::GetNativeDevicePointer() const
{
    return nullptr;
}

void* GfxDevice::GetNativeTexturePointer(int32_t)
{
    return nullptr;
}

void GfxDevice::FreeComputeBufferID(ComputeBufferID) { }

void GfxDevice::SetComputeBufferData(ComputeBufferID, const void*, size_t) { }

void GfxDevice::GetComputeBufferData(ComputeBufferID, void*, size_t) { }

void GfxDevice::CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) { }

void GfxDevice::SetRandomWriteTargetTexture(int, int32_t) { }

void GfxDevice::SetRandomWriteTargetBuffer(int, ComputeBufferID) { }

void GfxDevice::ClearRandomWriteTargets() { }

bool GfxDevice::HasRandomWriteTargets() const
{
    return false;
}

ComputeProgram* GfxDevice::CreateComputeProgram(const uint8_t*, size_t)
{
    return nullptr;
}

void GfxDevice::DestroyComputeProgram(ComputeProgram*&) { }

void GfxDevice::ResolveComputeProgramResources(ComputeProgram*, ComputeProgramResources&, bool) { }

void GfxDevice::CreateComputeConstantBuffers(int, const uint32_t*, ConstantBufferHandle*) { }

void GfxDevice::DestroyComputeConstantBuffers(int, ConstantBufferHandle*) { }

void GfxDevice::CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) { }

void GfxDevice::DestroyComputeBuffer(ComputeBufferID) { }

void GfxDevice::SetComputeUniformParam(ComputeProgram*, const ComputeUniformParam&, int, const void*) { }

void GfxDevice::UpdateComputeConstantBuffers(
    int, const ConstantBufferHandle*, uint32_t, const uint8_t*, const uint32_t*, const uint32_t*, const int*)
{
}

void GfxDevice::UpdateComputeResources(const ComputeResourceBindings&) { }

void GfxDevice::PrepareComputeProgram(ComputeProgram*, const uint8_t*, const uint8_t*) { }

void GfxDevice::DispatchComputeProgram(ComputeProgram*, int, int, int) { }

void GfxDevice::DrawNullGeometry(int, int, int) { }

void GfxDevice::DrawNullGeometryIndirect(int, ComputeBufferID, uint32_t) { }

void GfxDevice::SetStereoTarget(bool) { }

bool GfxDevice::AlwaysTrueQuery() const
{
    return true;
}

int GfxDevice::GetTargetPoolKey() const
{
    return 0;
}

bool GfxDevice::AlwaysFalseQuery() const
{
    return false;
}

bool GfxDevice::SetActiveDisplay(int)
{
    return false;
}

void GfxDevice::ProcessAsyncUploads(int timeSliceMs, int bufferSizeMB)
{
    if (AsyncUploadManager* manager = GetAsyncUploadManager())
        manager->Process(*this, timeSliceMs, bufferSizeMB);
}

void GfxDevice::SyncAsyncUpload(int32_t, AsyncUploadRequest* request, uint32_t completionCounter, int bufferSizeMB)
{
    // Blocks the caller in slices of 2 ms. The manager is looked up on each pass, so the loop also
    // ends if it goes away; an override of ProcessAsyncUploads has to make progress or the wait
    // would not end.
    while (GetAsyncUploadManager() != nullptr && !IsAsyncUploadDone(request, completionCounter))
        ProcessAsyncUploads(2, bufferSizeMB);
}
