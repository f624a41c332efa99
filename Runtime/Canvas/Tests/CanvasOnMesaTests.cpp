/*
 * Builds one canvas batch from three tinted quads, copies its vertex and index bytes out, and
 * draws them with raw GL ES calls to check single pixels. The build needs no GL, so it comes
 * first, and the test skips afterwards if no context can be made. From there the order is fixed:
 * context, entry points, program, buffers, one draw per sub-batch, read-back, clean-up, context
 * destroyed. Each sub-batch supplies an index range, a base vertex and clip properties, which
 * become draw arguments, attribute offsets and uniforms.
 */
#include "Platform/GLContext/DriverLeakScope.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Canvas/Tests/CanvasDrawingTestSupport.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <GLES3/gl3.h>

// Batches built by the canvas, drawn on Mesa from their own vertex and index bytes with a
// shader that does what the UI shader does with the sub-batch's clip properties: the quads land
// on their pixels in their colours, and the clipped one only inside its rectangle.
namespace
{
// The member initialisers look the functions up when an object is made; the test constructs it
// once the context has been created. The members carry the GL names, so calls read gl.glClear and
// so on.
struct CanvasGL
{
// Stringizing keeps the member and the looked-up name the same: glFinish becomes a PFNGLFINISHPROC
// member filled from GetGLLibraryProcAddress("glFinish").
#define CANVAS_GL_ENTRY(name, type) type name = reinterpret_cast<type>(GetGLLibraryProcAddress(#name));
    CANVAS_GL_ENTRY(glCreateShader, PFNGLCREATESHADERPROC)
    CANVAS_GL_ENTRY(glShaderSource, PFNGLSHADERSOURCEPROC)
    CANVAS_GL_ENTRY(glCompileShader, PFNGLCOMPILESHADERPROC)
    CANVAS_GL_ENTRY(glCreateProgram, PFNGLCREATEPROGRAMPROC)
    CANVAS_GL_ENTRY(glAttachShader, PFNGLATTACHSHADERPROC)
    CANVAS_GL_ENTRY(glLinkProgram, PFNGLLINKPROGRAMPROC)
    CANVAS_GL_ENTRY(glUseProgram, PFNGLUSEPROGRAMPROC)
    CANVAS_GL_ENTRY(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)
    CANVAS_GL_ENTRY(glUniform1f, PFNGLUNIFORM1FPROC)
    CANVAS_GL_ENTRY(glUniform2f, PFNGLUNIFORM2FPROC)
    CANVAS_GL_ENTRY(glUniform4f, PFNGLUNIFORM4FPROC)
    CANVAS_GL_ENTRY(glDeleteShader, PFNGLDELETESHADERPROC)
    CANVAS_GL_ENTRY(glDeleteProgram, PFNGLDELETEPROGRAMPROC)
    CANVAS_GL_ENTRY(glGenBuffers, PFNGLGENBUFFERSPROC)
    CANVAS_GL_ENTRY(glBindBuffer, PFNGLBINDBUFFERPROC)
    CANVAS_GL_ENTRY(glBufferData, PFNGLBUFFERDATAPROC)
    CANVAS_GL_ENTRY(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)
    CANVAS_GL_ENTRY(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)
    CANVAS_GL_ENTRY(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)
    CANVAS_GL_ENTRY(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)
    CANVAS_GL_ENTRY(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)
    CANVAS_GL_ENTRY(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)
    CANVAS_GL_ENTRY(glViewport, PFNGLVIEWPORTPROC)
    CANVAS_GL_ENTRY(glClearColor, PFNGLCLEARCOLORPROC)
    CANVAS_GL_ENTRY(glClear, PFNGLCLEARPROC)
    CANVAS_GL_ENTRY(glDrawElements, PFNGLDRAWELEMENTSPROC)
    CANVAS_GL_ENTRY(glReadPixels, PFNGLREADPIXELSPROC)
    CANVAS_GL_ENTRY(glFinish, PFNGLFINISHPROC)
#undef CANVAS_GL_ENTRY
};

GLuint CompileCanvasStage(CanvasGL& gl, GLenum stage, const char* source)
{
    const GLuint shader = gl.glCreateShader(stage);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

const char* const kCanvasVertexSource = "#version 300 es\n"
                                        "layout(location = 0) in vec3 position;\n"
                                        "layout(location = 1) in vec4 color;\n"
                                        "uniform vec2 screen;\n"
                                        "out vec2 canvasPosition;\n"
                                        "out vec4 tint;\n"
                                        "void main() {\n"
                                        "  canvasPosition = position.xy;\n"
                                        "  tint = color;\n"
                                        "  gl_Position = vec4(position.xy / screen * 2.0 - 1.0, 0.0, 1.0);\n"
                                        "}\n";
// The minimum edges are inclusive and the maximum edges exclusive. clipRect holds two corners
// here, not a corner and a size.
const char* const kCanvasFragmentSource = "#version 300 es\n"
                                          "precision highp float;\n"
                                          "in vec2 canvasPosition;\n"
                                          "in vec4 tint;\n"
                                          "uniform vec4 clipRect;\n"
                                          "uniform float useClipRect;\n"
                                          "out vec4 result;\n"
                                          "void main() {\n"
                                          "  bvec4 inside = bvec4(canvasPosition.x >= clipRect.x, canvasPosition.y >= clipRect.y,\n"
                                          "    canvasPosition.x < clipRect.z, canvasPosition.y < clipRect.w);\n"
                                          "  if (useClipRect > 0.5 && !all(inside)) discard;\n"
                                          "  result = tint;\n"
                                          "}\n";

using CanvasOnMesaTest = CanvasDrawingTest;

TEST_F(CanvasOnMesaTest, ColouredQuadsOneOfThemClippedLandOnTheirPixels)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    // The shader outputs the vertex colour and has no tint uniform, so a red pixel shows that the
    // build wrote the entry's colour into the vertices. White vertices keep that colour unmixed.
    Mesh& quad = MakeQuads(1, false, &white);
    const int32_t material = MakeMaterial().GetInstanceID();
    AddEntry(quad, material, Placed(10, 10, 20, 20), 1).color = Vector4f(1, 0, 0, 1);
    AddEntry(quad, material, Placed(50, 10, 20, 20), 2).color = Vector4f(0, 1, 0, 1);
    m_Entries.back().clipped = true;
    // This is x, y, width, height, while the shader compares with corners, so the property sheet
    // has to carry (50, 10, 60, 30). Passing the size through as a corner would test x < 10 and
    // discard the whole quad.
    m_Entries.back().clipRect = Vector4f(50, 10, 10, 20);
    AddEntry(quad, material, Placed(10, 40, 20, 20), 1).color = Vector4f(0, 0, 1, 1);
    UI::CanvasBatchData data;
    Build(data);
    // The draw loop below reads command 0 alone, so a second command would go undrawn.
    ASSERT_EQ(data.GetDrawCommands().size(), 1u);
    const std::vector<uint8_t> vertices = VertexBytes(data);
    const std::vector<uint8_t> indices = IndexBytes(data);

    DriverLeakScope driver;
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
    CanvasGL gl;
    ASSERT_NE(gl.glDrawElements, nullptr);
    const GLuint vertex = CompileCanvasStage(gl, GL_VERTEX_SHADER, kCanvasVertexSource);
    const GLuint fragment = CompileCanvasStage(gl, GL_FRAGMENT_SHADER, kCanvasFragmentSource);
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    gl.glUseProgram(program);
    const int width = GetMasterBackBufferWidthGLES(), height = GetMasterBackBufferHeightGLES();
    // The probes reach x = 65 and y = 50; in a smaller buffer the pixel lookup would hit the wrong
    // row or run past the end.
    ASSERT_GE(width, 80);
    ASSERT_GE(height, 70);
    gl.glUniform2f(gl.glGetUniformLocation(program, "screen"), float(width), float(height));

    GLuint vao = 0, buffers[2] = {};
    gl.glGenVertexArrays(1, &vao);
    // The vertex array is bound first because it records the index buffer binding and the
    // attribute setup that follow.
    gl.glBindVertexArray(vao);
    gl.glGenBuffers(2, buffers);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size()), vertices.data(), GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size()), indices.data(), GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glViewport(0, 0, width, height);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);

    int32_t useClipID = FastPropertyName::kInvalid;
    int32_t clipRectID = FastPropertyName::kInvalid;
    FastPropertyName::Init(useClipID, "_UseClipRect");
    FastPropertyName::Init(clipRectID, "_ClipRect");
    const UI::CanvasDrawCommand& command = data.GetDrawCommands()[0];
    for (int32_t s = 0; s < command.subBatchCount; ++s)
    {
        const UI::CanvasSubBatch& subBatch = data.GetSubBatches()[size_t(command.firstSubBatch + s)];
        const ShaderPropertySheet& sheet = *subBatch.properties;
        const Vector4f clip = sheet.GetVector(sheet.FindVector(clipRectID));
        gl.glUniform1f(gl.glGetUniformLocation(program, "useClipRect"), sheet.GetFloat(sheet.FindFloat(useClipID)));
        gl.glUniform4f(gl.glGetUniformLocation(program, "clipRect"), clip.x, clip.y, clip.z, clip.w);
        // The base vertex as the attribute offset: indices count from the sub-batch's first vertex.
        const uintptr_t base = uintptr_t(subBatch.range.baseVertex) * 60;
        // Attribute pointers take effect per sub-batch, since the offset changes: base vertex 4
        // gives 4 * 60 = 240 for the position and 264 for the colour. The call also latches the
        // buffer bound to GL_ARRAY_BUFFER.
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 60, reinterpret_cast<const void*>(base));
        // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
        gl.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 60, reinterpret_cast<const void*>(base + 24));
        // With an index buffer bound, the last argument is a byte offset into it; firstIndexByte
        // is already in bytes and is not scaled by the index size.
        gl.glDrawElements(GL_TRIANGLES, subBatch.range.indexCount, GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(uintptr_t(subBatch.range.firstIndexByte)));
    }
    // Four bytes per pixel make each row a multiple of 4, so the default pack alignment adds no
    // padding and rows are exactly width * 4 bytes apart.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    auto pixel = [&](int x, int y) {
        const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return std::vector<int> {p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(20, 20), (std::vector<int> {255, 0, 0})) << "red quad";
    EXPECT_EQ(pixel(55, 20), (std::vector<int> {0, 255, 0})) << "green quad inside its clip";
    // The pixel at 65 lies past the clip's right edge at 60, so the clear colour must still be
    // there.
    EXPECT_EQ(pixel(65, 20), (std::vector<int> {0, 0, 0})) << "green quad outside its clip";
    EXPECT_EQ(pixel(20, 50), (std::vector<int> {0, 0, 255})) << "blue quad";
    EXPECT_EQ(pixel(40, 20), (std::vector<int> {0, 0, 0})) << "between the quads";

    gl.glDeleteBuffers(2, buffers);
    gl.glDeleteVertexArrays(1, &vao);
    // The program is still current, so GL only marks it for deletion, and its attached shaders
    // with it. They go when the program stops being in use, at the latest with the context.
    gl.glDeleteProgram(program);
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    gl.glFinish();
    DestroyMasterGraphicsContext();
}
} // namespace
