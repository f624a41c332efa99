/*
 * Checks how a sky is captured into six float cube faces, how ambient colours are scaled and how
 * channels convert between gamma and linear. One fixture swaps the render loops' sky drawers for
 * recorders, so a capture can be judged by which passes it asks for. Another installs the real
 * drawers on Mesa and judges the pixels. Both put their drawers into a shared hook table, so each
 * saves the table in SetUp and restores it in TearDown. A separate test compares the channel
 * conversions with values the driver decodes itself.
 */
#include "Platform/GLContext/DriverLeakScope.h"
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/GlobalIllumination/GIAmbientColors.h"
#include "Runtime/GlobalIllumination/GIEnvironmentCapture.h"
#include "Runtime/GlobalIllumination/Tests/GIOnMesaTest.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/RenderLoops/SkyboxRendering.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/Texturing/RenderBufferManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The hooks are plain function pointers with no place for state, so the recorders write to these
// globals. The order of the entries is the order in which the faces were drawn.
std::vector<int> s_DrawnPasses;
int s_WholeSkies = 0;

void RecordFacePass(Radir::Material&, int pass)
{
    s_DrawnPasses.push_back(pass);
}

void RecordWholeSky(Radir::Material&)
{
    ++s_WholeSkies;
}

// The sky drawers the render loops install, recorded; the recording device renders nothing.
class GIEnvironmentCaptureTest : public CameraTest
{
protected:
    // Starts from a copy of the current hooks, so entries other than the two sky drawers keep
    // working. The globals outlive a single test, hence the reset at the end.
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Settings = static_cast<RenderSettings*>(
            Object::CreateByClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_SavedHooks = GetRenderLoopHooks();
        RenderLoopHooks hooks = m_SavedHooks;
        hooks.drawSkyboxFacePass = &RecordFacePass;
        hooks.drawSkybox = &RecordWholeSky;
        SetRenderLoopHooks(hooks);
        s_DrawnPasses.clear();
        s_WholeSkies = 0;
    }
    // Undoes SetUp in reverse: the hooks go back first, and the base fixture is torn down last.
    void TearDown() override
    {
        SetRenderLoopHooks(m_SavedHooks);
        GetRenderBufferManager().DestroyAll();
        DestroyObjectNow(m_Settings);
        CameraTest::TearDown();
    }

    RenderSettings* m_Settings = nullptr;
    RenderLoopHooks m_SavedHooks;
    TestScriptMapper m_Shaders;
};

// A six-pass sky must go through the face-pass drawer and a one-pass sky through the whole-sky
// drawer, with neither kind calling the other's.
TEST_F(GIEnvironmentCaptureTest, ASixPassSkyDrawsEachFacesOwnPass)
{
    Radir::Material* six = Radir::Material::CreateMaterial(*m_Shaders.Add("Sky/Six", 6), 0);
    Radir::Material* one = Radir::Material::CreateMaterial(*m_Shaders.Add("Sky/One", 1), 0);
    m_Settings->SetAmbientMode(0);
    // Six faces of 4 x 4 texels with four floats each, 384 in all. The -1 marks what the capture
    // did not write.
    std::vector<float> faces(6 * 4 * 4 * 4, -1.0f);

    m_Settings->SetSkyboxMaterial(six);
    ASSERT_TRUE(CaptureEnvironmentLighting(*m_Settings, 4, faces.data()));
    // Faces +X, -X, +Y, -Y, +Z, -Z: +Y is pass 4, +Z pass 0.
    EXPECT_EQ(s_DrawnPasses, (std::vector<int> {2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(0, s_WholeSkies);
    EXPECT_EQ(1.0f, faces[3]) << "every face converted, alpha 1";

    m_Settings->SetSkyboxMaterial(one);
    // Clears the six passes of the first capture. The whole-sky counter is still 0 from that run,
    // so the 6 expected below comes from this capture alone.
    s_DrawnPasses.clear();
    ASSERT_TRUE(CaptureEnvironmentLighting(*m_Settings, 4, faces.data()));
    EXPECT_TRUE(s_DrawnPasses.empty());
    EXPECT_EQ(6, s_WholeSkies) << "the whole sky once per face";

    // Without the render loops' drawers the sky cannot be captured.
    RenderLoopHooks none = GetRenderLoopHooks();
    // The face-pass drawer stays installed, but the sky set here has one pass and needs the
    // whole-sky drawer, so the capture reports failure.
    none.drawSkybox = nullptr;
    SetRenderLoopHooks(none);
    EXPECT_FALSE(CaptureEnvironmentLighting(*m_Settings, 4, faces.data()));
    // The settings let go of the material before it is destroyed, so they never refer to a dead
    // object.
    m_Settings->SetSkyboxMaterial(nullptr);
    DestroyObjectNow(six);
    DestroyObjectNow(one);
}

// The intensity multiplies the stored gamma values directly, alpha included, and nothing is
// clamped: a ground channel of 1 becomes 2. Doubling a float only changes its exponent, so exact
// comparison works here.
TEST_F(GIEnvironmentCaptureTest, ScaledColoursKeepGammaAndScaleAlpha)
{
    m_Settings->SetAmbientColors(
        ColorRGBAf(0.5f, 0.25f, 0.0f, 1.0f), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.5f), ColorRGBAf(1, 1, 1, 1));
    m_Settings->SetAmbientIntensity(2.0f);
    EXPECT_EQ(ColorRGBAf(1.0f, 0.5f, 0.0f, 2.0f), GetAmbientSkyColorScaled(*m_Settings));
    EXPECT_EQ(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), GetAmbientEquatorColorScaled(*m_Settings));
    EXPECT_EQ(ColorRGBAf(2, 2, 2, 2), GetAmbientGroundColorScaled(*m_Settings));
}

TEST_F(GIEnvironmentCaptureTest, FacesConvertByImageFormat)
{
    // Room for two faces of one texel with four floats each; face 1 therefore begins at index 4.
    std::vector<float> buffer(2 * 1 * 4, -1.0f);
    // One texel per face: face 1 starts after one texel.
    const uint8_t bytes[4] = {7, 255, 128, 0}; // alpha, red, green, blue
    // The third argument is the size of a row in bytes: 4 here for one texel, 16 for the float
    // image and 3 for RGB24. The cast is needed because the reference takes a writable pointer.
    const ImageReference eight(1, 1, 4, kTexFormatARGB32, const_cast<uint8_t*>(bytes));
    ConvertEnvironmentFace({buffer.data(), 1.0f}, eight, 1);
    EXPECT_EQ(-1.0f, buffer[0]) << "face 0 untouched";
    EXPECT_EQ(1.0f, buffer[4]);
    // Green 128 is 0.50196 in gamma, and ((0.50196 + 0.055) / 1.055) ^ 2.4 gives 0.21586. The
    // source has alpha first, while the output has it last.
    EXPECT_NEAR(0.2158605f, buffer[5], 1e-6f);
    EXPECT_EQ(0.0f, buffer[6]);
    EXPECT_EQ(1.0f, buffer[7]) << "alpha is 1";

    const float floats[4] = {0.5f, 0.5f, 2.0f, 0.0f};
    const ImageReference wide(1, 1, 16, kTexFormatARGBFloat, const_cast<float*>(floats));
    // The shader colour space is global, so it is remembered here and set back after both modes
    // have been tried.
    const bool wasLinear = IsLinearShaderColorSpace();
    SetShaderColorSpace(0);
    ConvertEnvironmentFace({buffer.data(), 2.0f}, wide, 0);
    EXPECT_EQ(1.0f, buffer[0]) << "gamma: linear of 2 x 0.5";
    // Green is the third float, 2.0. Scaled by 2 it becomes 4, which is above 1 and so follows the
    // plain 2.2 power instead of the sRGB curve.
    EXPECT_FLOAT_EQ(std::pow(4.0f, 2.2f), buffer[1]);
    SetShaderColorSpace(1);
    // In linear mode the texel is taken to gamma, scaled there and brought back. Red 0.5 becomes
    // 0.73536, then 1.47071, and ends near 2.34; multiplying the linear value directly would give
    // 1.0. Green 2.0 ends near 9.19.
    ConvertEnvironmentFace({buffer.data(), 2.0f}, wide, 0);
    EXPECT_NEAR(GammaToLinearChannel(2.0f * LinearToGammaChannel(0.5f)), buffer[0], 1e-6f);
    EXPECT_FLOAT_EQ(std::pow(2.0f * std::pow(2.0f, 1.0f / 2.2f), 2.2f), buffer[1]);
    SetShaderColorSpace(wasLinear ? 1 : 0);

    // Refilled because the earlier conversions wrote both faces; any write for the RGB24 image
    // would now show.
    buffer.assign(buffer.size(), -1.0f);
    const ImageReference other(1, 1, 3, kTexFormatRGB24, const_cast<uint8_t*>(bytes));
    ConvertEnvironmentFace({buffer.data(), 1.0f}, other, 0);
    EXPECT_EQ(std::vector<float>(8, -1.0f), buffer) << "other formats are ignored";
}
} // namespace

namespace
{
// Every 8-bit sRGB value as Mesa decodes it: a GL_SRGB8_ALPHA8 texture fetched by a shader
// (fetches decode sRGB) into a 32-bit float target, read back as floats.
std::vector<float> MesaSRGBDecode(GfxDeviceGLES& device)
{
    const auto& gl = device.GetGLInterface().gl;
    std::vector<uint8_t> bytes(256 * 4);
    // Texel i holds the byte i in its four channels. Alpha is outside the sRGB decode, so it comes
    // back as i / 255 and proves that the right texel was read.
    for (int i = 0; i < 256; ++i)
        bytes[size_t(i) * 4] = bytes[size_t(i) * 4 + 1] = bytes[size_t(i) * 4 + 2] = bytes[size_t(i) * 4 + 3]
            = uint8_t(i);
    // A single triangle built from the vertex index, with no vertex buffer: indices 0, 1 and 2
    // give (-1, -1), (3, -1) and (-1, 3), which covers the whole viewport.
    const char* vertexSource = "#version 300 es\n"
                               "void main() { vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1),"
                               " float((gl_VertexID & 2) * 2 - 1)); gl_Position = vec4(p, 0.0, 1.0); }\n";
    // The pixel centre of column i is i + 0.5, which truncates to i, so each output column fetches
    // the texel of the same number without filtering.
    const char* fragmentSource = "#version 300 es\nprecision highp float; uniform highp sampler2D t; out vec4 c;\n"
                                 "void main() { c = texelFetch(t, ivec2(int(gl_FragCoord.x), 0), 0); }\n";
    const GLuint vertex = gl.glCreateShader(GL_VERTEX_SHADER);
    gl.glShaderSource(vertex, 1, &vertexSource, nullptr);
    gl.glCompileShader(vertex);
    const GLuint fragment = gl.glCreateShader(GL_FRAGMENT_SHADER);
    gl.glShaderSource(fragment, 1, &fragmentSource, nullptr);
    gl.glCompileShader(fragment);
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    GLuint textures[2] = {};
    GLuint framebuffer = 0;
    GLuint vertexArray = 0;
    gl.glGenTextures(2, textures);
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glActiveTexture(GL_TEXTURE0);
    // Whatever the device left bound must not steer the upload, the draw or the read.
    gl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    // With a buffer bound here, glReadPixels would take the destination pointer as an offset into
    // that buffer.
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glBindTexture(GL_TEXTURE_2D, textures[0]);
    gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_SRGB8_ALPHA8, 256, 1);
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    gl.glBindTexture(GL_TEXTURE_2D, textures[1]);
    // A float target keeps the decoded values from being rounded to 8 bits again before they are
    // read.
    gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA32F, 256, 1);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
    // Creating the target's storage left the target bound. The source has to be bound again, or
    // the shader would sample the texture it is drawing into.
    gl.glBindTexture(GL_TEXTURE_2D, textures[0]);
    gl.glUseProgram(program);
    gl.glBindVertexArray(vertexArray);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_STENCIL_TEST);
    gl.glDisable(GL_RASTERIZER_DISCARD);
    gl.glViewport(0, 0, 256, 1);
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    GLint linked = 0;
    // A shader that failed to compile also makes the link fail, so this one status covers both
    // stages.
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(GL_TRUE, linked);
    EXPECT_EQ(GLenum(GL_NO_ERROR), gl.glGetError());
    // Colour values still at -1 after the read are caught by the caller, which requires each one
    // above zero.
    std::vector<float> decoded(256 * 4, -1.0f);
    gl.glReadPixels(0, 0, 256, 1, GL_RGBA, GL_FLOAT, decoded.data());
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteTextures(2, textures);
    gl.glDeleteVertexArrays(1, &vertexArray);
    gl.glDeleteProgram(program);
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    gl.glFinish();
    return decoded;
}
} // namespace

// The engine's two channel conversions against the driver's sRGB decode of every byte.
TEST(GIGammaOnMesa, ChannelConversionsMatchTheDriversSRGBDecode)
{
    // Declared before the swap, so it is destroyed after it and also spans the swap's own cleanup.
    DriverLeakScope driver;
    GLESTestDeviceSwap swap;
    GetRenderBufferManager().DestroyAll();
    if (!swap.Install())
        GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
    ASSERT_NE(swap.Get(), nullptr);
    const std::vector<float> decoded = MesaSRGBDecode(*swap.Get());
    // The decoded values are plain floats by now, so the comparison needs no device.
    swap.Remove();
    // The driver decodes through an approximation (llvmpipe: within 2.2% from byte 16 up, 2.6%
    // below): the engine's decode must land within it, and its encode of the driver's value must
    // give the byte back (a plain 2.2 power misses both by far).
    float worstRelative = 0.0f;
    float worstByte = 0.0f;
    // Byte 0 is left to the exact check after the loop: its decoded value is 0, which would fail
    // the read-back check and make the relative error divide by zero.
    for (int i = 1; i < 256; ++i)
    {
        const float mesa = decoded[size_t(i) * 4];
        ASSERT_GT(mesa, 0.0f) << i << ": nothing read back";
        const float ours = GammaToLinearChannel(float(i) / 255.0f);
        // Below byte 16 the driver's approximation strays furthest; bytes there only round-trip.
        if (i >= 16)
            worstRelative = std::max(worstRelative, std::fabs(mesa - ours) / ours);
        // An error below half a byte step means that rounding gives back the byte that was
        // encoded.
        worstByte = std::max(worstByte, std::fabs(LinearToGammaChannel(mesa) * 255.0f - float(i)));
        EXPECT_FLOAT_EQ(float(i) / 255.0f, decoded[size_t(i) * 4 + 3]) << "alpha is not decoded";
    }
    EXPECT_EQ(0.0f, decoded[0]);
    EXPECT_LT(worstRelative, 0.03f);
    EXPECT_LT(worstByte, 0.5f);
    DestroyMasterGraphicsContext();
}

namespace
{
// A six-pass sky for the OpenGL ES device: pass p draws its cube face in a colour of its own.
std::string SixColourSkyText()
{
    // Indexed by pass: pass 0 is red, pass 4 cyan. The expected table in the test below relies on
    // this order.
    const char* colours[6]
        = {"1.0, 0.0, 0.0", "0.0, 1.0, 0.0", "0.0, 0.0, 1.0", "1.0, 1.0, 0.0", "0.0, 1.0, 1.0", "1.0, 0.0, 1.0"};
    std::string text = "Shader \"Sky/SixColours\" { SubShader { Tags { \"Queue\" = \"Background\" }\n";
    for (const char* colour : colours)
    {
        // One source serves both stages, and the VERTEX and FRAGMENT guards pick the part to
        // compile. The version directive has to precede them because GLSL ES wants it first.
        const std::string source = std::string("#version 300 es\n#ifdef VERTEX\n")
            + "uniform highp mat4 glstate_matrix_mvp; in highp vec4 in_POSITION0;\n"
            + "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
            + "#ifdef FRAGMENT\nprecision mediump float; out vec4 color;\n" + "void main() { color = vec4(" + colour
            + ", 1.0); }\n#endif\n";
        const std::string program = "{ SubProgram \"gles3 \" { \"" + source + "\" } }";
        text += "Pass { Cull Off ZWrite Off Program \"vp\" " + program + " Program \"fp\" " + program + " }\n";
    }
    return text + "} Fallback Off }\n";
}

// The sky captured on Mesa through the render loops' drawers: each face looks at its own cube
// face, so +Y shows pass 4's colour and +Z pass 0's.
class GISkyboxCaptureOnMesaTest : public GIOnMesaTest
{
protected:
    // Returns early when the base fixture is not ready, leaving m_Settings null, which TearDown
    // uses as its sign that nothing was set up.
    void SetUp() override
    {
        GIOnMesaTest::SetUp();
        if (!Ready())
            return;
        m_SavedHooks = GetRenderLoopHooks();
        RenderLoopHooks hooks = m_SavedHooks;
        hooks.drawSkyboxFacePass = &DrawSkyboxFacePass;
        hooks.drawSkybox = &DrawSkybox;
        SetRenderLoopHooks(hooks);
        // Created here and not as a plain member, so that the shaders come into being after the
        // base SetUp has run.
        m_Shaders = std::make_unique<TestScriptMapper>();
        const std::string text = SixColourSkyText();
        m_Sky = Radir::Material::CreateMaterial(*m_Shaders->AddText("Sky/SixColours", text.c_str()), 0);
        m_Settings = static_cast<RenderSettings*>(
            Object::CreateByClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_Settings->SetAmbientMode(0);
        m_Settings->SetAmbientIntensity(1.0f);
        m_Settings->SetSkyboxMaterial(m_Sky);
    }
    void TearDown() override
    {
        // After an early return the saved hooks were never filled, so restoring them would
        // overwrite the real table with default ones.
        if (m_Settings != nullptr)
        {
            // The sky is detached before it is destroyed, and the material goes before the shaders
            // it was made from.
            m_Settings->SetSkyboxMaterial(nullptr);
            DestroyObjectNow(m_Settings);
            DestroyObjectNow(m_Sky);
            m_Shaders.reset();
            SetRenderLoopHooks(m_SavedHooks);
            ReleaseSkyboxMeshes();
        }
        GIOnMesaTest::TearDown();
    }

    RenderLoopHooks m_SavedHooks;
    std::unique_ptr<TestScriptMapper> m_Shaders;
    Radir::Material* m_Sky = nullptr;
    RenderSettings* m_Settings = nullptr;
};

TEST_F(GISkyboxCaptureOnMesaTest, EachFaceShowsItsOwnPassOfASixPassSky)
{
    constexpr int kRes = 8;
    std::vector<float> faces(6 * kRes * kRes * 4, -1.0f);
    ASSERT_TRUE(CaptureEnvironmentLighting(*m_Settings, kRes, faces.data()));
    // Faces +X, -X, +Y, -Y, +Z, -Z show passes 2, 3, 4, 5, 0, 1.
    const float expected[6][3] = {{0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    // Samples texels 0, 36 and 63 of each 8 x 8 face: the first corner, row 4 column 4 near the
    // centre, and the last corner. A face turned the wrong way would show a neighbour's colour.
    for (int face = 0; face < 6; ++face)
        for (const int texel : {0, kRes * kRes / 2 + kRes / 2, kRes * kRes - 1})
        {
            // Faces lie one after another: face 2, texel 36 starts at float (2 x 64 + 36) x 4 =
            // 656.
            const float* value = &faces[(size_t(face) * kRes * kRes + size_t(texel)) * 4];
            // The colours use only 0 and 1, which both gamma curves leave unchanged, so the
            // expected values do not depend on the conversion.
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(expected[face][channel], value[channel], 1e-3f)
                    << "face " << face << " texel " << texel << " channel " << channel;
            EXPECT_EQ(1.0f, value[3]);
        }
}
} // namespace
