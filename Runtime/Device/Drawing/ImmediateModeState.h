#pragma once

#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/VertexDeclaration.h"

#include <cstdint>

class GfxDevice;
class IndexBuffer;
class VertexBuffer;

// Geometry drawn vertex by vertex (clear quads, full-screen and cube-face quads, boxes of
// lines): begin a primitive, set the current normal, colour and texture coordinates, emit
// vertices, end. Vertices are copied straight into mapped buffer memory or a dynamic-VBO chunk
// of 768 vertices; a full write area is drawn and a new one opened, a triangle or line strip
// carrying its last vertices over. One per device, on the device's thread.
class ImmediateModeState
{
public:
    static constexpr int kVertexCapacity = 768;
    static constexpr int kQuadIndexCount = 1152; // 192 quads as triangles

    struct Vertex
    {
        float position[3];
        float normal[3];
        float color[4];
        float texCoords[4][3];
    };
    static_assert(sizeof(Vertex) == 88);

    explicit ImmediateModeState(GfxDevice& device);
    // Deletes both buffers through the device.
    ~ImmediateModeState();
    ImmediateModeState(const ImmediateModeState&) = delete;
    ImmediateModeState& operator=(const ImmediateModeState&) = delete;

    // Nothing while a primitive is in progress. A binding of null takes the default binding.
    void Begin(int primitiveType, const VertexChannelBinding* binding);
    void AddVertex(float x, float y, float z);
    void SetNormal(float x, float y, float z);
    void SetColor(float r, float g, float b, float a);
    void SetTexCoordAll(float x, float y, float z);
    // A unit above 3 is ignored.
    void SetTexCoord(int unit, float x, float y, float z);
    void End();
    // 0 cube, 1 sphere (a dodecahedron touching it); others log "Unknown ImmediateShape".
    void DrawShape(int shape, float x, float y, float z, float size);
    void ResetCurrentVertex();

    bool IsCollecting() const { return m_Write != nullptr; }
    int GetVertexCount() const { return m_VertexCount; }
    const VertexChannelBinding& GetDefaultBinding() const { return m_DefaultBinding; }
    const Vertex& GetCurrentVertex() const { return m_Current; }

private:
    bool OpenWriteArea();
    // Draws what was collected and closes the write area.
    void Flush();
    void DrawCollected(int vertexCount, VertexDeclaration* declaration);
    bool EnsureQuadIndexBuffer();

    GfxDevice& m_Device;
    VertexChannelBinding m_Binding;
    VertexChannelBinding m_DefaultBinding;
    VertexChannelsLayout m_Format;
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_QuadIndexBuffer = nullptr;
    uint8_t* m_Write = nullptr;
    DynamicVBOChunkHandle m_Chunk;
    Vertex m_Current;
    Vertex m_Carried;
    int32_t m_PrimitiveType = 0;
    int32_t m_VertexCount = 0;
    bool m_UseDynamicVBO = false;
};
