/*
 * Routes device calls either into a command stream or straight to the real device, with
 * m_Serializing as the switch. Commands go through m_Context, which points at the live context or,
 * between BeginRecording and EndRecording, at the recording one. MakeContextCurrent turns
 * serializing off while the calling thread owns the real context, and ReleaseContext turns it on
 * again. Synchronous commands bypass m_Context and use the live stream, so they also work during a
 * recording. A client needs StartWorker or AttachRealDevice before its calls have a real device to
 * reach.
 */
#pragma once

#include "Runtime/CoreServices/Streams/CrossThreadRingBuffer.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Threaded/ClientStateEntry.h"
#include "Runtime/Device/Threaded/GfxCommandWriter.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclarationCache.h"

#include <cstdint>
#include <cstring>
#include <map>

class GfxDeviceWorker;
class ThreadedDisplayList;
struct ClientRenderSurface;

// The stream one recording context writes: the live ring, or the growable ring of the display
// list being recorded, with what that recording learnt about itself.
struct ClientRecordingContext
{
    // The stream is declared before the writer, so it is already constructed when the writer
    // receives it. Keep that order.
    ClientRecordingContext()
        : writer(stream)
    {
    }
    // Called by EndRecording once the finished list has been built. It does not touch stageActive.
    void Reset();

    // The mode is chosen in the client's constructor: context 0 of a threaded client gets the
    // fixed live ring, while the recording context gets a growable one.
    CrossThreadRingBuffer stream;
    // Tied to the stream of the same context, so switching m_Context switches stream and writer
    // together.
    GfxCommandWriter writer;
    // Set through MarkNotReusable when something recorded is valid for one performance only.
    // EndRecording still performs such a list once, then releases it and returns false.
    bool notReusable = false;
    // Tells CallDisplayList whether the list's stage flags replace the live ones. It starts false
    // for each recording, so a list that sets no shaders leaves the live flags alone.
    bool shadersSet = false;
    // One flag per shader stage. BeginRecording copies the live flags in, so a recording does not
    // begin with all stages off.
    bool stageActive[6] = {};
    // Starts at zero for each recording, is stored in the list, and is passed to SetStencilRefBits
    // after each call of that list.
    int32_t stencilRefBits = 0;
    // Filled by the parameter-block builder while a display list is recorded.
    ValuePatchLists patches;
};

// Descriptor order for the state caches; descriptors compare by their bytes.
template<class Desc> struct ClientDescLess
{
    // A byte order is enough for a map, which needs a consistent order and not a meaningful one.
    // Padding bytes take part as well, so descriptors should be zeroed before they are filled.
    // Values that compare equal can still give two keys: a bias of 0.0f and one of -0.0f differ in
    // their sign bit.
    bool operator()(const Desc& left, const Desc& right) const { return memcmp(&left, &right, sizeof(Desc)) < 0; }
};

// The device the engine talks to when the real device sits behind a command stream. Threaded,
// it writes every operation as a command that the worker performs on the render thread; direct,
// it calls the real device at once. Either way it can record a display list. What the engine
// reads back (matrices, targets, state objects, buffer and surface records) it answers from its
// own side, so no caller waits for the render thread except at the synchronous commands.
//
// Threads: used from the one thread that owns it; the live stream has this writer and the
// worker as its reader.
class GfxDeviceClient : public GfxDevice
{
public:
    // Builds the streams, the default state entries and the back buffer records, plus the worker
    // unless the flags rule it out. There is no real device yet, so nothing can be performed at
    // this point.
    GfxDeviceClient(bool threaded, uint32_t flags);
    // A threaded client with a running worker sends Quit on the live stream and waits for it, even
    // if a recording is still open. Worker, streams and back buffer records are freed after that,
    // in this order.
    ~GfxDeviceClient() override;

    // Creates the real device through the worker; false when it cannot be made.
    bool StartWorker(int rendererID, bool startThread, bool passThrough);
    // Takes a real device made by the caller (tests); the worker owns it.
    void AttachRealDevice(GfxDevice* device);

    // Returns false and changes nothing if a recording is already open. Otherwise the client
    // serializes until EndRecording, even a direct one.
    virtual bool BeginRecording();
    // Ends the recording and performs the list once with the values of the given sheet. True means
    // that the list can be called again; outList then receives it with one reference for the
    // caller to release. With a null outList the list is released here. False comes back without a
    // recording and for a list that is not reusable, and outList is set to null in both cases.
    virtual bool EndRecording(ThreadedDisplayList** outList, const ShaderPropertySheet* argument);
    // One performance of a list with the sheet's current values: a command and the patch values
    // in the current stream, or patched and performed at once.
    bool CallDisplayList(ThreadedDisplayList* list, const ShaderPropertySheet* sheet = nullptr);
    // The patch lists of the current recording context.
    ValuePatchLists& GetRecordingPatches() { return m_Context->patches; }

    // Tells how the client was made. Use IsSerializing to learn where a call goes at this moment,
    // since that changes with recordings and with context ownership.
    bool IsThreaded() const { return m_Threaded; }
    // For a direct client this is true only during a recording. For a threaded one it is normally
    // true, and false while this thread owns the real context.
    bool IsSerializing() const { return m_Serializing; }
    int GetRecordingDepth() const { return m_RecordingDepth; }
    // Null until StartWorker or AttachRealDevice has succeeded, so callers must be ready for that.
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    // Null for a client created detached or with kGfxCreateDoNotInstall.
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    // BeginRecording and EndRecording change which stream this is, so do not keep the reference
    // across either of them. The same goes for Writer.
    CrossThreadRingBuffer& GetCurrentStream() { return m_Context->stream; }
    GfxCommandWriter& Writer() { return m_Context->writer; }
    size_t GetStateCacheSize() const;

    void InvalidateState() override;
    // The plugin brackets are empty here: they write no command and do not reach the real device.
    void BeginPluginRendering() override { }
    void EndPluginRendering() override { }
    int GetApiLevel() const override;
    void SetAuxiliaryValue(int32_t value) override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil,
        const ShaderPassContext& passContext) override;
    void SetInvertProjectionMatrix(bool enable) override;
    void BlendBarrier() override;
    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetStencilRefBits(int32_t bits) override;
    void SetSRGBWrite(bool enable) override;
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
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetLODFadeParameter(float fade) override;
    void SetNegativeScaleFrontFace(bool negative) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    // The field has a third value, -1, from construction until it is first set, and that reads as
    // not enabled.
    bool IsScissorEnabled() const override { return m_ScissorEnabled == 1; }
    RectInt GetScissorRect() const override { return m_Scissor; }
    void SetTextures(int stage, int count, const GfxTextureBinding* textures) override;
    void SetTextureParams(int32_t textureID, int dimension, const GfxSamplerSettings& settings) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    void SetShaderPropertiesShared(const ShaderPropertySheet& properties) override;
    GpuProgram* CreateGpuProgram(
        int programType, const char* source, size_t sourceSize, CreateGpuProgramOutput& output) override;
    void SetShadersMainThread(
        ShaderSubProgram* const* stages, const ShaderPropertySheet* local, const ShaderPropertySheet* global) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    bool IsShaderActive(int stage) const override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override;
    IndexBuffer* CreateIndexBuffer() override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
        const DeviceDrawRange* ranges, int rangeCount, VertexDeclaration* declaration,
        const VertexChannelBinding& channels) override;
    void ScheduleGeometryJobs(GeometryJobFunc* function, const GeometryJobDesc* jobs, int count) override;
    void ScheduleDynamicVBOGeometryJobs(GeometryJobFunc* function, const GeometryJobDesc* jobs, int count, int topology,
        DynamicVBOChunkHandle* chunk) override;
    void WaitGeometryJob(uint32_t fence) override;
    void WaitAllGeometryJobs() override;
    void AddStaticBatchStats(int primitives, int vertices, int objects) override;
    void BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask, uint32_t stride,
        VertexDeclaration* declaration, int vertexCount, int indexCount, int topology) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexSource& vertices, uint32_t firstVertex,
        uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int transformFlags) override;
    void EndDynamicBatching(int transformType) override;
    void AddDynamicBatchStats(int primitives, int vertices, int objects) override;
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int boneCount) override;
    void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* destination, GPUSkinPoseBuffer* pose,
        VertexBuffer* boneStream, int vertexCount, int bonesPerVertex, uint32_t channelFlags, bool flush) override;
    void AddSetPassCall() override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    void ResetActiveSurfaceStates() override;
    void ResetSurfaceState(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return m_ActiveDepth; }
    // Already 1 before any targets have been set, while the surface pointers are still null.
    int GetActiveRenderTargetCount() const override { return m_ActiveColorCount; }
    int GetCurrentTargetWidth() override;
    int GetCurrentTargetHeight() override;
    // The same size for colour and depth, so the argument is ignored. It has to agree with the 48
    // bytes that CopyClientSurfaceDesc works on.
    size_t RenderSurfaceStructSize(bool) const override { return 48; }
    RenderSurfaceBase* AllocRenderSurface(bool color) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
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
    void RegisterNativeTexture(int32_t textureID, void* nativeTexture) override;
    void UnregisterNativeTexture(int32_t textureID) override;
    SparseTextureInfo CreateSparseTexture(int32_t textureID, int width, int height, int format, int mipCount) override;
    void UploadSparseTextureTile(
        int32_t textureID, int tileX, int tileY, int mipLevel, const uint8_t* data, size_t size) override;
    // True for each threaded client without asking the real device. A direct client passes the
    // question on, and answers false if it has no real device.
    bool HasDelayedFrameStats() const override;
    void BeginFrame() override;
    void EndFrame() override;
    // The 0 is a filler: with hasDisplay false it is neither written nor passed on. This is
    // therefore not the same as PresentFrameForDisplay(0), which sends display 0 as an argument.
    void PresentFrame() override { PresentFrameWith(false, 0); }
    void PresentFrameForDisplay(int display) override { PresentFrameWith(true, display); }
    bool IsValidState() const override;
    void FinishRendering() override;
    // The first fence is number 1, and the command is published at once so that the worker can
    // reach it. A direct client has no fences and returns 0.
    uint32_t InsertCPUFence() override;
    // The number the next InsertCPUFence will return: 5 after four fences. Waiting on it before
    // that insert is refused with an error.
    uint32_t GetNextCPUFence() const override;
    void WaitOnCPUFence(uint32_t fence) override;
    // Calls nest. Only the outermost one makes the worker give up the context and stops
    // serializing, so each call needs its own ReleaseContext. A direct client returns at once.
    void MakeContextCurrent() override;
    // Does the handover back when the last nested call is undone. A call without a matching
    // MakeContextCurrent is ignored, so the depth cannot fall below zero.
    void ReleaseContext() override;
    // Returns true at once when the device is valid. Otherwise it joins the geometry jobs, reloads
    // resources and lets the real device recover on this thread.
    bool HandleInvalidState() override;
    // Waits for the worker when threaded, so the switch has been performed by the time this
    // returns.
    void SetActiveContext(void* contextKey) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(
        ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY) override;
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override;
    void GrabIntoRenderTexture(
        RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width, int height) override;
    void BeforeDrawCall() override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void ResetDynamicResources() override { }
    // Publishes the live stream without waiting for the worker. A list being recorded is not
    // affected, and a direct client has nothing to publish.
    void FlushCommands() override;
    // A copy taken in AttachRealDevice and renewed at each BeginFrame, so it can lag behind the
    // real device within a frame.
    int GetTargetPoolKey() const override { return m_TargetPoolKey; }
    DynamicVBO* CreateDynamicVBO() override;
    void EndDynamicVBOFrame(uint32_t frameIndex) override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int primitiveType, const VertexChannelBinding* binding) override;
    void DrawNullGeometry(int topology, int vertexCount, int instanceCount) override;
    void DrawNullGeometryIndirect(int topology, ComputeBufferID argumentBuffer, uint32_t offset) override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    bool SetActiveDisplay(int displayIndex) override;
    void CreateConstantBuffer(int32_t nameID, int size) override;
    void SetStereoTarget(bool right) override;
    void VRDeviceHookA(int value) override;
    void VRDeviceHookB(int value) override;
    void VRDeviceHookC(int value) override;
    void ReleaseSharedMeshData(ThreadSharedObject* data) override;
    void ReleaseSharedTextureData(ThreadSharedObject* data) override;
    void ReleaseAsyncCommandArg(ThreadSharedObject* argument) override;
    void ProcessAsyncUploads(int timeSliceMs, int bufferSizeMB) override;
    void SyncAsyncUpload(
        int32_t textureID, AsyncUploadRequest* request, uint32_t completionCounter, int bufferSizeMB) override;
    void SaveStats() override;
    void RestoreStats() override;
    void CollectRenderThreadStats() override;
    void CopyBuiltinParamsFrom(const GfxDevice& other) override;
    bool IsRenderTargetSizeSupported(int width, int height) const override;
    int GetDefaultRenderTextureFormat() const override;
    int GetDefaultHDRRenderTextureFormat() const override;
    bool AlwaysTrueQuery() const override;
    void SetTextureName(int32_t textureID, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void* GetNativeDevicePointer() const override;
    void* GetNativeTexturePointer(int32_t textureID) override;
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void CopyComputeBufferCount(
        ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset) override;
    void SetRandomWriteTargetTexture(int index, int32_t textureID) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() const override;
    void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* outIDs) override;
    void DestroyComputeConstantBuffers(int count, ConstantBufferHandle* ids) override;
    void UpdateComputeConstantBuffers(int count, const ConstantBufferHandle* buffers, uint32_t dirtyMask,
        const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int* bindPoints) override;
    void UpdateComputeResources(const ComputeResourceBindings& bindings) override;
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    ComputeProgram* CreateComputeProgram(const uint8_t* code, size_t size) override;
    void DestroyComputeProgram(ComputeProgram*& program) override;
    void ResolveComputeProgramResources(
        ComputeProgram* program, ComputeProgramResources& resources, bool update) override;
    void PrepareComputeProgram(ComputeProgram* program, const uint8_t* first16, const uint8_t* second16) override;
    void DispatchComputeProgram(ComputeProgram* program, int x, int y, int z) override;
    void IssuePluginEvent(int eventID) override;
    void IssuePluginEventWithCallback(PluginRenderEventCallback callback, int eventID) override;
    void NoOpHookB() override;

private:
    using BlendEntry = ClientBlendStateEntry;
    using DepthEntry = ClientDepthStateEntry;
    using StencilEntry = ClientStencilStateEntry;
    using RasterEntry = ClientRasterStateEntry;

    // AttachRealDevice calls this while it holds the context, once m_RealDevice has been set. Both
    // have to be true for the real states to be made from this thread.
    void CreateDefaultStates();
    template<class Handle> Handle* CreateBuffer(GfxBufferKind kind);
    // The one path behind both present calls. hasDisplay decides whether display is used at all.
    void PresentFrameWith(bool hasDisplay, int display);
    // The stages' programs and parameter sets (made ready), and the stage-active flags they set.
    void NoteStagePrograms(ShaderSubProgram* const* stages, GpuProgram** programs, ProgramParameterSet** parameters);
    void WriteStagePrograms(GpuProgram* const* programs, ProgramParameterSet* const* parameters,
        const ShaderPropertySheet* local, const ShaderPropertySheet* global);
    void SetStageProgramsOnRealDevice(GpuProgram* const* programs, ProgramParameterSet* const* parameters,
        const ShaderPropertySheet* local, const ShaderPropertySheet* global);
    bool CreateSurfacePlatform(RenderSurfaceBase* surface, int format, bool color);
    int CurrentTargetSize(bool height) const;
    // A command and its one 4-byte value, or the 8-aligned record pointer.
    template<class T> void WriteCommandValue(GfxCommandId id, const T& value)
    {
        // The id goes first, because the reader learns from it what follows. Both helpers use
        // Writer, so during a recording the command becomes part of the list.
        Writer().WriteCommand(id);
        Writer().WriteValue(value);
    }
    template<class T> void WriteCommandPointer(GfxCommandId id, T* pointer)
    {
        // Only the address travels, not the object. The object has to stay alive until the worker
        // has read the command, which is why CallDisplayList adds a reference before it writes a
        // list.
        Writer().WriteCommand(id);
        Writer().WriteValue8(pointer);
    }
    void WriteImmediateXYZ(GfxCommandId id, float x, float y, float z);
    void WriteRandomWriteTarget(GfxCommandId id, int index, int32_t target);
    // A name command of a record: the record, the text's size with its zero, then the text.
    void WriteRecordName(GfxCommandId id, const void* record, const char* name);
    // A shared object's reference: to the worker in the stream, else to the real device.
    void HandOverReference(GfxCommandId id, ThreadSharedObject* object,
        void (GfxDevice::*release)(ThreadSharedObject*), MemoryLabel label);
    // Publishes, then waits once for the worker's completion signal.
    void WaitForWorker();
    // The same on the live stream, whatever is being recorded.
    void WaitForLiveWorker();
    // Without a worker, or with kGfxCreateDoNotInstall, this publishes and returns, because nobody
    // would signal completion.
    void PublishAndWait(GfxCommandWriter& writer);
    // After a geometry-job wait: returns once the worker has joined the jobs.
    void WaitForJobsFinished();
    void SetBackBufferState(uint32_t state);
    // Marks the current context. Outside a recording that is the live one, whose flag EndRecording
    // does not look at, so the call then has no effect on later lists.
    void MarkNotReusable() { m_Context->notReusable = true; }
    // The record's 48 bytes except the destination's real surface.
    static void CopyClientSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source);
    // Synchronous commands: a list is performed only when its recording ends, so waiting for one
    // written into it would never return; while recording they go to the live stream (threaded)
    // or the real device (direct) at once.
    bool SerializesSynchronous() const { return m_RecordingDepth != 0 ? m_Threaded : m_Serializing; }
    static ClientRenderSurface* Client(RenderSurfaceBase* surface);
    static RenderSurfaceBase* Real(RenderSurfaceBase* surface);

    // The default entries are members and not heap objects: their addresses stay valid as long as
    // the client lives, and they must never be deleted. The indices are the descriptor values
    // themselves, here the write mask from 0 to 15.
    BlendEntry m_DefaultBlend[16];
    // Indexed by depth write, then by function: [1][4] holds write 1 and function 4.
    DepthEntry m_DefaultDepth[2][9];
    RasterEntry m_DefaultRaster[3];
    // Kept after construction because BeginFrame and PublishAndWait test kGfxCreateDoNotInstall
    // before they wait.
    uint32_t m_Flags;
    // Owned by the client. It comes from MallocLabeled and placement new, so a plain delete must
    // not be used on it.
    GfxDeviceWorker* m_Worker = nullptr;
    // Not owned: the worker keeps the device, and the client's destructor does not delete it.
    GfxDevice* m_RealDevice = nullptr;
    bool m_Threaded;
    // Starts equal to m_Threaded. BeginRecording sets it to true and EndRecording back to
    // m_Threaded, while the ownership calls clear and set it on a threaded client.
    bool m_Serializing;
    // Either 0 or 1, although it is a number: a second BeginRecording is refused.
    // SerializesSynchronous tests it to keep synchronous commands out of the list.
    int32_t m_RecordingDepth = 0;
    // Entry 0 is the live context and entry 1 the recording one. The worker is given the address
    // of the live stream, so the client must stay where it was built.
    ClientRecordingContext m_Contexts[2];
    // Points into m_Contexts and is never null. Code that must reach the worker during a recording
    // uses m_Contexts[0] directly.
    ClientRecordingContext* m_Context;
    // The maps own their entries, which the destructor deletes. As the entries are separate heap
    // objects, pointers handed out stay valid while a map grows.
    std::map<BlendStateDesc, BlendEntry*, ClientDescLess<BlendStateDesc>> m_BlendCache;
    std::map<DepthStateDesc, DepthEntry*, ClientDescLess<DepthStateDesc>> m_DepthCache;
    std::map<StencilStateDesc, StencilEntry*, ClientDescLess<StencilStateDesc>> m_StencilCache;
    std::map<RasterStateDesc, RasterEntry*, ClientDescLess<RasterStateDesc>> m_RasterCache;
    Matrix4x4f m_World;
    Matrix4x4f m_Projection;
    // Mutable, like the dirty bits below, so that the const matrix getters are able to update it.
    mutable Matrix4x4f m_WorldView;
    mutable uint32_t m_MatrixDirty = 7;
    RectInt m_Viewport {};
    RectInt m_Scissor {};
    // The start value -1 differs from both 0 and 1, so the first real setting can be told apart
    // from the state after construction.
    int32_t m_ScissorEnabled = -1;
    RenderSurfaceBase* m_ActiveColor[RenderTargetSetup::kMaxColorSurfaces] = {};
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    int32_t m_ActiveColorCount = 1;
    // Counts nested MakeContextCurrent calls. The handover happens on the steps from 0 to 1 and
    // from 1 to 0.
    int32_t m_OwnershipDepth = 0;
    // Also the number of the newest fence. WaitOnCPUFence compares against it to refuse fences
    // that have not been inserted.
    int32_t m_IssuedFenceCount = 0;
    int32_t m_TargetPoolKey = 0;
    // Raised before it is written, so the first serialized present carries number 1. Presents made
    // directly on the real device are not counted.
    int32_t m_PresentCount = 0;
    // True from a serialized present until the next serialized BeginFrame. It decides both whether
    // that BeginFrame waits and whether a further present asks for a signal.
    bool m_PresentPending = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    bool m_RandomWriteTargets = false;
    // The current ring's writer wait total when the statistics frame began.
    double m_FrameStartWriterWait = 0.0;
    // Cleared by the destructor only after the worker has quit, so that queued draws cannot
    // outlive the declarations they name.
    ThreadedVertexDeclarationCache m_Declarations;
};

// Creation by flags: bit 2 the real device alone, bit 0 threaded, bit 3 detached (no real
// device), bit 4 a worker without a thread. Null when the worker cannot make the real device.
GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags);
