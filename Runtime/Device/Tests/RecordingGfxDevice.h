#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/GfxThreadableDevice.h"
#include "Runtime/Device/VertexDeclaration.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct VertexChannelBinding;

// A dynamic VBO over plain memory that records what reaches it. A chunk keeps its memory until
// the dynamic VBO is destroyed, so tests can read what was written after the draw.
class RecordingDynamicVBO : public DynamicVBO
{
public:
    struct ChunkRecord
    {
        uint32_t stride = 0, vertexCount = 0, indexCount = 0;
        int topology = 0;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
        uint32_t verticesReleased = 0, indicesReleased = 0;
        bool released = false;
        int draws = 0;
    };

    RecordingDynamicVBO();
    ~RecordingDynamicVBO() override;

    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology,
        DynamicVBOChunkHandle& chunk) override;
    void ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding& binding, uint32_t channelMask,
        VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, int rangeCount) override;
    void ResetFrame(uint32_t frameIndex) override;

    // The record of a chunk id (null when unknown).
    ChunkRecord* Find(uint32_t id);
    // Forgets every chunk and draw; chunk memory from the pool is handed out again.
    void RecycleChunks();

    bool m_ChunksSucceed = true;
    // Off: chunks are neither filled with a marker nor kept; their memory comes from a pool reused
    // after RecycleChunks, so a benchmark measures the writer rather than the recorder.
    bool m_MarkChunks = true;
    std::map<uint32_t, std::unique_ptr<ChunkRecord>> m_Chunks;
    std::vector<uint32_t> m_DrawnChunks; // chunk ids in draw order
    std::vector<uint32_t> m_DrawnChannelMasks;
    std::vector<uint32_t> m_ResetFrames;

private:
    std::vector<std::unique_ptr<uint8_t[]>> m_Pool;
    std::vector<size_t> m_PoolSizes;
    size_t m_PoolNext = 0;
    uint8_t* TakePoolMemory(size_t bytes);
};

// A back end that records which operations reach it and keeps just enough state for the base
// bodies under test: matrices, viewport, the active colour surface, buffers with their sizes.
class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    // A surface record with back-end fields after the common head, as every back end has.
    struct RecordingSurface
    {
        RenderSurfaceBase base;
        uint32_t backEndName;
        uint32_t backEndFlags;
    };

    explicit RecordingGfxDevice(int rendererID);
    ~RecordingGfxDevice() override;
    // Lets a test run a renderer's own code path on the shared device, then put it back.
    void SetRendererForTests(int rendererID) { renderer = rendererID; }
    // The global depth bias the next raster state gets.
    float GlobalDepthBias() const { return depthBias; }

    // How often an operation reached the device.
    int Count(const std::string& operation) const;
    // The face of the last target activation, and the face a client device would report.
    int ActivatedCubeFace() const { return m_ActivatedCubeFace; }
    void SetActiveCubeFace(int face) { activeCubeFace = face; }
    const std::vector<std::string>& Calls() const { return m_Calls; }
    // Forgets the calls and draws recorded so far (long-running programs such as fuzzers).
    void ClearCalls()
    {
        m_Calls.clear();
        m_Draws.clear();
        m_StencilRefs.clear();
    }

    // Settings that tests change.
    bool m_SurfacesSucceed = true;
    static bool s_InitSucceeds;
    static int s_LastInitLevel;
    static int s_DynamicVBOCount; // live RecordingDynamicVBO objects

    // Base fields tests read.
    bool GetInvertCulling() const { return invertCulling; }
    int32_t GetForcedCullMode() const { return forcedCullMode; }
    bool GetNegativeScale() const { return m_NegativeScale; }
    GfxDeviceStats& GetSavedStats() { return savedStats; }
    void SetBackBufferRecords(RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        backBufferColor = color;
        backBufferDepth = depth;
    }

    // The reference of each SetStencilState, in order.
    std::vector<int> m_StencilRefs;

    // Constant buffers registered with CreateConstantBuffer: {name id, size}.
    std::vector<std::pair<int32_t, int>> m_ConstantBuffers;

    // Operations with a base body that this device replaces, as the back ends do.
    void CreateConstantBuffer(int32_t nameID, int size) override;
    VertexBuffer* CreateVertexBuffer() override;
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t flags) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    // Writes go to memory of the buffer's size that lives until the buffer is deleted.
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    // One distinct declaration per layout, which records it.
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
        const DeviceDrawRange* ranges, int rangeCount, VertexDeclaration* declaration,
        const VertexChannelBinding& binding) override;

    struct RecordingDeclaration : VertexDeclaration
    {
        VertexChannelsLayout layout;
    };
    struct DrawRecord
    {
        GfxBuffer* indexBuffer = nullptr;
        std::vector<VertexStreamSource> streams;
        std::vector<DeviceDrawRange> ranges;
        const RecordingDeclaration* declaration = nullptr;
        uint32_t channelMask = 0;
        std::vector<uint8_t> vertexBytes; // stream 0's memory at the draw
        Matrix4x4f world; // the device matrices at the draw
        Matrix4x4f projection;
    };
    std::vector<DrawRecord> m_Draws;
    std::vector<size_t> m_EndWriteBytes;
    bool m_BufferWritesSucceed = true;
    // The memory behind a buffer's writes (empty when never written).
    const std::vector<uint8_t>& BufferMemory(GfxBuffer* buffer) { return m_BufferMemory[buffer]; }
    RecordingDynamicVBO& Recorder() { return static_cast<RecordingDynamicVBO&>(GetDynamicVBO()); }

    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil,
        const ShaderPassContext& passContext) override;
    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() const override;
    void SetInvertCulling(bool enable) override;
    void SetForceCullMode(int cullMode) override;
    void SetWireframe(bool enable) override;
    bool GetWireframe() const override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override;
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override;
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetNegativeScaleFrontFace(bool negative) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override;
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    RectInt GetScissorRect() const override;
    void SetTextures(int stage, int count, const GfxTextureBinding* textures) override;
    void SetTextureParams(int32_t textureID, int dimension, const GfxSamplerSettings& settings) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    void SetShaderPropertiesShared(const ShaderPropertySheet& properties) override;
    bool IsShaderActive(int stage) const override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    int GetActiveRenderTargetCount() const override;
    size_t RenderSurfaceStructSize(bool color) const override;
    bool CreateColorSurfacePlatform(RenderSurfaceBase* surface, int format) override;
    bool CreateDepthSurfacePlatform(RenderSurfaceBase* surface, int depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface, int argument) override;
    void SetRenderSurfaceParams(RenderSurfaceBase* surface, int32_t first, int32_t second) override;
    void UploadTexture2D(int32_t textureID, int dimension, const uint8_t* data, size_t size, int width, int height,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTextureSubData2D(int32_t textureID, const uint8_t* data, size_t size, int mipLevel, int x, int y,
        int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(int32_t textureID, const uint8_t* data, size_t size, size_t faceDataSize, int faceSize,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(int32_t textureID, const uint8_t* data, size_t size, int width, int height, int depth,
        int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(int32_t textureID) override;
    bool HasDelayedFrameStats() const override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() const override;
    void FinishRendering() override;
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(
        ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY) override;
    void GrabIntoRenderTexture(
        RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width, int height) override;
    void BeforeDrawCall() override;
    void ResetDynamicResources() override;
    DynamicVBO* CreateDynamicVBO() override;

    void ThreadableNoOpHook() override;
    void SetShadersThreadable(GpuProgram* const* programs, const ProgramParameterSet* const* parameters,
        const uint8_t* const* values) override;
    bool Init(int apiLevel) override;
    uint32_t GetDefaultFramebuffer() override;
    void SetLineSmoothing(bool enable) override;

    std::vector<uint8_t> m_LastUpload;
    // Every sub-image upload: where it went and its bytes.
    struct SubUpload
    {
        int32_t textureID;
        int x, y, width, height, format;
        std::vector<uint8_t> bytes;
    };
    std::vector<SubUpload> m_SubUploads;
    // Sees each sheet handed to SetShaderPropertiesShared or SetShaderPropertiesCopied.
    std::function<void(const ShaderPropertySheet&)> m_OnShaderProperties;
    // Sees the programs, parameter sets and value streams of each SetShadersThreadable.
    std::function<void(GpuProgram* const*, const ProgramParameterSet* const*, const uint8_t* const*)> m_OnSetShaders;

private:
    void Record(const char* operation) { m_Calls.emplace_back(operation); }

    std::vector<std::string> m_Calls;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    RectInt m_Viewport;
    RectInt m_Scissor;
    RenderSurfaceBase* m_ActiveColor = nullptr;
    int m_ActivatedCubeFace = -1;
    bool m_SRGBWrite = false;
    bool m_Wireframe = false; // kept, as a device that draws lines keeps it
    bool m_NegativeScale = false;
    std::map<GfxBuffer*, std::vector<uint8_t>> m_BufferMemory;
    std::map<std::array<uint8_t, sizeof(VertexChannelsLayout)>, std::unique_ptr<RecordingDeclaration>> m_Declarations;
};

// Creators for every renderer id, as a back end registers them.
GfxThreadableDevice* CreateRecordingGfxDevice(int renderer);
void RegisterRecordingGfxDevices();
void UnregisterRecordingGfxDevices();
