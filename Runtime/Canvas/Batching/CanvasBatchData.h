#pragma once

#include "Runtime/Canvas/CanvasEntryList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <atomic>
#include <cstdint>

class GfxBuffer;
class IndexBuffer;
class ShaderPropertySheet;
class VertexBuffer;
class VertexDeclaration;

namespace UI
{
// What the canvas tells a build about itself.
struct CanvasBatchParams
{
    bool screenSpaceCulling = true;
    float normalizedGridSize = 0.1f;
    int32_t rectCellSize = 120;
    // Taken on the main thread: the jobs never ask the player settings.
    bool linearColorSpace = false;
};

struct CanvasDrawCommand
{
    uint8_t nestedCanvas = 0;
    int32_t materialID = 0;
    int32_t firstSubBatch = 0;
    int32_t subBatchCount = 0;
};

// A run of compatible elements drawn with one call; the record and its sheet are reused from
// build to build.
struct CanvasSubBatch
{
    // What the sheet was last filled from: a build that gives the sub-batch the same texture,
    // alpha-only state and clip keeps the sheet as it is, rather than emptying it and looking its
    // properties' derived names up again.
    struct SheetSource
    {
        int32_t textureID = 0;
        float textureInfo[4] = {};
        Vector4f clipRect {0, 0, 0, 0};
        bool alphaOnly = false;
        bool clipped = false;
        bool filled = false;
    };

    ShaderPropertySheet* properties = nullptr;
    DeviceDrawRange range;
    SheetSource filledFrom;
};

struct CanvasBatchBuildState;
struct CanvasBatchScratch;
struct CanvasGatherContext;

// A canvas's merged draw commands and the device buffers holding their geometry. A build runs
// as a chain of jobs: gather (split over workers only for a large canvas), then combine and sort
// in one (with workers and many entries, the sort in a job of its own that hands the depths'
// phases to them), then the batch step in the geometry job, which hands each range of items it
// has made to a worker to write while it makes the next. A gather of one job runs in the
// geometry job, ahead of the batch step.
//
// Threads: Build, Sync and Release on the main thread. Between Build and Sync the jobs own the
// commands, sub-batches and bounds; nothing reads them then.
class CanvasBatchData
{
public:
    static constexpr uint32_t kVertexStride = 60;
    static constexpr uint32_t kChannelMask = 0x9f;
    // The gather's sort entries are read by the one thread that orders them: spread over several
    // cores, they cost that thread more to fetch than the gather they spread (10k and 20k quads
    // built with 7 workers took a third longer than with none).
    static constexpr int kMinEntriesPerGatherJob = 1 << 15;
    // Unless the workers also share the depths: those ranges read the entries where they were
    // gathered.
    static constexpr int kMinEntriesPerSharedGatherJob = 2048;

    CanvasBatchData();
    ~CanvasBatchData();
    CanvasBatchData(const CanvasBatchData&) = delete;
    CanvasBatchData& operator=(const CanvasBatchData&) = delete;

    // Schedules a build; returns at once. The entries must stay unchanged until Sync.
    void Build(int32_t entryCount, const CanvasDrawEntry* entries, int32_t vertexTotal, int32_t indexTotal,
        const CanvasBatchParams& params, float canvasAlpha);
    // Waits for the build and finishes its geometry write.
    void Sync();
    void Release();
    void EnsureBuffers(int32_t vertexTotal, int32_t indexTotal);

    const dynamic_array<CanvasDrawCommand>& GetDrawCommands() const { return m_DrawCommands; }
    const dynamic_array<CanvasSubBatch>& GetSubBatches() const { return m_SubBatches; }
    int32_t GetSubBatchesUsed() const { return m_SubBatchesUsed; }
    const CanvasBounds& GetBounds() const { return m_Bounds; }
    VertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    IndexBuffer* GetIndexBuffer() const { return m_IndexBuffer; }
    VertexDeclaration* GetVertexDeclaration() const { return m_VertexDeclaration; }
    uint32_t GetVertexStride() const { return m_VertexStride; }
    size_t GetVertexBufferBytes() const { return m_VertexBufferBytes; }
    size_t GetIndexBufferBytes() const { return m_IndexBufferBytes; }
    bool IsBuilding() const { return !m_BatchFence.IsEmpty() || m_GeometryHandle != 0; }

    // For the jobs of a build.
    dynamic_array<CanvasDrawCommand>& DrawCommandsForJobs() { return m_DrawCommands; }
    CanvasSubBatch& NextSubBatchForJobs();
    void SetBoundsForJobs(const CanvasBounds& bounds) { m_Bounds = bounds; }
    void ReportUnmappedGeometry() { m_GeometryUnmapped.store(true, std::memory_order_relaxed); }
    void ReportOversizedSubMeshes(int32_t count) { m_OversizedSubMeshes.store(count, std::memory_order_relaxed); }
    CanvasBatchScratch& ScratchForJobs();

private:
    void ScheduleGeometryWrite(
        CanvasBatchBuildState* state, CanvasGatherContext* gather, int32_t vertexTotal, int32_t indexTotal);
    void FinishGeometryWrite();
    void CreateDeclaration();

    dynamic_array<CanvasDrawCommand> m_DrawCommands;
    dynamic_array<CanvasSubBatch> m_SubBatches;
    int32_t m_SubBatchesUsed = 0;
    CanvasBounds m_Bounds;
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_IndexBuffer = nullptr;
    size_t m_VertexBufferBytes = 0;
    size_t m_IndexBufferBytes = 0;
    uint32_t m_VertexStride = 0;
    VertexDeclaration* m_VertexDeclaration = nullptr;
    uint32_t m_GeometryHandle = 0;
    JobWaitHandle m_BatchFence;
    std::atomic<bool> m_GeometryUnmapped {false};
    std::atomic<int32_t> m_OversizedSubMeshes {0};
    CanvasBatchScratch* m_Scratch = nullptr; // made by the first build, freed by Release
};
} // namespace UI
