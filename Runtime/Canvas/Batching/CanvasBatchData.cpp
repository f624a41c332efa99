#include "Runtime/Canvas/Batching/CanvasBatchData.h"

#include "Runtime/Canvas/Batching/CanvasBatchJobs.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GfxBuffer.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/VertexFormats.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <algorithm>
#include <new>

namespace UI
{
namespace
{
constexpr uint64_t kCountLookAhead = 8;

// The material ids of a build's drawn submeshes, taken while the build counts its sort slots in
// the same pass over the entries. The few ids met last are not taken again: the sort would
// otherwise order one id per submesh.
class MaterialIDCollector
{
public:
    explicit MaterialIDCollector(dynamic_array<int32_t>& found)
        : m_Found(found)
    {
        m_Found.clear();
    }
    void Add(const CanvasDrawEntry& entry)
    {
        const uint32_t drawn = std::min<uint32_t>(entry.drawCount, kCanvasMaxSubMeshes);
        for (uint32_t k = 0; k < drawn; ++k)
        {
            const int32_t id = entry.materialIDs[k];
            if (id == 0 || m_Recent.Contains(id))
                continue;
            m_Found.push_back(id);
            m_Recent.Add(id);
        }
    }
    // The live ones, ascending, in temporary job memory.
    int32_t* LiveIDs(int32_t& count)
    {
        std::sort(m_Found.begin(), m_Found.end());
        const size_t n = size_t(std::unique(m_Found.begin(), m_Found.end()) - m_Found.begin());
        int32_t* ids = AllocateTempJob<int32_t>(std::max<size_t>(n, 1));
        size_t live = 0;
        for (size_t i = 0; i < n; ++i)
        {
            if (Object::DynamicCast<Radir::Material>(Object::IDToPointer(m_Found[i])) != nullptr)
                ids[live++] = m_Found[i];
        }
        count = int32_t(live);
        return ids;
    }

private:
    dynamic_array<int32_t>& m_Found;
    RecentMaterialIDs m_Recent;
};

ShaderPropertySheet* NewSubBatchSheet()
{
    void* memory = AllocateForNew(sizeof(ShaderPropertySheet), kMemShader, alignof(ShaderPropertySheet), __FILE__, __LINE__);
    return new (memory) ShaderPropertySheet(kMemShader);
}
} // namespace

CanvasBatchData::CanvasBatchData()
    : m_DrawCommands(kMemRenderer)
    , m_SubBatches(kMemRenderer)
{
}

CanvasBatchData::~CanvasBatchData()
{
    Release();
}

CanvasSubBatch& CanvasBatchData::NextSubBatchForJobs()
{
    if (size_t(m_SubBatchesUsed) == m_SubBatches.size())
    {
        CanvasSubBatch& made = m_SubBatches.emplace_back();
        made.properties = NewSubBatchSheet();
    }
    return m_SubBatches[size_t(m_SubBatchesUsed++)];
}

void CanvasBatchData::CreateDeclaration()
{
    if (m_VertexDeclaration != nullptr)
        return;
    ChannelInfo channels[kShaderChannelCount];
    m_VertexStride = BuildDefaultVertexChannels(kChannelMask, kDefaultChannelFormats, channels);
    VertexChannelsLayout layout;
    std::copy(channels, channels + kShaderChannelCount, layout.channels);
    if (GfxDevice* device = GetGfxDevice())
        m_VertexDeclaration = device->GetVertexDeclaration(layout);
}

void CanvasBatchData::EnsureBuffers(int32_t vertexTotal, int32_t indexTotal)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    CreateDeclaration();
    if (m_VertexBuffer == nullptr)
        m_VertexBuffer = device->CreateVertexBuffer();
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer = device->CreateIndexBuffer();
    const size_t vertexBytes = size_t(std::max(vertexTotal, 0)) * kVertexStride;
    const size_t indexBytes = size_t(std::max(indexTotal, 0)) * 2;
    // Grown to exactly the need, never shrunk: a steady canvas keeps its buffers.
    if (m_VertexBuffer != nullptr && m_VertexBufferBytes < vertexBytes)
    {
        device->UpdateBuffer(m_VertexBuffer, kGfxBufferUsageDynamic, 0, vertexBytes, nullptr, 0);
        m_VertexBufferBytes = vertexBytes;
    }
    if (m_IndexBuffer != nullptr && m_IndexBufferBytes < indexBytes)
    {
        device->UpdateBuffer(m_IndexBuffer, kGfxBufferUsageDynamic, 0, indexBytes, nullptr, 0);
        m_IndexBufferBytes = indexBytes;
    }
}

void CanvasBatchData::Build(int32_t entryCount, const CanvasDrawEntry* entries, int32_t vertexTotal,
    int32_t indexTotal, const CanvasBatchParams& params, float canvasAlpha)
{
    Sync();
    m_DrawCommands.clear();
    m_SubBatchesUsed = 0;
    m_Bounds = CanvasBounds();
    EnsureBuffers(vertexTotal, indexTotal);
    if (entryCount <= 0 || vertexTotal <= 0 || indexTotal <= 0 || GetJobQueue() == nullptr)
        return;
    InitializeCanvasBatchPropertyNames();

    if (m_Scratch == nullptr)
        m_Scratch = new (AllocateForNew(sizeof(CanvasBatchScratch), kMemRenderer, alignof(CanvasBatchScratch), __FILE__,
            __LINE__)) CanvasBatchScratch();
    auto* context = new (AllocateTempJob<CanvasGatherContext>(1)) CanvasGatherContext();
    context->entries = entries;
    // A build whose depths the workers share spreads its gather too: the ranges that gathered
    // the entries then place them.
    const bool shareDepths
        = entryCount >= kMinEntriesForSharedDepths && GetJobQueueWorkerThreadCount() >= kMinWorkersForSharedDepths;
    context->jobCount = SplitIndicesIntoJobRanges(
        context->ranges, uint64_t(entryCount), shareDepths ? kMinEntriesPerSharedGatherJob : kMinEntriesPerGatherJob);
    // One pass over the entries, which a large canvas reads from far out in the caches: each
    // job's first sort slot and the materials the workers may draw with.
    MaterialIDCollector materials(m_Scratch->materialIDs);
    int32_t slots = 0;
    for (int32_t job = 0; job < context->jobCount; ++job)
    {
        context->firstSlot[job] = slots;
        // The range's end taken once: the ids' list it grows might otherwise be its memory.
        const uint64_t end = context->ranges[job].start + context->ranges[job].count;
        for (uint64_t e = context->ranges[job].start; e < end; ++e)
        {
            // The two lines it reads of an entry a few on, 736 bytes apart each step.
            if (e + kCountLookAhead < end)
            {
                __builtin_prefetch(&entries[e + kCountLookAhead].materialIDs);
                __builtin_prefetch(&entries[e + kCountLookAhead].drawCount);
            }
            slots += int32_t(SortSlotsOf(entries[e]));
            materials.Add(entries[e]);
        }
    }
    context->liveMaterials = materials.LiveIDs(context->liveMaterialCount);

    auto* state = new (AllocateTempJob<CanvasBatchBuildState>(1)) CanvasBatchBuildState();
    state->sortEntries = m_Scratch->sortEntries.Take<CanvasSortEntry>(size_t(slots));
    state->batchData = this;
    state->params = params;
    state->alphaByte = uint8_t(int32_t(std::clamp(canvasAlpha, 0.0f, 1.0f) * 255.0f + 0.5f));
    state->shareDepths = shareDepths;
    context->state = state;

    if (shareDepths)
    {
        // The sort waits for the phases it hands out, which a gather's last step cannot.
        JobWaitHandle gathered;
        ScheduleParallelJob(gathered, &CanvasGatherJob, context, uint32_t(context->jobCount), &CanvasCombineJob);
        ScheduleJobAfter(m_BatchFence, &CanvasSortJob, state, gathered);
    }
    else if (context->jobCount > 1)
        ScheduleParallelJob(m_BatchFence, &CanvasGatherJob, context, uint32_t(context->jobCount), &CanvasOrderJob);
    else
    {
        // Gathered in one job: the geometry job runs it, rather than wait for a worker to be woken
        // for it and then for another to take what it leaves (1k quads took a twentieth longer
        // with workers than without).
        ScheduleGeometryWrite(state, context, vertexTotal, indexTotal);
        return;
    }
    ScheduleGeometryWrite(state, nullptr, vertexTotal, indexTotal);
}

void CanvasBatchData::ScheduleGeometryWrite(
    CanvasBatchBuildState* state, CanvasGatherContext* gather, int32_t vertexTotal, int32_t indexTotal)
{
    auto* record = new (AllocateTempJob<CanvasGeometryJobData>(1)) CanvasGeometryJobData();
    record->state = state;
    record->gather = gather;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
    {
        // No device to map through: the job still releases what the build holds.
        JobWaitHandle geometryFence;
        ScheduleJobAfter(geometryFence, &CanvasGeometryJob, record, m_BatchFence);
        WaitForJobHandle(geometryFence);
        return;
    }
    m_GeometryHandle = device->GetGeometryJobHandles().Allocate();
    GeometryJobDesc desc;
    desc.handle = m_GeometryHandle;
    desc.output = &record->output;
    desc.dependency = m_BatchFence;
    desc.vertexBuffer = m_VertexBuffer;
    desc.vertexOffset = 0;
    // Only this build's share of buffers that never shrink: a canvas that once held more content
    // would otherwise hand the whole of its largest size to the device on every build.
    desc.vertexBytes = uint32_t(vertexTotal) * kVertexStride;
    desc.indexBuffer = m_IndexBuffer;
    desc.indexOffset = 0;
    desc.indexBytes = uint32_t(indexTotal) * 2;
    device->ScheduleGeometryJobs(&CanvasGeometryJob, &desc, 1);
}

void CanvasBatchData::FinishGeometryWrite()
{
    if (m_GeometryHandle == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->WaitGeometryJob(m_GeometryHandle);
    m_GeometryHandle = 0;
}

void CanvasBatchData::Sync()
{
    if (!m_BatchFence.IsEmpty())
        WaitForJobHandle(m_BatchFence);
    FinishGeometryWrite();
    if (const int32_t oversized = m_OversizedSubMeshes.exchange(0, std::memory_order_relaxed); oversized != 0)
        RADIR_LOG_WARNING(FormatString(
            "A canvas element's submesh has more than 65535 vertices and is not drawn (%d skipped).", oversized)
                .c_str());
    if (m_GeometryUnmapped.exchange(false, std::memory_order_relaxed))
    {
        // Drawing would read buffers the build never wrote.
        m_DrawCommands.clear();
        m_SubBatchesUsed = 0;
        RADIR_LOG_ERROR("Canvas batch geometry could not be written: the device buffers did not map.");
    }
}

void CanvasBatchData::Release()
{
    if (!m_BatchFence.IsEmpty())
        WaitForJobHandle(m_BatchFence);
    // The geometry job fills the sub-batches' sheets.
    FinishGeometryWrite();
    for (CanvasSubBatch& subBatch : m_SubBatches)
    {
        if (subBatch.properties != nullptr)
            subBatch.properties->Release(kMemShader);
    }
    m_GeometryUnmapped.store(false, std::memory_order_relaxed);
    m_OversizedSubMeshes.store(0, std::memory_order_relaxed);
    if (GfxDevice* device = GetGfxDevice())
    {
        if (m_VertexBuffer != nullptr)
            device->DeleteBuffer(m_VertexBuffer);
        if (m_IndexBuffer != nullptr)
            device->DeleteBuffer(m_IndexBuffer);
    }
    m_VertexBuffer = nullptr;
    m_IndexBuffer = nullptr;
    m_VertexBufferBytes = 0;
    m_IndexBufferBytes = 0;
    m_VertexDeclaration = nullptr;
    m_DrawCommands.clear_dealloc();
    m_SubBatches.clear_dealloc();
    m_SubBatchesUsed = 0;
    m_Bounds = CanvasBounds();
    if (m_Scratch != nullptr)
    {
        m_Scratch->~CanvasBatchScratch();
        FreeLabeled(m_Scratch, kMemRenderer);
        m_Scratch = nullptr;
    }
}

CanvasBatchScratch& CanvasBatchData::ScratchForJobs()
{
    return *m_Scratch;
}
} // namespace UI
