/*
 * Collects vertices one at a time in a write area and turns each full or finished area into a draw
 * call. Begin opens the area, the setters change a current vertex, AddVertex gives it a position
 * and copies it out, and End flushes what is left. A non-null m_Write is the shared sign that a
 * primitive is in progress, so AddVertex and End do nothing outside one or after an area could not
 * be opened. The constructor chooses once between the device's dynamic VBO and an own vertex
 * buffer, and OpenWriteArea and Flush both follow that choice.
 */
#include "Runtime/Device/Drawing/ImmediateModeState.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/Drawing/PrimitiveCount.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <cstring>

namespace
{
constexpr int kImmediateVertexBytes = int(sizeof(ImmediateModeState::Vertex));
constexpr int kImmediateBufferBytes = ImmediateModeState::kVertexCapacity * kImmediateVertexBytes;
// 768 vertices of 88 bytes. AddVertex checks the vertex count alone before it copies, so the
// buffer size must stay in step with the capacity and the vertex size.
static_assert(kImmediateBufferBytes == 67584);

// The 88-byte vertex as one stream: position, normal, colour, then texture coordinates 0-3.
VertexChannelsLayout ImmediateVertexFormat()
{
    VertexChannelsLayout layout;
    // Both tables are indexed by channel, offsets in bytes and dimensions in floats: colour starts
    // at 24 and takes four floats, so texture coordinate 0 starts at 40. They must follow the
    // member order of Vertex, which is copied out byte for byte. The last channel has dimension 0
    // because the vertex holds no data for it.
    const uint8_t offsets[kShaderChannelCount] = {0, 12, 24, 40, 52, 64, 76, 0};
    const uint8_t dimensions[kShaderChannelCount] = {3, 3, 4, 3, 3, 3, 3, 0};
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        layout.channels[channel] = ChannelInfo {0, offsets[channel], kVertexFormatFloat, dimensions[channel]};
    return layout;
}

// Twenty corners of a dodecahedron on the unit sphere; the faces below list five each,
// counter-clockwise seen from outside.
constexpr float kDodecahedronCorners[10][3] = {
    {0.607f, 0.0f, 0.795f},
    {0.188f, 0.577f, 0.795f},
    {0.188f, -0.577f, 0.795f},
    {-0.491f, 0.357f, 0.795f},
    {-0.491f, -0.357f, 0.795f},
    {0.982f, 0.0f, 0.188f},
    {0.304f, 0.934f, 0.188f},
    {0.304f, -0.934f, 0.188f},
    {-0.795f, 0.577f, 0.188f},
    {-0.795f, -0.577f, 0.188f},
};
// DrawShape splits each row as a fan from its first entry, so the entries must go round the face
// in order. Entry 19 is the negation of corner 9, (0.795, 0.577, -0.188).
constexpr uint8_t kDodecahedronFaces[12][5] = {
    {4, 2, 0, 1, 3},
    {6, 1, 0, 5, 19},
    {18, 5, 0, 2, 7},
    {8, 3, 1, 6, 17},
    {16, 7, 2, 4, 9},
    {9, 4, 3, 8, 15},
    {14, 19, 5, 18, 13},
    {12, 17, 6, 19, 14},
    {13, 18, 7, 16, 11},
    {10, 15, 8, 17, 12},
    {11, 16, 9, 15, 10},
    {13, 11, 10, 12, 14},
};
// The faces touch the sphere when the corners lie this far out.
constexpr float kDodecahedronCornerScale = 1.258408f;
} // namespace

ImmediateModeState::ImmediateModeState(GfxDevice& device)
    : m_Device(device)
    , m_Format(ImmediateVertexFormat())
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    m_UseDynamicVBO = caps.immediateUsesDynamicVBO;
    const bool generic = caps.usesGenericVertexSlots;
    // Without generic slots the normal goes to 2 and the colour to 1, the reverse of their channel
    // order; with them the seven channels take 12 to 18 in order.
    m_DefaultBinding.Assign(0, generic ? 12 : 0);
    m_DefaultBinding.Assign(1, generic ? 13 : 2);
    m_DefaultBinding.Assign(2, generic ? 14 : 1);
    for (int unit = 0; unit < 4; ++unit)
        m_DefaultBinding.Assign(3 + unit, (generic ? 15 : 4) + unit);
    m_Binding = m_DefaultBinding;
    ResetCurrentVertex();
    std::memset(&m_Carried, 0, sizeof(m_Carried));
    for (float& component : m_Carried.color)
        component = 1.0f;
}

ImmediateModeState::~ImmediateModeState()
{
    // Either buffer may be null here: both are created on first use, and the vertex buffer not at
    // all with the dynamic VBO.
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteBuffer(m_VertexBuffer);
    if (m_QuadIndexBuffer != nullptr)
        m_Device.DeleteBuffer(m_QuadIndexBuffer);
}

void ImmediateModeState::ResetCurrentVertex()
{
    // Colour is the one attribute that does not start at zero: without a SetColor call, vertices
    // are opaque white.
    std::memset(&m_Current, 0, sizeof(m_Current));
    for (float& component : m_Current.color)
        component = 1.0f;
}

// Leaves m_Write at the start of an area for kVertexCapacity vertices, or null on failure, which
// turns the following AddVertex and End calls into no-ops until the next Begin.
bool ImmediateModeState::OpenWriteArea()
{
    if (m_UseDynamicVBO)
    {
        m_Chunk = DynamicVBOChunkHandle();
        DynamicVBO& dynamicVBO = m_Device.GetDynamicVBO();
        if (dynamicVBO.GetChunk(kImmediateVertexBytes, kVertexCapacity, 0, m_PrimitiveType, m_Chunk))
            m_Write = static_cast<uint8_t*>(m_Chunk.vertexData);
        else
            m_Write = nullptr;
    }
    else
        m_Write = static_cast<uint8_t*>(m_Device.BeginBufferWrite(m_VertexBuffer, 0, 0));
    return m_Write != nullptr;
}

void ImmediateModeState::Begin(int primitiveType, const VertexChannelBinding* binding)
{
    if (m_Write != nullptr)
        return;
    if (!m_UseDynamicVBO && m_VertexBuffer == nullptr)
    {
        m_VertexBuffer = m_Device.CreateVertexBuffer();
        if (m_VertexBuffer == nullptr)
            return;
        m_Device.UpdateBuffer(m_VertexBuffer, kGfxBufferUsageDynamic, 1, kImmediateBufferBytes, nullptr, 0);
    }
    // Copied, because every flush of this primitive reads it, possibly long after the caller's
    // binding is gone.
    m_Binding = binding != nullptr ? *binding : m_DefaultBinding;
    m_PrimitiveType = primitiveType;
    m_VertexCount = 0;
    OpenWriteArea();
    // Attributes set before Begin are lost here; they have to be set after it and before the
    // vertices they apply to.
    ResetCurrentVertex();
}

void ImmediateModeState::AddVertex(float x, float y, float z)
{
    if (m_Write == nullptr)
        return;
    m_Current.position[0] = x;
    m_Current.position[1] = y;
    m_Current.position[2] = z;
    // The whole current vertex is copied, so normal, colour and texture coordinates carry on to
    // later vertices until they are set again.
    std::memcpy(m_Write, &m_Current, sizeof(Vertex));
    m_Write += sizeof(Vertex);
    ++m_VertexCount;
    // The 767th vertex has to be kept now: at the flush, one call later, m_Current already holds
    // the 768th.
    if (m_VertexCount == kVertexCapacity - 1 && m_PrimitiveType == kPrimitiveTriangleStrip)
        m_Carried = m_Current;
    if (m_VertexCount < kVertexCapacity)
        return;

    // The area is full: draw it and go on in a new one. Every other topology ends on a whole
    // primitive at 768 vertices; strips repeat their last vertices so that they continue.
    Flush();
    if (!OpenWriteArea())
        return;
    // A full strip of 768 vertices holds 766 triangles. That number is even, so the first triangle
    // of the new area has the same winding as it would in an unbroken strip. With vertices 767 and
    // 768 repeated, vertex 769 completes the triangle (767, 768, 769).
    if (m_PrimitiveType == kPrimitiveTriangleStrip)
    {
        std::memcpy(m_Write, &m_Carried, sizeof(Vertex));
        std::memcpy(m_Write + sizeof(Vertex), &m_Current, sizeof(Vertex));
        m_Write += 2 * sizeof(Vertex);
        m_VertexCount = 2;
    }
    else if (m_PrimitiveType == kPrimitiveLineStrip)
    {
        std::memcpy(m_Write, &m_Current, sizeof(Vertex));
        m_Write += sizeof(Vertex);
        m_VertexCount = 1;
    }
}

void ImmediateModeState::SetNormal(float x, float y, float z)
{
    m_Current.normal[0] = x;
    m_Current.normal[1] = y;
    m_Current.normal[2] = z;
}

void ImmediateModeState::SetColor(float r, float g, float b, float a)
{
    m_Current.color[0] = r;
    m_Current.color[1] = g;
    m_Current.color[2] = b;
    m_Current.color[3] = a;
}

void ImmediateModeState::SetTexCoordAll(float x, float y, float z)
{
    for (int unit = 0; unit < 4; ++unit)
        SetTexCoord(unit, x, y, z);
}

void ImmediateModeState::SetTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit > 3)
        return;
    m_Current.texCoords[unit][0] = x;
    m_Current.texCoords[unit][1] = y;
    m_Current.texCoords[unit][2] = z;
}

void ImmediateModeState::End()
{
    if (m_Write == nullptr)
        return;
    Flush();
}

// Closes the area before drawing from it, and closes it even when the vertices make no whole
// primitive. Binding, topology, current and carried vertex are left alone, since AddVertex
// continues a long primitive with them.
void ImmediateModeState::Flush()
{
    const int vertexCount = m_VertexCount;
    const int primitives = PrimitiveCountOf(m_PrimitiveType, vertexCount);
    VertexChannelsLayout layout = m_Format;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // Takes channels the binding does not use out of the declaration. The other offsets do not
        // move: with just position and colour bound, colour is still read at byte 24 of an 88-byte
        // vertex.
        if ((m_Binding.channelMask & (1u << channel)) == 0)
            layout.channels[channel] = ChannelInfo();
    }
    VertexDeclaration* declaration = m_Device.GetVertexDeclaration(layout);

    if (m_UseDynamicVBO)
    {
        DynamicVBO& dynamicVBO = m_Device.GetDynamicVBO();
        dynamicVBO.ReleaseChunk(m_Chunk, uint32_t(vertexCount), 0);
        if (primitives > 0)
            dynamicVBO.DrawChunk(m_Chunk, m_Binding, m_Binding.channelMask, declaration, nullptr, 0);
        m_Chunk = DynamicVBOChunkHandle();
    }
    else
    {
        m_Device.EndBufferWrite(m_VertexBuffer, size_t(vertexCount) * sizeof(Vertex));
        if (primitives > 0)
            DrawCollected(vertexCount, declaration);
    }
    m_Write = nullptr;
    m_VertexCount = 0;
}

// Built on first need and then kept. Its 192 quads cover a full area, so one buffer serves any
// vertex count; the last quad starts at vertex 764 and ends at index 767.
bool ImmediateModeState::EnsureQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != nullptr)
        return true;
    m_QuadIndexBuffer = m_Device.CreateIndexBuffer();
    if (m_QuadIndexBuffer == nullptr)
        return false;
    // Quad q over vertices a..a+3 (a = 4q) as the triangles (a+1, a+2, a) and (a+2, a+3, a).
    uint16_t indices[kQuadIndexCount];
    for (int quad = 0; quad < kQuadIndexCount / 6; ++quad)
    {
        const uint16_t a = uint16_t(4 * quad);
        uint16_t* out = indices + 6 * quad;
        out[0] = uint16_t(a + 1);
        out[1] = uint16_t(a + 2);
        out[2] = a;
        out[3] = uint16_t(a + 2);
        out[4] = uint16_t(a + 3);
        out[5] = a;
    }
    m_Device.UpdateBuffer(m_QuadIndexBuffer, kGfxBufferUsageStatic, 1, sizeof(indices), indices, 0);
    return true;
}

void ImmediateModeState::DrawCollected(int vertexCount, VertexDeclaration* declaration)
{
    DeviceDrawRange range;
    range.topology = m_PrimitiveType;
    range.vertexCount = vertexCount;
    GfxBuffer* indexBuffer = nullptr;
    if (m_PrimitiveType == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads)
    {
        if (!EnsureQuadIndexBuffer())
            return;
        indexBuffer = m_QuadIndexBuffer;
        range.topology = kPrimitiveTriangles;
        // Whole quads only: 7 vertices give 6 indices, a full area of 768 gives 1152.
        range.indexCount = vertexCount / 4 * 6;
    }
    const VertexStreamSource stream {m_VertexBuffer, uint32_t(sizeof(Vertex))};
    m_Device.DrawBuffers(indexBuffer, &stream, 1, &range, 1, declaration, m_Binding);
}

// Call it outside a primitive: Begin ignores a nested call, so the shape's vertices would join the
// running primitive and End would close it. The cube's 24 and the sphere's 108 vertices each fit
// in one area.
void ImmediateModeState::DrawShape(int shape, float x, float y, float z, float size)
{
    if (shape == 0)
    {
        // Four corners per face, each (u, v) pair a sign of the two axes in the face's plane.
        struct CubeFace
        {
            int axis; // 0 x, 1 y, 2 z: the face's normal axis
            float side;
            float corners[4][2];
        };
        // Corners run counter-clockwise seen from outside in a right-handed frame. The y faces use
        // the opposite order to the x and z faces of the same side, because their in-plane axes x
        // and z have a cross product that points to negative y.
        const CubeFace faces[6] = {
            {2, -1.0f, {{+1, -1}, {-1, -1}, {-1, +1}, {+1, +1}}},
            {2, +1.0f, {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}}},
            {0, -1.0f, {{+1, -1}, {-1, -1}, {-1, +1}, {+1, +1}}},
            {0, +1.0f, {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}}},
            {1, -1.0f, {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}}},
            {1, +1.0f, {{+1, -1}, {-1, -1}, {-1, +1}, {+1, +1}}},
        };
        const float centre[3] = {x, y, z};
        Begin(kPrimitiveQuads, nullptr);
        SetNormal(0, 0, 0);
        for (const CubeFace& face : faces)
        {
            // The in-plane axes: (x, y) for z faces, (y, z) for x faces, (x, z) for y faces.
            const int u = face.axis == 0 ? 1 : 0;
            const int v = face.axis == 2 ? 1 : 2;
            for (const auto& corner : face.corners)
            {
                float p[3];
                // The size is half the edge: at size 1 around the origin the cube spans -1 to 1 on
                // each axis.
                p[face.axis] = centre[face.axis] + face.side * size;
                p[u] = centre[u] + corner[0] * size;
                p[v] = centre[v] + corner[1] * size;
                AddVertex(p[0], p[1], p[2]);
            }
        }
        End();
    }
    else if (shape == 1)
    {
        // At size 1 the face at z = 0.795 lands at about 1.0004, so the size is the radius of the
        // sphere the faces touch.
        const float scale = kDodecahedronCornerScale * size;
        Begin(kPrimitiveTriangles, nullptr);
        SetNormal(0, 0, 0);
        for (const auto& face : kDodecahedronFaces)
        {
            for (int triangle = 0; triangle < 3; ++triangle)
            {
                // A fan of three triangles per pentagon: the face {4, 2, 0, 1, 3} gives (4, 2, 0),
                // (4, 0, 1) and (4, 1, 3).
                const int corners[3] = {face[0], face[triangle + 1], face[triangle + 2]};
                for (int corner : corners)
                {
                    // Corners 10-19 are the negations of 0-9.
                    const float sign = corner < 10 ? 1.0f : -1.0f;
                    const float* unit = kDodecahedronCorners[corner % 10];
                    AddVertex(x + sign * unit[0] * scale, y + sign * unit[1] * scale, z + sign * unit[2] * scale);
                }
            }
        }
        End();
    }
    else
        RADIR_LOG_ERROR("Unknown ImmediateShape");
}
