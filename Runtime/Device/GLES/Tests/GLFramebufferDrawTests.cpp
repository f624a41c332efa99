/*
 * Clears, draws, blits, deletes framebuffers and sets labels through GLInterfaceGLES on a live
 * context, then judges the result by the pixel at the centre of the back buffer, by the calls
 * GLCallRecorder counted, or by asking GL for its state. Flags in caps are switched between calls
 * to send the same method down its supported and unsupported paths. A recorder counts from its
 * creation on, so where it is created decides which calls a check covers.
 */
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include "Platform/GLContext/GLContext.h"

#include <array>

namespace
{
// Reads from whatever framebuffer is bound for reading, at a position computed from the back
// buffer's size, so the back buffer has to be bound there. glReadPixels waits for earlier drawing,
// so no flush is needed first.
std::array<uint8_t, 4> ReadCentrePixel(GLInterfaceGLES& gl)
{
    std::array<uint8_t, 4> pixel = {};
    gl.gl.glReadPixels(GetMasterBackBufferWidthGLES() / 2, GetMasterBackBufferHeightGLES() / 2, 1, 1, GL_RGBA,
        GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// A program drawing each vertex's colour, with position at attribute 0 and colour at 1.
GLuint MakeColourProgram(GLInterfaceGLES& gl)
{
    GLuint vertex = gl.CompileShader(0, "#version 300 es\n"
                                        "layout(location = 0) in vec2 position;\n"
                                        "layout(location = 1) in vec4 colour;\n"
                                        "out vec4 vColour;\n"
                                        "void main() { vColour = colour; gl_Position = vec4(position, 0.0, 1.0); }\n");
    GLuint fragment = gl.CompileShader(4, "#version 300 es\n"
                                          "precision mediump float;\n"
                                          "in vec4 vColour;\n"
                                          "out vec4 result;\n"
                                          "void main() { result = vColour; }\n");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(gl.CheckShaderCompiled(vertex));
    EXPECT_TRUE(gl.CheckShaderCompiled(fragment));
    GLuint program = gl.CreateProgram(vertex, 0, 0, 0, fragment);
    gl.LinkProgram(program);
    EXPECT_TRUE(gl.CheckProgramLinked(program));
    // The linked program keeps its executable, so the shader objects can go now; the caller has
    // just the program to delete.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    return program;
}

// Interleaved layout of 12 bytes: the two floats take bytes 0-7 and the colour bytes 8-11. The
// stride and the offset 8 given to SetVertexAttribute depend on this order.
struct Vertex
{
    float x, y;
    uint8_t r, g, b, a;
};
} // namespace

TEST_F(GLInterfaceLevel2Test, ClearReadsBackItsColourAndNoBitsMakeNoCall)
{
    GLCallRecorder recorder(*gl);
    const float colour[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    // An empty mask must return before any state is set, so even the clear colour and stencil
    // calls are absent from the total.
    gl->ClearTargets(0, colour, 0, 1.0f);
    EXPECT_EQ(recorder.Total(), 0);
    // Each of the three buffers is given a value, yet a single glClear has to cover them all.
    gl->ClearTargets(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, colour, 3, 0.5f);
    EXPECT_EQ(recorder.Counts().glClear, 1);
    EXPECT_EQ(recorder.Counts().glClearDepthf, 1);
    EXPECT_EQ(recorder.Counts().glClearStencil, 1);
    EXPECT_EQ(ReadCentrePixel(*gl), (std::array<uint8_t, 4> {255, 0, 255, 255}));
    // The counters still include everything since the top of the test, so this also shows that the
    // clears caused no flush or finish.
    gl->SubmitCommands(7);
    EXPECT_EQ(recorder.Counts().glFlush + recorder.Counts().glFinish, 0);
}

// Draws indices 0, 1, 2 with base vertex 5. With support the vertices fetched are 5, 6 and 7,
// giving green; without it the 5 is ignored and vertices 0, 1 and 2 give red. The centre pixel
// therefore tells which path ran.
TEST_F(GLInterfaceLevel2Test, BaseVertexIsDroppedWithoutBaseVertexSupport)
{
    // Vertices 0-2 cover the screen in red, vertices 5-7 in green.
    const Vertex vertices[8] = {{-1, -1, 255, 0, 0, 255}, {3, -1, 255, 0, 0, 255}, {-1, 3, 255, 0, 0, 255}, {},
        {}, {-1, -1, 0, 255, 0, 255}, {3, -1, 0, 255, 0, 255}, {-1, 3, 0, 255, 0, 255}};
    const uint16_t indices[3] = {0, 1, 2};
    GLuint program = MakeColourProgram(*gl);
    GLuint vertexArray = gl->GenVertexArray();
    // The element buffer binding and the attribute settings belong to the bound vertex array in ES
    // 3, so it has to be bound before them.
    gl->BindVertexArray(vertexArray);
    GLuint vertexBuffer = gl->CreateBuffer(1, sizeof(vertices), vertices, GL_STATIC_DRAW);
    GLuint indexBuffer = 0;
    gl->gl.glGenBuffers(1, &indexBuffer);
    // glBufferData fills the buffer bound to the target, so this bind must come before the upload.
    gl->BindElementArrayBuffer(indexBuffer);
    gl->gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    gl->SetVertexAttribute(0, vertexBuffer, 0, 2, 0, sizeof(Vertex), 0);
    gl->SetVertexAttribute(1, vertexBuffer, 1, 4, 2, sizeof(Vertex), 8);
    gl->UseProgram(program);
    gl->SetCullMode(0);
    // The second case really calls glDrawElementsBaseVertex, so the context must support it before
    // the flag is forced either way.
    ASSERT_TRUE(caps.gl.hasBaseVertex);

    struct Case
    {
        bool hasBaseVertex;
        std::array<uint8_t, 4> expected;
    } cases[] = {{false, {255, 0, 0, 255}}, {true, {0, 255, 0, 255}}};
    for (const Case& c : cases)
    {
        // The draw looks at this flag when it is called. The case with true comes last, which
        // leaves the flag as the assertion above found it.
        caps.gl.hasBaseVertex = c.hasBaseVertex;
        const float black[4] = {0, 0, 0, 1};
        gl->ClearTargets(GL_COLOR_BUFFER_BIT, black, 0, 1.0f);
        GLCallRecorder recorder(*gl);
        gl->DrawElements(0, 0, 3, 5, 1);
        EXPECT_EQ(recorder.Counts().glDrawElementsBaseVertex, c.hasBaseVertex ? 1 : 0);
        EXPECT_EQ(ReadCentrePixel(*gl), c.expected) << "base vertex support " << c.hasBaseVertex;
    }

    GLCallRecorder recorder(*gl);
    recorder.CheckErrors(true);
    // An instance count of 2 takes the instanced call, while counts of 1 and 0 both end in plain
    // glDrawArrays, hence two of those and no glDrawArraysInstanced.
    gl->DrawElements(0, 0, 3, 0, 2);
    gl->DrawArrays(0, 0, 3, 1);
    gl->DrawArrays(0, 0, 3, 0);
    EXPECT_EQ(recorder.Counts().glDrawElementsInstanced, 1);
    EXPECT_EQ(recorder.Counts().glDrawArrays, 2);
    EXPECT_EQ(recorder.Counts().glDrawArraysInstanced, 0);
    EXPECT_EQ(recorder.Errors().size(), 0u);

    gl->DeleteProgram(program);
    gl->DeleteBuffer(vertexBuffer);
    gl->DeleteBuffer(indexBuffer);
    gl->DeleteVertexArray(vertexArray);
}

TEST_F(GLInterfaceLevel2Test, FramebufferChecksDeletionsAndBlits)
{
    GLuint incomplete = gl->GenFramebuffer();
    // A generated name becomes a framebuffer object when it is first bound. With nothing attached
    // it is incomplete, which the check below has to report.
    gl->BindFramebuffer(0, incomplete);
    gl->BindFramebuffer(0, 0);
    EXPECT_FALSE(gl->CheckFramebuffer(incomplete));
    // CheckFramebuffer is given a name that is not bound, and must leave both the tracked binding
    // and GL's own at 0.
    EXPECT_EQ(gl->BoundFramebuffer(0), 0u);
    EXPECT_EQ(gl->GetInteger(GL_DRAW_FRAMEBUFFER_BINDING), 0);

    // A complete framebuffer with a colour texture, bound in both slots, deleted with itself as
    // replacement: framebuffer 0 stays bound in both.
    GLuint texture = gl->CreateTexture(2, 3, 1, 32, 32, 1);
    GLuint framebuffer = gl->GenFramebuffer();
    gl->BindFramebuffer(0, framebuffer);
    // Attaches to the framebuffer in the draw slot, so it relies on the bind just above.
    gl->gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    EXPECT_TRUE(gl->CheckFramebuffer(framebuffer));
    const float green[4] = {0, 1, 0, 1};
    gl->ClearTargets(GL_COLOR_BUFFER_BIT, green, 0, 1.0f);

    // Blit it onto the back buffer with read selector 1: no read-buffer calls.
    gl->BindFramebuffer(0, 0);
    const float black[4] = {0, 0, 0, 1};
    // Black first, so that green at the centre cannot be left over from earlier drawing.
    gl->ClearTargets(GL_COLOR_BUFFER_BIT, black, 0, 1.0f);
    {
        GLCallRecorder recorder(*gl);
        // The 32x32 target starts 16 pixels before the centre on both axes, so it contains the
        // pixel read back. At a width of 256 it spans 112 to 143, and the centre is 128.
        gl->BlitFramebuffer(framebuffer, 1, 0, 0, 0, GetMasterBackBufferWidthGLES() / 2 - 16,
            GetMasterBackBufferHeightGLES() / 2 - 16, 32, 32, 0);
        EXPECT_EQ(recorder.Counts().glReadBuffer, 0);
        EXPECT_EQ(recorder.Counts().glBlitFramebuffer, 1);
    }
    EXPECT_EQ(ReadCentrePixel(*gl), (std::array<uint8_t, 4> {0, 255, 0, 255}));
    EXPECT_EQ(gl->BoundFramebuffer(0), 0u);

    gl->BindFramebuffer(1, framebuffer);
    gl->BindFramebuffer(0, framebuffer);
    gl->DeleteFramebuffer(framebuffer, framebuffer);
    EXPECT_EQ(framebuffer, kGLNoName);
    EXPECT_EQ(gl->BoundFramebuffer(0), 0u);
    EXPECT_EQ(gl->BoundFramebuffer(1), 0u);
    EXPECT_EQ(gl->GetInteger(GL_READ_FRAMEBUFFER_BINDING), 0);
    gl->DeleteFramebuffer(incomplete, 0);
    gl->DeleteTexture(texture);

    // Both slots are back at framebuffer 0 here, so these are the back buffer's bits.
    const FramebufferBitsGLES bits = gl->ReadFramebufferBits();
    EXPECT_EQ(bits.red, 8);
    EXPECT_EQ(bits.depth, 24);
    EXPECT_EQ(bits.stencil, 8);
}

TEST_F(GLInterfaceLevel2Test, LabelsReachGLOnlyWithDebugLabels)
{
    ASSERT_TRUE(caps.gl.hasDebugLabels);
    GLuint texture = gl->CreateTexture(2, 3, 1, 4, 4, 1);
    // The length is passed explicitly: "sprite atlas" has 12 characters without the terminator.
    gl->SetObjectLabel(8, texture, 12, "sprite atlas");
    char label[32] = {};
    GLsizei length = 0;
    gl->GetObjectLabel(8, texture, sizeof(label), &length, label);
    EXPECT_STREQ(label, "sprite atlas");

    caps.gl.hasDebugLabels = false;
    // Created after the texture and checked before its deletion, so the total covers just the two
    // label calls.
    GLCallRecorder recorder(*gl);
    gl->SetObjectLabel(8, texture, 5, "other");
    gl->GetObjectLabel(8, texture, sizeof(label), &length, label);
    EXPECT_EQ(recorder.Total(), 0);
    gl->DeleteTexture(texture);
}
