/*
 * Packs a mesh's vertex channels, indices and skin into bit vectors and rebuilds the mesh from
 * them. Packing and unpacking mirror each other: the record stores no vertex count, which comes
 * from the positions, and an empty vector stands for an absent channel. Unpacking runs in two
 * phases, first checking counts, indices, texture coordinates and skin in temporary memory, then
 * resizing and writing the mesh. A record rejected in the first phase is logged and leaves the
 * mesh as it was.
 */
#include "Runtime/MeshRendering/Compression/CompressedMesh.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/MeshRendering/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// One row per level from 1 to 3; no width grows from one row to the next.
constexpr MeshCompressionBits kCompressionBits[3] = {{20, 8, 16, 8}, {16, 8, 10, 6}, {10, 6, 8, 4}};

// The vertex's channel as floats, or null when absent or stored in another format.
const uint8_t* FloatChannel(const VertexData& data, int channel, int minimumDimension, size_t& stride)
{
    const ChannelInfo& info = data.GetChannel(channel);
    // The dimension test matters because callers read that many floats per vertex straight from
    // the returned pointer.
    if (!data.HasChannel(channel) || info.format != kVertexFormatFloat || info.dimension < minimumDimension)
        return nullptr;
    const VertexData::Iterator it = data.GetChannelIterator(channel, 0);
    stride = it.stride;
    return it.pointer;
}

// Copies the bytes instead of dereferencing a float pointer, so the address needs no particular
// alignment.
float ReadFloat(const uint8_t* at)
{
    float value;
    std::memcpy(&value, at, 4);
    return value;
}

// Writes a variable number of weights per vertex with no count: the decoder finds a vertex's end
// by summing units to 31. Weights {0.5, 0.5, 0, 0} become 15 and 15, and the missing unit goes to
// the last one, giving 15 and 16. Weights that are all zero come out as 31 units on the first
// bone.
void CompressSkin(CompressedMesh& compressed, const dynamic_array<BoneInfluence>& skin)
{
    dynamic_array<uint32_t> weights(kMemTempAlloc);
    dynamic_array<uint32_t> bones(kMemTempAlloc);
    weights.reserve(skin.size() * 3);
    bones.reserve(skin.size() * 4);
    for (const BoneInfluence& influence : skin)
    {
        // The highest slot in use, not the number of non-zero weights: a zero between two used
        // slots is still written, so that weights and bones stay paired.
        int last = 0;
        for (int slot = 0; slot < 4; ++slot)
        {
            if (influence.weight[slot] != 0.0f)
                last = slot;
        }
        uint32_t sum = 0;
        for (int slot = 0; slot < 3 && slot <= last && sum <= CompressedMesh::kMaxWeightUnits - 1; ++slot)
        {
            // Truncating rather than rounding keeps weights that add up to 1 at or below 31 units,
            // so the remainder worked out below does not go negative.
            const uint32_t units
                = uint32_t(std::clamp(influence.weight[slot], 0.0f, 1.0f) * float(CompressedMesh::kMaxWeightUnits));
            weights.push_back(units);
            bones.push_back(uint32_t(influence.boneIndex[slot]));
            sum += units;
        }
        // The units already reach 31, where the decoder ends the vertex. One more weight or bone
        // here would shift the data of the vertices after it.
        if (sum > CompressedMesh::kMaxWeightUnits - 1)
            continue;
        // Four influences: the last weight is what the other three leave of 31.
        if (last == 3)
            bones.push_back(uint32_t(influence.boneIndex[3]));
        else
            weights.back() += CompressedMesh::kMaxWeightUnits - sum;
    }
    compressed.m_Weights.PackInts(weights.data(), uint32_t(weights.size()));
    compressed.m_BoneIndices.PackInts(bones.data(), uint32_t(bones.size()));
}

// The skin's weights from units of 1/31: a vertex ends once its units reach 31, or with an
// implied fourth weight after three. False when the bone indices run out.
bool DecompressSkin(const CompressedMesh& compressed, uint32_t vertexCount, dynamic_array<BoneInfluence>& skin)
{
    // Both sizes come from the record; HasPlausibleCounts has bounded them by the vertex count
    // before this runs.
    dynamic_array<uint32_t> weights(size_t(compressed.m_Weights.m_NumItems), kMemTempAlloc);
    dynamic_array<uint32_t> bones(size_t(compressed.m_BoneIndices.m_NumItems), kMemTempAlloc);
    compressed.m_Weights.UnpackInts(weights.data());
    compressed.m_BoneIndices.UnpackInts(bones.data());
    // Vertices that the weights do not reach keep this default influence.
    skin.resize_initialized(vertexCount, BoneInfluence());
    uint32_t vertex = 0;
    int slot = 0;
    uint32_t sum = 0;
    size_t bone = 0;
    const float unit = 1.0f / float(CompressedMesh::kMaxWeightUnits);
    for (size_t i = 0; i < weights.size() && vertex < vertexCount; ++i)
    {
        if (bone >= bones.size())
            return false;
        BoneInfluence& influence = skin[vertex];
        influence.weight[slot] = float(weights[i]) * unit;
        influence.boneIndex[slot] = int32_t(bones[bone++]);
        // Capping the addend keeps an oversized stored value from wrapping the sum.
        sum += std::min(weights[i], CompressedMesh::kMaxWeightUnits);
        ++slot;
        // Units 10, 10 and 5 stop at slot 3 with a sum of 25, so the fourth weight is 6/31.
        if (sum >= CompressedMesh::kMaxWeightUnits || slot == 3)
        {
            if (sum < CompressedMesh::kMaxWeightUnits)
            {
                // The implied fourth influence uses up a bone index without a weight of its own,
                // hence a second check.
                if (bone >= bones.size())
                    return false;
                influence.weight[3] = float(CompressedMesh::kMaxWeightUnits - sum) * unit;
                influence.boneIndex[3] = int32_t(bones[bone++]);
            }
            ++vertex;
            slot = 0;
            sum = 0;
        }
    }
    return true;
}

// The texture-coordinate sets the record describes, as a channel mask and their dimensions.
uint32_t DecodedUVChannels(const CompressedMesh& compressed, uint32_t vertexCount, int (&dimensions)[4])
{
    uint32_t channels = 0;
    for (int set = 0; set < 4; ++set)
    {
        // Four bits per set: bit 2 marks the set as present and the low two hold its dimension
        // minus one. 0x75 therefore means two components in set 0 and four in set 1.
        const uint32_t nibble = compressed.m_UVInfo >> (4 * set) & 0xFu;
        dimensions[set] = (nibble & 4u) != 0 ? int(nibble & 3u) + 1 : 0;
    }
    // Without set information the item count decides: for 100 vertices, 400 items mean two sets of
    // two components, and any other non-zero count means set 0 alone.
    if (compressed.m_UVInfo == 0 && compressed.m_UV.m_NumItems > 0)
    {
        dimensions[0] = 2;
        if (uint64_t(compressed.m_UV.m_NumItems) == uint64_t(vertexCount) * 4)
            dimensions[1] = 2;
    }
    for (int set = 0; set < 4; ++set)
    {
        if (dimensions[set] > 0)
            channels |= 1u << (kShaderChannelTexCoord0 + set);
    }
    return channels;
}

// Counts that would size buffers past anything a mesh can hold: values packed at width 0 cost no
// bytes, so a count alone must not decide an allocation.
bool HasPlausibleCounts(const CompressedMesh& compressed, uint32_t vertexCount)
{
    constexpr uint32_t kMaxZeroWidthIndices = 1u << 20;
    const PackedBitVectorInt& triangles = compressed.m_Triangles;
    // Three weights and four bones are the most CompressSkin writes per vertex. Indices have no
    // such tie to the vertex count, so they get a fixed limit when their width is 0; at other
    // widths the packed data itself has to back the count.
    return vertexCount <= Mesh::kMaxVertexCount
        && uint64_t(compressed.m_Weights.m_NumItems) <= uint64_t(vertexCount) * 3
        && uint64_t(compressed.m_BoneIndices.m_NumItems) <= uint64_t(vertexCount) * 4
        && (triangles.m_BitSize > 0 || triangles.m_NumItems <= kMaxZeroWidthIndices);
}

void LogCorrupt(const Mesh& mesh)
{
    RADIR_LOG_ERROR_OBJECT("Corrupt compressed mesh", mesh.GetInstanceID());
}
} // namespace

MeshCompressionBits GetMeshCompressionBits(int level)
{
    // Levels below 1 use the first row and levels above 3 the last, so the table index stays in
    // range.
    return kCompressionBits[std::clamp(level, 1, 3) - 1];
}

// Checks the record against itself only. Texture coordinates, skin and indices are compared with
// the vertex count later, in DecompressMeshData. A record with nothing in it passes.
bool CompressedMesh::IsValid() const
{
    const PackedBitVectorFloat* floats[] = {&m_Vertices, &m_UV, &m_Normals, &m_Tangents, &m_FloatColors};
    const PackedBitVectorInt* ints[] = {&m_NormalSigns, &m_TangentSigns, &m_Weights, &m_BoneIndices, &m_Triangles};
    for (const PackedBitVectorFloat* vector : floats)
    {
        if (!vector->IsConsistent())
            return false;
    }
    for (const PackedBitVectorInt* vector : ints)
    {
        if (!vector->IsConsistent())
            return false;
    }
    // Held in 64 bits so that the products with 2 and 4 below cannot wrap.
    const uint64_t items = m_Vertices.m_NumItems;
    if (items % 3 != 0)
        return false;
    const uint64_t n = items / 3;
    // Two packed components and one sign per vertex; tangents have a second sign for w. Unpacking
    // indexes the signs by vertex without a bounds check and relies on these exact counts.
    if (m_Normals.m_NumItems != 0 && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n))
        return false;
    if (m_Tangents.m_NumItems != 0 && (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n))
        return false;
    return m_FloatColors.m_NumItems == 0 || m_FloatColors.m_NumItems == 4 * n;
}

// Vectors belonging to absent channels are not written, so the caller has to pass an empty record
// for them to read as absent.
void CompressMeshData(CompressedMesh& compressed, const Mesh& mesh, const MeshCompressionBits& bits)
{
    const SharedMeshData& shared = mesh.GetSharedMeshData();
    const VertexData& data = shared.m_VertexData;
    const uint32_t n = data.GetVertexCount();

    dynamic_array<Vector3f> positions(kMemTempAlloc);
    mesh.GetVertices(positions);
    // Three floats per vertex, 12 bytes apart.
    compressed.m_Vertices.PackFloats(
        reinterpret_cast<const float*>(positions.data()), 3, 12, int(positions.size()), bits.positions, false);
    compressed.m_Triangles.PackInts(shared.GetIndices(), shared.GetIndexCount());

    dynamic_array<float> uvs(kMemTempAlloc);
    dynamic_array<float> set(kMemTempAlloc);
    compressed.m_UVInfo = 0;
    for (int uvSet = 0; uvSet < 4; ++uvSet)
    {
        const int channel = kShaderChannelTexCoord0 + uvSet;
        const ChannelInfo& info = data.GetChannel(channel);
        // Sets stored in a format other than float are left out of the record, and their four bits
        // stay 0.
        if (!data.HasChannel(channel) || info.format != kVertexFormatFloat || info.dimension == 0)
            continue;
        // The 4 keeps a one-component set distinct from an absent one. Two components in set 0
        // give 5, four in set 1 give 7 << 4, together 0x75.
        compressed.m_UVInfo |= (4u | uint32_t(info.dimension - 1)) << (4 * uvSet);
        mesh.GetUVs(uvSet, set, info.dimension);
        // The sets lie end to end in one vector, so the decoder needs the dimensions to find where
        // each one starts.
        uvs.insert(uvs.end(), set.begin(), set.end());
    }
    if (!uvs.empty())
        compressed.m_UV.PackFloats(uvs.data(), int(uvs.size()), 0, 1, bits.uvs, true);

    // Normals and tangents: x and y packed, the signs of z (and of the tangent's w) apart.
    struct Direction
    {
        int channel;
        int dimension;
        PackedBitVectorFloat& values;
        PackedBitVectorInt& signs;
    };
    for (const Direction& d : {Direction {kShaderChannelNormal, 3, compressed.m_Normals, compressed.m_NormalSigns},
             Direction {kShaderChannelTangent, 4, compressed.m_Tangents, compressed.m_TangentSigns}})
    {
        size_t stride = 0;
        const uint8_t* in = FloatChannel(data, d.channel, d.dimension, stride);
        if (in == nullptr)
            continue;
        dynamic_array<float> xy(size_t(n) * 2, kMemTempAlloc);
        dynamic_array<uint32_t> signs(kMemTempAlloc);
        signs.reserve(size_t(n) * 2);
        for (uint32_t v = 0; v < n; ++v)
        {
            const uint8_t* vertex = in + v * stride;
            xy[size_t(v) * 2] = ReadFloat(vertex);
            xy[size_t(v) * 2 + 1] = ReadFloat(vertex + 4);
            // Only the sign of z is kept, because its size follows from x and y for a unit vector:
            // (0.6, 0, -0.8) is stored as 0.6, 0 and sign 0. A z of exactly 0 counts as negative.
            signs.push_back(ReadFloat(vertex + 8) > 0.0f ? 1u : 0u);
            if (d.dimension == 4)
                signs.push_back(ReadFloat(vertex + 12) > 0.0f ? 1u : 0u);
        }
        d.values.PackFloats(xy.data(), 2, 8, int(n), bits.normals, false);
        d.signs.PackInts(signs.data(), uint32_t(signs.size()));
    }

    if (data.HasChannel(kShaderChannelColor))
    {
        dynamic_array<float> colors(kMemTempAlloc);
        mesh.GetColors(colors);
        // The original colour format is not recorded; the decoder picks one from the packed value
        // range.
        compressed.m_FloatColors.PackFloats(colors.data(), 4, 16, int(colors.size() / 4), bits.colors, false);
    }
    if (!shared.m_Skin.empty())
        CompressSkin(compressed, shared.m_Skin);
}

bool DecompressMeshData(const CompressedMesh& compressed, Mesh& mesh)
{
    // IsValid goes first: the plausibility test leaves non-zero widths to it and divides the
    // position items by 3.
    if (!compressed.IsValid() || !HasPlausibleCounts(compressed, compressed.m_Vertices.m_NumItems / 3))
    {
        LogCorrupt(mesh);
        return false;
    }
    const uint32_t n = compressed.m_Vertices.m_NumItems / 3;

    // Everything that can be found damaged is decoded and checked before the mesh changes.
    dynamic_array<uint32_t> indices(size_t(compressed.m_Triangles.m_NumItems), kMemTempAlloc);
    compressed.m_Triangles.UnpackInts(indices.data());
    // The rebuilt index buffer uses two bytes per index.
    const uint64_t indexBytes = uint64_t(indices.size()) * 2;
    bool damaged = std::any_of(indices.begin(), indices.end(), [n](uint32_t index) { return index >= n; });
    for (uint32_t s = 0; s < mesh.GetSubMeshCount() && !damaged; ++s)
    {
        const SubMesh& subMesh = mesh.GetSubMesh(s);
        // The submeshes come from the mesh, not the record, so they must be in place before this
        // call. Six indices make 12 bytes: a submesh of 3 indices from byte 6 just fits, one of 4
        // does not. The 64-bit sum cannot wrap.
        damaged = uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 > indexBytes;
    }
    int uvDimensions[4];
    const uint32_t uvChannels = DecodedUVChannels(compressed, n, uvDimensions);
    uint64_t uvItems = 0;
    for (int dimension : uvDimensions)
        uvItems += uint64_t(n) * uint64_t(dimension);
    // Too few items would leave a set partly unbacked; surplus ones are ignored.
    damaged = damaged || uvItems > compressed.m_UV.m_NumItems;
    dynamic_array<BoneInfluence> skin(kMemTempAlloc);
    if (!damaged && compressed.m_Weights.m_NumItems > 0)
        damaged = !DecompressSkin(compressed, n, skin);
    if (damaged)
    {
        LogCorrupt(mesh);
        return false;
    }

    mesh.UnshareMeshData();
    // Taken after UnshareMeshData, so that the writes below go to the data this mesh holds from
    // then on.
    SharedMeshData& shared = *mesh.m_Shared;
    shared.m_IndexBuffer.resize_uninitialized(indices.size() * 2);
    uint16_t* out = shared.GetIndices();
    for (size_t i = 0; i < indices.size(); ++i)
        out[i] = uint16_t(indices[i]);

    uint32_t channels = uvChannels;
    if (n > 0)
        channels |= 1u << kShaderChannelVertex;
    if (compressed.m_Normals.m_NumItems > 0)
        channels |= 1u << kShaderChannelNormal;
    if (compressed.m_Tangents.m_NumItems > 0)
        channels |= 1u << kShaderChannelTangent;
    if (compressed.m_FloatColors.m_NumItems > 0)
        channels |= 1u << kShaderChannelColor;
    ChannelFormatTable formats;
    std::copy(kDefaultChannelFormats, kDefaultChannelFormats + kShaderChannelCount, formats);
    for (int set = 0; set < 4; ++set)
    {
        if (uvDimensions[set] > 0)
            formats[kShaderChannelTexCoord0 + set].dimension = uint8_t(uvDimensions[set]);
    }
    const PackedBitVectorFloat& colors = compressed.m_FloatColors;
    // A packed range reaching outside [0, 1] cannot be held in normalised bytes. Start 0 with
    // range 2.5 selects float colours, start 0.1 with range 0.8 keeps the default format.
    const bool floatColors = colors.m_Start < 0.0f || colors.m_Start + colors.m_Range > 1.0f;
    if (floatColors)
        formats[kShaderChannelColor] = {kVertexFormatFloat, 4};
    // Has to come before the channel pointers are fetched, as it lays out the vertex data they
    // point into.
    mesh.ResizeVertices(n, channels, channels, formats);
    // The colours written below are in plain component order until the conversion at the end of
    // the colour block.
    mesh.m_StateBits &= uint8_t(~Mesh::kDeviceColorOrder);

    const VertexData& data = shared.m_VertexData;
    const auto channel = [&data](int c) { return data.GetChannelIterator(c, 0); };
    if (n > 0)
    {
        const VertexData::Iterator it = channel(kShaderChannelVertex);
        compressed.m_Vertices.UnpackFloats(reinterpret_cast<float*>(it.pointer), 3, int(it.stride), 0, int(n));
    }
    // Runs through the packed sets in the order they were written. With 100 vertices and
    // dimensions 2 and 4, set 1 starts at item 200; absent sets add nothing.
    int firstItem = 0;
    for (int set = 0; set < 4; ++set)
    {
        if (uvDimensions[set] == 0)
            continue;
        const VertexData::Iterator it = channel(kShaderChannelTexCoord0 + set);
        compressed.m_UV.UnpackFloats(
            reinterpret_cast<float*>(it.pointer), uvDimensions[set], int(it.stride), firstItem, int(n));
        firstItem += int(n) * uvDimensions[set];
    }

    struct Direction
    {
        int channel;
        const PackedBitVectorFloat& values;
        const PackedBitVectorInt& signs;
        int signsPerVertex;
    };
    for (const Direction& d : {Direction {kShaderChannelNormal, compressed.m_Normals, compressed.m_NormalSigns, 1},
             Direction {kShaderChannelTangent, compressed.m_Tangents, compressed.m_TangentSigns, 2}})
    {
        if (d.values.m_NumItems == 0)
            continue;
        dynamic_array<float> xy(size_t(n) * 2, kMemTempAlloc);
        dynamic_array<uint32_t> signs(size_t(d.signs.m_NumItems), kMemTempAlloc);
        d.values.UnpackFloats(xy.data(), 2, 8, 0, int(n));
        d.signs.UnpackInts(signs.data());
        const VertexData::Iterator it = channel(d.channel);
        for (uint32_t v = 0; v < n; ++v)
        {
            float x = xy[size_t(v) * 2];
            float y = xy[size_t(v) * 2 + 1];
            // Rebuilds z on the assumption of unit length, so a vector that was not normalised
            // does not come back with its old length. Lossy packing can push x and y just outside
            // the circle: 0.8 and 0.61 give -0.0121.
            const float zz = 1.0f - x * x - y * y;
            float z = 0.0f;
            if (zz >= 0.0f)
                z = std::sqrt(zz);
            else
            {
                // Outside the unit circle: normalised in the plane rather than a square root of a
                // negative number.
                const float length = std::sqrt(x * x + y * y);
                x /= length;
                y /= length;
            }
            // Normals have one sign per vertex and tangents two, so for vertex 5 of the tangents z
            // uses sign 10 and w sign 11.
            if (signs[size_t(v) * size_t(d.signsPerVertex)] == 0)
                z = -z;
            float values[4] = {x, y, z, 1.0f};
            if (d.signsPerVertex == 2)
                values[3] = signs[size_t(v) * 2 + 1] != 0 ? 1.0f : -1.0f;
            // Normals copy only three floats; a fourth would run into whatever follows them in the
            // vertex.
            std::memcpy(it.pointer + v * it.stride, values, size_t(d.signsPerVertex == 2 ? 16 : 12));
        }
    }

    if (colors.m_NumItems > 0)
    {
        dynamic_array<float> rgba(size_t(n) * 4, kMemTempAlloc);
        colors.UnpackFloats(rgba.data(), 4, 16, 0, int(n));
        const VertexData::Iterator it = channel(kShaderChannelColor);
        for (uint32_t v = 0; v < n; ++v)
        {
            uint8_t* vertex = it.pointer + v * it.stride;
            if (floatColors)
                std::memcpy(vertex, &rgba[size_t(v) * 4], 16);
            else
            {
                // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and 1.0 gives 255.5,
                // which truncates to 255.
                for (int c = 0; c < 4; ++c)
                    vertex[c] = uint8_t(std::clamp(rgba[size_t(v) * 4 + size_t(c)], 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
        // Runs once, after every vertex has its colour.
        mesh.ConvertColorsToDeviceOrder();
    }

    if (compressed.m_Weights.m_NumItems > 0)
        shared.m_Skin.assign(skin.begin(), skin.end());
    // Vertices, indices and skin were written directly, so what is derived from them is cleared or
    // marked stale here. The failure paths return earlier and leave these states alone.
    mesh.ClearSkinCaches();
    mesh.m_StateBits |= Mesh::kVerticesStale | Mesh::kIndicesStale;
    mesh.m_CollisionData.MarkStale();
    return true;
}
