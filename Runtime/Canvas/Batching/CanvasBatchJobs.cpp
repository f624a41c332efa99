#include "Runtime/Canvas/Batching/CanvasBatchJobs.h"

#include "Runtime/Canvas/Batching/CanvasDepthGrid.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/Prefetch.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace UI
{
namespace
{
constexpr int32_t kMaxSubBatchVertices = 65535;

// Whether a material id was alive when the build was scheduled. The ids found last are kept: the
// search would otherwise run per element.
class LiveMaterialLookup
{
public:
    explicit LiveMaterialLookup(const CanvasGatherContext& context)
        : m_Begin(context.liveMaterials)
        , m_End(context.liveMaterials + context.liveMaterialCount)
    {
    }
    bool IsLive(int32_t materialID)
    {
        if (materialID == 0)
            return false;
        if (m_Found.Contains(materialID))
            return true;
        if (!std::binary_search(m_Begin, m_End, materialID))
            return false;
        m_Found.Add(materialID);
        return true;
    }

private:
    const int32_t* m_Begin;
    const int32_t* m_End;
    RecentMaterialIDs m_Found;
};

void FillSortEntry(CanvasSortEntry& sort, const CanvasDrawEntry& entry, uint32_t k)
{
    const bool drawn = k < entry.drawCount;
    sort.nestedCanvas = entry.nestedCanvas;
    sort.materialID = drawn ? entry.materialIDs[k] : 0;
    if (drawn)
    {
        const SubMesh& subMesh = entry.subMeshes[k];
        sort.subMesh = {subMesh.firstByte, subMesh.indexCount, subMesh.firstVertex, subMesh.vertexCount};
    }
    else
        sort.subMesh = CanvasSortEntry::Range();
    sort.textureID = entry.textureID;
    sort.source = &entry;
    sort.meshData = entry.meshData;
    sort.rectA = entry.rectA;
    sort.rectB = entry.rectB;
    sort.canvasBounds = entry.canvasBounds;
    sort.clipRect = entry.clipRect;
    sort.alphaOnly = entry.alphaOnly;
    sort.clipped = entry.clipped;
    sort.flat = entry.flat;
    sort.cull = entry.cull;
}

constexpr uint64_t kGatherLookAhead = 6;
constexpr int32_t kSortedLookAhead = 8;

// The lines of a draw entry the gather reads: its first submesh and material, and its fields
// from the draw count on.
void PrefetchDrawEntry(const CanvasDrawEntry& entry)
{
    const char* bytes = reinterpret_cast<const char*>(&entry);
    __builtin_prefetch(bytes);
    for (size_t offset = offsetof(CanvasDrawEntry, drawCount) & ~size_t(63); offset < sizeof(CanvasDrawEntry);
         offset += 64)
        __builtin_prefetch(bytes + offset);
}

// The larger side; 0 for an empty, broken or huge box, which says nothing of a typical element.
float ElementSize(const CanvasBounds& b)
{
    const float size = std::max(b.max.x - b.min.x, b.max.y - b.min.y);
    return size > 0.0f && size < 1.0e9f ? size : 0.0f;
}

// Whether submesh k of a draw entry is drawn; an oversized submesh is counted and dropped. Read
// from the draw entry rather than its sort entry, which is filled only when it is drawn.
bool IsSubMeshVisible(const CanvasDrawEntry& entry, uint32_t k, bool screenSpaceCulling, CanvasGatherContext& context,
    LiveMaterialLookup& live)
{
    if (entry.nestedCanvas)
        return true;
    const CanvasBounds& b = entry.canvasBounds;
    if (screenSpaceCulling && !(b.min.x < b.max.x && b.min.y < b.max.y))
        return false;
    if (entry.meshData == nullptr || k >= entry.drawCount)
        return false;
    const SubMesh& subMesh = entry.subMeshes[k];
    if (subMesh.vertexCount == 0 || subMesh.indexCount == 0)
        return false;
    if (entry.cull || !(entry.groupAlpha > 0.0f) || !(entry.color.w > 0.0f))
        return false;
    if (!live.IsLive(entry.materialIDs[k]))
        return false;
    // No sub-batch can hold it: its indices would not fit 16 bits.
    if (subMesh.vertexCount > uint32_t(kMaxSubBatchVertices))
    {
        context.oversized.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    return true;
}

struct SubBatchPropertyNames
{
    int32_t mainTex = FastPropertyName::kInvalid;
    int32_t textureSampleAdd = FastPropertyName::kInvalid;
    int32_t useClipRect = FastPropertyName::kInvalid;
    int32_t clipRect = FastPropertyName::kInvalid;
};
SubBatchPropertyNames gSubBatchNames;

// Compared bit for bit: equal bits fill the sheet alike, NaNs included.
bool FilledFrom(const CanvasSubBatch::SheetSource& source, const CanvasSortEntry& first)
{
    return source.filled && source.textureID == first.textureID
        && std::memcmp(source.textureInfo, first.source->textureInfo, sizeof(source.textureInfo)) == 0
        && source.alphaOnly == first.alphaOnly && source.clipped == first.clipped
        && (!first.clipped || std::memcmp(&source.clipRect, &first.clipRect, sizeof(Vector4f)) == 0);
}

void SetSubBatchProperties(CanvasSubBatch& subBatch, const CanvasSortEntry& first)
{
    CanvasSubBatch::SheetSource& source = subBatch.filledFrom;
    if (FilledFrom(source, first))
        return;
    source.filled = true;
    source.textureID = first.textureID;
    std::memcpy(source.textureInfo, first.source->textureInfo, sizeof(source.textureInfo));
    source.alphaOnly = first.alphaOnly;
    source.clipped = first.clipped;
    source.clipRect = first.clipRect;
    ShaderPropertySheet& sheet = *subBatch.properties;
    sheet.Clear(true);
    sheet.Reserve(4);
    const float* info = first.source->textureInfo;
    sheet.SetTextureWithSize(
        gSubBatchNames.mainTex, first.textureID, float(int32_t(info[2])), float(int32_t(info[3])), info[0], info[1]);
    const float add = first.alphaOnly ? 1.0f : 0.0f;
    sheet.SetVector(gSubBatchNames.textureSampleAdd, Vector4f(add, add, add, 0.0f), false);
    sheet.SetFloat(gSubBatchNames.useClipRect, false, first.clipped ? 1.0f : 0.0f);
    const float inf = __builtin_huge_valf();
    const Vector4f& r = first.clipRect;
    sheet.SetVector(gSubBatchNames.clipRect,
        first.clipped ? Vector4f(r.x, r.y, r.x + r.z, r.y + r.w) : Vector4f(-inf, -inf, inf, inf), false);
}

// The canvas colour, through its byte form first as the device would see it; one per build.
struct CanvasTint
{
    float rgb;
    float alpha;

    CanvasTint(uint8_t alphaByte, bool linear)
        : rgb(float(UnitFloatToByte(1.0f)) / 255.0f)
        , alpha(float(UnitFloatToByte(float(alphaByte) / 255.0f)) / 255.0f)
    {
        if (linear)
            rgb = GammaToLinearSpace(rgb);
    }
};

Vector4f ItemColor(const CanvasDrawEntry& entry, const CanvasTint& tint, bool linear)
{
    const float canvasAlpha = tint.alpha;
    const float canvasRGB = tint.rgb;
    Vector4f color = entry.color;
    if (linear)
    {
        color.x = GammaToLinearSpace(color.x);
        color.y = GammaToLinearSpace(color.y);
        color.z = GammaToLinearSpace(color.z);
    }
    return Vector4f(canvasRGB * color.x, canvasRGB * color.y, canvasRGB * color.z,
        canvasAlpha * entry.color.w * entry.groupAlpha);
}
} // namespace

void FreeTempJob(void* memory)
{
    if (memory != nullptr)
        FreeLabeled(memory, kMemTempJobAlloc);
}

void InitializeCanvasBatchPropertyNames()
{
    if (gSubBatchNames.mainTex != FastPropertyName::kInvalid)
        return;
    FastPropertyName::Init(gSubBatchNames.textureSampleAdd, "_TextureSampleAdd");
    FastPropertyName::Init(gSubBatchNames.useClipRect, "_UseClipRect");
    FastPropertyName::Init(gSubBatchNames.clipRect, "_ClipRect");
    FastPropertyName::Init(gSubBatchNames.mainTex, "_MainTex");
}

// ---- Gather ---------------------------------------------------------------------------------------

// Each job fills the part of the sort-entry area that starts at its first slot; an invisible sort
// entry is overwritten by the next one.
void CanvasGatherJob(void* userData, unsigned jobIndex)
{
    CanvasGatherContext& context = *static_cast<CanvasGatherContext*>(userData);
    const JobRange& range = context.ranges[jobIndex];
    CanvasSortEntry* out = context.state->sortEntries + context.firstSlot[jobIndex];
    const bool linear = context.state->params.linearColorSpace;
    // Taken once: the stores into the sort entries might otherwise be the parameters'.
    const bool screenSpaceCulling = context.state->params.screenSpaceCulling;
    const CanvasTint tint(context.state->alphaByte, linear);
    LiveMaterialLookup live(context);
    int32_t count = 0;
    int32_t vertices = 0;
    int32_t indices = 0;
    BoundsAccumulator bounds;
    double sizeSum = 0.0;
    // Holds are taken per run of one mesh: the jobs would otherwise fight over a shared count.
    SharedMeshData* held = nullptr;
    int32_t holds = 0;
    const uint64_t end = range.start + range.count;
    for (uint64_t e = range.start; e < end; ++e)
    {
        const CanvasDrawEntry& entry = context.entries[e];
        // A draw entry spans a dozen lines, of which the gather reads six: too far apart for the
        // hardware to see the walk, so the lines of one a few entries on are asked for now.
        if (e + kGatherLookAhead < end)
            PrefetchDrawEntry(context.entries[e + kGatherLookAhead]);
        const uint32_t submeshes = SortSlotsOf(entry);
        for (uint32_t k = 0; k < submeshes; ++k)
        {
            if (!IsSubMeshVisible(entry, k, screenSpaceCulling, context, live))
                continue;
            CanvasSortEntry& sort = out[count];
            FillSortEntry(sort, entry, k);
            sort.visible = true;
            sort.color = ItemColor(entry, tint, linear);
            if (sort.meshData != nullptr && !sort.nestedCanvas)
            {
                if (sort.meshData != held)
                {
                    if (held != nullptr)
                        held->AddRefs(holds);
                    held = sort.meshData;
                    holds = 0;
                }
                ++holds;
            }
            else
                sort.meshData = nullptr;
            vertices += int32_t(sort.subMesh.vertexCount);
            indices += int32_t(sort.subMesh.indexCount);
            bounds.Add(sort.canvasBounds);
            sizeSum += ElementSize(sort.canvasBounds);
            ++count;
            if (sort.nestedCanvas)
                break;
        }
    }
    if (held != nullptr)
        held->AddRefs(holds);
    context.visibleCount[jobIndex] = count;
    context.vertexSum[jobIndex] = vertices;
    context.indexSum[jobIndex] = indices;
    context.bounds[jobIndex] = bounds.Get();
    context.elementSizeSum[jobIndex] = sizeSum;
}

void CanvasCombineJob(void* userData)
{
    CanvasGatherContext& context = *static_cast<CanvasGatherContext*>(userData);
    CanvasBatchBuildState& state = *context.state;
    int32_t total = 0;
    for (int32_t job = 0; job < context.jobCount; ++job)
    {
        const CanvasSortEntry* from = state.sortEntries + context.firstSlot[job];
        if (from != state.sortEntries + total)
            std::memmove(static_cast<void*>(state.sortEntries + total), from,
                sizeof(CanvasSortEntry) * size_t(context.visibleCount[job]));
        total += context.visibleCount[job];
        state.vertexTotal += context.vertexSum[job];
        state.indexTotal += context.indexSum[job];
        state.bounds.Encapsulate(context.bounds[job]);
        state.elementSizeSum += context.elementSizeSum[job];
    }
    state.entryCount = total;
    if (const int32_t oversized = context.oversized.load(std::memory_order_relaxed); oversized != 0)
        state.batchData->ReportOversizedSubMeshes(oversized);
    FreeTempJob(context.liveMaterials);
    context.~CanvasGatherContext();
    FreeTempJob(&context);
}

// ---- Sort -----------------------------------------------------------------------------------------

namespace
{
// The order's words, least significant first: texture, material, depth; the sign bits flipped so
// that unsigned order is the signed one.
uint32_t SortWord(const CanvasSortKey& key, int word)
{
    if (word == 0)
        return key.textureID;
    return (word == 1 ? uint32_t(key.materialID) : uint32_t(key.depth)) ^ 0x80000000u;
}
} // namespace

namespace
{
// One word's bits from the lowest to the highest in which some key differs from the first: the
// bits outside them are those of every key, so the run alone keeps the keys' order.
struct DifferingBits
{
    int shift = 0;
    int width = 0;
    uint32_t mask = 0; // `width` ones, worked out once rather than per key

    explicit DifferingBits(uint32_t differs)
    {
        if (differs == 0)
            return;
        shift = __builtin_ctz(differs);
        width = 32 - __builtin_clz(differs) - shift;
        mask = ~0u >> (32 - width);
    }
    uint32_t Of(uint32_t word) const { return (word >> shift) & mask; }
};

// The widest packed key sorted in one counting pass; its counts stay within 16 KB.
constexpr int kMaxPackedBits = 12;

// One counting pass over the three words' differing bits packed into one key: depth highest.
// Without depths that differ (no element overlaps another it cannot share a batch with), the
// packed key is not worked out from them, twice per key.
template<bool Depths>
CanvasSortKey* SortPacked(CanvasSortKey* keys, CanvasSortKey* spare, int32_t count, const DifferingBits (&bits)[3])
{
    uint32_t counts[1u << kMaxPackedBits];
    const uint32_t buckets = 1u << (bits[0].width + bits[1].width + bits[2].width);
    auto packed = [&bits](const CanvasSortKey& key)
    {
        const uint32_t depth = Depths ? bits[2].Of(SortWord(key, 2)) << bits[1].width : 0u;
        return ((depth | bits[1].Of(SortWord(key, 1))) << bits[0].width) | bits[0].Of(SortWord(key, 0));
    };
    std::fill(counts, counts + buckets, 0u);
    for (int32_t i = 0; i < count; ++i)
        ++counts[packed(keys[i])];
    uint32_t sum = 0;
    for (uint32_t b = 0; b < buckets; ++b)
    {
        const uint32_t n = counts[b];
        counts[b] = sum;
        sum += n;
    }
    for (int32_t i = 0; i < count; ++i)
        spare[counts[packed(keys[i])]++] = keys[i];
    return spare;
}
} // namespace

// Depth, then material, then texture, then index. The keys come in index order, so a stable sort
// by the first three gives it: a byte-wise radix sort, least significant byte first, in which a
// byte that all keys share is passed over; or, when the keys differ in few bits, one counting
// pass over those bits. Returns the buffer that holds the result.
CanvasSortKey* SortKeysInDrawOrder(CanvasSortKey* keys, CanvasSortKey* spare, int32_t count)
{
    constexpr int kPasses = 12;
    static_assert(kPasses == 3 * sizeof(uint32_t), "three words of four bytes");
    if (count <= 0)
        return keys;
    // The bits in which some key differs from the first: only those bytes are counted and sorted.
    // A key's four words at once (the sign flips of the order's words cancel out in the xor).
    static_assert(sizeof(CanvasSortKey) == sizeof(int4) && offsetof(CanvasSortKey, depth) == 4
            && offsetof(CanvasSortKey, materialID) == 8 && offsetof(CanvasSortKey, textureID) == 12,
        "index, depth, material, texture");
    int4 firstKey;
    std::memcpy(&firstKey, &keys[0], sizeof(firstKey));
    int4 differing = {0, 0, 0, 0};
    for (int32_t i = 1; i < count; ++i)
    {
        int4 key;
        std::memcpy(&key, &keys[i], sizeof(key));
        differing |= key ^ firstKey;
    }
    const uint32_t differs[3] = {uint32_t(differing[3]), uint32_t(differing[2]), uint32_t(differing[1])};
    int passes[kPasses];
    int passCount = 0;
    for (int pass = 0; pass < kPasses; ++pass)
    {
        if (((differs[pass / 4] >> (8 * (pass % 4))) & 0xFFu) != 0)
            passes[passCount++] = pass;
    }
    if (passCount == 0)
        return keys;
    // Each byte pass walks the keys twice and 256 counts; the packed pass its counts and the keys
    // once, and the same counter met by key after key is waited on once rather than per pass.
    const DifferingBits bits[3] = {DifferingBits(differs[0]), DifferingBits(differs[1]), DifferingBits(differs[2])};
    const int packedBits = bits[0].width + bits[1].width + bits[2].width;
    if (packedBits <= kMaxPackedBits
        && (size_t(1) << packedBits) + size_t(count) < size_t(passCount) * (256 + size_t(count)))
        return bits[2].width != 0 ? SortPacked<true>(keys, spare, count, bits) : SortPacked<false>(keys, spare, count, bits);
    uint32_t counts[kPasses][256];
    for (int p = 0; p < passCount; ++p)
        std::fill(std::begin(counts[passes[p]]), std::end(counts[passes[p]]), 0u);
    for (int32_t i = 0; i < count; ++i)
    {
        for (int p = 0; p < passCount; ++p)
        {
            const int pass = passes[p];
            ++counts[pass][(SortWord(keys[i], pass / 4) >> (8 * (pass % 4))) & 0xFFu];
        }
    }
    for (int p = 0; p < passCount; ++p)
    {
        const int pass = passes[p];
        const int word = pass / 4;
        const int shift = 8 * (pass % 4);
        uint32_t* offsets = counts[pass];
        uint32_t sum = 0;
        for (uint32_t& slot : counts[pass])
        {
            const uint32_t n = slot;
            slot = sum;
            sum += n;
        }
        for (int32_t i = 0; i < count; ++i)
            spare[offsets[(SortWord(keys[i], word) >> shift) & 0xFFu]++] = keys[i];
        std::swap(keys, spare);
    }
    return keys;
}

namespace
{
constexpr uint64_t kMinEntriesPerDepthJob = 2048;

struct SharedDepthPhase
{
    CanvasSharedDepths* depths;
    CanvasSortKey* keys;
};

void CountDepthRange(void* userData, unsigned range)
{
    auto& phase = *static_cast<SharedDepthPhase*>(userData);
    phase.depths->Count(int(range), phase.keys);
}
void EnterDepthRange(void* userData, unsigned range)
{
    static_cast<SharedDepthPhase*>(userData)->depths->Enter(int(range));
}
void FindDepthRange(void* userData, unsigned range)
{
    static_cast<SharedDepthPhase*>(userData)->depths->Find(int(range));
}

// The phase's ranges over the workers, this thread helping; returns when all are done.
void RunDepthPhase(JobForEachFunc phaseRange, SharedDepthPhase& phase, int rangeCount)
{
    JobWaitHandle fence;
    ScheduleParallelJob(fence, phaseRange, &phase, uint32_t(rangeCount), nullptr);
    WaitForJobHandle(fence);
}

// The keys of a large build, depths included, worked out over the workers; false when the build
// is small, without workers, of unknown extent or of too many overlaps, and the grid on this
// thread is to place it.
bool PlaceOverWorkers(CanvasBatchBuildState& state, int32_t cellSize, float meanSize, CanvasSortKey* keys)
{
    const int32_t count = state.entryCount;
    if (!state.shareDepths || count < kMinEntriesForSharedDepths)
        return false;
    JobRange ranges[kMaxJobRanges];
    const int rangeCount = SplitIndicesIntoJobRanges(ranges, uint64_t(count), kMinEntriesPerDepthJob);
    CanvasSharedDepths& depths = state.batchData->ScratchForJobs().sharedDepths;
    if (rangeCount < 2 || !depths.Prepare(cellSize, state.bounds, meanSize, state.sortEntries, count, ranges, rangeCount))
        return false;
    SharedDepthPhase phase {&depths, keys};
    RunDepthPhase(&CountDepthRange, phase, rangeCount);
    depths.Share();
    RunDepthPhase(&EnterDepthRange, phase, rangeCount);
    RunDepthPhase(&FindDepthRange, phase, rangeCount);
    return depths.TakeDepths(keys);
}

void PlaceOnThisThread(const CanvasBatchBuildState& state, int32_t cellSize, float meanSize, CanvasSortKey* keys)
{
    const int32_t count = state.entryCount;
    const CanvasSortEntry* entries = state.sortEntries;
    // One grid per thread, kept from build to build with its storage.
    thread_local CanvasDepthGrid grid(1);
    grid.Reset(cellSize, state.bounds, count, meanSize);
    int32_t maxDepth = 0;
    int32_t base = 0;
    int32_t lastBarrier = -1;
    int32_t i = 0;
    while (i < count)
    {
        const CanvasSortEntry& entry = entries[i];
        if (!entry.flat || entry.nestedCanvas)
        {
            CanvasSortKey& key = keys[i];
            key.index = i;
            key.depth = ++maxDepth;
            lastBarrier = key.depth;
            key.materialID = 0;
            key.textureID = 0;
            ++i;
            continue;
        }
        if (lastBarrier >= 0)
        {
            grid.Clear();
            base = maxDepth = lastBarrier + 1;
            lastBarrier = -1;
        }
        // The run of flat elements up to the next barrier, placed in the grid in one call.
        int32_t end = i;
        for (; end < count && entries[end].flat && !entries[end].nestedCanvas; ++end)
        {
            CanvasSortKey& key = keys[end];
            key.index = end;
            key.materialID = entries[end].materialID;
            key.textureID = uint32_t(entries[end].textureID);
        }
        maxDepth = std::max(maxDepth, base + grid.PlaceEntries(entries, i, end, base, keys));
        i = end;
    }
}
} // namespace

void CanvasSortJob(void* userData)
{
    CanvasBatchBuildState& state = *static_cast<CanvasBatchBuildState*>(userData);
    const int32_t count = state.entryCount;
    const float extent = std::max(state.bounds.max.x - state.bounds.min.x, state.bounds.max.y - state.bounds.min.y);
    float gridCell = state.params.normalizedGridSize * extent;
    if (!(gridCell < 2.0e9f))
        gridCell = 0.0f;
    // At least 1: a canvas and content both tiny would otherwise divide by 0.
    const int32_t cellSize = std::max({state.params.rectCellSize, int32_t(gridCell), 1});
    const float meanSize = count > 0 ? float(state.elementSizeSum / double(count)) : 0.0f;

    CanvasSortKey* keys = state.batchData->ScratchForJobs().sortKeys.Take<CanvasSortKey>(size_t(count));
    if (!PlaceOverWorkers(state, cellSize, meanSize, keys))
        PlaceOnThisThread(state, cellSize, meanSize, keys);
    CanvasSortKey* spare = state.batchData->ScratchForJobs().spareSortKeys.Take<CanvasSortKey>(size_t(count));
    keys = SortKeysInDrawOrder(keys, spare, count);
    // The entries stay where they are: the batch job reads them in key order.
    state.sortKeys = keys;
}

// ---- Batch ----------------------------------------------------------------------------------------

void CanvasBatchStep(CanvasBatchBuildState& state, CanvasItemsReady& ready)
{
    CanvasBatchData& batchData = *state.batchData;
    dynamic_array<CanvasDrawCommand>& commands = batchData.DrawCommandsForJobs();
    const CanvasSortEntry* entries = state.sortEntries;
    const CanvasSortKey* order = state.sortKeys;
    auto sorted = [entries, order](int32_t j) -> const CanvasSortEntry& { return entries[order[j].index]; };
    const int32_t count = state.entryCount;
    // The count is the state's once all are made: kept here meanwhile, so that it is not stored
    // to and loaded from the state per item.
    CanvasBatchItem* const items = batchData.ScratchForJobs().items.Take<CanvasBatchItem>(size_t(count));
    state.items = items;
    int32_t itemCount = 0;
    int32_t vertices = 0;
    int32_t indices = 0;
    BoundsAccumulator merged;

    auto appendItem = [&](const CanvasSortEntry& entry, int32_t baseVertex, bool hasGeometry) {
        CanvasBatchItem& item = items[itemCount++];
        item.meshData = hasGeometry ? entry.meshData : nullptr;
        item.firstVertex = int32_t(entry.subMesh.firstVertex);
        item.vertexCount = hasGeometry ? int32_t(entry.subMesh.vertexCount) : 0;
        item.firstIndexByte = int32_t(entry.subMesh.firstByte);
        item.indexCount = hasGeometry ? int32_t(entry.subMesh.indexCount) : 0;
        item.matrix = &entry.source->matrix;
        item.color = entry.color;
        item.baseVertex = baseVertex;
        item.outputVertex = vertices;
        item.outputIndex = indices;
        vertices += item.vertexCount;
        indices += item.indexCount;
        if (itemCount == ready.next)
            ready.next = ready.reached(ready.userData, itemCount);
    };

    int32_t i = 0;
    while (i < count)
    {
        CanvasDrawCommand& command = commands.emplace_back();
        // Padding too: a build's output is the same bytes however it was split.
        std::memset(static_cast<void*>(&command), 0, sizeof(command));
        const CanvasSortEntry& head = sorted(i);
        if (head.nestedCanvas)
        {
            command.nestedCanvas = 1;
            appendItem(head, vertices, false);
            ++i;
            continue;
        }
        command.materialID = head.materialID;
        command.firstSubBatch = batchData.GetSubBatchesUsed();
        do
        {
            const CanvasSortEntry& first = sorted(i);
            CanvasSubBatch& subBatch = batchData.NextSubBatchForJobs();
            SetSubBatchProperties(subBatch, first);
            subBatch.range = DeviceDrawRange();
            subBatch.range.topology = 0;
            subBatch.range.firstIndexByte = 2 * indices;
            subBatch.range.baseVertex = vertices;
            subBatch.range.firstVertex = 0;
            const int32_t baseVertex = vertices;
            while (i < count)
            {
                // The keys order entries from all over the list: one a few keys on is asked for now.
                if (i + kSortedLookAhead < count)
                    PrefetchBytes(&sorted(i + kSortedLookAhead), sizeof(CanvasSortEntry));
                const CanvasSortEntry& entry = sorted(i);
                if (&entry != &first && (entry.nestedCanvas || !CanShareBatch(first, entry)))
                    break;
                // Past 65535 vertices the 16-bit indices of the sub-batch would wrap.
                if (vertices - baseVertex + int32_t(entry.subMesh.vertexCount) > kMaxSubBatchVertices)
                    break;
                appendItem(entry, baseVertex, true);
                merged.Add(entry.canvasBounds);
                ++i;
            }
            subBatch.range.vertexCount = vertices - baseVertex;
            subBatch.range.indexCount = indices - subBatch.range.firstIndexByte / 2;
            ++command.subBatchCount;
        } while (i < count && !sorted(i).nestedCanvas && sorted(i).materialID == command.materialID);
    }
    state.itemCount = itemCount;
    batchData.SetBoundsForJobs(merged.Get());
}

void CanvasOrderJob(void* context)
{
    CanvasBatchBuildState* state = static_cast<CanvasGatherContext*>(context)->state;
    CanvasCombineJob(context);
    CanvasSortJob(state);
}
} // namespace UI
