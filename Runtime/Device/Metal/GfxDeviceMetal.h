#pragma once

#include "Platform/MetalFake/MetalDevice.h"
#include "Runtime/Device/GfxThreadableDevice.h"
#include "Runtime/Device/Metal/MetalConstantBufferRing.h"
#include "Runtime/Device/Metal/MetalStateCaches.h"
#include "Runtime/Device/Metal/RenderSurfaceMetal.h"
#include "Runtime/Device/VertexDeclaration.h"
#include "Runtime/Image/ImageReference.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class GpuProgramMetal;
class VertexDeclarationCacheMetal;
struct MetalTextureEntry;

// One whole-texture upload: a 2D (2), 3D (3) or cube (4) texture, faces faceStride apart.
struct MetalTextureUpload
{
    int32_t textureID;
    int dimension;
    int format;
    const uint8_t* data;
    size_t size;
    size_t faceStride;
    int width;
    int height;
    int depth;
    int mipCount;
    bool sRGB;
};

enum class RenderPassState : int
{
    Pending = 0, // targets set, no encoder yet
    Encoding = 1, // an encoder is open
    Ended = 2, // the last pass ended; the default targets are active
};

// Process-wide Metal state: host entry points and free functions of the back end use it, so it
// lives outside the device object. Main thread only, but for the completed frame number, which
// the completion handler writes (a stale value only makes the ring take a fresh buffer).
struct MetalGlobalState
{
    mtl::Device* device = nullptr;
    mtl::CommandQueue* queue = nullptr;
    mtl::CommandBufferRef commandBuffer;
    mtl::RenderEncoderRef encoder;
    RenderPassState passState = RenderPassState::Ended;
    std::atomic<int32_t> frameNumber {0};
    std::atomic<int32_t> completedFrame {-1};
    RenderTargetSetup setup;
    RectInt viewport;
    RectInt scissor;
    RenderSurfaceMetal defaultColor;
    RenderSurfaceMetal defaultDepth;
    const mtl::Class* classes[14] = {};
};
MetalGlobalState& GetMetalState();

// The Metal back end of GfxDevice. It records a frame into one command buffer from the host's
// queue, opens render encoders lazily at the first draw or clear after a target change, folds
// clears into the load actions of a pass not yet started, and hands the finished command buffer
// to the host. Texture, buffer and surface slots hold only the least the draw path needs.
class GfxDeviceMetal : public GfxThreadableDevice
{
public:
    GfxDeviceMetal();
    ~GfxDeviceMetal() override;

    // Render passes.
    void BeginRenderPass(uint32_t clearFlags, const ColorRGBAf& color, uint32_t stencil, float depth);
    void EnsureRenderPass();
    void EndRenderPass();
    void ApplyRenderTargets(const RenderTargetSetup& setup);

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil,
        const ShaderPassContext& passContext) override;
    void SetInvertProjectionMatrix(bool enable) override;
    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    void SetInvertCulling(bool enable) override;
    void SetForceCullMode(int cullMode) override;
    void SetWireframe(bool enable) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return builtinParams.matrices[kBuiltinMatrixView]; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override
    {
        return builtinParams.matrices[kBuiltinMatrixProjection];
    }
    void SetNegativeScaleFrontFace(bool negative) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    RectInt GetScissorRect() const override { return m_Scissor; }
    void SetTextures(int stage, int count, const GfxTextureBinding* textures) override;
    void SetTextureParams(int32_t textureID, int dimension, const GfxSamplerSettings& settings) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    bool IsShaderActive(int stage) const override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void CreateConstantBuffer(int32_t, int) override { }
    IndexBuffer* CreateIndexBuffer() override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
        const DeviceDrawRange* ranges, int rangeCount, VertexDeclaration* declaration,
        const VertexChannelBinding& channels) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    int GetActiveRenderTargetCount() const override;
    size_t RenderSurfaceStructSize(bool) const override { return sizeof(RenderSurfaceMetal); }
    RenderSurfaceBase* AllocRenderSurface(bool color) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
    // The head bytewise, the textures as strong references (a bytewise copy would not count them).
    void CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    // A surface whose flags have 0x40 never gets textures of its own.
    bool CreateColorSurfacePlatform(RenderSurfaceBase* surface, int format) override;
    bool CreateDepthSurfacePlatform(RenderSurfaceBase* surface, int depthFormat) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface, int argument) override;
    void SetRenderSurfaceParams(RenderSurfaceBase*, int32_t, int32_t) override { }
    void UploadTexture2D(int32_t textureID, int dimension, const uint8_t* data, size_t size, int width, int height,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTextureSubData2D(int32_t textureID, const uint8_t* data, size_t size, int mipLevel, int x, int y,
        int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(int32_t textureID, const uint8_t* data, size_t size, size_t faceDataSize, int faceSize,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(int32_t textureID, const uint8_t* data, size_t size, int width, int height, int depth,
        int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(int32_t textureID) override;
    void RegisterNativeTexture(int32_t textureID, void* nativeTexture) override;
    void UnregisterNativeTexture(int32_t textureID) override;
    void* GetNativeTexturePointer(int32_t textureID) override;
    void SetTextureName(int32_t textureID, const char* name) override;
    bool HasDelayedFrameStats() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override { insideFrame = false; }
    void PresentFrame() override;
    bool IsValidState() const override { return true; }
    void FinishRendering() override { }
    // Read-backs commit the frame's command buffer, wait for it and go on in a new one.
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(
        ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY) override;
    void GrabIntoRenderTexture(
        RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width, int height) override;
    void BeforeDrawCall() override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void ResetDynamicResources() override { }
    void* GetNativeDevicePointer() const override;
    bool AlwaysFalseQuery() const override { return false; }
    bool SetActiveDisplay(int) override { return false; }
    DynamicVBO* CreateDynamicVBO() override;

    void ThreadableNoOpHook() override { }
    void SetShadersThreadable(GpuProgram* const* programs, const ProgramParameterSet* const* parameters,
        const uint8_t* const* values) override;
    bool Init(int) override { return false; }
    uint32_t GetDefaultFramebuffer() override { return 0; }
    void SetLineSmoothing(bool) override { }
    virtual int MetalNoOpHook() { return 0; } // 204

    // The sampler state of an entry's 8-byte sampler key, made on first use and kept.
    const mtl::SamplerStateRef& GetSamplerState(uint64_t key);

    // What tests and the benchmark read.
    MetalConstantBufferRing& GetConstantRing() { return m_Ring; }
    const MetalStateCaches& GetStateCaches() const { return m_Caches; }
    const mtl::BufferRef& GetDefaultAttributeBuffer() const { return m_DefaultAttributes; }

private:
    void UploadTexture(const MetalTextureUpload& upload);
    void BindTextureTable();
    void ApplyViewport();
    void ApplyScissor();
    void SetAppliedTargets(const RenderTargetSetup& setup);
    void WriteBuiltinMatrices();
    void BindConstants();
    void ApplyRasterState();
    void ApplyDepthStencilState(bool depthPresent, bool stencilPresent);
    void BindStreams(const VertexStreamSource* streams, int streamCount, int baseVertex, bool defaultStream);
    MetalPipelineKey BuildPipelineKey(const VertexStreamSource* streams, int streamCount,
        VertexDeclaration* declaration, const VertexChannelBinding& channels, bool depthPresent,
        bool stencilPresent) const;
    mtl::Device& Device() const { return *GetMetalState().device; }

    Matrix4x4f m_World;
    Matrix4x4f m_Projection;
    mutable Matrix4x4f m_WorldView;
    mutable uint32_t m_MatrixDirty = 0;
    MetalConstantBufferRing m_Ring;
    GpuProgramMetal* m_Programs[6] = {};
    const ProgramParameterSet* m_Parameters[6] = {};
    MetalStateCaches m_Caches;
    const BlendStateDesc* m_Blend = nullptr;
    const RasterStateDesc* m_Raster = nullptr;
    const DepthStateDesc* m_Depth = nullptr;
    const StencilStateDesc* m_Stencil = nullptr;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    int32_t m_StencilRef = -1;
    mtl::Buffer* m_BoundStreams[4] = {};
    int32_t m_TextureTable[6][32] = {};
    bool m_RebindTextures = true;
    std::map<uint64_t, mtl::SamplerStateRef> m_Samplers;
    int32_t m_BoundOffsets[4] = {-1, -1, -1, -1};
    mtl::RenderPipelineState* m_EncoderPipeline = nullptr;
    std::unique_ptr<VertexDeclarationCacheMetal> m_Declarations;
    RectInt m_Viewport;
    RectInt m_Scissor;
    bool m_ScissorEnabled = false;
    mtl::BufferRef m_DefaultAttributes;
    ChannelInfo m_DefaultChannel;
    int32_t m_LastRefreshFrame = -1;
    bool m_NegativeScale = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
};

// Creation for renderer 16: null when the host has no Metal device.
GfxThreadableDevice* CreateMetalGfxDevice(int renderer);
void RegisterGfxDeviceMetal();

// The texture-id map's Metal entries. Unknown ids are ignored.
MetalTextureEntry* FindMetalTextureEntry(int32_t textureID);
// Gives the id the texture (strong), with a new entry when it has none.
void SetTextureForId(int32_t textureID, const mtl::TextureRef& texture);
// Releases the id's entry and forgets the id.
void RemoveTextureId(int32_t textureID);
// Binds the id's texture and sampler on the open encoder (stage 1 vertex, 2 fragment); false when
// the id has no entry.
bool MetalBindTexture(int stage, int textureUnit, int samplerUnit, int32_t textureID);

// Pixels read from a surface: the image views the owned bytes.
struct MetalReadback
{
    ImageReference image;
    std::vector<uint8_t> pixels;
};
// Reads a rectangle (y from the bottom) of a surface's resolved pixels, top row first; ends the
// open encoder, commits the command buffer and waits for it. An empty image when out of range.
MetalReadback ReadSurfaceRect(RenderSurfaceBase* surface, int x, int y, int width, int height);

// What the host knows of a surface it makes.
struct MetalSurfaceSize
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 1;
    int32_t samples = 1;
    bool backBuffer = false;
};
// Host helpers for its rendering surfaces (on the real device).
RenderSurfaceBase* MetalCreateBackBufferSurface(bool isColor, const MetalSurfaceSize& size);
RenderSurfaceBase* MetalInitSurface(RenderSurfaceBase* surface, bool isColor, int dimension, int32_t textureID,
    uint32_t flags, const MetalSurfaceSize& size);
int32_t MetalSetSurfaceTexture(RenderSurfaceBase* surface, const mtl::TextureRef& texture);
void MetalSetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// Host entry points of a frame.
void MetalFrameStart(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface);
mtl::CommandBufferRef MetalFrameEnd();
const mtl::CommandBufferRef& MetalCurrentCommandBuffer();
void ApplyRenderTargets(const RenderTargetSetup& setup);
