/*
 * Builds one small shader program and draws with it to copy textures. Create has to succeed before
 * a blit shows anything: it composes both shader texts for the API level, links them, then makes
 * the buffers and the fixed render states. Both blit calls reduce their job to a uv offset and
 * scale and pass it to one shared draw, which binds everything and issues three indices. The
 * rectangle blit also sets its own viewport and turns scissoring off, while the whole-texture blit
 * draws with whatever is current.
 */
#include "Runtime/Device/GLES/Surfaces/TextureBlitterGLES.h"

#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GLES/Surfaces/DeviceContextGLES.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/GfxDevice.h"

namespace
{
// One triangle over the whole viewport: x, y, u, v; u and v run 0-1 over the visible part.
const float kBlitterVertices[12] = {-1.0f, 3.0f, 0.0f, 2.0f, -1.0f, -1.0f, 0.0f, 0.0f, 3.0f, -1.0f, 2.0f, 0.0f};
const uint16_t kBlitterIndices[3] = {0, 1, 2};

const char* BlitterVersionLine(int apiLevel)
{
    if (apiLevel == 1)
        return "";
    if (apiLevel >= 2 && apiLevel <= 4)
        return "#version 300 es";
    return "#version 150";
}

// GLSL ES 3.00 and desktop 1.50 both use in/out and a declared output, so one set of macros serves
// both. Level 1 uses the older attribute/varying keywords and the built-in gl_FragColor, so it
// leaves DECLARE_FRAG_COLOR undefined.
const char* BlitterDefines(int apiLevel)
{
    if (apiLevel == 1)
        return "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n#define VARYING_OUT varying\n"
               "#define FRAG_COLOR gl_FragColor\n#define SAMPLE_TEXTURE_2D texture2D\n";
    return "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n"
           "#define DECLARE_FRAG_COLOR out vec4 fragColor\n#define FRAG_COLOR fragColor\n"
           "#define SAMPLE_TEXTURE_2D texture\n";
}

// Restores the device's viewport and scissor however the draw leaves.
class BlitterViewportGuard
{
public:
    // The values are read at construction, so the guard has to exist before the blit changes them.
    explicit BlitterViewportGuard(GfxDevice& device)
        : m_Device(device)
        , m_ScissorEnabled(device.IsScissorEnabled())
        , m_Scissor(device.GetScissorRect())
        , m_Viewport(device.GetViewport())
    {
    }
    ~BlitterViewportGuard()
    {
        m_Device.SetViewport(m_Viewport);
        // If scissoring was off before, the blit's DisableScissor already left it as it was.
        if (m_ScissorEnabled)
            m_Device.SetScissorRect(m_Scissor);
    }
    BlitterViewportGuard(const BlitterViewportGuard&) = delete;
    BlitterViewportGuard& operator=(const BlitterViewportGuard&) = delete;

private:
    GfxDevice& m_Device;
    bool m_ScissorEnabled;
    RectInt m_Scissor;
    RectInt m_Viewport;
};
} // namespace

CoreString TextureBlitterGLES::VertexSource(int apiLevel)
{
    // The version line comes first because GLSL allows only comments and white space before
    // #version. In uvOffsetAndScale, xy is the offset and zw the scale.
    return FormatString("%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\n"
                        "VARYING_OUT vec2 texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
                        "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n",
        BlitterVersionLine(apiLevel), BlitterDefines(apiLevel));
}

CoreString TextureBlitterGLES::FragmentSource(int apiLevel, bool keepAlpha)
{
    // Without keepAlpha the shader writes alpha 1.0 whatever the texture holds.
    return FormatString("%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\n#ifdef DECLARE_FRAG_COLOR\n"
                        "    DECLARE_FRAG_COLOR;\n#endif\nuniform sampler2D tex;\n%svoid main()\n{\n"
                        "    vec4 c = SAMPLE_TEXTURE_2D(tex, texCoord);\n    FRAG_COLOR = %s;\n}\n",
        BlitterVersionLine(apiLevel), BlitterDefines(apiLevel), "", keepAlpha ? "c" : "vec4(c.rgb, 1.0)");
}

bool TextureBlitterGLES::Create(const DeviceContextGLES& context, bool keepAlpha)
{
    if (m_Program != 0)
        return true;
    GLInterfaceGLES& gl = *context.gl;
    const CoreString vertexText = VertexSource(gl.ApiLevel());
    const CoreString fragmentText = FragmentSource(gl.ApiLevel(), keepAlpha);
    GLuint vertex = gl.CompileShader(0, vertexText.c_str());
    GLuint fragment = gl.CompileShader(4, fragmentText.c_str());
    // A program that fails to build would draw nothing, or garbage, for every blit after it.
    const bool vertexCompiled = gl.CheckShaderCompiled(vertex);
    // Both stages are checked before branching, so a failure in the vertex shader does not hide
    // one in the fragment shader.
    const bool fragmentCompiled = gl.CheckShaderCompiled(fragment);
    if (!vertexCompiled || !fragmentCompiled)
    {
        gl.DeleteShader(vertex);
        gl.DeleteShader(fragment);
        return false;
    }
    GLuint program = gl.CreateProgram(vertex, 0, 0, 0, fragment);
    // An attribute binding takes effect only at the next link, so this has to precede LinkProgram.
    // The draw feeds its vertices to attribute 0.
    gl.gl.glBindAttribLocation(program, 0, "vertex");
    gl.LinkProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    if (!gl.CheckProgramLinked(program))
    {
        gl.DeleteProgram(program);
        return false;
    }
    // Stored only once linking has succeeded. After a failure it stays 0, so draws are skipped and
    // a later Create tries again.
    m_Program = program;

    m_TexLocation = gl.gl.glGetUniformLocation(m_Program, "tex");
    m_UVOffsetAndScaleLocation = gl.gl.glGetUniformLocation(m_Program, "uvOffsetAndScale");
    m_VertexBuffer = gl.CreateBuffer(1, sizeof(kBlitterVertices), kBlitterVertices, GL_STATIC_DRAW);
    m_IndexBuffer = gl.CreateBuffer(0, sizeof(kBlitterIndices), kBlitterIndices, GL_STATIC_DRAW);
    CreateStates(*context.device);
    return true;
}

void TextureBlitterGLES::Destroy(GLInterfaceGLES& gl)
{
    // The assignment at the end puts all ids back to their defaults, so a later Create builds
    // afresh, with a new alpha choice.
    gl.DeleteProgram(m_Program);
    gl.DeleteBuffer(m_VertexBuffer);
    gl.DeleteBuffer(m_IndexBuffer);
    *this = TextureBlitterGLES();
}

void TextureBlitterGLES::BlitTexture(const DeviceContextGLES& context, int32_t textureID)
{
    // Offset 0 and scale 1 map the visible part of the triangle to the whole texture.
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawWithParameters(context, textureID, uv);
}

void TextureBlitterGLES::BlitTextureRect(const DeviceContextGLES& context, int sourceWidth, int sourceHeight,
    int32_t textureID, int sourceX, int sourceY, int width, int height, int destinationX, int destinationY,
    int destinationWidth, int destinationHeight)
{
    // The source size is the divisor and must not be zero. For a 256x128 texture and the rectangle
    // (64, 32, 128, 64) this gives offset (0.25, 0.25) and scale (0.5, 0.5), so u and v run from
    // 0.25 to 0.75.
    const float uv[4] = {float(sourceX) / float(sourceWidth), float(sourceY) / float(sourceHeight),
        float(width) / float(sourceWidth), float(height) / float(sourceHeight)};
    GfxDevice& device = *context.device;
    BlitterViewportGuard restore(device);
    device.SetViewport(RectInt {destinationX, destinationY, destinationWidth, destinationHeight});
    device.DisableScissor();
    DrawWithParameters(context, textureID, uv);
}

void TextureBlitterGLES::DrawWithParameters(const DeviceContextGLES& context, int32_t textureID, const float (&uv)[4])
{
    // An unknown id has no texture to sample; drawing would read whatever unit 0 holds.
    const TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    if (record == nullptr || m_Program == 0)
        return;
    GLInterfaceGLES& gl = *context.gl;
    DeviceStateGLES& state = *context.state;
    GfxDevice& device = *context.device;
    // The program has to be current before the glUniform calls below, which write to the current
    // program. Program, texture and render states are not put back after the draw.
    SetDeviceProgram(gl, state, m_Program, 0, 0);
    // Each vertex is four floats, position in xy and uv in zw, as the vertex shader reads them.
    gl.SetVertexAttribute(0, m_VertexBuffer, 0, 4, 0, 0, 0);
    gl.BindElementArrayBuffer(m_IndexBuffer);
    BindDeviceTexture(gl, state, record->name, 2, 0, 4);
    gl.gl.glUniform1i(m_TexLocation, 0);
    gl.gl.glUniform4fv(m_UVOffsetAndScaleLocation, 1, uv);
    ApplyStates(device);
    gl.DrawElements(kPrimitiveTriangles, 0, 3, 0, 1);
    gl.BindElementArrayBuffer(0);
}

void TextureBlitterGLES::CreateStates(GfxDevice& device)
{
    // With depth comparison disabled and culling off, neither the depth buffer nor the winding can
    // reject the triangle.
    m_DepthState = device.CreateDepthState(DepthStateDesc {0, kCompareDisabled});
    m_StencilState = device.CreateStencilState(StencilStateDesc {});
    m_BlendState = device.CreateBlendState(BlendStateDesc {});
    m_RasterState = device.CreateRasterState(RasterStateDesc {kCullOff, 0, 0.0f});
}

void TextureBlitterGLES::ApplyStates(GfxDevice& device) const
{
    device.SetBlendState(m_BlendState);
    device.SetDepthState(m_DepthState);
    device.SetStencilState(m_StencilState, 0);
    device.SetRasterState(m_RasterState);
}
