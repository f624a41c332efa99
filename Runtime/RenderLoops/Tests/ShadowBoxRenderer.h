/*
 * Uploads one box mesh to the graphics device and writes the shader text for drawing shadow
 * casters and receivers. The renderer fills its vertex and index buffers once, in the constructor,
 * draws from them on each render call and deletes them in its destructor, so the device must
 * outlive it. The text helpers nest: the shader function formats GLSL bodies, wraps each keyword
 * variant as a subprogram, groups variants into passes and joins the passes into one shader. The
 * two halves meet only through the caller, who makes a material from the text and passes its
 * instance ID to the renderer.
 */
#pragma once

#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/VertexChannelBinding.h"

#include <cstdint>
#include <string>
#include <vector>

// Test scenery for shadows drawn on the OpenGL ES device: boxes and the shaders that cast and
// receive their shadows.

// A world-space box of the given centre and half size, drawn as triangles from device buffers.
class ShadowBoxRenderer : public BaseRenderer
{
public:
    ShadowBoxRenderer(GfxDevice& device, InstanceID material, const Vector3f& centre, const Vector3f& extent)
        : BaseRenderer(kRendererTypeMesh)
        , m_Device(device)
        , m_Material(material)
        , m_Bounds(centre, extent)
    {
        // Eight tightly packed positions of three floats, 96 bytes in all. Render names the stride
        // again as 12, so the two must change together.
        float corners[8][3];
        Corners(centre, extent, corners);
        const std::vector<uint16_t> indices = Indices();
        m_IndexCount = uint32_t(indices.size());
        m_Vertices = device.CreateVertexBuffer();
        device.UpdateBuffer(m_Vertices, kGfxBufferUsageStatic, 0, sizeof(corners), corners, 0);
        m_Indices = device.CreateIndexBuffer();
        device.UpdateBuffer(m_Indices, kGfxBufferUsageStatic, 0, indices.size() * sizeof(uint16_t), indices.data(), 0);
        VertexChannelsLayout layout {};
        // Only channel 0 is described, since the vertices carry a position and nothing else.
        layout.channels[0] = {0, 0, 0, 3};
        m_Declaration = device.GetVertexDeclaration(layout);
    }
    // The eight corners, x fastest.
    static void Corners(const Vector3f& centre, const Vector3f& extent, float (&corners)[8][3])
    {
        // The bits of i pick the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is binary
        // 101, so it lies at +x, -y, +z.
        for (int i = 0; i < 8; ++i)
        {
            corners[i][0] = centre.x + ((i & 1) != 0 ? extent.x : -extent.x);
            corners[i][1] = centre.y + ((i & 2) != 0 ? extent.y : -extent.y);
            corners[i][2] = centre.z + ((i & 4) != 0 ? extent.z : -extent.z);
        }
    }
    // Every face twice, in both windings, so culling never hides one.
    static std::vector<uint16_t> Indices()
    {
        // Each row walks round its face: neighbouring corners differ in one bit, as in 0, 1, 3, 2.
        // The split into triangles below relies on that; a row in crossing order would leave part
        // of the face open.
        const uint16_t faces[6][4]
            = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        std::vector<uint16_t> indices;
        // Twelve indices a face, 72 in all. The face 0, 1, 3, 2 gives triangles 0 1 3 and 0 3 2,
        // then the same two reversed as 0 3 1 and 0 2 3.
        for (const auto& face : faces)
            for (const uint16_t index : {face[0], face[1], face[2], face[0], face[2], face[3], face[0], face[2],
                     face[1], face[0], face[3], face[2]})
                indices.push_back(index);
        return indices;
    }
    ~ShadowBoxRenderer() override
    {
        m_Device.DeleteBuffer(m_Vertices);
        m_Device.DeleteBuffer(m_Indices);
    }
    void Render(int, const VertexChannelBinding& channels) override
    {
        const VertexStreamSource stream {m_Vertices, 12};
        const DeviceDrawRange range {kPrimitiveTriangles, 0, int32_t(m_IndexCount), 0, 0, 8, 1};
        m_Device.DrawBuffers(m_Indices, &stream, 1, &range, 1, m_Declaration, channels);
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialInstanceID(int) const override { return m_Material; }
    // The bounds were given in world space, so the transform plays no part, just as the vertices
    // are uploaded in world coordinates.
    void UpdateTransformInfo() override { m_WorldAABB = m_Bounds; }

private:
    GfxDevice& m_Device;
    InstanceID m_Material;
    AABB m_Bounds;
    VertexBuffer* m_Vertices = nullptr;
    IndexBuffer* m_Indices = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
    uint32_t m_IndexCount = 0;
};

// One GLSL text serves both stages of a pass, as the shader compiler emits it.
inline std::string ShadowTestSubProgram(const char* keyword, const std::string& vertex, const std::string& fragment)
{
    // Both bodies must end in a line break, because the #endif that follows has to start its own
    // line.
    std::string text
        = "#version 300 es\n#ifdef VERTEX\n" + vertex + "#endif\n#ifdef FRAGMENT\n" + fragment + "#endif\n";
    // A null keyword leaves the Keywords block out, which makes this the variant used when no
    // keyword is on.
    std::string keywords = keyword != nullptr ? std::string("Keywords { \"") + keyword + "\" } " : std::string();
    return "SubProgram \"gles3 \" { " + keywords + "\"" + text + "\" } ";
}

inline std::string ShadowTestPass(const char* tags, const std::string& subPrograms)
{
    // Both programs get the same text, since the VERTEX and FRAGMENT blocks inside it separate the
    // stages.
    return std::string("Pass { Tags { ") + tags + " } Program \"vp\" { " + subPrograms + "} Program \"fp\" { "
        + subPrograms + "} } ";
}

// A lit pass in the grey `grey`: with "SHADOWS_SCREEN" a third of it where the light's map holds
// a nearer caster, full brightness otherwise. With `caster` the shader also draws into shadow maps.
inline std::string ShadowTestShader(const char* name, float grey, bool caster)
{
    // Six decimals are written, so 0.5 becomes 0.500000 and a whole number still reads as a GLSL
    // float.
    const std::string colour = std::to_string(grey);
    const std::string plainVertex = "uniform highp mat4 glstate_matrix_mvp;\nin highp vec4 in_POSITION0;\n"
                                    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n";
    const std::string receiverVertex
        = "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n"
          "uniform highp mat4 _World2Shadow;\nin highp vec4 in_POSITION0;\nout highp vec4 vs_SHADOW;\n"
          "void main() { vs_SHADOW = _World2Shadow * (_Object2World * in_POSITION0);\n"
          "gl_Position = glstate_matrix_mvp * in_POSITION0; }\n";
    const std::string litFragment
        = "precision highp float;\nout vec4 color;\nvoid main() { color = vec4(vec3(" + colour + "), 1.0); }\n";
    // The division by w turns the interpolated position into map coordinates plus the depth to
    // compare. With grey 0.6, a fully lit texel gives 0.6 and a fully shadowed one 0.6 * 0.33 =
    // 0.198.
    const std::string shadowedFragment
        = "precision highp float;\nprecision highp sampler2DShadow;\nuniform sampler2DShadow _ShadowMapTexture;\n"
          "in highp vec4 vs_SHADOW;\nout vec4 color;\n"
          "void main() { float lit = texture(_ShadowMapTexture, vs_SHADOW.xyz / vs_SHADOW.w);\n"
          "color = vec4(vec3("
        + colour + ") * (0.33 + 0.67 * lit), 1.0); }\n";
    const std::string base = ShadowTestSubProgram(nullptr, plainVertex, litFragment)
        + ShadowTestSubProgram("SHADOWS_SCREEN", receiverVertex, shadowedFragment);
    std::string passes = ShadowTestPass("\"LightMode\" = \"ForwardBase\"", base);
    // With Fallback Off no other shader can supply a ShadowCaster pass, so leaving this one out
    // means the object casts nothing.
    if (caster)
        passes += ShadowTestPass("\"LightMode\" = \"ShadowCaster\"",
            ShadowTestSubProgram(nullptr, plainVertex,
                "precision mediump float;\nout vec4 color;\nvoid main() { color = vec4(0.0); }\n"));
    return std::string("Shader \"") + name + "\" { SubShader { " + passes + "} Fallback Off }";
}
