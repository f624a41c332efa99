/*
 * Turns a list of render entries into as few draws as their order allows. DrawBatchedMeshRenderers
 * walks the list once and resolves the entry at the front. It then extends a static run, which
 * draws several ranges of shared buffers in one call, or a dynamic run, which copies transformed
 * vertices into one chunk, or else draws the entry alone. Runs consist of neighbouring entries
 * only, so the order is kept. The first renderer's properties serve the whole list, so entries
 * must be grouped by properties beforehand.
 */
#include "Runtime/Device/Drawing/BatchedMeshDrawing.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/Drawing/DynamicBatchState.h"
#include "Runtime/Device/Drawing/MeshVertexTransform.h"
#include "Runtime/Device/Drawing/PrimitiveCount.h"
#include "Runtime/Device/GfxDevice.h"

#include <cstring>

namespace
{
constexpr uint32_t kBatchExtraChannels = 0x7Cu; // colour, texture coordinates 0-3
// Bits of an entry's transformType. Negative scale keeps an entry out of dynamic batches;
// non-uniform scale only asks for its normals to be normalized.
constexpr int kNegativeScaleBit = 4;
constexpr int kNonUniformScaleBit = 2;

DeviceDrawRange RangeOfSubMesh(const BatchSubMesh& subMesh)
{
    DeviceDrawRange range;
    range.topology = subMesh.topology;
    range.firstIndexByte = subMesh.firstIndexByte;
    range.indexCount = subMesh.indexCount;
    range.baseVertex = subMesh.baseVertex;
    range.firstVertex = subMesh.firstVertex;
    range.vertexCount = subMesh.vertexCount;
    return range;
}

void ApplyRendererProperties(GfxDevice& device, const BatchRenderer& renderer, bool shared)
{
    // Without properties the device keeps whatever was set before.
    if (renderer.properties == nullptr)
        return;
    if (shared)
        device.SetShaderPropertiesShared(*renderer.properties);
    else
        device.SetShaderPropertiesCopied(*renderer.properties);
}

BatchSubMesh EntrySubMesh(const BatchRenderEntry& entry)
{
    const BatchMesh& mesh = *entry.renderer->mesh;
    return mesh.GetSubMesh(ClampSubMeshIndex(mesh, entry.subMeshIndex));
}

// The part of an entry that batching looks at, resolved once.
struct ResolvedBatchEntry
{
    // Points into the caller's array, so a resolved entry must not outlive it.
    const BatchRenderEntry* entry = nullptr;
    BatchMesh* mesh = nullptr;
    BatchSubMesh subMesh;
    MeshDrawBuffers buffers;
};

// Answers false for an entry without renderer or mesh, or when the mesh cannot give buffers for
// the mask. The output may then be partly filled and must not be used.
bool ResolveBatchEntry(const BatchRenderEntry& entry, uint32_t channelMask, ResolvedBatchEntry& resolved)
{
    if (entry.renderer == nullptr || entry.renderer->mesh == nullptr)
        return false;
    resolved.entry = &entry;
    resolved.mesh = entry.renderer->mesh;
    resolved.subMesh = EntrySubMesh(entry);
    return resolved.mesh->GetDrawBuffers(channelMask, resolved.buffers);
}

uint32_t MeshChannels(const BatchMesh& mesh, uint32_t channelMask)
{
    // Without CPU data the answer is 0 and the vertex source is not touched.
    return mesh.HasCPUVertexData() ? (mesh.GetVertexSource().ChannelMask() & channelMask) : 0;
}

bool CanBatchResolved(const ResolvedBatchEntry& resolved, uint32_t channelMask)
{
    const BatchMesh& mesh = *resolved.mesh;
    return CanDynamicBatchMesh(
        mesh.HasCPUVertexData(), MeshChannels(mesh, channelMask), uint32_t(resolved.subMesh.vertexCount));
}

// The same channels within the mask, with the same format and dimension for colour and texture
// coordinates, so that both meshes write one batch layout.
bool SameBatchLayout(const BatchMesh& a, const BatchMesh& b, uint32_t channelMask)
{
    const uint32_t channels = MeshChannels(a, channelMask);
    if (channels != MeshChannels(b, channelMask))
        return false;
    // Only channels 2 to 6 are compared in format and dimension. For the others, such as position
    // (0), normal (1) and tangent (7), being present in both meshes is enough.
    for (int channel = 2; channel <= 6; ++channel)
    {
        if ((channels & (1u << channel)) == 0)
            continue;
        const ChannelInfo& x = a.GetVertexSource().channels.channels[channel];
        const ChannelInfo& y = b.GetVertexSource().channels.channels[channel];
        if (x.format != y.format || x.dimension != y.dimension)
            return false;
    }
    return true;
}

void DrawEntryAlone(GfxDevice& device, const ResolvedBatchEntry& resolved, const BatchRenderer& first,
    const VertexChannelBinding& binding, bool shared)
{
    // Properties come from the first renderer of the list, not from the entry being drawn; the
    // matrix and the range are the entry's own.
    ApplyRendererProperties(device, first, shared);
    device.SetWorldMatrixAndType(resolved.entry->matrix, resolved.entry->transformType);
    const DeviceDrawRange range = RangeOfSubMesh(resolved.subMesh);
    device.DrawBuffers(resolved.buffers.indexBuffer, resolved.buffers.streams, resolved.buffers.streamCount, &range,
        1, resolved.buffers.declaration, binding);
}

// Entries [first, end) that extend a static batch run from entries[first].
int ExtendStaticRun(const BatchRenderEntry* entries, int first, int count, uint32_t channelMask,
    const ResolvedBatchEntry& head)
{
    const BatchRenderer& renderer = *head.entry->renderer;
    // The last argument is true for the mesh that opens a batch and false for those that follow.
    uint32_t allowance = BatchIndexAllowance(head.subMesh.topology, uint32_t(head.subMesh.indexCount), true);
    int end = first + 1;
    for (; end < count; ++end)
    {
        const BatchRenderer* next = entries[end].renderer;
        if (next == nullptr || next->staticBatchIndex != renderer.staticBatchIndex)
            break;
        ResolvedBatchEntry resolved;
        if (!ResolveBatchEntry(entries[end], channelMask, resolved))
            break;
        // One draw call has a single topology, index buffer and set of streams, so any difference
        // ends the run.
        if (resolved.subMesh.topology != head.subMesh.topology || !resolved.buffers.SameBuffersAs(head.buffers)
            || MeshChannels(*resolved.mesh, channelMask) != MeshChannels(*head.mesh, channelMask))
            break;
        // The entry that would exceed the limit stays outside the run, because end has not moved
        // past it. The head itself is not tested, so the result is at least first + 1 and the
        // caller always advances.
        allowance += BatchIndexAllowance(resolved.subMesh.topology, uint32_t(resolved.subMesh.indexCount), false);
        if (allowance > kStaticBatchMaxIndices)
            break;
    }
    return end;
}

// Tests the head alone, before any neighbour is looked at. Line strips and mirrored transforms are
// refused here, and the caller has already taken out entries with a static batch index.
bool StartsDynamicRun(const ResolvedBatchEntry& head, uint32_t channelMask)
{
    const BatchRenderEntry& entry = *head.entry;
    return CanBatchResolved(head, channelMask) && !entry.renderer->hasAdditionalVertexStreams
        && head.subMesh.topology != kPrimitiveLineStrip
        && BatchIndexAllowance(head.subMesh.topology, uint32_t(head.subMesh.indexCount), true) < kDynamicBatchMaxIndices
        && (entry.transformType & kNegativeScaleBit) == 0;
}

// Draws entries [first, end) as one dynamic batch, or returns first + 1 when only the head fits.
int DrawDynamicRun(GfxDevice& device, const BatchRenderEntry* entries, int first, int count, uint32_t channelMask,
    const VertexChannelBinding& binding, const ResolvedBatchEntry& head)
{
    uint32_t vertices = uint32_t(head.subMesh.vertexCount);
    uint32_t allowance = BatchIndexAllowance(head.subMesh.topology, uint32_t(head.subMesh.indexCount), true);
    const uint32_t headChannels = MeshChannels(*head.mesh, channelMask);
    MeshDrawBuffers buffers;
    int end = first + 1;
    for (; end < count; ++end)
    {
        const BatchRenderEntry& entry = entries[end];
        const BatchRenderer* renderer = entry.renderer;
        // An unsuitable entry ends the run rather than being skipped, which keeps the drawing
        // order.
        if ((entry.transformType & kNegativeScaleBit) != 0 || renderer == nullptr || renderer->staticBatchIndex != 0
            || renderer->mesh == nullptr || renderer->hasAdditionalVertexStreams)
            break;
        BatchMesh& mesh = *renderer->mesh;
        const BatchSubMesh subMesh = EntrySubMesh(entry);
        // A run of one mesh drawn many times is the common case: its layout is the head's.
        const bool sameMesh = &mesh == head.mesh;
        const uint32_t channels = sameMesh ? headChannels : MeshChannels(mesh, channelMask);
        if (subMesh.topology != head.subMesh.topology
            || !CanDynamicBatchMesh(mesh.HasCPUVertexData(), channels, uint32_t(subMesh.vertexCount)))
            break;
        // The new totals are stored only after the remaining checks pass, so a rejected entry does
        // not count towards the chunk requested below.
        const uint32_t moreVertices = vertices + uint32_t(subMesh.vertexCount);
        const uint32_t moreIndices
            = allowance + BatchIndexAllowance(subMesh.topology, uint32_t(subMesh.indexCount), false);
        if (moreVertices > kDynamicBatchMaxVertices || moreIndices > kDynamicBatchMaxIndices)
            break;
        // The buffers are not used for the batch; the call only checks that the mesh can supply
        // the channels, as it would have to when drawn alone.
        if (!mesh.GetDrawBuffers(channelMask, buffers) || (!sameMesh && !SameBatchLayout(*head.mesh, mesh, channelMask)))
            break;
        vertices = moreVertices;
        allowance = moreIndices;
    }
    // Nothing has been sent to the device yet, so the caller can still draw the head by itself.
    if (end - first < 2)
        return first + 1;

    // Position is always part of the batch layout, whatever the mask says.
    const uint32_t usable = MeshChannels(*head.mesh, channelMask) | 1u;
    uint32_t stride = 0;
    const VertexChannelsLayout layout = BatchVertexLayout(head.mesh->GetVertexSource(), usable, stride);
    // Space is requested once for the whole run, so the loop below must append exactly the entries
    // counted above.
    device.BeginDynamicBatching(binding, usable, stride, device.GetVertexDeclaration(layout), int(vertices),
        int(allowance), head.subMesh.topology);
    // The flags follow the channels in use: a mask of 0x0B (position, normal, first texture
    // coordinate) gives the normal and texture coordinate flags.
    uint32_t flags = 0;
    if ((usable & (1u << 1)) != 0)
        flags |= kMeshTransformNormal;
    if ((usable & (1u << 2)) != 0)
        flags |= kMeshTransformColor;
    if ((usable & (1u << 3)) != 0)
        flags |= kMeshTransformTexCoord0;
    if ((usable & (1u << 7)) != 0)
        flags |= kMeshTransformTangent;
    for (int i = first; i < end; ++i)
    {
        const BatchRenderEntry& entry = entries[i];
        BatchMesh& mesh = *entry.renderer->mesh;
        const BatchSubMesh subMesh = EntrySubMesh(entry);
        uint32_t entryFlags = flags;
        // Non-uniform scale changes a normal's length depending on its direction. Only the entries
        // that have it pay for the normalization.
        if ((entry.transformType & kNonUniformScaleBit) != 0 && (flags & kMeshTransformNormal) != 0)
            entryFlags |= kMeshTransformNormalize;
        // Acquired before the index and vertex pointers are read and released after the copy, so
        // the shared data is held while it is in use. Null means there is nothing to release.
        ThreadSharedObject* shared = mesh.AcquireSharedMeshData();
        // The offset is in bytes and indices are 16 bits wide: byte 12 is index 6.
        const uint16_t* indices = mesh.GetIndexData() + subMesh.firstIndexByte / 2;
        device.DynamicBatchMesh(entry.matrix, mesh.GetVertexSource(), uint32_t(subMesh.firstVertex),
            uint32_t(subMesh.vertexCount), indices, uint32_t(subMesh.indexCount), int(entryFlags));
        if (shared != nullptr)
            device.ReleaseSharedMeshData(shared);
    }
    device.EndDynamicBatching(0);
    return end;
}
} // namespace

// Compares the index buffer and the buffer and stride of each stream in use. The vertex
// declaration is not compared; the static run checks the channels separately.
bool MeshDrawBuffers::SameBuffersAs(const MeshDrawBuffers& other) const
{
    if (indexBuffer != other.indexBuffer || streamCount != other.streamCount)
        return false;
    for (int i = 0; i < streamCount; ++i)
    {
        if (streams[i].buffer != other.streams[i].buffer || streams[i].stride != other.streams[i].stride)
            return false;
    }
    return true;
}

// Brings any index into range: with 3 submeshes, 5 becomes 2 and -1 becomes 0. A mesh with one
// submesh or none gives 0.
int32_t ClampSubMeshIndex(const BatchMesh& mesh, int32_t index)
{
    const int32_t last = mesh.GetSubMeshCount() - 1;
    if (last <= 0 || index <= 0)
        return 0;
    return index < last ? index : last;
}

// Fills the gaps between the lowest and highest requested channel among 2 to 6. For 0x29 (channels
// 0, 3 and 5) the extra bits are 0x28, the span is 0x38 and the result is 0x39, which adds channel
// 4.
uint32_t ExtendBatchChannelMask(uint32_t channelMask)
{
    const uint32_t extra = channelMask & kBatchExtraChannels;
    // Must come before the bit scans, whose result is undefined for zero.
    if (extra == 0)
        return channelMask;
    const int lowest = __builtin_ctz(extra);
    const int highest = 31 - __builtin_clz(extra);
    const uint32_t span = ((2u << highest) - 1u) & ~((1u << lowest) - 1u);
    return channelMask | span;
}

void DrawStaticBatchRun(GfxDevice& device, const MeshDrawBuffers& buffers, const BatchRenderEntry* entries,
    int count, const VertexChannelBinding& binding)
{
    if (count < 1)
        return;
    // The first entry's matrix applies to all ranges, so the vertices of a static run must already
    // share one space.
    device.SetWorldMatrixAndType(entries[0].matrix, 0);
    DeviceDrawRange onStack[kStaticBatchRangesOnStack];
    DeviceDrawRange* ranges = onStack;
    // Longer runs take a temporary block, which is freed at the end, after the draw call has read
    // it.
    if (count > kStaticBatchRangesOnStack)
        ranges = static_cast<DeviceDrawRange*>(MallocLabeled(
            sizeof(DeviceDrawRange) * size_t(count), alignof(DeviceDrawRange), kMemTempAlloc, 0, __FILE__, __LINE__));
    int primitives = 0, vertices = 0;
    for (int i = 0; i < count; ++i)
    {
        const BatchSubMesh subMesh = EntrySubMesh(entries[i]);
        ranges[i] = RangeOfSubMesh(subMesh);
        // A submesh without indices is counted by its vertices.
        const int elements = subMesh.indexCount != 0 ? subMesh.indexCount : subMesh.vertexCount;
        primitives += PrimitiveCountOf(subMesh.topology, elements);
        vertices += subMesh.vertexCount;
    }
    device.DrawBuffers(
        buffers.indexBuffer, buffers.streams, buffers.streamCount, ranges, count, buffers.declaration, binding);
    device.AddStaticBatchStats(primitives, vertices, count);
    if (ranges != onStack)
        FreeLabeled(ranges, kMemTempAlloc);
}

// Draws nothing when the list is empty or its first entry has no renderer. Entries that cannot be
// resolved later in the list are skipped one by one.
void DrawBatchedMeshRenderers(GfxDevice& device, const BatchRenderEntry* entries, int count,
    const VertexChannelBinding& binding, bool sharedPropertySheet, bool dynamicBatching)
{
    if (count < 1 || entries[0].renderer == nullptr)
        return;
    const BatchRenderer& first = *entries[0].renderer;
    ApplyRendererProperties(device, first, sharedPropertySheet);
    const uint32_t channelMask = ExtendBatchChannelMask(binding.channelMask);

    int at = 0;
    while (at < count)
    {
        ResolvedBatchEntry head;
        if (!ResolveBatchEntry(entries[at], channelMask, head))
        {
            ++at;
            continue;
        }
        // Static batches take precedence and do not depend on the dynamicBatching switch. A run of
        // one entry also goes through the static path.
        if (head.entry->renderer->staticBatchIndex != 0)
        {
            const int end = ExtendStaticRun(entries, at, count, channelMask, head);
            DrawStaticBatchRun(device, head.buffers, entries + at, end - at, binding);
            at = end;
            continue;
        }
        if (dynamicBatching && StartsDynamicRun(head, channelMask))
        {
            const int end = DrawDynamicRun(device, entries, at, count, channelMask, binding, head);
            // A result of at + 1 means that no batch was drawn, so control falls through and the
            // head is drawn alone.
            if (end > at + 1)
            {
                at = end;
                continue;
            }
        }
        DrawEntryAlone(device, head, first, binding, sharedPropertySheet);
        ++at;
    }
}
