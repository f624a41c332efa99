/*
 * Defines the abstract device through which rendering code reaches a back end, together with the
 * state the base keeps for it. Pure virtual operations must come from the derived device; the
 * others have a base version to fall back on. Render surfaces show how the two halves meet: a
 * public operation manages the record and calls platform hooks for the storage. Buffers are tied
 * to the device through intrusive lists and geometry jobs through a handle table, and both have to
 * be wound up while the back end can still act on them.
 */
#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/Drawing/DynamicBatchState.h"
#include "Runtime/Device/GeometryJobTable.h"
#include "Runtime/Device/GfxBuffer.h"
#include "Runtime/Device/GfxDeviceSlots.h"
#include "Runtime/Device/GfxDeviceStats.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Device/RenderTargetSetup.h"

#include <cstddef>
#include <cstdint>

class ImmediateModeState;
struct BatchVertexSource;

// The one road to the GPU: every caller that draws, uploads, reads back or presents calls these
// virtual operations on the device GetGfxDevice returns. The slot order is the contract every
// back end builds against (GfxDeviceSlots.h names each slot); the base bodies are what a device
// inherits unless it brings its own. Used from the thread that owns the device (the main
// thread); nothing here is locked or reference counted.
class GfxDevice
{
public:
    GfxDevice();
    // Derived destructors call ReleaseBaseResources and ReleaseDynamicVBO first, while their own
    // DeleteBuffer still works.
    virtual ~GfxDevice(); // 0, 1
    // For use after code outside the device may have changed graphics API state. The base drops
    // its culling overrides and resets the current immediate-mode vertex; a back end that caches
    // more has to forget that in an override and still call this version.
    virtual void InvalidateState(); // 2
    virtual void BeginPluginRendering(); // 3
    virtual void EndPluginRendering(); // 4
    virtual int GetApiLevel() const; // 5
    virtual void SetAuxiliaryValue(int32_t value); // 6
    virtual void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil,
        const ShaderPassContext& passContext)
        = 0; // 7
    virtual void SetInvertProjectionMatrix(bool enable); // 8
    virtual void BlendBarrier(); // 9
    // The state objects come back as const pointers and no operation of this class frees them, so
    // a caller keeps the pointer for the matching Set call and does not delete it.
    virtual const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) = 0; // 10
    virtual const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) = 0; // 11
    virtual const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) = 0; // 12
    virtual const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) = 0; // 13
    virtual void SetBlendState(const DeviceBlendState* state) = 0; // 14
    virtual void SetRasterState(const DeviceRasterState* state) = 0; // 15
    virtual void SetDepthState(const DeviceDepthState* state) = 0; // 16
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0; // 17
    virtual void SetStencilRefBits(int32_t bits); // 18
    // Bits a platform reserves in every G-buffer stencil reference.
    int32_t GetStencilRefBits() const { return stencilRefBits; }
    virtual void SetSRGBWrite(bool enable) = 0; // 19
    virtual bool GetSRGBWrite() const = 0; // 20
    virtual void SetInvertCulling(bool enable) = 0; // 21
    virtual void SetForceCullMode(int cullMode) = 0; // 22
    virtual void SetWireframe(bool enable) = 0; // 23
    virtual bool GetWireframe() const = 0; // 24
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType); // 25
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0; // 26
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0; // 27
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0; // 28
    virtual const Matrix4x4f& GetWorldViewMatrix() const = 0; // 29
    virtual const Matrix4x4f& GetWorldMatrix() const = 0; // 30
    virtual const Matrix4x4f& GetViewMatrix() const = 0; // 31
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0; // 32
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0; // 33
    // Works on the caller's matrix and leaves the device's own projection alone, so the result can
    // be used for matrices that are never set on the device.
    virtual void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool nativeClipSpace, bool invert) const; // 34
    virtual void SetLODFadeParameter(float fade); // 35
    virtual void SetNegativeScaleFrontFace(bool negative) = 0; // 36
    virtual void SetViewport(const RectInt& rect) = 0; // 37
    virtual RectInt GetViewport() const = 0; // 38
    virtual void SetScissorRect(const RectInt& rect) = 0; // 39
    virtual void DisableScissor() = 0; // 40
    virtual bool IsScissorEnabled() const = 0; // 41
    virtual RectInt GetScissorRect() const = 0; // 42
    virtual void SetTextures(int stage, int count, const GfxTextureBinding* textures) = 0; // 43
    virtual void SetTextureParams(int32_t textureID, int dimension, const GfxSamplerSettings& settings) = 0; // 44
    virtual void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) = 0; // 45
    virtual void SetShaderPropertiesShared(const ShaderPropertySheet& properties); // 46
    // The base DestroyGpuProgram ends the program with a plain delete. A back end that allocates
    // programs another way has to override both operations together.
    virtual GpuProgram* CreateGpuProgram(
        int programType, const char* source, size_t sourceSize, CreateGpuProgramOutput& output); // 47
    virtual void SetShadersMainThread(
        ShaderSubProgram* const* programs, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
        = 0; // 48
    virtual bool IsShaderActive(int stage) const = 0; // 49
    virtual void DestroySubProgram(ShaderSubProgram* subProgram) = 0; // 50
    virtual void DestroyGpuProgram(GpuProgram* program); // 51
    virtual void CreateConstantBuffer(int32_t nameID, int size); // 52
    virtual IndexBuffer* CreateIndexBuffer(); // 53
    virtual VertexBuffer* CreateVertexBuffer(); // 54
    virtual void UpdateBuffer(
        GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t flags); // 55
    // Begin and End bracket one write to a buffer range. The result can be null, as it is from the
    // base version, so a writer tests it before touching the memory.
    virtual void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size); // 56
    virtual void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten); // 57
    // An override has to call UnlinkBuffer before it frees a linked buffer: the destructor of
    // GfxBuffer does not unlink, and the neighbours in the list would keep pointers to freed
    // memory.
    virtual void DeleteBuffer(GfxBuffer* buffer); // 58
    virtual VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout); // 59
    virtual void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
        const DeviceDrawRange* ranges, int rangeCount, VertexDeclaration* declaration,
        const VertexChannelBinding& channels); // 60
    // Each description needs a handle from GetGeometryJobHandles before this call. The job
    // function writes through the description's output record, so that record has to stay alive
    // until the job has been waited for.
    virtual void ScheduleGeometryJobs(GeometryJobFunc* function, const GeometryJobDesc* jobs, int count); // 61
    virtual void ScheduleDynamicVBOGeometryJobs(GeometryJobFunc* function, const GeometryJobDesc* jobs, int count,
        int topology, DynamicVBOChunkHandle* chunk); // 62
    virtual void WaitGeometryJob(uint32_t fence); // 63
    // The base destructor calls this first, before the dynamic VBO and the buffer lists go away.
    virtual void WaitAllGeometryJobs(); // 64
    virtual void AddStaticBatchStats(int primitives, int vertices, int objects); // 65
    // The calls go in order: begin, DynamicBatchMesh for the meshes, then EndDynamicBatching. The
    // device has a single batch state, so a batch must be ended before the next one begins.
    virtual void BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask, uint32_t stride,
        VertexDeclaration* declaration, int vertexCount, int indexCount, int topology); // 66
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexSource& vertices, uint32_t firstVertex,
        uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int transformFlags); // 67
    virtual void EndDynamicBatching(int transformType); // 68
    virtual void AddDynamicBatchStats(int primitives, int vertices, int objects); // 69
    virtual void AddSetPassCall(); // 70
    virtual void ReleaseSharedMeshData(ThreadSharedObject* data); // 71
    virtual void ReleaseSharedTextureData(ThreadSharedObject* data); // 72
    virtual void ReleaseAsyncCommandArg(ThreadSharedObject* argument); // 73
    virtual GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer(); // 74
    virtual void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer); // 75
    virtual void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int boneCount); // 76
    virtual void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* destination, GPUSkinPoseBuffer* pose,
        VertexBuffer* boneStream, int vertexCount, int bonesPerVertex, uint32_t channelFlags, bool flush); // 77
    virtual void SetRenderTargets(const RenderTargetSetup& setup) = 0; // 78
    // Does not signal failure with null: when the back end cannot provide storage, the record
    // comes back with kSurfaceNoStorage in its flags. Test that bit, and release the surface with
    // DestroyRenderSurface in either case.
    virtual RenderSurfaceBase* CreateRenderColorSurface(int32_t textureID, int width, int height, int samples,
        int depth, int dimension, int format, uint32_t flags); // 79
    virtual RenderSurfaceBase* CreateRenderDepthSurface(
        int32_t textureID, int width, int height, int samples, int dimension, int depthFormat, uint32_t flags); // 80
    // Takes the pointer by reference to clear it after the record is freed. Other copies of the
    // pointer are not cleared and must not be used again.
    virtual void DestroyRenderSurface(RenderSurfaceBase*& surface, int argument); // 81
    virtual void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) = 0; // 82
    virtual void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth); // 83
    virtual void DiscardContents(RenderSurfaceBase* surface) = 0; // 84
    virtual void ResetActiveSurfaceStates(); // 85
    virtual void ResetSurfaceState(RenderSurfaceBase* surface); // 86
    virtual RenderSurfaceBase* GetActiveRenderColorSurface(int index) = 0; // 87
    virtual RenderSurfaceBase* GetActiveRenderDepthSurface() = 0; // 88
    virtual int GetActiveRenderTargetCount() const = 0; // 89
    virtual int GetCurrentTargetWidth(); // 90
    virtual int GetCurrentTargetHeight(); // 91
    virtual RenderSurfaceBase* GetBackBufferColorSurface() const; // 92
    virtual RenderSurfaceBase* GetBackBufferDepthSurface() const; // 93
    virtual void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth); // 94
    // Bytes of the back end's own surface record for colour or depth. Allocation, zeroing and
    // copying all rely on it, so it must cover the whole derived struct, be no smaller than
    // RenderSurfaceBase and give the same answer for the device's whole life.
    virtual size_t RenderSurfaceStructSize(bool color) const = 0; // 95
    virtual RenderSurfaceBase* AllocRenderSurface(bool color); // 96
    virtual void DeallocRenderSurface(RenderSurfaceBase* surface); // 97
    // Called once the common fields of the record are filled in, so size, samples, flags and
    // dimension can be read from it. Returning false marks the surface as having no storage; the
    // record itself is not freed here.
    virtual bool CreateColorSurfacePlatform(RenderSurfaceBase* surface, int format) = 0; // 98
    virtual bool CreateDepthSurfacePlatform(RenderSurfaceBase* surface, int depthFormat) = 0; // 99
    // The base calls this with a live record that is neither null nor a back buffer, and frees the
    // record right after. An override releases the platform objects and leaves the record's memory
    // alone.
    virtual void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface, int argument) = 0; // 100
    virtual void CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source); // 101
    virtual bool IsRenderTargetSizeSupported(int width, int height) const; // 102
    virtual void SetRenderSurfaceParams(RenderSurfaceBase* surface, int32_t first, int32_t second) = 0; // 103
    // Yields only a number; no texture exists until something is uploaded or created under it. The
    // base FreeTextureID does nothing, as ids are not recycled.
    virtual int32_t CreateTextureID(); // 104
    virtual void FreeTextureID(int32_t textureID); // 105
    virtual void RegisterNativeTexture(int32_t textureID, void* nativeTexture); // 106
    virtual void UnregisterNativeTexture(int32_t textureID); // 107
    virtual void UploadTexture2D(int32_t textureID, int dimension, const uint8_t* data, size_t size, int width,
        int height, int format, int mipCount, uint32_t uploadFlags, int colorSpace)
        = 0; // 108
    virtual void UploadTextureSubData2D(int32_t textureID, const uint8_t* data, size_t size, int mipLevel, int x, int y,
        int width, int height, int format, int colorSpace)
        = 0; // 109
    virtual void UploadTextureCube(int32_t textureID, const uint8_t* data, size_t size, size_t faceDataSize,
        int faceSize, int format, int mipCount, uint32_t uploadFlags, int colorSpace)
        = 0; // 110
    virtual void UploadTexture3D(int32_t textureID, const uint8_t* data, size_t size, int width, int height, int depth,
        int format, int mipCount, uint32_t uploadFlags)
        = 0; // 111
    virtual void DeleteTexture(int32_t textureID) = 0; // 112
    virtual SparseTextureInfo CreateSparseTexture(
        int32_t textureID, int width, int height, int format, int mipCount); // 113
    virtual void UploadSparseTextureTile(
        int32_t textureID, int tileX, int tileY, int mipLevel, const uint8_t* data, size_t size); // 114
    virtual bool HasDelayedFrameStats() const = 0; // 115
    virtual void BeginFrame() = 0; // 116
    virtual void EndFrame() = 0; // 117
    virtual void PresentFrame() = 0; // 118
    virtual void PresentFrameForDisplay(int display); // 119
    virtual void EndDynamicVBOFrame(uint32_t frameIndex); // 120
    virtual bool IsValidState() const = 0; // 121
    virtual bool HandleInvalidState(); // 122
    virtual void NoOpHookB(); // 123
    virtual void FinishRendering() = 0; // 124
    virtual uint32_t InsertCPUFence(); // 125
    virtual uint32_t GetNextCPUFence() const; // 126
    virtual void WaitOnCPUFence(uint32_t fence); // 127
    virtual void MakeContextCurrent(); // 128
    virtual void ReleaseContext(); // 129
    virtual void ImmediateShape(int shape, float x, float y, float z, float size); // 130
    virtual void ImmediateVertex(float x, float y, float z); // 131
    virtual void ImmediateNormal(float x, float y, float z); // 132
    virtual void ImmediateColor(float r, float g, float b, float a); // 133
    virtual void ImmediateTexCoordAll(float x, float y, float z); // 134
    virtual void ImmediateTexCoord(int unit, float x, float y, float z); // 135
    virtual void ImmediateBegin(int primitiveType, const VertexChannelBinding* binding); // 136
    virtual void ImmediateEnd(); // 137
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) = 0; // 138
    virtual bool ReadbackImage(
        ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY)
        = 0; // 139
    virtual void GrabIntoRenderTexture(
        RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width, int height)
        = 0; // 140
    virtual void BeforeDrawCall() = 0; // 141
    virtual void NoOpHookA(); // 142
    virtual void SetActiveContext(void* contextKey); // 143
    virtual void ResetFrameStats(); // 144
    virtual void BeginFrameStats(); // 145
    virtual void EndFrameStats(); // 146
    // Save and restore go around work that should not show in the frame counts: RestoreStats puts
    // the saved numbers back, and whatever was counted in between is dropped.
    virtual void SaveStats(); // 147
    virtual void RestoreStats(); // 148
    virtual void CollectRenderThreadStats(); // 149
    // The base only stores the two values; bringing them into effect is up to the back end.
    virtual void SetGlobalDepthBias(float bias, float slopeBias); // 150
    virtual void SetTextureName(int32_t textureID, const char* name); // 151
    virtual void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name); // 152
    virtual void SetBufferName(GfxBuffer* buffer, const char* name); // 153
    virtual void SetGpuProgramName(GpuProgram* program, const char* name); // 154
    virtual void ResetDynamicResources() = 0; // 155
    virtual void FlushCommands(); // 156
    virtual int GetDefaultRenderTextureFormat() const; // 157
    virtual int GetDefaultHDRRenderTextureFormat() const; // 158
    virtual void* GetNativeDevicePointer() const; // 159
    virtual void* GetNativeTexturePointer(int32_t textureID); // 160
    // Calls the render function of each registered plugin that has one, on the real device. The
    // variant with a callback runs just that one function and brackets it on the device it was
    // called on.
    virtual void IssuePluginEvent(int eventID); // 161
    virtual void IssuePluginEventWithCallback(PluginRenderEventCallback callback, int eventID); // 162
    // The id comes first and the storage later, through CreateComputeBuffer with the same id.
    // Teardown has two steps as well: DestroyComputeBuffer for the storage and FreeComputeBufferID
    // for the id.
    virtual ComputeBufferID CreateComputeBufferID(); // 163
    virtual void FreeComputeBufferID(ComputeBufferID id); // 164
    virtual void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size); // 165
    virtual void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size); // 166
    virtual void CopyComputeBufferCount(
        ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset); // 167
    virtual void SetRandomWriteTargetTexture(int index, int32_t textureID); // 168
    virtual void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer); // 169
    virtual void ClearRandomWriteTargets(); // 170
    virtual bool HasRandomWriteTargets() const; // 171
    virtual ComputeProgram* CreateComputeProgram(const uint8_t* code, size_t size); // 172
    virtual void DestroyComputeProgram(ComputeProgram*& program); // 173
    virtual void ResolveComputeProgramResources(
        ComputeProgram* program, ComputeProgramResources& resources, bool update); // 174
    virtual void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* outIDs); // 175
    virtual void DestroyComputeConstantBuffers(int count, ConstantBufferHandle* ids); // 176
    virtual void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags); // 177
    virtual void DestroyComputeBuffer(ComputeBufferID id); // 178
    virtual void SetComputeUniformParam(
        ComputeProgram* program, const ComputeUniformParam& parameter, int elementCount, const void* data); // 179
    virtual void UpdateComputeConstantBuffers(int count, const ConstantBufferHandle* buffers, uint32_t dirtyMask,
        const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int* bindPoints); // 180
    virtual void UpdateComputeResources(const ComputeResourceBindings& bindings); // 181
    virtual void PrepareComputeProgram(ComputeProgram* program, const uint8_t* first16, const uint8_t* second16); // 182
    virtual void DispatchComputeProgram(ComputeProgram* program, int x, int y, int z); // 183
    virtual void DrawNullGeometry(int topology, int vertexCount, int instanceCount); // 184
    virtual void DrawNullGeometryIndirect(int topology, ComputeBufferID argumentBuffer, uint32_t offset); // 185
    virtual void SetStereoTarget(bool right); // 186
    virtual void VRDeviceHookA(int value); // 187
    virtual void VRDeviceHookB(int value); // 188
    virtual void VRDeviceHookC(int value); // 189
    virtual bool AlwaysTrueQuery() const; // 190
    virtual int GetTargetPoolKey() const; // 191
    virtual bool AlwaysFalseQuery() const; // 192
    virtual bool SetActiveDisplay(int displayIndex); // 193
    // Gives the upload manager one time slice and returns; with no manager it does nothing.
    // SyncAsyncUpload repeats it until a given request is done.
    virtual void ProcessAsyncUploads(int timeSliceMs, int bufferSizeMB); // 194
    virtual void SyncAsyncUpload(
        int32_t textureID, AsyncUploadRequest* request, uint32_t completionCounter, int bufferSizeMB); // 195
    // Replaces the whole parameter block, matrices and vectors alike. Flags kept outside it, such
    // as invertProjection, stay as they are on this device.
    virtual void CopyBuiltinParamsFrom(const GfxDevice& other); // 196
    // The base runs the function before returning, so `data` has to be complete at the call, and
    // the caller must not hold a lock that the function also takes.
    virtual void ExecuteAsync(JobFunc function, void* data, JobWaitHandle* dependency); // 197
    // May return null, and GetDynamicVBO then uses a base object. The device owns the result and
    // ends it with delete, so it has to be created with new.
    virtual DynamicVBO* CreateDynamicVBO() = 0; // 198

    // Non-virtual operations.
    // Created on first use; a base DynamicVBO (which grants no chunk) when the back end has none.
    DynamicVBO& GetDynamicVBO();
    // Can be called twice, since the pointer is cleared after the delete. A GetDynamicVBO call
    // afterwards would create a new object, so this belongs after the last use.
    void ReleaseDynamicVBO();
    // Moves a buffer to the front of the device list of its kind.
    void LinkBuffer(GfxBuffer* buffer);
    // Does nothing for a buffer that is in no list, so it may be called without checking first.
    void UnlinkBuffer(GfxBuffer* buffer);
    void ReleaseBaseResources();
    // The default-value stream of a kind (0 most channels, 1 normals and tangents) holding at
    // least `vertexCount` vertices of 8 bytes; grows in powers of two, never shrinks.
    VertexBuffer* GetDefaultVertexBuffer(int kind, int vertexCount, int& stride);

    int32_t GetRenderer() const { return renderer; }
    bool IsInsideFrame() const { return insideFrame; }
    // -1 on the back ends: only the client device records the face of the last target setup.
    int32_t GetActiveCubeFace() const { return activeCubeFace; }
    bool IsThreadable() const { return threadable; }
    bool GetInvertProjectionMatrix() const { return invertProjection; }
    // The render-state override is the wireframe slot pair under the name its callers use: a
    // device that draws lines while it is set keeps it, GL ES ignores the set and reads 0. Draws
    // that must come out solid (the clear quad, shadow maps) save it, clear it and put it back.
    int32_t GetRenderStateOverride() const { return GetWireframe() ? 1 : 0; }
    // Keeps on or off, not the number: a device that holds the flag reads back 1 after a set of 4.
    // Saving the value and putting it back therefore works for the flag only.
    void SetRenderStateOverride(int32_t flag) { SetWireframe(flag != 0); }
    int32_t GetDrawModeFlag() const { return GetRenderStateOverride(); }
    // Shares its state with the render-state override, so setting either one changes what both
    // getters return.
    void SetDrawModeFlag(int32_t flag) { SetRenderStateOverride(flag); }
    const BuiltinShaderParams& GetBuiltinParams() const { return builtinParams; }
    // Writes through this reference reach the block directly and run no setter. Flipping the
    // projection here, for example, would leave invertProjection with its old value.
    BuiltinShaderParams& GetBuiltinParams() { return builtinParams; }
    GfxDeviceStats& GetFrameStats() { return frameStats; }
    // The outstanding geometry-job handles: a caller allocates one per job before scheduling it.
    HandleAllocator& GetGeometryJobHandles() { return geometryJobs.GetHandles(); }
    const GeometryJobTable& GetGeometryJobs() const { return geometryJobs; }
    // A client device schedules and finishes its jobs in the table of the device it drives.
    GeometryJobTable& GetGeometryJobs() { return geometryJobs; }
    const DynamicBatchState& GetDynamicBatch() const { return batch; }
    // Null after ReleaseBaseResources.
    ImmediateModeState* GetImmediateMode() const { return immediate; }
    const GfxDeviceStats& GetFrameStats() const { return frameStats; }
    // The first buffer of a device list (0 vertex, 1 index), then the next; null at the end.
    GfxBuffer* FirstLinkedBuffer(int kind) const;
    GfxBuffer* NextLinkedBuffer(const GfxBuffer* buffer) const;

protected:
    BuiltinShaderParams builtinParams;
    GfxDeviceStats frameStats;
    GfxDeviceStats savedStats;
    bool insideFrame = false;
    bool recording = false;
    bool threadable = false;
    int32_t activeCubeFace = -1;
    // Indexed by the kind passed to GetDefaultVertexBuffer and created on first request. They are
    // freed through the virtual DeleteBuffer, which is why ReleaseBaseResources must run from the
    // derived destructor.
    VertexBuffer* defaultVertexBuffers[2] = {};
    // The constructor points each stage at noMatrixBindings, so the pointers are not null even
    // before a program has supplied bindings of its own.
    const BuiltinMatrixBinding* stageMatrixBindings[6] = {};
    BuiltinMatrixBinding noMatrixBindings[kBuiltinPerDrawMatrixCount];
    float depthBias = 0;
    float slopeDepthBias = 0;
    int32_t stencilRefBits = 0;
    // Records whether the stored projection has been flipped. Change it through
    // SetInvertProjectionMatrix, which updates matrix, projection sign and flag together.
    bool invertProjection = false;
    bool invertCulling = false;
    // -1 is the value after construction and after InvalidateState, so a forced mode has to be set
    // again once plugin code has run.
    int32_t forcedCullMode = -1;
    int32_t renderer = kGfxRendererNull;
    int32_t auxiliaryValue = 0;
    int32_t auxiliaryValue2 = 0;
    // The base leaves both records null, yet SetBackBufferColorDepthSurface copies into them. A
    // derived device must therefore allocate them, sized for their kind, before that call.
    RenderSurfaceBase* backBufferColor = nullptr;
    RenderSurfaceBase* backBufferDepth = nullptr;
    ImmediateModeState* immediate = nullptr;
    // A member by value, so it is destroyed only after the body of the device's destructor has
    // run. The jobs are joined in that body, while the table and the device are both still there.
    GeometryJobTable geometryJobs;
    dynamic_array<uint8_t> paramScratch = dynamic_array<uint8_t>(kMemDynamicArray);
    DynamicVBO* dynamicVBO = nullptr;
    // One list head for each GfxBufferKind, used as the index. The first and last buffers point
    // back at their head, so a head must keep its address as long as buffers are linked; it lives
    // in its own allocation until the destructor.
    GfxBufferLink* bufferLists[2] = {};
    DynamicBatchState batch;

private:
    void DestroyImmediateMode();
    void ResetBaseState();
};

// Checks the slot constant, not the declarations above, so a new virtual operation needs a
// matching change in GfxDeviceSlots.h. Inserting one in the middle shifts each slot behind it and
// breaks back ends built against the old order. The destructor takes two slots, 0 and 1, which is
// why the first ordinary operation has number 2.
static_assert(kGfxDeviceSlotCount == 199, "slots 0-198 in contract order");
