/*
 * Tests the blitter that draws a texture onto the bound target: its shader text for several API
 * levels, exact pixels, the UV rectangle, restored viewport and scissor, alpha, and a failed
 * build. A drawing test activates and flushes a small colour surface, creates a blitter, blits and
 * compares what GL reads back. Two hooks stand in for GL entry points while a GLCallRecorder is
 * alive, and pass their calls on to its real functions. Each test destroys its own blitter while
 * the device still exists.
 */
#include "Runtime/Device/GLES/Surfaces/TextureBlitterGLES.h"

#include "Runtime/Device/GLES/Tests/SurfaceTestSupport.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"

#include <string>
#include <vector>

namespace
{
// GL calls the hook through a plain function pointer, which cannot carry state, so the values are
// left here for the test.
float s_LastUVOffsetAndScale[4] = {};

void GL_APIENTRY CaptureUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    for (int i = 0; i < 4; ++i)
        s_LastUVOffsetAndScale[i] = value[i];
    // Passed on, so that the blit still draws and its pixels can be checked too.
    GLCallRecorder::Real().glUniform4fv(location, count, value);
}

void GL_APIENTRY BreakShaderSource(GLuint shader, GLsizei count, const GLchar* const*, const GLint* length)
{
    const char* broken = "this is not GLSL";
    // The driver gets text it cannot compile, so the failure comes from a real compile and not
    // from a faked status.
    GLCallRecorder::Real().glShaderSource(shader, count, &broken, length);
}

// Pixels whose red and green name their own column and row.
std::vector<uint8_t> CoordinatePattern(int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // A byte holds 0 to 255, so columns and rows stay distinct up to a size of 256, the
            // largest used here.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            // Alpha varies as well, so a blit that lost it would fail the exact comparison.
            p[3] = uint8_t(255 - x);
        }
    return pixels;
}

std::vector<uint8_t> ReadBound(GLInterfaceGLES& gl, int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // glReadPixels uses the read binding, so the draw framebuffer is bound there too. Unlike
    // ReadPixel, this does not put the old binding back.
    gl.BindFramebuffer(1, gl.BoundFramebuffer(0));
    gl.gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
} // namespace

TEST(TextureBlitterSourceTest, PreambleFollowsTheApiLevel)
{
    const std::string es2Vertex = TextureBlitterGLES::VertexSource(1).c_str();
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with". Level 1 gets no #version line ahead of its defines.
    EXPECT_EQ(es2Vertex.rfind("\n#define ATTRIBUTE_IN attribute\n", 0), 0u);
    const std::string es3Fragment = TextureBlitterGLES::FragmentSource(2, true).c_str();
    EXPECT_EQ(es3Fragment.rfind("#version 300 es\n", 0), 0u);
    EXPECT_NE(es3Fragment.find("#define DECLARE_FRAG_COLOR out vec4 fragColor\n"), std::string::npos);
    EXPECT_NE(es3Fragment.find("#define SAMPLE_TEXTURE_2D texture\n"), std::string::npos);
    // The second argument chooses the output: true writes the sampled alpha, false a constant 1.0.
    EXPECT_NE(es3Fragment.find("FRAG_COLOR = c;"), std::string::npos);
    EXPECT_NE(std::string(TextureBlitterGLES::FragmentSource(2, false).c_str()).find("FRAG_COLOR = vec4(c.rgb, 1.0);"),
        std::string::npos);
    EXPECT_EQ(std::string(TextureBlitterGLES::VertexSource(13).c_str()).rfind("#version 150\n", 0), 0u);
}

using TextureBlitterTest = SurfaceTestGLES;

TEST_F(TextureBlitterTest, NearestBlitReproducesTheTextureBitExactly)
{
    const std::vector<uint8_t> pattern = CoordinatePattern(16, 8);
    const int32_t texture = MakeTexture(16, 8, pattern.data());
    RenderSurfaceGLES* target = MakeColorSurface(16, 8);
    manager->ActivateTarget(SetupOf(target));
    manager->FlushTarget();

    TextureBlitterGLES blitter;
    ASSERT_TRUE(blitter.Create(context, true));
    // Texture and target are both 16 x 8, so every pixel centre meets a texel centre: column 5
    // samples at 5.5 / 16, the middle of texel 5.
    blitter.BlitTexture(context, texture);
    EXPECT_EQ(ReadBound(*gl, 16, 8), pattern);

    blitter.Destroy(*gl);
    DestroySurface(target);
    DeleteTextureGLES(*gl, *state, texture);
}

TEST_F(TextureBlitterTest, RectangleBlitSetsItsUVsAndRestoresViewportAndScissor)
{
    const std::vector<uint8_t> pattern = CoordinatePattern(256, 256);
    const int32_t texture = MakeTexture(256, 256, pattern.data());
    RenderSurfaceGLES* target = MakeColorSurface(128, 128);
    manager->ActivateTarget(SetupOf(target));
    manager->FlushTarget();
    // Eight different numbers, so a restore that swaps fields or mixes up the two rectangles
    // shows.
    device->SetViewport(RectInt {1, 2, 3, 4});
    device->SetScissorRect(RectInt {5, 6, 7, 8});

    TextureBlitterGLES blitter;
    ASSERT_TRUE(blitter.Create(context, true));
    GLCallRecorder recorder(*gl);
    // Set after the recorder, which would otherwise put its own entry over the hook.
    gl->gl.glUniform4fv = &CaptureUniform4fv;
    // The UVs are the source rectangle divided by the texture size: 64 / 256 = 0.25, 32 / 256 =
    // 0.125 and 128 / 256 = 0.5 for both scales.
    blitter.BlitTextureRect(context, 256, 256, texture, 64, 32, 128, 128, 0, 0, 128, 128);
    EXPECT_FLOAT_EQ(s_LastUVOffsetAndScale[0], 0.25f);
    EXPECT_FLOAT_EQ(s_LastUVOffsetAndScale[1], 0.125f);
    EXPECT_FLOAT_EQ(s_LastUVOffsetAndScale[2], 0.5f);
    EXPECT_FLOAT_EQ(s_LastUVOffsetAndScale[3], 0.5f);
    EXPECT_EQ(device->GetViewport(), (RectInt {1, 2, 3, 4}));
    // The scissor was on with a 7 x 8 box, yet the whole 128 x 128 target has to be drawn. The
    // blit must lift it and then bring it back.
    EXPECT_TRUE(device->IsScissorEnabled());
    EXPECT_EQ(device->GetScissorRect(), (RectInt {5, 6, 7, 8}));

    // Texel (64 + x, 32 + y) lands on pixel (x, y).
    device->DisableScissor();
    const std::vector<uint8_t> drawn = ReadBound(*gl, 128, 128);
    for (int y : {0, 17, 127})
        for (int x : {0, 90, 127})
        {
            const uint8_t* p = &drawn[(size_t(y) * 128 + size_t(x)) * 4];
            // The largest values are 64 + 127 = 191 and 32 + 127 = 159, so the bytes do not wrap.
            EXPECT_EQ(p[0], uint8_t(64 + x)) << x << "," << y;
            EXPECT_EQ(p[1], uint8_t(32 + y)) << x << "," << y;
        }

    blitter.Destroy(*gl);
    DestroySurface(target);
    DeleteTextureGLES(*gl, *state, texture);
}

TEST_F(TextureBlitterTest, FirstCreateDecidesAlphaAndUnknownTexturesAreSkipped)
{
    const uint8_t halfAlpha[4] = {200, 100, 50, 128};
    const int32_t texture = MakeTexture(1, 1, halfAlpha);
    RenderSurfaceGLES* target = MakeColorSurface(4, 4);
    manager->ActivateTarget(SetupOf(target));
    manager->FlushTarget();

    TextureBlitterGLES blitter;
    ASSERT_TRUE(blitter.Create(context, false));
    const GLuint program = blitter.GetProgram();
    // A second Create succeeds without building anew. The program and its opaque output stay, so
    // the texel's alpha of 128 reads back as 255 although true is passed now.
    ASSERT_TRUE(blitter.Create(context, true));
    EXPECT_EQ(blitter.GetProgram(), program);
    blitter.BlitTexture(context, texture);
    EXPECT_EQ(ReadPixel(1, 1), (std::array<uint8_t, 4> {200, 100, 50, 255}));

    // Blue differs from the texel's colour, so a stray draw would show in the pixel as well as in
    // the count.
    ClearBound(0, 0, 1, 1);
    GLCallRecorder recorder(*gl);
    blitter.BlitTexture(context, texture + 1000);
    EXPECT_EQ(recorder.Counts().glDrawElements, 0);
    EXPECT_EQ(ReadPixel(1, 1), (std::array<uint8_t, 4> {0, 0, 255, 255}));

    blitter.Destroy(*gl);
    DestroySurface(target);
    DeleteTextureGLES(*gl, *state, texture);
}

TEST_F(TextureBlitterTest, CreateFailsWhenTheProgramDoesNotBuild)
{
    TextureBlitterGLES blitter;
    {
        // The inner scope matters: when the recorder goes, the real glShaderSource returns, and
        // the Create after the block can build.
        ConsoleCapture console;
        GLCallRecorder recorder(*gl);
        gl->gl.glShaderSource = &BreakShaderSource;
        EXPECT_FALSE(blitter.Create(context, true));
        EXPECT_EQ(blitter.GetProgram(), 0u);
        EXPECT_NE(console.Text().find("Shader compilation failed"), std::string::npos);
    }
    // A failed Create leaves the program at 0, so the same blitter can be tried again.
    EXPECT_TRUE(blitter.Create(context, true));
    EXPECT_NE(blitter.GetProgram(), 0u);
    blitter.Destroy(*gl);
}
