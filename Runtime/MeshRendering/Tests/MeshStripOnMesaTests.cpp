/*
 * Draws one indexed strip twice through a live GL ES context, first as GL_TRIANGLE_STRIP and then
 * as the triangle list Mesh::ConvertIndicesForDevice makes of it, and compares the frames byte for
 * byte. The geometry, program and vertex array are set up once, so between two frames only the
 * index data and draw mode differ. The comparison runs under both front-face settings with back
 * faces culled, which makes a wrongly wound triangle visible as missing or extra pixels. The order
 * matters: context first, then the entry points, then the drawing, and the GL objects go before
 * the context does.
 */
#include "Platform/GLContext/DriverLeakScope.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/MeshRendering/Mesh.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <vector>

// The triangle list an index upload makes of a strip, drawn on Mesa with back faces culled,
// gives the frame the GPU's own GL_TRIANGLE_STRIP gives: same triangles, same winding.
namespace
{
// GL functions held as members, so the test calls them as gl.glName. Constructing the struct
// performs the lookups.
struct StripGL
{
// Each use becomes a member with a default initialiser; #name turns the member's own name into the
// string looked up, so the two cannot differ.
#define STRIP_GL_ENTRY(name, type) type name = reinterpret_cast<type>(GetGLLibraryProcAddress(#name));
    STRIP_GL_ENTRY(glCreateShader, PFNGLCREATESHADERPROC)
    STRIP_GL_ENTRY(glShaderSource, PFNGLSHADERSOURCEPROC)
    STRIP_GL_ENTRY(glCompileShader, PFNGLCOMPILESHADERPROC)
    STRIP_GL_ENTRY(glCreateProgram, PFNGLCREATEPROGRAMPROC)
    STRIP_GL_ENTRY(glAttachShader, PFNGLATTACHSHADERPROC)
    STRIP_GL_ENTRY(glLinkProgram, PFNGLLINKPROGRAMPROC)
    STRIP_GL_ENTRY(glUseProgram, PFNGLUSEPROGRAMPROC)
    STRIP_GL_ENTRY(glDeleteShader, PFNGLDELETESHADERPROC)
    STRIP_GL_ENTRY(glDeleteProgram, PFNGLDELETEPROGRAMPROC)
    STRIP_GL_ENTRY(glGenBuffers, PFNGLGENBUFFERSPROC)
    STRIP_GL_ENTRY(glBindBuffer, PFNGLBINDBUFFERPROC)
    STRIP_GL_ENTRY(glBufferData, PFNGLBUFFERDATAPROC)
    STRIP_GL_ENTRY(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)
    STRIP_GL_ENTRY(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)
    STRIP_GL_ENTRY(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)
    STRIP_GL_ENTRY(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)
    STRIP_GL_ENTRY(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)
    STRIP_GL_ENTRY(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)
    STRIP_GL_ENTRY(glEnable, PFNGLENABLEPROC)
    STRIP_GL_ENTRY(glDisable, PFNGLDISABLEPROC)
    STRIP_GL_ENTRY(glCullFace, PFNGLCULLFACEPROC)
    STRIP_GL_ENTRY(glFrontFace, PFNGLFRONTFACEPROC)
    STRIP_GL_ENTRY(glViewport, PFNGLVIEWPORTPROC)
    STRIP_GL_ENTRY(glClearColor, PFNGLCLEARCOLORPROC)
    STRIP_GL_ENTRY(glClear, PFNGLCLEARPROC)
    STRIP_GL_ENTRY(glDrawElements, PFNGLDRAWELEMENTSPROC)
    STRIP_GL_ENTRY(glReadPixels, PFNGLREADPIXELSPROC)
    STRIP_GL_ENTRY(glFinish, PFNGLFINISHPROC)
#undef STRIP_GL_ENTRY
};

// The null length array tells GL that the source is null-terminated. The caller owns the shader
// and deletes it at the end.
GLuint Compile(StripGL& gl, GLenum stage, const char* source)
{
    const GLuint shader = gl.glCreateShader(stage);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    return shader;
}
} // namespace

TEST(MeshStripOnMesa, TheConvertedListDrawsTheStripsFrameWithCulling)
{
    // Declared first and so destroyed last: its scope encloses context creation, drawing and
    // teardown, and the early return of the skip as well.
    DriverLeakScope driver;
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
    StripGL gl;
    ASSERT_NE(gl.glDrawElements, nullptr);
    const GLuint vertex = Compile(gl, GL_VERTEX_SHADER,
        "#version 300 es\nlayout(location = 0) in vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n");
    const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER,
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0, 0.5, 0.25, 1.0); }\n");
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    gl.glUseProgram(program);

    // A zigzag of eight points with a repeated index in the middle: degenerate triangles and
    // triangles at odd positions, some facing away once the strip turns.
    const float points[] = {-0.9f, -0.5f, -0.9f, 0.5f, -0.4f, -0.5f, -0.4f, 0.6f, 0.1f, -0.4f, 0.2f, 0.7f, 0.6f, -0.6f,
        0.9f, 0.3f};
    // Windows of three: 012, 123, 233, 334, 345, 456, 567, 675. The third and fourth repeat index
    // 3 and have no area. A strip reverses every odd window, so the last one is wound 7, 6, 5, the
    // opposite of 5, 6, 7 just before it: whichever face is culled, one of the two stays.
    const std::vector<uint16_t> strip = {0, 1, 2, 3, 3, 4, 5, 6, 7, 5};
    dynamic_array<SubMesh> subMeshes;
    subMeshes.push_back(SubMesh());
    subMeshes[0].topology = kMeshTopologyTriangleStrip;
    subMeshes[0].indexCount = uint32_t(strip.size());
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    indices.assign(strip.begin(), strip.end());
    Mesh::ConvertIndicesForDevice(subMeshes, indices);
    // The conversion appends its triangles behind the strip's own ten indices, so the list begins
    // at element 10.
    const std::vector<uint16_t> list(indices.begin() + std::ptrdiff_t(strip.size()), indices.end());
    ASSERT_FALSE(list.empty());

    GLuint vao = 0, buffers[2] = {};
    gl.glGenVertexArrays(1, &vao);
    gl.glBindVertexArray(vao);
    gl.glGenBuffers(2, buffers);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(points), points, GL_STATIC_DRAW);
    // The stride of 8 bytes is two floats; the null pointer means offset 0 in the bound array
    // buffer.
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    gl.glEnableVertexAttribArray(0);
    // This binding stays in the vertex array object, so the uploads in frame() go to buffers[1].
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    const int width = GetMasterBackBufferWidthGLES(), height = GetMasterBackBufferHeightGLES();
    gl.glViewport(0, 0, width, height);
    gl.glEnable(GL_CULL_FACE);
    gl.glCullFace(GL_BACK);

    // Uploads the given indices, clears to black, draws and reads the whole back buffer as RGBA
    // bytes.
    auto frame = [&](GLenum mode, const std::vector<uint16_t>& drawn)
    {
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(drawn.size() * 2), drawn.data(), GL_STATIC_DRAW);
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glDrawElements(mode, GLsizei(drawn.size()), GL_UNSIGNED_SHORT, nullptr);
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    // What one setting culls the other shows, so both together check triangles facing either way.
    for (GLenum front : {GLenum(GL_CCW), GLenum(GL_CW)})
    {
        gl.glFrontFace(front);
        const std::vector<uint8_t> fromStrip = frame(GL_TRIANGLE_STRIP, strip);
        const std::vector<uint8_t> fromList = frame(GL_TRIANGLES, list);
        size_t lit = 0;
        // The shader writes red 1 and the clear writes red 0, so a non-zero first byte marks a
        // covered pixel. Without this count two black frames would pass as equal.
        for (size_t i = 0; i < fromStrip.size(); i += 4)
            lit += fromStrip[i] != 0 ? 1 : 0;
        EXPECT_GT(lit, 0u) << "front face " << front;
        EXPECT_EQ(fromStrip, fromList) << "front face " << front;
    }

    gl.glDisable(GL_CULL_FACE);
    gl.glDeleteBuffers(2, buffers);
    gl.glDeleteVertexArrays(1, &vao);
    gl.glDeleteProgram(program);
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    gl.glFinish();
    DestroyMasterGraphicsContext();
}
