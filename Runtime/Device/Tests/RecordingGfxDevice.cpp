/*
 * Implements a graphics device and a dynamic VBO that draw nothing and instead note what reaches
 * them, so tests can check the traffic. Many device operations append their name to one call list,
 * which Count searches; some also keep their arguments, copied where the caller's memory may not
 * last. Setters such as those for matrices and the viewport store a value for their getters and
 * leave no entry in the list. Buffer writes go to ordinary memory sized by the last UpdateBuffer,
 * so that call has to come before BeginBufferWrite. The functions at the end register the device
 * as the creator for the renderer ids.
 */
#include "Runtime/Device/Tests/RecordingGfxDevice.h"

#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/ShaderSubProgram.h"

#include "Runtime/Device/VertexChannelBinding.h"

#include <algorithm>
#include <cstring>

// The static settings outlive each device, so a test that clears s_InitSucceeds has to set it
// again, or Init fails in later tests too.
bool RecordingGfxDevice::s_InitSucceeds = true;
int RecordingGfxDevice::s_LastInitLevel = 0;
int RecordingGfxDevice::s_DynamicVBOCount = 0;

// Ids other than Metal have no effect here; for those the renderer is set when Init succeeds.
RecordingGfxDevice::RecordingGfxDevice(int rendererID)
{
    // The Metal device knows its renderer at construction; the GL device from Init.
    if (rendererID == kGfxRendererMetal)
    {
        renderer = kGfxRendererMetal;
        threadable = true;
    }
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    // This runs while the class's overrides and members still exist. From the base destructor,
    // virtual calls such as DeleteBuffer would no longer reach them.
    ReleaseBaseResources();
    ReleaseDynamicVBO();
}

RecordingDynamicVBO::RecordingDynamicVBO()
{
    ++RecordingGfxDevice::s_DynamicVBOCount;
}

RecordingDynamicVBO::~RecordingDynamicVBO()
{
    --RecordingGfxDevice::s_DynamicVBOCount;
}

bool RecordingDynamicVBO::GetChunk(
    uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& chunk)
{
    // The id is assigned before the success check, so a failed chunk has an id but no record, and
    // Find returns null for it.
    AssignChunkID(chunk);
    if (!m_ChunksSucceed)
        return false;
    auto record = std::make_unique<ChunkRecord>();
    record->stride = stride;
    record->vertexCount = vertexCount;
    record->indexCount = indexCount;
    record->topology = topology;
    if (!m_MarkChunks)
    {
        // Pool memory is not cleared and may hold bytes of an earlier chunk. The record's own
        // vectors stay empty in this mode, so there is nothing to read back from it.
        chunk.vertexData = vertexCount != 0 ? TakePoolMemory(size_t(stride) * vertexCount) : nullptr;
        chunk.indexData = indexCount != 0 ? TakePoolMemory(size_t(indexCount) * sizeof(uint16_t)) : nullptr;
        m_Chunks[chunk.id] = std::move(record);
        return true;
    }
    // The marker makes bytes that the writer skipped visible: with stride 16 and 4 vertices, 64
    // bytes start as 0xEE.
    record->vertices.assign(size_t(stride) * vertexCount, 0xEE);
    record->indices.assign(indexCount, 0xEEEE);
    chunk.vertexData = vertexCount != 0 ? record->vertices.data() : nullptr;
    chunk.indexData = indexCount != 0 ? record->indices.data() : nullptr;
    // Moving the pointer does not move the record, so the addresses just given to the caller stay
    // valid.
    m_Chunks[chunk.id] = std::move(record);
    return true;
}

// Hands out one slot per call, in order, and enlarges a slot only when it is too small. After
// requests for 100 and 40 bytes and a recycle, requests for 80 and 60 reuse the first block and
// replace the second.
uint8_t* RecordingDynamicVBO::TakePoolMemory(size_t bytes)
{
    // m_PoolNext grows by one per call, so it can reach the end but not pass it. m_Pool and
    // m_PoolSizes must grow together, as both are read with the same slot.
    if (m_PoolNext == m_Pool.size())
    {
        m_Pool.emplace_back();
        m_PoolSizes.push_back(0);
    }
    const size_t slot = m_PoolNext++;
    if (m_PoolSizes[slot] < bytes)
    {
        m_Pool[slot].reset(new uint8_t[bytes]);
        m_PoolSizes[slot] = bytes;
    }
    return m_Pool[slot].get();
}

// Frees the memory of marked chunks but keeps the pool blocks for the next round. Pointers from
// before this call must no longer be used, since pool memory will be given to new chunks.
void RecordingDynamicVBO::RecycleChunks()
{
    m_Chunks.clear();
    m_DrawnChunks.clear();
    m_DrawnChannelMasks.clear();
    m_ResetFrames.clear();
    m_PoolNext = 0;
}

void RecordingDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount)
{
    if (ChunkRecord* record = Find(chunk.id))
    {
        record->released = true;
        // Kept apart from the requested counts, so a test can see that, say, 100 vertices were
        // asked for and 60 were used. The chunk's memory stays.
        record->verticesReleased = vertexCount;
        record->indicesReleased = indexCount;
    }
}

void RecordingDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding&,
    uint32_t channelMask, VertexDeclaration*, const DynamicVBODrawRange*, int)
{
    if (ChunkRecord* record = Find(chunk.id))
        record->draws += 1;
    // Noted even when the id has no record. The two lists grow together, so the same position in
    // both describes one draw.
    m_DrawnChunks.push_back(chunk.id);
    m_DrawnChannelMasks.push_back(channelMask);
}

void RecordingDynamicVBO::ResetFrame(uint32_t frameIndex)
{
    DynamicVBO::ResetFrame(frameIndex);
    m_ResetFrames.push_back(frameIndex);
}

RecordingDynamicVBO::ChunkRecord* RecordingDynamicVBO::Find(uint32_t id)
{
    const auto found = m_Chunks.find(id);
    return found != m_Chunks.end() ? found->second.get() : nullptr;
}

// Compares whole names. A misspelled operation, or one that makes no entry such as SetViewport,
// gives 0 and not an error.
int RecordingGfxDevice::Count(const std::string& operation) const
{
    return int(std::count(m_Calls.begin(), m_Calls.end(), operation));
}

VertexBuffer* RecordingGfxDevice::CreateVertexBuffer()
{
    Record("CreateVertexBuffer");
    VertexBuffer* buffer = new VertexBuffer();
    LinkBuffer(buffer);
    return buffer;
}

IndexBuffer* RecordingGfxDevice::CreateIndexBuffer()
{
    Record("CreateIndexBuffer");
    IndexBuffer* buffer = new IndexBuffer();
    LinkBuffer(buffer);
    return buffer;
}

void RecordingGfxDevice::UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t)
{
    Record("UpdateBuffer");
    buffer->usage = usage;
    buffer->mode = mode;
    // This size is the limit that BeginBufferWrite checks against later.
    buffer->size = int64_t(size);
    // The bytes go to m_LastUpload and not to the buffer's write memory, so BufferMemory does not
    // show them. Null data is noted as that many zero bytes.
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (bytes != nullptr)
        m_LastUpload.assign(bytes, bytes + size);
    else
        m_LastUpload.assign(size, 0);
}

void RecordingGfxDevice::DeleteBuffer(GfxBuffer* buffer)
{
    Record("DeleteBuffer");
    // The buffer has to leave the base class's list while it still exists.
    UnlinkBuffer(buffer);
    // Without this, a new buffer that happens to get the same address would start with the old
    // one's bytes.
    m_BufferMemory.erase(buffer);
    delete buffer;
}

void* RecordingGfxDevice::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    Record("BeginBufferWrite");
    if (!m_BufferWritesSucceed || buffer == nullptr)
        return nullptr;
    std::vector<uint8_t>& memory = m_BufferMemory[buffer];
    // Bytes written earlier survive and added ones are zero. If the size has grown since the last
    // write, the memory may move and older pointers become invalid.
    memory.resize(size_t(buffer->size));
    // A write may end exactly at the buffer's end: in 64 bytes, offset 48 with size 16 fits, while
    // offset 56 with size 16 gives null.
    if (offset + size > memory.size())
        return nullptr;
    return memory.data() + offset;
}

void RecordingGfxDevice::EndBufferWrite(GfxBuffer*, size_t bytesWritten)
{
    Record("EndBufferWrite");
    m_EndWriteBytes.push_back(bytesWritten);
}

VertexDeclaration* RecordingGfxDevice::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    // The layout's raw bytes are the key, so two layouts share a declaration only if they match
    // byte for byte.
    std::array<uint8_t, sizeof(VertexChannelsLayout)> key;
    std::memcpy(key.data(), &layout, sizeof(layout));
    std::unique_ptr<RecordingDeclaration>& declaration = m_Declarations[key];
    if (declaration == nullptr)
    {
        declaration = std::make_unique<RecordingDeclaration>();
        declaration->layout = layout;
    }
    return declaration.get();
}

void RecordingGfxDevice::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
    const DeviceDrawRange* ranges, int rangeCount, VertexDeclaration* declaration, const VertexChannelBinding& binding)
{
    Record("DrawBuffers");
    DrawRecord draw;
    draw.indexBuffer = indexBuffer;
    // Streams and ranges are copied because the caller's arrays need not outlive the call.
    draw.streams.assign(streams, streams + streamCount);
    draw.ranges.assign(ranges, ranges + rangeCount);
    // The cast is valid only for declarations that came from GetVertexDeclaration. They live as
    // long as the device, so the record may keep the pointer.
    draw.declaration = static_cast<const RecordingDeclaration*>(declaration);
    draw.channelMask = binding.channelMask;
    draw.world = GetWorldMatrix();
    draw.projection = GetProjectionMatrix();
    if (streamCount > 0)
    {
        // Uses find so that a buffer never written gets no empty entry. The bytes are copied
        // whole, without applying a stream offset, and later writes do not change the record.
        const auto found = m_BufferMemory.find(streams[0].buffer);
        if (found != m_BufferMemory.end())
            draw.vertexBytes = found->second;
    }
    m_Draws.push_back(std::move(draw));
}

void RecordingGfxDevice::Clear(uint32_t, const ColorRGBAf&, float, uint32_t, const ShaderPassContext&)
{
    Record("Clear");
}

const DeviceBlendState* RecordingGfxDevice::CreateBlendState(const BlendStateDesc&)
{
    Record("CreateBlendState");
    // Null is enough as a state object here, since the matching Set functions ignore the pointer
    // they get.
    return nullptr;
}

const DeviceDepthState* RecordingGfxDevice::CreateDepthState(const DepthStateDesc&)
{
    Record("CreateDepthState");
    return nullptr;
}

const DeviceStencilState* RecordingGfxDevice::CreateStencilState(const StencilStateDesc&)
{
    Record("CreateStencilState");
    return nullptr;
}

const DeviceRasterState* RecordingGfxDevice::CreateRasterState(const RasterStateDesc&)
{
    Record("CreateRasterState");
    return nullptr;
}

void RecordingGfxDevice::SetBlendState(const DeviceBlendState*)
{
    Record("SetBlendState");
}

void RecordingGfxDevice::SetRasterState(const DeviceRasterState*)
{
    Record("SetRasterState");
}

void RecordingGfxDevice::SetDepthState(const DeviceDepthState*)
{
    Record("SetDepthState");
}

void RecordingGfxDevice::SetStencilState(const DeviceStencilState*, int stencilRef)
{
    Record("SetStencilState");
    // Repeated values are kept too, so the list has one entry per call.
    m_StencilRefs.push_back(stencilRef);
}

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
}

bool RecordingGfxDevice::GetSRGBWrite() const
{
    return m_SRGBWrite;
}

void RecordingGfxDevice::SetInvertCulling(bool enable)
{
    invertCulling = enable;
}

void RecordingGfxDevice::SetForceCullMode(int cullMode)
{
    forcedCullMode = cullMode;
}

void RecordingGfxDevice::SetWireframe(bool enable)
{
    Record("SetWireframe");
    m_Wireframe = enable;
}

bool RecordingGfxDevice::GetWireframe() const
{
    return m_Wireframe;
}

void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
}

void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
}

void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
}

const Matrix4x4f& RecordingGfxDevice::GetWorldViewMatrix() const
{
    return m_World;
}

const Matrix4x4f& RecordingGfxDevice::GetWorldMatrix() const
{
    return m_World;
}

const Matrix4x4f& RecordingGfxDevice::GetViewMatrix() const
{
    return m_View;
}

const Matrix4x4f& RecordingGfxDevice::GetProjectionMatrix() const
{
    return m_Projection;
}

const Matrix4x4f& RecordingGfxDevice::GetDeviceProjectionMatrix() const
{
    // No conversion is applied, so the matrix is read back exactly as it was set.
    return m_Projection;
}

void RecordingGfxDevice::SetNegativeScaleFrontFace(bool negative)
{
    m_NegativeScale = negative;
}

void RecordingGfxDevice::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
}

RectInt RecordingGfxDevice::GetViewport() const
{
    return m_Viewport;
}

void RecordingGfxDevice::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
}

void RecordingGfxDevice::DisableScissor()
{
    Record("DisableScissor");
}

bool RecordingGfxDevice::IsScissorEnabled() const
{
    // Stays false even after SetScissorRect, which only stores the rectangle.
    return false;
}

RectInt RecordingGfxDevice::GetScissorRect() const
{
    return m_Scissor;
}

void RecordingGfxDevice::SetTextures(int, int, const GfxTextureBinding*)
{
    Record("SetTextures");
}

void RecordingGfxDevice::SetTextureParams(int32_t, int, const GfxSamplerSettings&)
{
    Record("SetTextureParams");
}

void RecordingGfxDevice::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    Record("SetShaderPropertiesCopied");
    // An empty std::function would throw when called, so the hook is tested first. It gets a
    // reference, so a test that needs the values later must copy them.
    if (m_OnShaderProperties)
        m_OnShaderProperties(properties);
}

void RecordingGfxDevice::SetShaderPropertiesShared(const ShaderPropertySheet& properties)
{
    Record("SetShaderPropertiesShared");
    if (m_OnShaderProperties)
        m_OnShaderProperties(properties);
}

bool RecordingGfxDevice::IsShaderActive(int) const
{
    return false;
}

void RecordingGfxDevice::DestroySubProgram(ShaderSubProgram* subProgram)
{
    Record("DestroySubProgram");
    // The device takes over the object here. The delete needs the full type from
    // ShaderSubProgram.h, as a forward declaration would not give it the destructor.
    delete subProgram;
}

void RecordingGfxDevice::CreateConstantBuffer(int32_t nameID, int size)
{
    Record("CreateConstantBuffer");
    m_ConstantBuffers.emplace_back(nameID, size);
}

void RecordingGfxDevice::SetRenderTargets(const RenderTargetSetup& setup)
{
    // Only the first colour target is kept, in line with a target count of 1 and null for higher
    // indices. The call makes no entry in the list.
    m_ActiveColor = setup.color[0];
    m_ActivatedCubeFace = setup.cubeFace;
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceBase*, RenderSurfaceBase*)
{
    Record("ResolveColorSurface");
}

void RecordingGfxDevice::DiscardContents(RenderSurfaceBase*)
{
    Record("DiscardContents");
}

RenderSurfaceBase* RecordingGfxDevice::GetActiveRenderColorSurface(int index)
{
    return index == 0 ? m_ActiveColor : nullptr;
}

RenderSurfaceBase* RecordingGfxDevice::GetActiveRenderDepthSurface()
{
    Record("GetActiveRenderDepthSurface");
    return nullptr;
}

int RecordingGfxDevice::GetActiveRenderTargetCount() const
{
    return 1;
}

size_t RecordingGfxDevice::RenderSurfaceStructSize(bool) const
{
    // Colour and depth surfaces get the same size, which covers the fields behind the common head
    // and not just RenderSurfaceBase.
    return sizeof(RecordingSurface);
}

bool RecordingGfxDevice::CreateColorSurfacePlatform(RenderSurfaceBase*, int)
{
    Record("CreateColorSurfacePlatform");
    // The attempt is noted even when the test has switched success off.
    return m_SurfacesSucceed;
}

bool RecordingGfxDevice::CreateDepthSurfacePlatform(RenderSurfaceBase*, int)
{
    Record("CreateDepthSurfacePlatform");
    return m_SurfacesSucceed;
}

void RecordingGfxDevice::DestroyRenderSurfacePlatform(RenderSurfaceBase*, int)
{
    Record("DestroyRenderSurfacePlatform");
}

void RecordingGfxDevice::SetRenderSurfaceParams(RenderSurfaceBase*, int32_t, int32_t)
{
    Record("SetRenderSurfaceParams");
}

void RecordingGfxDevice::UploadTexture2D(int32_t, int, const uint8_t*, size_t, int, int, int, int, uint32_t, int)
{
    Record("UploadTexture2D");
}

void RecordingGfxDevice::UploadTextureSubData2D(
    int32_t textureID, const uint8_t* data, size_t size, int, int x, int y, int width, int height, int format, int)
{
    Record("UploadTextureSubData2D");
    // The bytes are copied because the caller may free them after the call. Null data gives an
    // empty list, whatever size says.
    m_SubUploads.push_back(SubUpload {textureID, x, y, width, height, format,
        data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>()});
}

void RecordingGfxDevice::UploadTextureCube(int32_t, const uint8_t*, size_t, size_t, int, int, int, uint32_t, int)
{
    Record("UploadTextureCube");
}

void RecordingGfxDevice::UploadTexture3D(int32_t, const uint8_t*, size_t, int, int, int, int, int, uint32_t)
{
    Record("UploadTexture3D");
}

void RecordingGfxDevice::DeleteTexture(int32_t)
{
    Record("DeleteTexture");
}

bool RecordingGfxDevice::HasDelayedFrameStats() const
{
    return true;
}

void RecordingGfxDevice::BeginFrame()
{
    insideFrame = true;
}

void RecordingGfxDevice::EndFrame()
{
    insideFrame = false;
}

void RecordingGfxDevice::PresentFrame()
{
    Record("PresentFrame");
}

bool RecordingGfxDevice::IsValidState() const
{
    return true;
}

void RecordingGfxDevice::FinishRendering()
{
    Record("FinishRendering");
}

bool RecordingGfxDevice::CaptureScreenshot(int, int, int, int, uint8_t*)
{
    Record("CaptureScreenshot");
    // Reports failure and leaves the caller's pixels untouched.
    return false;
}

bool RecordingGfxDevice::ReadbackImage(ImageReference&, int, int, int, int, int, int)
{
    Record("ReadbackImage");
    return false;
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int, int, int, int)
{
    Record("GrabIntoRenderTexture");
}

void RecordingGfxDevice::BeforeDrawCall()
{
    Record("BeforeDrawCall");
}

void RecordingGfxDevice::ResetDynamicResources()
{
    Record("ResetDynamicResources");
}

DynamicVBO* RecordingGfxDevice::CreateDynamicVBO()
{
    // Recorder casts the device's dynamic VBO to this type without a check, so this must keep
    // returning a RecordingDynamicVBO.
    return new RecordingDynamicVBO();
}

void RecordingGfxDevice::ThreadableNoOpHook() { }

void RecordingGfxDevice::SetShadersThreadable(
    GpuProgram* const* programs, const ProgramParameterSet* const* parameters, const uint8_t* const* values)
{
    Record("SetShadersThreadable");
    if (m_OnSetShaders)
        m_OnSetShaders(programs, parameters, values);
}

bool RecordingGfxDevice::Init(int apiLevel)
{
    // Stored before the failure check, so a test can see the requested level even when Init fails.
    // In that case renderer and threadable keep their values.
    s_LastInitLevel = apiLevel;
    if (!s_InitSucceeds)
        return false;
    // Level 1 gives GLES20, 2 to 4 give GLES3x and 5 or more gives the desktop core renderer.
    renderer = apiLevel == 1 ? kGfxRendererOpenGLES20 : apiLevel <= 4 ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLCore;
    threadable = true;
    return true;
}

uint32_t RecordingGfxDevice::GetDefaultFramebuffer()
{
    return 0;
}

void RecordingGfxDevice::SetLineSmoothing(bool) { }

GfxThreadableDevice* CreateRecordingGfxDevice(int renderer)
{
    return NewGfxDevice<RecordingGfxDevice>(renderer);
}

void RegisterRecordingGfxDevices()
{
    // Must name the same ids as UnregisterRecordingGfxDevices, or a creator stays registered after
    // the tests that needed it.
    for (int renderer : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x, kGfxRendererMetal, kGfxRendererOpenGLCore})
        RegisterGfxDeviceCreator(renderer, &CreateRecordingGfxDevice);
}

void UnregisterRecordingGfxDevices()
{
    for (int renderer : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x, kGfxRendererMetal, kGfxRendererOpenGLCore})
        UnregisterGfxDeviceCreator(renderer);
}
