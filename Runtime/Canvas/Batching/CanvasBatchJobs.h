#pragma once

#include "Runtime/Canvas/Batching/CanvasBatchData.h"
#include "Runtime/Canvas/Batching/CanvasDepthGrid.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GeometryJobTable.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>

namespace UI
{
// One drawable submesh of one draw entry, or one nested-canvas placeholder. It holds what the
// sort and the merging compare, and the item's colour, worked out while the gather has the draw
// entry at hand; the rest (matrix, texture size) is read from its draw entry, which stays put
// until the build is synced.
struct CanvasSortEntry
{
    // The part of a submesh the build reads.
    struct Range
    {
        uint32_t firstByte = 0;
        uint32_t indexCount = 0;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
    };

    int32_t materialID = 0;
    int32_t textureID = 0;
    const CanvasDrawEntry* source = nullptr;
    SharedMeshData* meshData = nullptr;
    Range subMesh;
    Vector4f color; // tinted by the canvas
    Vector4f rectA;
    Vector4f rectB;
    CanvasBounds canvasBounds;
    Vector4f clipRect;
    bool alphaOnly = false;
    bool clipped = false;
    bool nestedCanvas = false;
    bool flat = true;
    bool cull = false;
    bool visible = false;
};

struct CanvasSortKey
{
    int32_t index;
    int32_t depth;
    int32_t materialID;
    uint32_t textureID;
};

// One merged element as the geometry write reads it; without geometry (a nested canvas's
// placeholder) when its mesh is null. One cache line each.
struct CanvasBatchItem
{
    SharedMeshData* meshData;
    int32_t firstVertex;
    int32_t vertexCount;
    int32_t firstIndexByte;
    int32_t indexCount;
    const Matrix4x4f* matrix; // its draw entry's
    Vector4f color;
    int32_t baseVertex;
    // Where its vertices and indices go in the build's buffers.
    int32_t outputVertex;
    int32_t outputIndex;
};
static_assert(sizeof(CanvasBatchItem) == 64, "an item fills one cache line");

// A build's working lists, kept by its batch data from build to build: a steady canvas neither
// allocates them again nor touches fresh pages. Between Build and Sync the jobs own them.
struct CanvasBatchScratch
{
    // Raw room for `count` records, grown (never shrunk) without keeping what it held: each
    // user writes every record it reads.
    class Room
    {
    public:
        Room() = default;
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;
        ~Room() { FreeLabeled(m_Memory, kMemRenderer); }

        template<class T> T* Take(size_t count)
        {
            const size_t bytes = std::max<size_t>(count, 1) * sizeof(T);
            if (bytes > m_Bytes)
            {
                FreeLabeled(m_Memory, kMemRenderer);
                m_Memory = MallocLabeled(bytes, 64, kMemRenderer, 0, __FILE__, __LINE__);
                m_Bytes = bytes;
            }
            return static_cast<T*>(m_Memory);
        }

    private:
        void* m_Memory = nullptr;
        size_t m_Bytes = 0;
    };

    Room sortEntries; // one slot per drawable submesh
    Room sortKeys; // the draw order, by sort entry
    Room spareSortKeys; // the sort's other buffer
    Room items;
    // A large build's depths, worked out over the workers.
    CanvasSharedDepths sharedDepths;
    // The material ids met while the main thread counts the sort slots.
    dynamic_array<int32_t> materialIDs = dynamic_array<int32_t>(kMemRenderer);
};

// Shared by the jobs of one build, in temporary job memory; the geometry write frees it. The
// lists it points at are the batch data's scratch.
struct CanvasBatchBuildState
{
    int32_t vertexTotal = 0;
    int32_t indexTotal = 0;
    int32_t entryCount = 0;
    CanvasSortEntry* sortEntries = nullptr;
    CanvasSortKey* sortKeys = nullptr;
    CanvasBatchItem* items = nullptr;
    int32_t itemCount = 0;
    CanvasBounds bounds;
    // The larger side of each drawn element, summed: the depth grid's cells follow their size.
    double elementSizeSum = 0.0;

    CanvasBatchData* batchData = nullptr;
    CanvasBatchParams params;
    uint8_t alphaByte = 255;
    // Set for a large build with workers: its sort runs in a job of its own, which hands the
    // depths' phases to the workers and waits for them.
    bool shareDepths = false;
};

// The gather jobs' input and per-job results; the combine step frees it.
struct CanvasGatherContext
{
    const CanvasDrawEntry* entries = nullptr;
    CanvasBatchBuildState* state = nullptr;
    // Material ids alive when the build was scheduled, ascending: the workers never read the
    // instance-id map, which the main thread changes meanwhile.
    int32_t* liveMaterials = nullptr;
    int32_t liveMaterialCount = 0;
    JobRange ranges[kMaxJobRanges];
    // Where each job's sort entries start: the sort slots of the entries before its range.
    int32_t firstSlot[kMaxJobRanges] = {};
    int32_t jobCount = 0;
    int32_t visibleCount[kMaxJobRanges] = {};
    int32_t vertexSum[kMaxJobRanges] = {};
    int32_t indexSum[kMaxJobRanges] = {};
    CanvasBounds bounds[kMaxJobRanges];
    double elementSizeSum[kMaxJobRanges] = {};
    std::atomic<int32_t> oversized {0};
};

// A box grown by element after element, as `CanvasBounds::Encapsulate` grows it (the same
// comparisons, so the same result, NaNs included), held in two vectors: the minima in the lanes
// 0-2 of one and the maxima in the lanes 1-3 of the other, each loaded from the box at once.
class BoundsAccumulator
{
public:
    void Add(const CanvasBounds& box)
    {
        static_assert(sizeof(CanvasBounds) == 24, "min x, y, z, then max x, y, z");
        const float4 low = Load4(&box.min.x);
        const float4 high = Load4(&box.min.z);
        m_Low = low < m_Low ? low : m_Low;
        m_High = m_High < high ? high : m_High;
    }
    CanvasBounds Get() const
    {
        CanvasBounds box;
        box.min = Vector3f(m_Low[0], m_Low[1], m_Low[2]);
        box.max = Vector3f(m_High[1], m_High[2], m_High[3]);
        return box;
    }

private:
    float4 m_Low = Splat4(__builtin_huge_valf());
    float4 m_High = Splat4(-__builtin_huge_valf());
};

// The few material ids met last: a canvas cycles through a handful of materials (images and
// text in turn), so most ids are among them and are neither looked up nor taken again.
class RecentMaterialIDs
{
public:
    bool Contains(int32_t id) const
    {
        return id == m_IDs[0] || id == m_IDs[1] || id == m_IDs[2] || id == m_IDs[3];
    }
    void Add(int32_t id)
    {
        m_IDs[m_Next] = id;
        m_Next = (m_Next + 1) % kCount;
    }

private:
    static constexpr int kCount = 4;
    int32_t m_IDs[kCount] = {}; // 0, which is never live, for the ones not met yet
    int m_Next = 0;
};

// Told by the batch step whenever its item count reaches `next`: the items before are final and
// may be read. Returns the next count to be told of.
struct CanvasItemsReady
{
    int32_t (*reached)(void* userData, int32_t itemCount) = nullptr;
    void* userData = nullptr;
    int32_t next = INT32_MAX;
};

// Below this many draw entries a build with workers gathers and places its depths on one thread,
// the one that read the entries last. Spread, each range reads its draw entries and sort entries
// from other cores' caches, which on cores that share no cache costs more than the share of the
// work it takes: 10k quads with 7 workers took longer than with none (the gather's ranges took
// four times the processor time of the one-thread gather), and 20k no less time on one thread.
constexpr int32_t kMinEntriesForSharedDepths = 1 << 14;
// With one worker the phases' hand-offs and the steps between them cost about what its share
// saves (10k quads took a tenth longer).
constexpr int kMinWorkersForSharedDepths = 2;

void CanvasGatherJob(void* context, unsigned jobIndex);
void CanvasCombineJob(void* context);
void CanvasSortJob(void* state);
// The draw commands, sub-batches and items, one item per sort entry in draw order.
void CanvasBatchStep(CanvasBatchBuildState& state, CanvasItemsReady& ready);
// Combine and sort in one job, the gather's last step: on the thread that ends the gather,
// instead of each waiting for a worker to wake and take in what the one before wrote.
void CanvasOrderJob(void* context);
// The batch step and the geometry write, the build's items transformed and tinted into the mapped
// buffers: each range of items is handed to a worker as soon as the batch step has made it. A
// build gathered in one job runs that first, in the same job.
void CanvasGeometryJob(void* record);
// Looks the sub-batch property names up; main thread, before the first build.
void InitializeCanvasBatchPropertyNames();

// The sort entries a draw entry can give: one per drawn submesh, or one placeholder.
inline uint32_t SortSlotsOf(const CanvasDrawEntry& entry)
{
    return entry.drawCount == 0
        ? 1u
        : (entry.drawCount < uint32_t(kCanvasMaxSubMeshes) ? entry.drawCount : uint32_t(kCanvasMaxSubMeshes));
}

// The keys in draw order (depth, material, texture, index); `keys` come in index order. The
// result is in one of the two buffers, which is returned.
CanvasSortKey* SortKeysInDrawOrder(CanvasSortKey* keys, CanvasSortKey* spare, int32_t count);

// Whether two sort entries may share one draw call. Inline: the batch step asks it of every
// entry, the depth grid of every overlap.
inline bool CanShareBatch(const CanvasSortEntry& a, const CanvasSortEntry& b)
{
    if (&a == &b)
        return true;
    if (a.nestedCanvas || b.nestedCanvas || !a.flat || !b.flat)
        return false;
    if (a.materialID != b.materialID || a.clipped != b.clipped || a.textureID != b.textureID
        || a.alphaOnly != b.alphaOnly)
        return false;
    if (!a.clipped)
        return true;
    constexpr float kClipTolerance = 1e-6f;
    return std::fabs(a.clipRect.x - b.clipRect.x) <= kClipTolerance
        && std::fabs(a.clipRect.y - b.clipRect.y) <= kClipTolerance
        && std::fabs(a.clipRect.z - b.clipRect.z) <= kClipTolerance
        && std::fabs(a.clipRect.w - b.clipRect.w) <= kClipTolerance;
}
// Clamped to 0..1, times 255, plus 0.5, truncated. Inline and in the min/max form of the clamp
// (NaN passes through both, as through std::clamp): four per vertex, without a call or branch.
constexpr uint8_t UnitFloatToByte(float value)
{
    const float clamped = std::min(std::max(value, 0.0f), 1.0f);
    return uint8_t(int32_t(clamped * 255.0f + 0.5f));
}

// The geometry job's record: the device fills the output before the job runs.
struct CanvasGeometryJobData
{
    GeometryJobOutput output;
    CanvasBatchBuildState* state = nullptr;
    // A gather of one job, which the geometry job runs first, combine and sort included.
    CanvasGatherContext* gather = nullptr;
};

template<class T> T* AllocateTempJob(size_t count)
{
    return static_cast<T*>(
        MallocLabeled(sizeof(T) * count, alignof(T) < 16 ? 16 : alignof(T), kMemTempJobAlloc, 0, __FILE__, __LINE__));
}
void FreeTempJob(void* memory);
} // namespace UI
