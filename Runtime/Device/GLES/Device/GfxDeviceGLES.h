#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/Device/GLES/Compute/ComputeBufferGLES.h"
#include "Runtime/Device/GLES/Device/FramebufferHooksGLES.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/VertexDeclarationGLES.h"
#include "Runtime/Device/GfxThreadableDevice.h"

#include <cstdint>

class ContextTableGLES;
struct ContextResourcesGLES;
class FramebufferManagerGLES;
struct DeviceContextGLES;
struct RenderSurfaceGLES;

// The device for OpenGL ES 2.0 (renderer 8), OpenGL ES 3.x (11) and desktop core GL (17). It
// talks to GL only through its GLInterfaceGLES and keeps what it told GL in DeviceStateGLES.
// Runs on the thread that owns the GL context, the main thread here; one per process (the GL
// layer reaches it through the published state and interface).
//
// The operations live in one file per topic:
//   GfxDeviceGLES.cpp            creation, Init, contexts, frames, context loss, shut-down
//   GfxDeviceGLESRenderState.cpp state objects, culling, matrices, viewport and scissor
//   GfxDeviceGLESClear.cpp       Clear and the load-time clears of the framebuffer manager
//   GfxDeviceGLESBuffers.cpp     index and vertex buffers, vertex declarations
//   GfxDeviceGLESPrograms.cpp    programs, parameters and the draw path
//   GfxDeviceGLESSurfaces.cpp    render targets, render surfaces, resolve, grab and read-back
//   GfxDeviceGLESTextures.cpp    textures, samplers and uploads
//   GfxDeviceGLESSkinning.cpp    skinning through transform feedback
//   GfxDeviceGLESCompute.cpp     compute programs, compute buffers, random-write targets, barriers
class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // Creation, contexts and frames (GfxDeviceGLES.cpp).
    bool Init(int apiLevel) override;
    void InvalidateState() override;
    void BeginPluginRendering() override;
    void EndPluginRendering() override;
    int GetApiLevel() const override;
    bool HasDelayedFrameStats() const override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() const override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void MakeContextCurrent() override;
    void ReleaseContext() override;
    void SetActiveContext(void* contextKey) override;
    void ResetDynamicResources() override;
    int GetDefaultRenderTextureFormat() const override;
    int GetDefaultHDRRenderTextureFormat() const override;
    DynamicVBO* CreateDynamicVBO() override;
    void ThreadableNoOpHook() override;
    bool AlwaysFalseQuery() const override;
    bool SetActiveDisplay(int displayIndex) override;
    uint32_t GetDefaultFramebuffer() override;
    void SetLineSmoothing(bool enable) override;

    // Render state (GfxDeviceGLESRenderState.cpp).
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
    void SetInvertProjectionMatrix(bool enable) override;
    void BlendBarrier() override;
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
    // Re-evaluates the sRGB-write switch after the request or the target's linearity changed.
    void UpdateSRGBWrite();

    // Clears (GfxDeviceGLESClear.cpp).
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil,
        const ShaderPassContext& passContext) override;
    // Clears the bound target's parts named by `clearFlags` (GfxClearFlags), enabling the writes
    // the clear needs; those states stay current afterwards.
    void ClearCurrentTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil);

    // Buffers and vertex declarations (GfxDeviceGLESBuffers.cpp).
    IndexBuffer* CreateIndexBuffer() override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;

    // Programs and the draw path (GfxDeviceGLESPrograms.cpp).
    void SetShadersThreadable(GpuProgram* const* programs, const ProgramParameterSet* const* parameters,
        const uint8_t* const* values) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    bool IsShaderActive(int stage) const override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void CreateConstantBuffer(int32_t nameID, int size) override;
    void BeforeDrawCall() override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
        const DeviceDrawRange* ranges, int rangeCount, VertexDeclaration* declaration,
        const VertexChannelBinding& channels) override;
    void DrawNullGeometry(int topology, int vertexCount, int instanceCount) override;

    // Render targets and surfaces (GfxDeviceGLESSurfaces.cpp).
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void SetStereoTarget(bool right) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    int GetActiveRenderTargetCount() const override;
    size_t RenderSurfaceStructSize(bool color) const override;
    bool CreateColorSurfacePlatform(RenderSurfaceBase* surface, int format) override;
    bool CreateDepthSurfacePlatform(RenderSurfaceBase* surface, int depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface, int argument) override;
    void SetRenderSurfaceParams(RenderSurfaceBase* surface, int32_t first, int32_t second) override;
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(
        ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY) override;
    void GrabIntoRenderTexture(
        RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width, int height) override;

    // Textures (GfxDeviceGLESTextures.cpp).
    void SetTextures(int stage, int count, const GfxTextureBinding* textures) override;
    void SetTextureParams(int32_t textureID, int dimension, const GfxSamplerSettings& settings) override;
    void UploadTexture2D(int32_t textureID, int dimension, const uint8_t* data, size_t size, int width, int height,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTextureSubData2D(int32_t textureID, const uint8_t* data, size_t size, int mipLevel, int x, int y,
        int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(int32_t textureID, const uint8_t* data, size_t size, size_t faceDataSize, int faceSize,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(int32_t textureID, const uint8_t* data, size_t size, int width, int height, int depth,
        int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(int32_t textureID) override;
    SparseTextureInfo CreateSparseTexture(int32_t textureID, int width, int height, int format, int mipCount) override;
    void UploadSparseTextureTile(
        int32_t textureID, int tileX, int tileY, int mipLevel, const uint8_t* data, size_t size) override;
    void RegisterNativeTexture(int32_t textureID, void* nativeTexture) override;
    void UnregisterNativeTexture(int32_t textureID) override;
    void* GetNativeTexturePointer(int32_t textureID) override;
    void SetTextureName(int32_t textureID, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;

    // Skinning through transform feedback (GfxDeviceGLESSkinning.cpp).
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int boneCount) override;
    void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* destination, GPUSkinPoseBuffer* pose,
        VertexBuffer* boneStream, int vertexCount, int bonesPerVertex, uint32_t channelFlags, bool flush) override;

    // Compute, random-write targets and barriers (GfxDeviceGLESCompute.cpp).
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override;
    void CopyComputeBufferCount(
        ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset) override;
    void SetRandomWriteTargetTexture(int index, int32_t textureID) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() const override;
    ComputeProgram* CreateComputeProgram(const uint8_t* code, size_t size) override;
    void DestroyComputeProgram(ComputeProgram*& program) override;
    void ResolveComputeProgramResources(
        ComputeProgram* program, ComputeProgramResources& resources, bool update) override;
    void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* outIDs) override;
    void DestroyComputeConstantBuffers(int count, ConstantBufferHandle* ids) override;
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    void SetComputeUniformParam(
        ComputeProgram* program, const ComputeUniformParam& parameter, int elementCount, const void* data) override;
    void UpdateComputeConstantBuffers(int count, const ConstantBufferHandle* buffers, uint32_t dirtyMask,
        const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int* bindPoints) override;
    void UpdateComputeResources(const ComputeResourceBindings& bindings) override;
    void DispatchComputeProgram(ComputeProgram* program, int x, int y, int z) override;
    void DrawNullGeometryIndirect(int topology, ComputeBufferID argumentBuffer, uint32_t offset) override;
    ComputeResourcesGLES& GetComputeResources() { return m_Compute; }

    // Parts of the device the GL layer and tests reach.
    GLInterfaceGLES& GetGLInterface() { return m_GL; }
    DeviceStateGLES& GetState() { return m_State; }
    const DeviceStateGLES& GetState() const { return m_State; }
    ContextTableGLES& GetContextTable() { return *m_Contexts; }
    // The framebuffer manager of the selected context; every render-target operation uses it.
    FramebufferManagerGLES& GetFramebufferManager();
    // The device, its GL parts and the selected context's framebuffer manager, for the surface,
    // blit and read-back code.
    DeviceContextGLES GetSurfaceContext();
    int32_t GetForcedCullMode() const { return forcedCullMode; }

private:
    void InitRenderState();
    void ResetRenderState();
    void ApplyBlendState(const BlendStateGLES* state);
    void ApplyDepthState(const DepthStateGLES* state);
    void ApplyFrontFace();
    void ForgetProgram();
    ContextResourcesGLES& SelectContext(void* contextKey);
    void BindRandomWriteTargets();

    ContextTableGLES* m_Contexts = nullptr;
    RenderSurfaceGLES* m_ReadbackResolve = nullptr; // see DeviceContextGLES::readbackResolve
    GLInterfaceGLES m_GL;
    DeviceStateGLES m_State;
    VertexDeclarationCacheGLES m_VertexDeclarations;
    ComputeResourcesGLES m_Compute;
    // The clears, texture deletions and mipmap queue of the framebuffer managers.
    FramebufferHooksGLES m_FramebufferHooks {*this};
};

// The real device when it is the GL device; null otherwise.
GfxDeviceGLES* GetRealGfxDeviceGLES();

// The renderer-id creator of GfxDeviceGLES, registered for 8, 11 and 17 by RegisterGfxDeviceGLES.
GfxThreadableDevice* CreateGfxDeviceGLES(int renderer);
void RegisterGfxDeviceGLES();
