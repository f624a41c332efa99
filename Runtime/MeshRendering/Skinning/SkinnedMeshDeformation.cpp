// DeformSkinnedMesh and its steps: blend shapes into a temporary copy, then bones through the
// device layer's kernels or the scalar routines here.
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/DeviceKernels/KernelVector.h"
#include "Runtime/DeviceKernels/SkinningKernels.h"
#include "Runtime/MeshRendering/BlendShapeData.h"
#include "Runtime/MeshRendering/SharedMeshData.h"
#include "Runtime/MeshRendering/Skinning/SkinMeshInfo.h"

#include <algorithm>
#include <cstring>

namespace
{
// A weight at or below this counts as zero, for a whole channel as well as for a single frame.
constexpr float kBlendShapeEpsilon = 0.0001f;

Vector3f& VectorAt(uint8_t* vertex, int offset)
{
    return *reinterpret_cast<Vector3f*>(vertex + offset);
}

// ---- Scalar skinning: one 16-byte load and store per vector. A store writes the three results
// and, as fourth value, the source's float that follows them, so a packed position | normal |
// tangent vertex is written whole.
struct BlendedBones
{
    // Matrix columns: c[0] to c[2] are the 3x3 part, c[3] the translation.
    KernelVec4 c[4];
};

// The record's layout follows kBones. One bone is a bare int32 index with an implied weight of 1;
// otherwise kBones float weights come first, then kBones int32 indices, so for two bones the
// weights are at bytes 0 and 4 and the indices at 8 and 12. Weights are used as stored, without
// normalising, and the indices must already lie inside the matrix array.
template<int kBones> BlendedBones BlendBones(const Matrix4x4f* bones, const uint8_t* record)
{
    float weight[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    int32_t index[4] = {};
    if constexpr (kBones == 1)
        std::memcpy(index, record, 4);
    else
    {
        std::memcpy(weight, record, 4 * kBones);
        std::memcpy(index, record + 4 * kBones, 4 * kBones);
    }
    BlendedBones m;
    for (int c = 0; c < 4; ++c)
        m.c[c] = KernelLoad4(bones[index[0]].m_Data + 4 * c);
    if constexpr (kBones == 1)
        return m;
    // Column by column weighted sum: weights 0.75 and 0.25 give 0.75 x the first bone's matrix +
    // 0.25 x the second's.
    const KernelVec4 w0 = KernelSplat(weight[0]);
    for (int c = 0; c < 4; ++c)
        m.c[c] = KernelMul(m.c[c], w0);
    for (int k = 1; k < kBones; ++k)
    {
        const KernelVec4 w = KernelSplat(weight[k]);
        for (int c = 0; c < 4; ++c)
            m.c[c] = KernelMulAdd(m.c[c], KernelLoad4(bones[index[k]].m_Data + 4 * c), w);
    }
    return m;
}

// Three components through the 3x3 part (or with translation), the fourth float kept.
void SkinVector(const BlendedBones& m, const uint8_t* in, uint8_t* out, bool isPoint)
{
    alignas(16) float v[4];
    std::memcpy(v, in, 16);
    KernelVec4 r = KernelMul(m.c[0], KernelSplat(v[0]));
    r = KernelMulAdd(r, m.c[1], KernelSplat(v[1]));
    r = KernelMulAdd(r, m.c[2], KernelSplat(v[2]));
    // Only positions take the translation. Normals and tangents are directions, and their length
    // is not restored here.
    if (isPoint)
        r = KernelAdd(r, m.c[3]);
    alignas(16) float result[4];
    KernelStore4(result, r);
    // The matrix result has no meaning in the fourth float; keeping the source's value preserves a
    // tangent's fourth component.
    result[3] = v[3];
    std::memcpy(out, result, 16);
}

template<int kBones, SkinVertexLayout kLayout>
void SkinVertex(const SkinMeshInfo& info, const uint8_t* record, const uint8_t* in, uint8_t* out)
{
    const BlendedBones m = BlendBones<kBones>(info.boneMatrices, record);
    // The stores must go in rising offset order. In a packed vertex the position's store covers
    // bytes 0 to 15 and so leaves the unskinned normal x at byte 12, which the normal's store then
    // replaces; the normal's store does the same to the tangent x at byte 24.
    SkinVector(m, in, out, true);
    if constexpr (kLayout != kSkinLayoutP)
        SkinVector(m, in + info.normalOffset, out + info.normalOffset, false);
    if constexpr (kLayout == kSkinLayoutPNT)
        SkinVector(m, in + info.tangentOffset, out + info.tangentOffset, false);
}

// Vertices 0 to n - 2 in place in the buffers; the last one through a padded copy so that no
// 16-byte load or store passes the end of either buffer.
template<int kBones, SkinVertexLayout kLayout> void SkinVerticesScalar(const SkinMeshInfo& info)
{
    // Needs at least one vertex, because the last one is handled apart as count - 1;
    // SkinMeshGeneric returns early for an empty mesh.
    const int count = info.vertexCount;
    const auto* records = static_cast<const uint8_t*>(info.boneInfluences);
    const auto* source = static_cast<const uint8_t*>(info.source);
    auto* destination = static_cast<uint8_t*>(info.destination);
    constexpr int kRecord = SkinInfluenceStride(kBones);
    // Vertices go in ascending order: with positions only and a stride of 12, the 16-byte store
    // for vertex i spills into the first 4 bytes of vertex i + 1, which that vertex's own store
    // then overwrites.
    for (int i = 0; i + 1 < count; ++i)
        SkinVertex<kBones, kLayout>(info, records + size_t(i) * kRecord, source + size_t(i) * size_t(info.sourceStride),
            destination + size_t(i) * size_t(info.destinationStride));

    const size_t last = size_t(count - 1);
    // Each half has 16 spare bytes after the larger stride to take the overrun: 12-byte vertices
    // give 28 bytes for the input and 28 for the output.
    const size_t padded = size_t(std::max(info.sourceStride, info.destinationStride)) + 16;
    auto* scratch = static_cast<uint8_t*>(MallocLabeled(padded * 2, 16, kMemTempAlloc, 0, __FILE_NAME__, __LINE__));
    std::memset(scratch, 0, padded * 2);
    std::memcpy(scratch, source + last * size_t(info.sourceStride), size_t(info.sourceStride));
    // The output half starts as a copy of the input, so bytes of this vertex that no vector store
    // covers reach the destination with the source's values.
    std::memcpy(scratch + padded, scratch, padded);
    SkinVertex<kBones, kLayout>(info, records + last * kRecord, scratch, scratch + padded);
    // Copying just the stride drops whatever spilled into the padding.
    std::memcpy(destination + last * size_t(info.destinationStride), scratch + padded, size_t(info.destinationStride));
    FreeLabeled(scratch, kMemTempAlloc);
}

// Tangents are skinned only together with normals: a record with tangents but no normals takes the
// position-only routine.
template<int kBones> void SkinByLayout(const SkinMeshInfo& info)
{
    if (!info.hasNormals)
        SkinVerticesScalar<kBones, kSkinLayoutP>(info);
    else if (info.hasTangents)
        SkinVerticesScalar<kBones, kSkinLayoutPNT>(info);
    else
        SkinVerticesScalar<kBones, kSkinLayoutPN>(info);
}

SkinVertexLayout LayoutOf(const SkinMeshInfo& info)
{
    return !info.hasNormals ? kSkinLayoutP : info.hasTangents ? kSkinLayoutPNT : kSkinLayoutPN;
}

// Whether the vertices are the kernels' packed layout.
bool IsPackedLayout(const SkinMeshInfo& info)
{
    // The normal must follow the 12-byte position directly, and the tangent the normal, at byte
    // 24. The offset of a vector that the layout lacks is ignored.
    const SkinVertexLayout layout = LayoutOf(info);
    return info.sourceStride == SkinVertexStride(layout) && info.destinationStride == info.sourceStride
        && (layout == kSkinLayoutP || info.normalOffset == 12)
        && (layout != kSkinLayoutPNT || info.tangentOffset == 24);
}
} // namespace

// Adds one frame's sparse deltas, scaled by weight, to the vertices in `out`. Frames accumulate,
// so the source vertices must have been copied there first. Normals move only when both the mesh
// and the frame have them, and tangents only when normals move too.
void ApplyBlendShapeFrame(
    int shape, const BlendShapeData& blendShapes, const SkinMeshInfo& info, uint8_t* out, float weight)
{
    if (weight <= kBlendShapeEpsilon)
        return;
    weight = std::min(weight, 1.0f);
    const MeshBlendShape& frame = blendShapes.shapes[size_t(shape)];
    const bool normals = info.hasNormals && frame.hasNormals;
    const bool tangents = normals && info.hasTangents && frame.hasTangents;
    // Clamped before the cast, since a negative count would turn into a huge unsigned bound and
    // let every delta index through.
    const uint32_t vertexCount = uint32_t(std::max(info.vertexCount, 0));
    for (uint32_t v = 0; v < frame.vertexCount; ++v)
    {
        const BlendShapeVertex& delta = blendShapes.vertices[size_t(frame.firstVertex) + v];
        // Deltas past the mesh's vertices (damaged data) have no vertex to move.
        if (delta.index >= vertexCount)
            continue;
        uint8_t* vertex = out + size_t(delta.index) * size_t(info.sourceStride);
        VectorAt(vertex, 0) += delta.vertex * weight;
        if (normals)
            VectorAt(vertex, info.normalOffset) += delta.normal * weight;
        if (tangents)
            VectorAt(vertex, info.tangentOffset) += delta.tangent * weight;
    }
}

void ApplyBlendShapes(const SkinMeshInfo& info, uint8_t* out)
{
    // `out` must hold vertexCount x sourceStride bytes. The whole vertex is copied, because the
    // frames below touch only the vertices they have deltas for.
    std::memcpy(out, info.source, size_t(info.vertexCount) * size_t(info.sourceStride));
    const BlendShapeData& blendShapes = *info.blendShapes;
    const dynamic_array<float>& full = blendShapes.fullWeights;
    const int channelCount = std::min<int>(info.blendShapeCount, int(blendShapes.channels.size()));
    for (int i = 0; i < channelCount; ++i)
    {
        const float w = info.blendShapeWeights[i];
        if (w <= kBlendShapeEpsilon)
            continue;
        const MeshBlendShapeChannel& channel = blendShapes.channels[size_t(i)];
        const int first = channel.frameIndex;
        const int frames = channel.frameCount;
        if (frames <= 0 || first < 0
            || size_t(first) + size_t(frames) > std::min(full.size(), blendShapes.shapes.size()))
            continue;
        // Below its first frame a channel fades in from the undeformed mesh: with a full weight of
        // 100, w = 25 applies the frame at 0.25. A channel with one frame also comes here above
        // its full weight, where ApplyBlendShapeFrame clamps the ratio to 1.
        if (w < full[size_t(first)] || frames == 1)
        {
            ApplyBlendShapeFrame(first, blendShapes, info, out, w / full[size_t(first)]);
            continue;
        }
        // Between the two frames whose full weights enclose w; past the last frame the last two
        // frames' blend is clamped to the last one (no frame outside the channel is read).
        int below = 0;
        // With full weights 50 and 100, w = 75 stops at below = 0 because 100 is not less than 75,
        // while w = 120 runs on to below = 1, the last frame.
        while (below < frames - 1 && full[size_t(first + below + 1)] < w)
            ++below;
        if (below == frames - 1)
        {
            ApplyBlendShapeFrame(first + below, blendShapes, info, out, 1.0f);
            continue;
        }
        const int lower = first + below;
        const int upper = lower + 1;
        // For w = 75 between 50 and 100, t is 0.5 and each frame is applied at half. At w = 50, t
        // is 0, so the lower frame is applied in full and the upper one is skipped by the epsilon
        // test.
        const float t = (w - full[size_t(lower)]) / (full[size_t(upper)] - full[size_t(lower)]);
        ApplyBlendShapeFrame(lower, blendShapes, info, out, 1.0f - t);
        ApplyBlendShapeFrame(upper, blendShapes, info, out, t);
    }
}

bool SkinMeshOptimized(SkinMeshInfo& info)
{
    if (info.hasTangents && !info.hasNormals)
        return false;
    if (!IsPackedLayout(info))
        return false;
    // An empty mesh counts as done, so the caller does not go on to the scalar routines.
    if (info.vertexCount <= 0)
        return true;
    if (SkinVerticesKernel kernel = GetSkinVerticesKernel(info.bonesPerVertex, LayoutOf(info)))
    {
        const auto* in = static_cast<const uint8_t*>(info.source);
        // The kernel gets the end of the source range instead of a vertex count.
        kernel(info.boneMatrices->m_Data, in, in + size_t(info.vertexCount) * size_t(info.sourceStride),
            info.boneInfluences, info.destination);
    }
    return true;
}

// Turns the bone count into a template argument, so the per-vertex loop has no branch on it. A
// count other than 1, 2 or 4 leaves the destination untouched.
void SkinMeshGeneric(SkinMeshInfo& info)
{
    if (info.vertexCount <= 0)
        return;
    switch (info.bonesPerVertex)
    {
    case 1:
        SkinByLayout<1>(info);
        break;
    case 2:
        SkinByLayout<2>(info);
        break;
    case 4:
        SkinByLayout<4>(info);
        break;
    default:
        break;
    }
}

// Does not wait for the record's fence: a caller whose matrices come from a pose job has to wait
// for it before reading vertices this way.
bool BlendVertexBones(const SkinMeshInfo& info, int vertex, Matrix4x4f& blended)
{
    if (info.boneCount <= 0 || info.boneInfluences == nullptr || vertex < 0 || vertex >= info.vertexCount)
        return false;
    const auto* records = static_cast<const uint8_t*>(info.boneInfluences);
    const size_t stride = size_t(SkinInfluenceStride(info.bonesPerVertex));
    BlendedBones m;
    switch (info.bonesPerVertex)
    {
    case 1:
        m = BlendBones<1>(info.boneMatrices, records + size_t(vertex) * stride);
        break;
    case 2:
        m = BlendBones<2>(info.boneMatrices, records + size_t(vertex) * stride);
        break;
    case 4:
        m = BlendBones<4>(info.boneMatrices, records + size_t(vertex) * stride);
        break;
    default:
        return false;
    }
    for (int c = 0; c < 4; ++c)
        KernelStore4(blended.m_Data + 4 * c, m.c[c]);
    return true;
}

// Blend shapes are applied before bones, so the bones move the already blended vertices. Without a
// destination nothing is done, and a job still goes on to release its record.
void DeformSkinnedMesh(SkinMeshInfo& info)
{
    if (!info.fence.IsEmpty())
        WaitForJobHandle(info.fence);
    if (info.destination == nullptr)
        return;
    const size_t bytes = size_t(std::max(info.vertexCount, 0)) * size_t(info.sourceStride);
    const bool hasBlendShapes = info.blendShapeCount > 0 && info.blendShapes != nullptr;
    if (!hasBlendShapes && info.boneCount == 0)
    {
        // With neither shapes nor bones the vertices are copied whole, then the single matrix, if
        // set, is applied to the copy in place. PrepareSkin sets it to the root's scale for cloth.
        std::memcpy(info.destination, info.source, bytes);
        if (info.boneMatrices != nullptr)
            TransformDirectionArray(info.boneMatrices[0], info.destination, size_t(info.sourceStride), info.destination,
                size_t(info.sourceStride), info.vertexCount);
        return;
    }

    const void* source = info.source;
    uint8_t* blended = nullptr;
    if (hasBlendShapes)
    {
        blended = static_cast<uint8_t*>(
            MallocLabeled(std::max<size_t>(bytes, 1), 16, kMemTempAlloc, 0, __FILE_NAME__, __LINE__));
        ApplyBlendShapes(info, blended);
        // The skinning routines read info.source, so it is pointed at the blended copy for the
        // length of the call.
        if (info.boneCount > 0)
            info.source = blended;
        else
            std::memcpy(info.destination, blended, bytes);
    }
    if (info.boneCount > 0 && !SkinMeshOptimized(info))
        SkinMeshGeneric(info);
    // Put back before the copy is freed, so the record does not keep a pointer to released memory.
    info.source = source;
    if (blended != nullptr)
        FreeLabeled(blended, kMemTempAlloc);
}

void DeformSkinnedMeshJob(void* data)
{
    auto* info = static_cast<SkinMeshInfo*>(data);
    if (info->destinationOverride.vertexData != nullptr)
        info->destination = info->destinationOverride.vertexData;
    DeformSkinnedMesh(*info);
    // After this the record is gone, so whoever schedules a self-owned one must not touch it
    // again. With selfOwned cleared, the caller releases it.
    if (info->selfOwned)
        SkinMeshInfo::Release(info);
}
