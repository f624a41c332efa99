/*
 * Turns the particles of a mesh-mode renderer into one vertex stream and one index stream.
 * BuildMeshBatch comes first: it copies the mesh attributes into the sources, fixes one vertex
 * layout for them and splits the particles into batches. WriteMeshParticles then fills the buffers
 * from that batch and those sources, without touching the Mesh objects. Both pick a particle's
 * mesh with ChooseParticleMesh, so the sizes counted in the first pass match what the second
 * writes. The vertex layout is spelled out in both methods, and a change to one needs the same
 * change in the other.
 */
#include "Runtime/Particles/Rendering/ParticleMeshGeometry.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/VertexDeclaration.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
// Keeps the batch-relative indices of several particles well inside the 65535 that a uint16_t can
// hold.
constexpr int32_t kMaxBatchVertices = 32767;

// Float channels only: another format reads as absent.
template<class T> void ReadChannel(const VertexData& data, int channel, dynamic_array<T>& out)
{
    const ChannelInfo& info = data.GetChannel(channel);
    // Leaving before the resize keeps the array empty, which is how the writer knows that the mesh
    // lacks the attribute.
    if (info.dimension == 0 || info.format != kVertexFormatFloat)
        return;
    const uint32_t count = data.GetVertexCount();
    out.resize_initialized(count);
    // Components the mesh lacks stay zero and surplus ones are cut: a two-float channel read into
    // a Vector3f gives (x, y, 0).
    const int dimension = std::min<int>(info.dimension, int(sizeof(T) / sizeof(float)));
    for (uint32_t v = 0; v < count; ++v)
    {
        const VertexData::Iterator it = data.GetChannelIterator(channel, v);
        if (it.pointer == nullptr)
            return;
        float values[4] = {};
        std::memcpy(values, it.pointer, size_t(dimension) * sizeof(float));
        std::memcpy(&out[v], values, sizeof(T));
    }
}

// The attributes are copied, but indices only points into the caller's array, which must neither
// change nor go away before WriteMeshParticles has run.
void ReadMeshSource(Mesh& mesh, const dynamic_array<uint16_t>& triangles, ParticleMeshSource& source)
{
    const VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    source.vertexCount = int32_t(mesh.GetVertexCount());
    source.indices = triangles.data();
    source.indexCount = int32_t(triangles.size());
    mesh.GetVertices(source.positions);
    ReadChannel(data, 1, source.normals);
    ReadChannel(data, 7, source.tangents);
    if (data.HasChannel(2))
        mesh.GetColors32(source.colors);
    for (int j = 0; j < 4; ++j)
    {
        // Uv set j sits in vertex channel 3 + j, so sets 0 to 3 use channels 3 to 6. Dimension 0
        // marks a missing set.
        const ChannelInfo& info = data.GetChannel(3 + j);
        source.uvDimensions[j] = info.dimension;
        if (info.dimension != 0)
            mesh.GetUVs(j, source.uvs[j], info.dimension);
    }
}
} // namespace

ParticleMeshSource::ParticleMeshSource()
    : positions(kMemTempJobAlloc)
    , normals(kMemTempJobAlloc)
    , tangents(kMemTempJobAlloc)
    , colors(kMemTempJobAlloc)
    , uvs {dynamic_array<float>(kMemTempJobAlloc), dynamic_array<float>(kMemTempJobAlloc),
          dynamic_array<float>(kMemTempJobAlloc), dynamic_array<float>(kMemTempJobAlloc)}
{
}

// Seeds a fresh generator on each call, so no state is kept and repeated calls agree as long as
// meshCount is the same. A different count can move a particle to another mesh.
int ChooseParticleMesh(uint32_t randomSeed, int meshCount)
{
    if (meshCount <= 1)
        return 0;
    XorShiftRandom random = XorShiftRandom::Seeded(randomSeed - 1135456673u);
    // The low 23 bits, scaled by slightly more than 2^-23, give r from 0 up to and including 1.
    const float r = float(random.Next() & 0x7FFFFFu) * std::bit_cast<float>(0x34000001u);
    const float step = 1.0f / float(meshCount);
    // Both ends of an interval count and the first match wins. With four meshes step is 0.25: r =
    // 0.6 lies between 0.5 and 0.75 and gives mesh 2, while r = 0.5 lies on a shared edge and
    // gives mesh 1.
    for (int t = 0; t < meshCount; ++t)
        if (step * float(t) <= r && r <= step * float(t + 1))
            return t;
    // Reached only if rounding leaves r just above the last upper bound.
    return meshCount - 1;
}

// True means that the batch can be written, even when the store is empty or some particles were
// left out.
bool ParticleSystemRenderer::BuildMeshBatch(
    const ParticleStore& store, GfxDevice& device, ParticleMeshBatch& batch, ParticleMeshSource* sources) const
{
    const ParticleSystemRenderer& renderer = *this;
    batch = ParticleMeshBatch();
    const ParticleRenderParameters& parameters = renderer.GetParameters();
    int meshCount = 0;
    // Counting stops at the first null or empty slot, so meshes behind it take no part. After
    // OnMeshDeleted clears slot 1 of three, just slot 0 is used until ResolveMeshes packs the
    // slots again.
    while (meshCount < 4 && parameters.meshes[meshCount] != nullptr
        && parameters.meshes[meshCount]->GetVertexCount() != 0)
        ++meshCount;
    if (meshCount == 0)
        return false;
    batch.meshCount = uint16_t(meshCount);

    uint8_t dimensions[4] = {};
    for (int i = 0; i < meshCount; ++i)
    {
        ReadMeshSource(*parameters.meshes[i], renderer.GetMeshIndices(i), sources[i]);
        for (int j = 0; j < 4; ++j)
        {
            if (sources[i].uvDimensions[j] == 0)
                continue;
            dimensions[j] = std::max<uint8_t>(std::max<uint8_t>(dimensions[j], 2), sources[i].uvDimensions[j]);
            // Highest used set plus one, not the number of sets: a mesh with only uv set 1 gives
            // 2, and set 0 then takes two floats in the vertex as well.
            batch.uvChannelCount = uint16_t(std::max<int>(batch.uvChannelCount, j + 1));
        }
    }
    // The first mesh decides for them all. 130 is bit 1 (normals) plus bit 7 (tangents), so
    // tangents bring normals along. A later mesh without these attributes gets zeros, and one with
    // more of them has the surplus dropped.
    batch.normalTangentMask = !sources[0].tangents.empty() ? 130 : !sources[0].normals.empty() ? 2 : 0;
    // Position and colour (bits 0 and 2) are always present, and uv bits start at 3. With two uv
    // sets (8 << 2) - 8 = 24 sets bits 3 and 4; together with 130 and 5 that makes 159.
    batch.channelMask = uint32_t(batch.normalTangentMask) | ((8u << batch.uvChannelCount) - 8u) | 5u;

    // Offsets follow the write order of WriteMeshParticles: position, normal, colour, uv sets,
    // tangent. With normals, tangents and one two-float uv set the stride is 12 + 12 + 4 + 8 + 16
    // = 52 bytes.
    VertexChannelsLayout layout {};
    uint32_t offset = 0;
    layout.channels[0] = {0, uint8_t(offset), kVertexFormatFloat, 3};
    offset += 12;
    if ((batch.channelMask & 2u) != 0)
    {
        layout.channels[1] = {0, uint8_t(offset), kVertexFormatFloat, 3};
        offset += 12;
    }
    layout.channels[2] = {0, uint8_t(offset), kVertexFormatUNorm8, 4};
    offset += 4;
    for (int j = 0; j < batch.uvChannelCount; ++j)
    {
        const uint8_t dimension = std::max<uint8_t>(dimensions[j], 2);
        layout.channels[3 + j] = {0, uint8_t(offset), kVertexFormatFloat, dimension};
        offset += 4u * dimension;
    }
    if ((batch.channelMask & 128u) != 0)
    {
        layout.channels[7] = {0, uint8_t(offset), kVertexFormatFloat, 4};
        offset += 16;
    }
    batch.vertexStride = uint16_t(offset);
    batch.vertexDeclaration = device.GetVertexDeclaration(layout);

    // vertices and indices are running totals over all batches; batchStart is the vertex total at
    // which the open batch began.
    int32_t vertices = 0, indices = 0, batchStart = 0;
    const size_t count = store.Count();
    for (size_t p = 0; p < count; ++p)
    {
        const ParticleMeshSource& mesh = sources[ChooseParticleMesh(store.randomSeed[p], meshCount)];
        // Closes the open batch before a particle that would take it past 32767 vertices. With
        // 10000-vertex meshes the fourth particle would make 40000, so the first batch ends at
        // particle 3 and vertex 30000, and the fourth opens the next batch. The ends are exclusive
        // and fit the row order the store has at this call.
        if (vertices + mesh.vertexCount >= batchStart + kMaxBatchVertices + 1)
        {
            const int b = batch.batchCount;
            batch.batchEndParticle[b] = int32_t(p);
            batch.batchEndVertex[b] = vertices;
            batch.batchEndIndex[b] = indices;
            batch.batchCount = uint16_t(b + 1);
            batchStart = vertices;
            // The end arrays are full, so particles from p on are dropped. The eight closed
            // batches remain valid, hence true.
            if (batch.batchCount == ParticleMeshBatch::kMaxBatches)
            {
                WriteLogEntry("Mesh particle system has too many vertices - some particles will be ignored", 0,
                    __FILE_NAME__, __LINE__, kLogModeScriptWarning, renderer.GetInstanceID());
                return true;
            }
        }
        vertices += mesh.vertexCount;
        indices += mesh.indexCount;
    }
    // Closes the batch the loop left open. b is at most 7 here, because the eighth close inside
    // the loop returns. An empty store gives one batch with its ends at 0.
    const int b = batch.batchCount;
    batch.batchEndParticle[b] = int32_t(count);
    batch.batchEndVertex[b] = vertices;
    batch.batchEndIndex[b] = indices;
    batch.batchCount = uint16_t(b + 1);
    return true;
}

// Expects the batch and sources of the same BuildMeshBatch call, and an entry in colors and sizes
// for each covered particle. Nothing is bounds-checked: vertices needs room for the last
// batchEndVertex times vertexStride bytes, indices for the last batchEndIndex entries.
void WriteMeshParticles(const ParticleRenderContext& context, const ParticleRenderParameters& parameters,
    const ParticleMeshBatch& batch, const ParticleMeshSource* sources, const ParticleStore& store,
    const uint32_t* colors, const float* sizes, const float* frames, uint8_t* vertices, uint16_t* indices)
{
    const int stride = batch.vertexStride;
    const bool writeNormals = (batch.normalTangentMask & 2) != 0;
    const bool writeTangents = (batch.normalTangentMask & 128) != 0;
    // Must give the same widths as the layout in BuildMeshBatch: the largest dimension among the
    // meshes, at least 2. Narrower meshes are padded up to that.
    int uvDimensions[4] = {};
    for (int i = 0; i < batch.meshCount; ++i)
        for (int j = 0; j < batch.uvChannelCount; ++j)
            uvDimensions[j] = std::max<int>(std::max(uvDimensions[j], 2), sources[i].uvDimensions[j]);
    for (int j = 0; j < batch.uvChannelCount; ++j)
        uvDimensions[j] = std::max(uvDimensions[j], 2);
    const bool hasFrames = context.HasFrames() && frames != nullptr;

    int32_t particle = 0;
    for (int b = 0; b < batch.batchCount; ++b)
    {
        // Restarts for each batch so that indices count from the batch's own first vertex;
        // particle runs on, as the batch ends count from the start of the store.
        int32_t batchVertices = 0;
        for (; particle < batch.batchEndParticle[b]; ++particle)
        {
            const size_t p = size_t(particle);
            const ParticleMeshSource& mesh = sources[ChooseParticleMesh(store.randomSeed[p], batch.meshCount)];
            const float s = sizes[p];
            // Pivot y and z trade places and z changes sign: (1, 2, 3) at size 1 gives (1, -3, 2).
            // It is added before the matrix, so the mesh turns about the shifted origin.
            const Vector3f offset(parameters.m_Pivot.x * s, -parameters.m_Pivot.z * s, parameters.m_Pivot.y * s);
            Quaternionf q;
            if (store.has3DRotation)
                q = EulerToQuaternion(Vector3f(store.rotationX[p], store.rotationY[p], store.rotationZ[p]), kOrderZXY);
            else
            {
                Vector3f axis = store.hasAxisOfRotation ? store.axisOfRotation[p] : Vector3f(0.0f, 1.0f, 0.0f);
                const float length = Magnitude(axis);
                // An axis too short to normalise falls back to the y axis instead of dividing by
                // almost zero.
                axis = length > 1e-5f ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
                const float half = store.rotationZ[p] * 0.5f;
                q = Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half),
                    std::cos(half));
            }
            // R only turns and moves, and serves normals and tangents so that the particle's size
            // does not change their length. M adds the scale for positions.
            Matrix4x4f R, M;
            R.SetTR(store.position[p], q);
            M = R;
            M.Scale(Vector3f(s * context.particleScale.x, s * context.particleScale.y, s * context.particleScale.z));
            ColorRGBA32 particleColor;
            std::memcpy(static_cast<void*>(&particleColor), &colors[p], sizeof(particleColor));
            float f = 0.0f, blend = 0.0f;
            uint32_t column = 0, row = 0;
            if (hasFrames)
            {
                f = frames[p] * context.frameCount;
                // The whole part picks the sheet tile and the fraction is the blend. A frame value
                // of 0.3 with 16 frames gives f = 4.8, so n = 4 and blend is about 0.8; with four
                // tiles across that is column 0 of row 1. The tests below keep a zero tilesX from
                // becoming a divisor.
                const uint32_t n = uint32_t(f);
                blend = f - float(n);
                column = context.tilesX == 0 ? n : n % context.tilesX;
                row = context.tilesX == 0 ? 0 : n / context.tilesX;
            }

            for (int32_t v = 0; v < mesh.vertexCount; ++v)
            {
                uint8_t* out = vertices;
                const Vector3f position = M.MultiplyPoint3(mesh.positions[size_t(v)] + offset);
                std::memcpy(out, &position, 12);
                out += 12;
                if (writeNormals)
                {
                    const Vector3f n = mesh.normals.empty() ? Vector3f(0.0f, 0.0f, 0.0f)
                                                            : R.MultiplyVector3(mesh.normals[size_t(v)]);
                    std::memcpy(out, &n, 12);
                    out += 12;
                }
                const ColorRGBA32 meshColor
                    = mesh.colors.empty() ? ColorRGBA32(255, 255, 255, 255) : mesh.colors[size_t(v)];
                // Adding 1 makes a white mesh colour neutral: 200 * 256 >> 8 is 200, and a mesh
                // value of 127 gives 100.
                const ColorRGBA32 color(uint8_t((particleColor.r * (meshColor.r + 1)) >> 8),
                    uint8_t((particleColor.g * (meshColor.g + 1)) >> 8),
                    uint8_t((particleColor.b * (meshColor.b + 1)) >> 8),
                    uint8_t((particleColor.a * (meshColor.a + 1)) >> 8));
                std::memcpy(out, &color, 4);
                out += 4;
                for (int j = 0; j < batch.uvChannelCount; ++j)
                {
                    float values[4] = {};
                    const int own = mesh.uvDimensions[j];
                    for (int k = 0; k < own; ++k)
                        values[k] = mesh.uvs[j][size_t(v) * size_t(own) + size_t(k)];
                    if (hasFrames)
                    {
                        // Shrinks the uv to one tile and moves it there, with rows counted down
                        // from v = 1. In a 4 by 4 sheet row 1 adds 1 - 0.25 - 0.25 = 0.5, so v
                        // from 0 to 1 becomes 0.5 to 0.75.
                        values[0] = context.invTilesX * values[0] + context.invTilesX * float(column);
                        values[1] = context.invTilesY * values[1]
                            + (1.0f - context.invTilesY - context.invTilesY * float(row));
                        // The blend goes only to meshes whose own set has a third float; a
                        // two-float mesh padded to three keeps 0 there.
                        if (own >= 3)
                            values[2] = blend;
                    }
                    std::memcpy(out, values, size_t(uvDimensions[j]) * 4);
                    out += 4 * uvDimensions[j];
                }
                if (writeTangents)
                {
                    Vector4f t(0.0f, 0.0f, 0.0f, 0.0f);
                    if (!mesh.tangents.empty())
                    {
                        const Vector4f& source = mesh.tangents[size_t(v)];
                        const Vector3f turned = R.MultiplyVector3(Vector3f(source.x, source.y, source.z));
                        // w is not part of the direction, so it passes through unturned.
                        t = Vector4f(turned.x, turned.y, turned.z, source.w);
                    }
                    std::memcpy(out, &t, 16);
                }
                vertices += stride;
            }
            // With 10000-vertex meshes the third particle of a batch has 20000 added to its
            // indices.
            for (int32_t i = 0; i < mesh.indexCount; ++i)
                *indices++ = uint16_t(mesh.indices[i] + batchVertices);
            batchVertices += mesh.vertexCount;
        }
    }
}
