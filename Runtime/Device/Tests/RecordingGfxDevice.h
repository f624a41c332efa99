#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/GfxThreadableDevice.h"

#include <string>
#include <vector>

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

    // How often an operation reached the device.
    int Count(const std::string& operation) const;
    const std::vector<std::string>& Calls() const { return m_Calls; }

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

    // Operations with a base body that this device replaces, as the back ends do.
    VertexBuffer* CreateVertexBuffer() override;
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t flags) override;
    void DeleteBuffer(GfxBuffer* buffer) override;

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
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
        const uint8_t* const* values) override;
    bool Init(int apiLevel) override;
    uint32_t GetDefaultFramebuffer() override;
    void SetLineSmoothing(bool enable) override;

    std::vector<uint8_t> m_LastUpload;

private:
    void Record(const char* operation) { m_Calls.emplace_back(operation); }

    class RecordingDynamicVBO : public DynamicVBO
    {
    public:
        RecordingDynamicVBO() { ++s_DynamicVBOCount; }
        ~RecordingDynamicVBO() override { --s_DynamicVBOCount; }
    };

    std::vector<std::string> m_Calls;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    RectInt m_Viewport;
    RectInt m_Scissor;
    RenderSurfaceBase* m_ActiveColor = nullptr;
    bool m_SRGBWrite = false;
    bool m_NegativeScale = false;
};

// Creators for every renderer id, as a back end registers them.
GfxThreadableDevice* CreateRecordingGfxDevice(int renderer);
void RegisterRecordingGfxDevices();
void UnregisterRecordingGfxDevices();
