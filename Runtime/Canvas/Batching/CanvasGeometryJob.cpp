#include "Runtime/Canvas/Batching/CanvasBatchJobs.h"

#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/DeviceKernels/IndexKernels.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace UI
{
namespace
{
// The 60-byte vertex the canvas buffers hold.
struct CanvasVertex
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv0[2];
    float uv1[2];
    float tangent[4];
};
static_assert(sizeof(CanvasVertex) == 60, "position, normal, colour bytes, two uvs, tangent");

// b / 255 for each byte, the same floats as the division, without one per component.
struct ByteToUnitTable
{
    float values[256];
    constexpr ByteToUnitTable()
        : values {}
    {
        for (int b = 0; b < 256; ++b)
            values[b] = float(b) / 255.0f;
    }
};
constexpr ByteToUnitTable kByteToUnit;

// Each byte comes back from its float times a tint of 1: a white item's colour bytes are copied.
constexpr bool BytesSurviveAWhiteTint()
{
    for (int b = 0; b < 256; ++b)
    {
        if (UnitFloatToByte(kByteToUnit.values[b] * 1.0f) != b)
            return false;
    }
    return true;
}
static_assert(BytesSurviveAWhiteTint(), "a white tint leaves colour bytes as they are");

// One channel of the source mesh: present when its format can be read as floats or bytes.
struct ChannelReader
{
    const uint8_t* pointer = nullptr;
    size_t stride = 0;
    int dimension = 0;
    uint8_t format = 0;

    ChannelReader() = default;
    ChannelReader(const VertexData& data, int channel, uint32_t firstVertex)
    {
        if (!data.HasChannel(channel) || firstVertex >= data.GetVertexCount())
            return;
        const ChannelInfo& info = data.GetChannel(channel);
        // A channel of no components reads as its defaults, as an absent one does.
        if ((info.format != kVertexFormatFloat && info.format != kVertexFormatUNorm8) || info.dimension <= 0)
            return;
        const VertexData::Iterator it = data.GetChannelIterator(channel, firstVertex);
        pointer = it.pointer;
        stride = it.stride;
        dimension = info.dimension;
        format = info.format;
    }
    bool Present() const { return pointer != nullptr; }
    // The same channel from `vertices` further on.
    ChannelReader Skipped(uint32_t vertices) const
    {
        ChannelReader moved = *this;
        if (moved.pointer != nullptr)
            moved.pointer += stride * vertices;
        return moved;
    }
};

Vector3f Rotate(const Matrix4x4f& m, float scale, const float* v)
{
    return Vector3f((m.Get(0, 0) * v[0] + m.Get(0, 1) * v[1] + m.Get(0, 2) * v[2]) * scale,
        (m.Get(1, 0) * v[0] + m.Get(1, 1) * v[1] + m.Get(1, 2) * v[2]) * scale,
        (m.Get(2, 0) * v[0] + m.Get(2, 1) * v[1] + m.Get(2, 2) * v[2]) * scale);
}

constexpr float kDefaultNormal[4] = {0, 0, -1, 0};
constexpr float kDefaultColor[4] = {1, 1, 1, 1};
constexpr float kDefaultTangent[4] = {1, 0, 0, -1};
constexpr float kDefaultZero[4] = {0, 0, 0, 0};

void Store3(float* out, const Vector3f& value)
{
    out[0] = value.x;
    out[1] = value.y;
    out[2] = value.z;
}

// Inline: four per vertex.
__attribute__((always_inline)) inline void WriteColor(CanvasVertex& v, float* c, const Vector4f& tint, bool linear)
{
    if (linear)
    {
        c[0] = GammaToLinearSpace(c[0]);
        c[1] = GammaToLinearSpace(c[1]);
        c[2] = GammaToLinearSpace(c[2]);
    }
    v.color[0] = UnitFloatToByte(c[0] * tint.x);
    v.color[1] = UnitFloatToByte(c[1] * tint.y);
    v.color[2] = UnitFloatToByte(c[2] * tint.z);
    v.color[3] = UnitFloatToByte(c[3] * tint.w);
}

// One vertex of the item from its channel values (each four floats, defaults where absent).
void WriteVertex(CanvasVertex& v, const Matrix4x4f& m, float normalScale, const float* p, const float* n, float* c,
    const float* uv0, const float* uv1, const float* t, const Vector4f& tint, bool linear)
{
    Store3(v.position, m.MultiplyPoint3(Vector3f(p[0], p[1], p[2])));
    Store3(v.normal, Rotate(m, normalScale, n));
    WriteColor(v, c, tint, linear);
    v.uv0[0] = uv0[0];
    v.uv0[1] = uv0[1];
    v.uv1[0] = uv1[0];
    v.uv1[1] = uv1[1];
    Store3(v.tangent, Rotate(m, normalScale, t));
    v.tangent[3] = t[3];
}

// Calls visit(i, value) for vertices 0..count-1 of a present channel, value being its four
// floats (bytes divided by 255; the defaults past its dimension). The format and dimension are
// looked at once per item rather than per vertex and channel; flattened, so that the visit is
// inlined into each loop.
template<uint8_t Format, int Dimension, class Visit>
__attribute__((flatten)) void VisitChannelAs(const ChannelReader& reader, uint32_t count, const float* defaults, Visit&& visit)
{
    const uint8_t* at = reader.pointer;
    for (uint32_t i = 0; i < count; ++i, at += reader.stride)
    {
        float value[4];
        std::memcpy(value, defaults, sizeof(value));
        if constexpr (Format == kVertexFormatFloat)
            std::memcpy(value, at, Dimension * sizeof(float));
        else
        {
            for (int c = 0; c < Dimension; ++c)
                value[c] = kByteToUnit.values[at[c]];
        }
        visit(i, value);
    }
}

template<uint8_t Format, class Visit>
void VisitChannelOfFormat(const ChannelReader& reader, uint32_t count, const float* defaults, Visit&& visit)
{
    switch (reader.dimension)
    {
    case 1: VisitChannelAs<Format, 1>(reader, count, defaults, visit); return;
    case 2: VisitChannelAs<Format, 2>(reader, count, defaults, visit); return;
    case 3: VisitChannelAs<Format, 3>(reader, count, defaults, visit); return;
    default: VisitChannelAs<Format, 4>(reader, count, defaults, visit); return;
    }
}

template<class Visit>
void VisitChannel(const ChannelReader& reader, uint32_t count, const float* defaults, Visit&& visit)
{
    if (!reader.Present())
        return;
    if (reader.format == kVertexFormatFloat)
        VisitChannelOfFormat<kVertexFormatFloat>(reader, count, defaults, visit);
    else
        VisitChannelOfFormat<kVertexFormatUNorm8>(reader, count, defaults, visit);
}

// The vertex of defaults of the last item written, with what it was worked out from: the
// matrix's 3x3 part and the tint. UI items mostly differ only in where they are, and working it
// out (two rotations, a square root and a colour) costs more than a quad's own vertices.
struct ItemDefaults
{
    // The bits of the matrix's first three columns (their fourth lanes not compared) and of the tint.
    int4 axes[3] = {};
    int4 tint = {};
    bool valid = false;
    // A tint of 1 in gamma space: the colour bytes are copied as they are.
    bool white = false;
    float normalScale = 1.0f;
    CanvasVertex vertex;

    static int4 BitsOf(const float* values)
    {
        int4 bits;
        std::memcpy(&bits, values, sizeof(bits));
        return bits;
    }
    // Compared bit for bit: equal bits give equal results, NaNs included. In four lanes at once:
    // the test runs per item.
    bool Matches(const Matrix4x4f& m, const Vector4f& color) const
    {
        const float* data = m.GetPtr();
        const int4 columns = (BitsOf(data) ^ axes[0]) | (BitsOf(data + 4) ^ axes[1]) | (BitsOf(data + 8) ^ axes[2]);
        const int4 differs = (columns & int4 {-1, -1, -1, 0}) | (BitsOf(&color.x) ^ tint);
        return valid && AllLanesSet(differs == int4 {0, 0, 0, 0});
    }
    void Use(const Matrix4x4f& m, const Vector4f& color, bool linear)
    {
        if (!Matches(m, color))
            Fill(m, color, linear);
    }
    // Out of line: the items of a canvas mostly share their matrix axes and tint.
    __attribute__((noinline)) void Fill(const Matrix4x4f& m, const Vector4f& color, bool linear)
    {
        const float* data = m.GetPtr();
        axes[0] = BitsOf(data);
        axes[1] = BitsOf(data + 4);
        axes[2] = BitsOf(data + 8);
        tint = BitsOf(&color.x);
        valid = true;
        white = !linear && color.x == 1.0f && color.y == 1.0f && color.z == 1.0f && color.w == 1.0f;
        const float axisLength = Magnitude(m.GetAxisX());
        normalScale = axisLength > 1e-6f ? 1.0f / axisLength : 1.0f;
        float defaultColor[4] = {kDefaultColor[0], kDefaultColor[1], kDefaultColor[2], kDefaultColor[3]};
        WriteVertex(vertex, m, normalScale, kDefaultZero, kDefaultNormal, defaultColor, kDefaultZero, kDefaultZero,
            kDefaultTangent, color, linear);
    }
    // The position is kept apart from the vertex: writing it there just before the vertex is
    // copied would stall the copy's wider loads on the narrower stores.
    static Vector3f PositionOf(const Matrix4x4f& m) { return m.MultiplyPoint3(Vector3f(kDefaultZero)); }
    void WriteTo(CanvasVertex& v, const Vector3f& position) const
    {
        v = vertex;
        Store3(v.position, position);
    }
};

// Indices rebased so each sub-batch counts from 0 at its base vertex; an index the mesh does
// not hold reads as 0. Inline: once per item.
__attribute__((always_inline)) inline void WriteItemIndices(const CanvasBatchItem& item, int32_t vertexPosition, uint16_t* out)
{
    const SharedMeshData& mesh = *item.meshData;
    const uint32_t firstIndex = uint32_t(item.firstIndexByte) / 2;
    const uint32_t meshIndices = mesh.GetIndexCount();
    const uint16_t* source = mesh.GetIndices();
    const int32_t offset = vertexPosition - item.firstVertex - item.baseVertex;
    if (uint64_t(firstIndex) + uint64_t(item.indexCount) <= meshIndices)
    {
        RebaseIndices(source + firstIndex, out, item.indexCount, uint16_t(offset));
        return;
    }
    for (int32_t i = 0; i < item.indexCount; ++i)
    {
        const uint32_t at = firstIndex + uint32_t(i);
        const int32_t index = at < meshIndices ? int32_t(source[at]) : 0;
        out[i] = uint16_t(offset + index);
    }
}

constexpr uint64_t kMatrixLookAhead = 8;

// Whether an item's vertices are all the mesh's own, so that every channel of theirs is read.
bool WithinMesh(const CanvasBatchItem& item, uint32_t meshVertices)
{
    const uint32_t first = uint32_t(item.firstVertex);
    return first < meshVertices && uint32_t(item.vertexCount) <= meshVertices - first;
}

// The items' matrices are read in draw order, from all over the draw entries: the matrix of one a
// few items on is asked for now.
void PrefetchMatrixAhead(const CanvasBatchItem* items, uint64_t n, uint64_t end)
{
    if (n + kMatrixLookAhead < end)
    {
        const char* matrix = reinterpret_cast<const char*>(items[n + kMatrixLookAhead].matrix);
        __builtin_prefetch(matrix);
        __builtin_prefetch(matrix + sizeof(Matrix4x4f) - 1);
    }
}

struct MeshChannels;
// Writes the vertices and indices of items[n] and of the items after it, up to `end`, that read
// the same mesh in the same form; returns the item after the last one written.
using DirectRunWrite = uint64_t (*)(MeshChannels& mesh, const CanvasBatchItem* items, uint64_t n, uint64_t end,
    bool linear, CanvasVertex* vertexOut, uint16_t* indexOut);

// A mesh's channels from its first vertex, looked up once for the items of one mesh in a row.
struct MeshChannels
{
    const VertexData* data = nullptr;
    ChannelReader readers[6];
    // Colours of four bytes, which a white tint leaves as they are. Worked out here rather than
    // per item from a fresh reader, whose narrow stores a wide load would wait on.
    bool colorBytes = false;
    // Set when every channel is absent or in the form the canvas buffers hold it (the default
    // formats), as a canvas renderer's mesh has them: its vertices are then written whole, one at
    // a time, by the loop for the channels it has.
    DirectRunWrite direct = nullptr;
    ItemDefaults defaults;

    void Use(const VertexData& vertexData)
    {
        if (data != &vertexData)
            Look(vertexData);
    }
    void Look(const VertexData& vertexData);
};

// The items of a run of one mesh of the direct form, and their vertices one at a time: the
// position in one vector store, the item's vertex of defaults after it in three, and then the
// channels the mesh has over those. The same arithmetic as the channel-by-channel write (each
// lane summed in the same order), so the same bytes. One loop per set of channels, so that a
// vertex tests none. White items (colour bytes copied) and the others each have a function of
// their own: the others' loop needs registers that white items' would otherwise save and restore
// per item. The run is written in one call rather than one per item: a quad's own vertices cost
// less than a call that sets the mesh's channels up again.
template<bool Positions, bool Normals, bool Colors, bool Uv0s, bool Uv1s, bool Tangents, bool White>
__attribute__((noinline)) uint64_t WriteDirectRunOf(MeshChannels& mesh, const CanvasBatchItem* items, uint64_t n,
    uint64_t end, bool linear, CanvasVertex* vertexOut, uint16_t* indexOut)
{
    static_assert(offsetof(CanvasVertex, normal) == 12 && sizeof(CanvasVertex) == 12 + 3 * 16, "the defaults follow the position");
    ItemDefaults& defaults = mesh.defaults;
    const VertexData* const data = mesh.data;
    const uint32_t meshVertices = data->GetVertexCount();
    const ChannelReader* readers = mesh.readers;
    // Held in registers, as are the defaults' bytes: the stores into the buffer might otherwise be
    // theirs, and each would be loaded again per vertex.
    const size_t strides[6] = {Positions ? readers[0].stride : 0, Normals ? readers[1].stride : 0,
        Colors ? readers[2].stride : 0, Uv0s ? readers[3].stride : 0, Uv1s ? readers[4].stride : 0,
        Tangents ? readers[5].stride : 0};
    // Only the present channels': the others are never read.
    const uint8_t* const channels[6] = {Positions ? readers[0].pointer : nullptr, Normals ? readers[1].pointer : nullptr,
        Colors ? readers[2].pointer : nullptr, Uv0s ? readers[3].pointer : nullptr, Uv1s ? readers[4].pointer : nullptr,
        Tangents ? readers[5].pointer : nullptr};
    float normalScale;
    float4 rest0, rest1, rest2;
    auto takeDefaults = [&]
    {
        normalScale = defaults.normalScale;
        const uint8_t* restBytes = reinterpret_cast<const uint8_t*>(&defaults.vertex) + 12;
        std::memcpy(&rest0, restBytes, 16);
        std::memcpy(&rest1, restBytes + 16, 16);
        std::memcpy(&rest2, restBytes + 32, 16);
    };
    takeDefaults();
    for (const uint64_t head = n; n < end; ++n)
    {
        const CanvasBatchItem& item = items[n];
        const Matrix4x4f& m = *item.matrix;
        const Vector4f& tint = item.color;
        if (n != head)
        {
            if (item.meshData == nullptr || &item.meshData->m_VertexData != data || !WithinMesh(item, meshVertices))
                break;
            PrefetchMatrixAhead(items, n, end);
            if (!defaults.Matches(m, tint))
            {
                defaults.Fill(m, tint, linear);
                // The other colour loop's items: the caller hands them to it.
                if (Colors && defaults.white != White)
                    break;
                takeDefaults();
            }
        }
        const uint32_t first = uint32_t(item.firstVertex);
        const uint32_t count = uint32_t(item.vertexCount);
        CanvasVertex* const out = vertexOut + item.outputVertex;
        const float* columns = m.GetPtr();
        const float4 x = Load4(columns);
        const float4 y = Load4(columns + 4);
        const float4 z = Load4(columns + 8);
        const float4 w = Load4(columns + 12);
        auto start = [&](int c) { return channels[c] + strides[c] * first; };
        const uint8_t* position = Positions ? start(0) : nullptr;
        const uint8_t* normal = Normals ? start(1) : nullptr;
        const uint8_t* color = Colors ? start(2) : nullptr;
        const uint8_t* uv0 = Uv0s ? start(3) : nullptr;
        const uint8_t* uv1 = Uv1s ? start(4) : nullptr;
        const uint8_t* tangent = Tangents ? start(5) : nullptr;
        for (uint32_t i = 0; i < count; ++i)
        {
            CanvasVertex& v = out[i];
            auto* bytes = reinterpret_cast<uint8_t*>(&v);
            // Without positions, the origin's: worked out as one, so that a matrix of infinities
            // gives the same NaNs.
            float p[3] = {0.0f, 0.0f, 0.0f};
            if constexpr (Positions)
            {
                std::memcpy(&p[0], position, 4);
                std::memcpy(&p[1], position + 4, 4);
                std::memcpy(&p[2], position + 8, 4);
                position += strides[0];
            }
            const float4 placed = ((x * Splat4(p[0]) + y * Splat4(p[1])) + z * Splat4(p[2])) + w;
            // Its fourth lane lands on the normal's first, which the defaults then cover.
            std::memcpy(bytes, &placed, 16);
            std::memcpy(bytes + 12, &rest0, 16);
            std::memcpy(bytes + 28, &rest1, 16);
            std::memcpy(bytes + 44, &rest2, 16);
            if constexpr (Normals)
            {
                float nv[3];
                std::memcpy(nv, normal, sizeof(nv));
                normal += strides[1];
                Store3(v.normal, Rotate(m, normalScale, nv));
            }
            if constexpr (Colors)
            {
                if constexpr (White)
                    std::memcpy(v.color, color, 4);
                else
                {
                    float c[4] = {kByteToUnit.values[color[0]], kByteToUnit.values[color[1]], kByteToUnit.values[color[2]],
                        kByteToUnit.values[color[3]]};
                    WriteColor(v, c, tint, linear);
                }
                color += strides[2];
            }
            if constexpr (Uv0s)
            {
                std::memcpy(v.uv0, uv0, sizeof(v.uv0));
                uv0 += strides[3];
            }
            if constexpr (Uv1s)
            {
                std::memcpy(v.uv1, uv1, sizeof(v.uv1));
                uv1 += strides[4];
            }
            if constexpr (Tangents)
            {
                float t[4];
                std::memcpy(t, tangent, sizeof(t));
                tangent += strides[5];
                Store3(v.tangent, Rotate(m, normalScale, t));
                v.tangent[3] = t[3];
            }
        }
        WriteItemIndices(item, item.outputVertex, indexOut + item.outputIndex);
    }
    return n;
}

template<bool Positions, bool Normals, bool Colors, bool Uv0s, bool Uv1s, bool Tangents>
uint64_t WriteDirectRun(MeshChannels& mesh, const CanvasBatchItem* items, uint64_t n, uint64_t end, bool linear,
    CanvasVertex* vertexOut, uint16_t* indexOut)
{
    if constexpr (Colors)
    {
        if (mesh.defaults.white)
            return WriteDirectRunOf<Positions, Normals, Colors, Uv0s, Uv1s, Tangents, true>(
                mesh, items, n, end, linear, vertexOut, indexOut);
    }
    return WriteDirectRunOf<Positions, Normals, Colors, Uv0s, Uv1s, Tangents, false>(
        mesh, items, n, end, linear, vertexOut, indexOut);
}

// The loop for each set of channels, by a mask of them (bit c for reader c).
template<uint32_t Mask>
constexpr DirectRunWrite kDirectWriteOf = &WriteDirectRun<(Mask & 1) != 0, (Mask & 2) != 0, (Mask & 4) != 0,
    (Mask & 8) != 0, (Mask & 16) != 0, (Mask & 32) != 0>;
template<uint32_t... Masks>
constexpr std::array<DirectRunWrite, sizeof...(Masks)> DirectWrites(std::integer_sequence<uint32_t, Masks...>)
{
    return {kDirectWriteOf<Masks>...};
}
constexpr std::array<DirectRunWrite, 64> kDirectWrites = DirectWrites(std::make_integer_sequence<uint32_t, 64>());

void MeshChannels::Look(const VertexData& vertexData)
{
    data = &vertexData;
    const int channels[6] = {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelColor, kShaderChannelTexCoord0,
        kShaderChannelTexCoord1, kShaderChannelTangent};
    for (int c = 0; c < 6; ++c)
        readers[c] = ChannelReader(vertexData, channels[c], 0);
    colorBytes = readers[2].Present() && readers[2].format == kVertexFormatUNorm8 && readers[2].dimension == 4;
    const uint8_t formats[6] = {kVertexFormatFloat, kVertexFormatFloat, kVertexFormatUNorm8, kVertexFormatFloat,
        kVertexFormatFloat, kVertexFormatFloat};
    const int dimensions[6] = {3, 3, 4, 2, 2, 4};
    uint32_t present = 0;
    direct = nullptr;
    for (int c = 0; c < 6; ++c)
    {
        if (!readers[c].Present())
            continue;
        if (readers[c].format != formats[c] || readers[c].dimension != dimensions[c])
            return;
        present |= 1u << c;
    }
    direct = kDirectWrites[present];
}

// The channel-by-channel write of an item's vertices, for a mesh not of the direct form or an
// item reaching past its vertices; the mesh and the item's defaults are set.
void WriteItemVertices(const CanvasBatchItem& item, CanvasVertex* out, bool linear, const MeshChannels& mesh)
{
    const VertexData& data = *mesh.data;
    const uint32_t first = uint32_t(item.firstVertex);
    const uint32_t count = uint32_t(item.vertexCount);
    const Matrix4x4f& m = *item.matrix;
    const uint32_t vertexCount = data.GetVertexCount();
    // Past the mesh's own vertices a channel reads as absent.
    const bool inMesh = first < vertexCount;
    const ChannelReader none;
    const ChannelReader positions = inMesh ? mesh.readers[0].Skipped(first) : none;
    const ChannelReader normals = inMesh ? mesh.readers[1].Skipped(first) : none;
    const ChannelReader colors = inMesh ? mesh.readers[2].Skipped(first) : none;
    const ChannelReader uv0s = inMesh ? mesh.readers[3].Skipped(first) : none;
    const ChannelReader uv1s = inMesh ? mesh.readers[4].Skipped(first) : none;
    const ChannelReader tangents = inMesh ? mesh.readers[5].Skipped(first) : none;
    // Vertices past the mesh's own count read as defaults rather than past its memory.
    const uint32_t available = inMesh ? vertexCount - first : 0;
    const uint32_t inside = count < available ? count : available;
    const ItemDefaults& defaults = mesh.defaults;
    const float normalScale = mesh.defaults.normalScale;
    const Vector4f& tint = item.color;
    const bool white = defaults.white;
    const Vector3f origin = ItemDefaults::PositionOf(m);
    // Channel by channel, each in a loop of its own over the item's vertices.
    for (uint32_t i = 0; i < inside; ++i)
        defaults.WriteTo(out[i], origin);
    VisitChannel(positions, inside, kDefaultZero,
        [&](uint32_t i, float* p) { Store3(out[i].position, m.MultiplyPoint3(Vector3f(p))); });
    VisitChannel(normals, inside, kDefaultNormal,
        [&](uint32_t i, float* n) { Store3(out[i].normal, Rotate(m, normalScale, n)); });
    if (white && inMesh && mesh.colorBytes)
    {
        const uint8_t* at = colors.pointer;
        for (uint32_t i = 0; i < inside; ++i, at += colors.stride)
            std::memcpy(out[i].color, at, 4);
    }
    else
        VisitChannel(colors, inside, kDefaultColor, [&](uint32_t i, float* c) { WriteColor(out[i], c, tint, linear); });
    VisitChannel(uv0s, inside, kDefaultZero, [&](uint32_t i, float* uv) { std::memcpy(out[i].uv0, uv, sizeof(out[i].uv0)); });
    VisitChannel(uv1s, inside, kDefaultZero, [&](uint32_t i, float* uv) { std::memcpy(out[i].uv1, uv, sizeof(out[i].uv1)); });
    VisitChannel(tangents, inside, kDefaultTangent, [&](uint32_t i, float* t) {
        Store3(out[i].tangent, Rotate(m, normalScale, t));
        out[i].tangent[3] = t[3];
    });
    for (uint32_t i = inside; i < count; ++i)
        defaults.WriteTo(out[i], origin);
}

// Writes items[n] and, when its mesh is of the direct form, the items after it up to `end` that
// read the mesh likewise; returns the item after the last one written. Inline: once per run.
__attribute__((always_inline)) inline uint64_t WriteItems(
    const CanvasBatchItem* items, uint64_t n, uint64_t end, bool linear, MeshChannels& mesh, CanvasVertex* vertexOut, uint16_t* indexOut)
{
    const CanvasBatchItem& item = items[n];
    const VertexData& data = item.meshData->m_VertexData;
    mesh.Use(data);
    // A vertex of defaults only: what a channel the mesh lacks reads as, and every vertex past
    // the mesh's own count, so that a vertex rotates and converts only the channels its mesh has.
    mesh.defaults.Use(*item.matrix, item.color, linear);
    if (mesh.direct != nullptr && WithinMesh(item, data.GetVertexCount()))
        return mesh.direct(mesh, items, n, end, linear, vertexOut, indexOut);
    WriteItemVertices(item, vertexOut + item.outputVertex, linear, mesh);
    WriteItemIndices(item, item.outputVertex, indexOut + item.outputIndex);
    return n + 1;
}

constexpr int kMinItemsPerWriteJob = 512;
// Below this many items the thread that batched writes them all: a worker woken for a share of
// them starts about when the batching thread would have finished it (1k quads built with workers
// took longer than without).
constexpr int kMinItemsForWriteJobs = 2048;
// The write of one build cut into ranges of items; each range writes its own part of the buffers.
// The ranges but the last are scheduled one by one as the batch step makes their items; the
// last is written by the thread that batched, which then waits for the others.
struct GeometryWriteContext
{
    struct RangeJob
    {
        GeometryWriteContext* context;
        unsigned index;
    };

    const CanvasGeometryJobData* record = nullptr;
    JobRange ranges[kMaxJobRanges];
    int rangeCount = 0;
    int scheduled = 0;
    RangeJob jobs[kMaxJobRanges];
    JobWaitHandle written[kMaxJobRanges];
    std::atomic<bool> missed {false};

    // The item count at which range `index` is made, or none past the ranges handed out.
    int32_t EndOfScheduledRange(int index) const
    {
        return index < rangeCount - 1 ? int32_t(ranges[index].start + ranges[index].count) : INT32_MAX;
    }
};

void WriteItemRange(void* userData, unsigned jobIndex)
{
    auto& context = *static_cast<GeometryWriteContext*>(userData);
    const CanvasGeometryJobData& record = *context.record;
    const CanvasBatchBuildState& state = *record.state;
    auto* vertexOut = static_cast<CanvasVertex*>(record.output.vertexData);
    auto* indexOut = static_cast<uint16_t*>(record.output.indexData);
    const bool mapped = vertexOut != nullptr && indexOut != nullptr;
    const size_t vertexCapacity = size_t(record.output.vertexAmount) / sizeof(CanvasVertex);
    const size_t indexCapacity = size_t(record.output.indexAmount) / sizeof(uint16_t);
    const JobRange& range = context.ranges[jobIndex];
    bool wroteAll = true;
    MeshChannels mesh;
    // The range's holds on a mesh are given back once per run of it, after the range has read
    // it: the holds of the other ranges keep it meanwhile.
    SharedMeshData* run = nullptr;
    int32_t holds = 0;
    const uint64_t end = range.start + range.count;
    // The items' places in the buffers only grow: when the range's last item fits, all of them do,
    // and none is asked on its own.
    bool allFit = false;
    if (mapped && range.count > 0)
    {
        const CanvasBatchItem& last = state.items[end - 1];
        allFit = size_t(last.outputVertex + last.vertexCount) <= vertexCapacity
            && size_t(last.outputIndex + last.indexCount) <= indexCapacity;
    }
    const bool linear = state.params.linearColorSpace;
    for (uint64_t n = range.start; n < end;)
    {
        PrefetchMatrixAhead(state.items, n, end);
        const CanvasBatchItem& item = state.items[n];
        if (item.meshData == nullptr)
        {
            ++n;
            continue;
        }
        if (item.meshData != run)
        {
            if (run != nullptr)
                run->Releases(holds, kMemVertexData);
            run = item.meshData;
            holds = 0;
        }
        // A run of items reads one mesh: its holds are the run's length.
        if (allFit)
        {
            const uint64_t next = WriteItems(state.items, n, end, linear, mesh, vertexOut, indexOut);
            holds += int32_t(next - n);
            n = next;
            continue;
        }
        ++holds;
        const int32_t v = item.outputVertex;
        const int32_t i = item.outputIndex;
        if (mapped && size_t(v + item.vertexCount) <= vertexCapacity && size_t(i + item.indexCount) <= indexCapacity)
            WriteItems(state.items, n, n + 1, linear, mesh, vertexOut, indexOut);
        else
            wroteAll = false;
        ++n;
    }
    if (run != nullptr)
        run->Releases(holds, kMemVertexData);
    if (!wroteAll)
        context.missed.store(true, std::memory_order_relaxed);
}
} // namespace

namespace
{
void WriteItemRangeJob(void* userData)
{
    const auto& job = *static_cast<const GeometryWriteContext::RangeJob*>(userData);
    WriteItemRange(job.context, job.index);
}

// The batch step has made the items of the next range: a worker writes them meanwhile.
int32_t ScheduleMadeRange(void* userData, int32_t)
{
    auto& context = *static_cast<GeometryWriteContext*>(userData);
    const int index = context.scheduled++;
    context.jobs[index] = GeometryWriteContext::RangeJob {&context, unsigned(index)};
    ScheduleJob(context.written[index], &WriteItemRangeJob, &context.jobs[index]);
    return context.EndOfScheduledRange(index + 1);
}
} // namespace

void CanvasGeometryJob(void* userData)
{
    auto* record = static_cast<CanvasGeometryJobData*>(userData);
    CanvasBatchBuildState* state = record->state;
    if (record->gather != nullptr)
    {
        CanvasGatherJob(record->gather, 0);
        CanvasOrderJob(record->gather);
    }
    GeometryWriteContext context;
    context.record = record;
    // One item per sort entry: the ranges are known before the items are made.
    const uint64_t itemTotal = uint64_t(std::max(state->entryCount, 0));
    context.rangeCount = itemTotal < uint64_t(kMinItemsForWriteJobs)
        ? SplitIndicesIntoJobRangesWithCount(context.ranges, itemTotal, 1)
        : SplitIndicesIntoJobRanges(context.ranges, itemTotal, kMinItemsPerWriteJob);
    CanvasItemsReady ready;
    ready.reached = &ScheduleMadeRange;
    ready.userData = &context;
    ready.next = context.EndOfScheduledRange(0);
    CanvasBatchStep(*state, ready);
    if (state->itemCount > 0)
    {
        WriteItemRange(&context, unsigned(context.rangeCount - 1));
        for (int index = 0; index < context.scheduled; ++index)
            WaitForJobHandle(context.written[index]);
        if (context.missed.load(std::memory_order_relaxed))
            state->batchData->ReportUnmappedGeometry();
    }
    state->~CanvasBatchBuildState();
    FreeTempJob(state);
    record->~CanvasGeometryJobData();
    FreeTempJob(record);
}
} // namespace UI
