// A GUI box drawn on Mesa with the transform and clip matrix the clip stack sets during a repaint
// and the 16 x 16 clip texture, by a shader that does what the GUI clip shader does: the box lands
// on its pixels, the camera's colour stays around it, and its group's clip cuts it.
#include "Platform/GLContext/DriverLeakScope.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/Tests/IMGUITestSupport.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <GLES3/gl3.h>

#include <memory>

namespace
{
// GL entry points, looked up as the object is constructed, so it must be created after the
// context.
struct GUIGL
{
// The member's name doubles as the string that is looked up, so it has to be the exact GL function
// name.
#define GUI_GL_ENTRY(name, type) type name = reinterpret_cast<type>(GetGLLibraryProcAddress(#name));
    GUI_GL_ENTRY(glCreateShader, PFNGLCREATESHADERPROC)
    GUI_GL_ENTRY(glShaderSource, PFNGLSHADERSOURCEPROC)
    GUI_GL_ENTRY(glCompileShader, PFNGLCOMPILESHADERPROC)
    GUI_GL_ENTRY(glCreateProgram, PFNGLCREATEPROGRAMPROC)
    GUI_GL_ENTRY(glAttachShader, PFNGLATTACHSHADERPROC)
    GUI_GL_ENTRY(glLinkProgram, PFNGLLINKPROGRAMPROC)
    GUI_GL_ENTRY(glUseProgram, PFNGLUSEPROGRAMPROC)
    GUI_GL_ENTRY(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)
    GUI_GL_ENTRY(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)
    GUI_GL_ENTRY(glUniform1i, PFNGLUNIFORM1IPROC)
    GUI_GL_ENTRY(glUniform4f, PFNGLUNIFORM4FPROC)
    GUI_GL_ENTRY(glDeleteShader, PFNGLDELETESHADERPROC)
    GUI_GL_ENTRY(glDeleteProgram, PFNGLDELETEPROGRAMPROC)
    GUI_GL_ENTRY(glGenBuffers, PFNGLGENBUFFERSPROC)
    GUI_GL_ENTRY(glBindBuffer, PFNGLBINDBUFFERPROC)
    GUI_GL_ENTRY(glBufferData, PFNGLBUFFERDATAPROC)
    GUI_GL_ENTRY(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)
    GUI_GL_ENTRY(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)
    GUI_GL_ENTRY(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)
    GUI_GL_ENTRY(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)
    GUI_GL_ENTRY(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)
    GUI_GL_ENTRY(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)
    GUI_GL_ENTRY(glGenTextures, PFNGLGENTEXTURESPROC)
    GUI_GL_ENTRY(glBindTexture, PFNGLBINDTEXTUREPROC)
    GUI_GL_ENTRY(glTexImage2D, PFNGLTEXIMAGE2DPROC)
    GUI_GL_ENTRY(glTexParameteri, PFNGLTEXPARAMETERIPROC)
    GUI_GL_ENTRY(glDeleteTextures, PFNGLDELETETEXTURESPROC)
    GUI_GL_ENTRY(glPixelStorei, PFNGLPIXELSTOREIPROC)
    GUI_GL_ENTRY(glEnable, PFNGLENABLEPROC)
    GUI_GL_ENTRY(glBlendFunc, PFNGLBLENDFUNCPROC)
    GUI_GL_ENTRY(glViewport, PFNGLVIEWPORTPROC)
    GUI_GL_ENTRY(glClearColor, PFNGLCLEARCOLORPROC)
    GUI_GL_ENTRY(glClear, PFNGLCLEARPROC)
    GUI_GL_ENTRY(glDrawArrays, PFNGLDRAWARRAYSPROC)
    GUI_GL_ENTRY(glReadPixels, PFNGLREADPIXELSPROC)
    GUI_GL_ENTRY(glFinish, PFNGLFINISHPROC)
#undef GUI_GL_ENTRY
};

// The position, in the group's coordinates, is used twice: mvp takes it to the screen and
// clipMatrix to a place in the clip texture.
const char* const kGUIVertexSource = "#version 300 es\n"
                                     "layout(location = 0) in vec2 position;\n"
                                     "uniform mat4 mvp;\n"
                                     "uniform mat4 clipMatrix;\n"
                                     "out vec2 clipUV;\n"
                                     "void main() {\n"
                                     "  clipUV = (clipMatrix * vec4(position, 0.0, 1.0)).xy;\n"
                                     "  gl_Position = mvp * vec4(position, 0.0, 1.0);\n"
                                     "}\n";
// The clip texture scales only the alpha, so a fragment outside the clip is still produced but
// blends to nothing.
const char* const kGUIFragmentSource
    = "#version 300 es\n"
      "precision highp float;\n"
      "uniform sampler2D clipTexture;\n"
      "uniform vec4 tint;\n"
      "in vec2 clipUV;\n"
      "out vec4 result;\n"
      "void main() { result = vec4(tint.rgb, tint.a * texture(clipTexture, clipUV).a); }\n";

// The caller owns the returned shader and deletes it. The null length makes GL read the source up
// to its terminating zero.
GLuint CompileGUIStage(GUIGL& gl, GLenum stage, const char* source)
{
    const GLuint shader = gl.glCreateShader(stage);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

// Reports the size of the real back buffer to the code under test, so that its projection and the
// viewport used later agree.
class SizedScreen : public ScreenManager
{
public:
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    int width = 0;
    int height = 0;
};

class ProjectionDevice : public RecordingGfxDevice
{
public:
    ProjectionDevice()
        : RecordingGfxDevice(8)
    {
    }
    // Keeps a copy of the latest projection and still passes it on, so the base class goes on
    // recording.
    void SetProjectionMatrix(const Matrix4x4f& matrix) override
    {
        projection = matrix;
        RecordingGfxDevice::SetProjectionMatrix(matrix);
    }
    Matrix4x4f projection;
};

using GUIClipOnMesa = IMGUITest;

TEST_F(GUIClipOnMesa, ABoxInAGroupLandsOnItsPixelsAndIsCutByTheGroup)
{
    DriverLeakScope driver;
    // A machine without a usable GL context skips the test instead of failing it.
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
    GUIGL gl;
    ASSERT_NE(gl.glDrawArrays, nullptr);
    const int width = GetMasterBackBufferWidthGLES(), height = GetMasterBackBufferHeightGLES();
    // Pixels up to x 81 and y 61 are read back below, so the buffer must be larger than that.
    ASSERT_GE(width, 160);
    ASSERT_GE(height, 80);

    SizedScreen screen;
    screen.width = width;
    screen.height = height;
    // The screen manager, the half-texel flag and the device are global: each is saved here and
    // put back once the matrices have been taken.
    ScreenManager* savedScreen = GetScreenManagerPtr();
    SetScreenManager(&screen);
    const bool savedHalfTexel = GetGraphicsCaps().usesHalfTexelOffset;
    // GL pixel centres lie at .5, so edges on whole numbers already cover whole pixels and need no
    // half-texel shift.
    GetGraphicsCaps().usesHalfTexelOffset = false;
    auto device = std::make_unique<ProjectionDevice>();
    GfxDevice* savedDevice = GetGfxDevice();
    // The device must be in place before the pass begins, because the clip stack sends its
    // matrices to the current one.
    SetGfxDevice(device.get());

    // The group starts at x 20 and is 60 wide: the box at (10, 10, 100, 50) inside it covers
    // screen x 30..80 before the cut at the group's right edge, 80.
    DisplayGUIState& state = GetDisplayGUIState(0);
    GUIEvent& event = state.GetEvent();
    // Has to be set before BeginPass: the matrices are sent during a repaint.
    event.type = kGUIRepaint;
    state.clipStack.BeginPass(event);
    state.clipStack.Push(event, Rectf(20, 0, 60, 200), Vector2f(0, 0), Vector2f(0, 0), false);
    // Copied while the group is still on the stack, as Pop goes back to the outer clip. The shader
    // gets no separate model matrix, so this one has to hold the group's offset: local x 10 lands
    // on screen x 30.
    const Matrix4x4f projection = device->projection;
    int clipIndex = -1;
    ASSERT_TRUE(FindBuiltinMatrix("_GUIClipTextureMatrix", clipIndex));
    const Matrix4x4f clipMatrix = device->GetBuiltinParams().matrices[clipIndex];
    // Whole numbers come through snapping unchanged, so the box stays at local x 10 to 110 and y
    // 10 to 60.
    const Rectf box = SnapStyleRect(GUIStyle {}, Rectf(10, 10, 100, 50));
    state.clipStack.Pop(event);
    state.clipStack.EndPass(event);
    SetGfxDevice(savedDevice);
    GetGraphicsCaps().usesHalfTexelOffset = savedHalfTexel;
    SetScreenManager(savedScreen);

    const GLuint vertex = CompileGUIStage(gl, GL_VERTEX_SHADER, kGUIVertexSource);
    const GLuint fragment = CompileGUIStage(gl, GL_FRAGMENT_SHADER, kGUIFragmentSource);
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    gl.glUseProgram(program);
    // Uniforms go to the program in use, so glUseProgram comes first. GL_FALSE passes m_Data as it
    // is, in GL's column-major order.
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "mvp"), 1, GL_FALSE, projection.m_Data);
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "clipMatrix"), 1, GL_FALSE, clipMatrix.m_Data);
    gl.glUniform4f(gl.glGetUniformLocation(program, "tint"), 1.0f, 0.0f, 0.0f, 1.0f);
    // Texture unit 0 is the active one by default, so the glBindTexture call below binds to the
    // unit this sampler reads.
    gl.glUniform1i(gl.glGetUniformLocation(program, "clipTexture"), 0);

    unsigned char texels[16 * 16];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texels[y * 16 + x] = GUIClipTexel(x, y);
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL_ALPHA fills only the alpha channel, the one the fragment shader reads.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 16, 16, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels);
    // Only level 0 is uploaded. The default minifying filter wants mipmaps, and without them the
    // texture would be incomplete and sample as alpha 1, cutting nothing. Nearest sampling also
    // keeps the cut sharp, with no half-transparent pixels at the edge.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Points outside the clip must read the zero border. With the default repeat, the box's right
    // end at local x 110 would get u = 0.0625 + 110 * 0.875 / 60, about 1.67, wrap to 0.67 and be
    // drawn again.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const float x0 = box.x, y0 = box.y, x1 = box.x + box.width, y1 = box.y + box.height;
    // Two triangles sharing the diagonal from top right to bottom left. Their winding doesn't
    // matter, as GL starts with culling off.
    const float quad[] = {x0, y0, x1, y0, x0, y1, x1, y0, x1, y1, x0, y1};
    GLuint vao = 0, buffer = 0;
    gl.glGenVertexArrays(1, &vao);
    gl.glBindVertexArray(vao);
    gl.glGenBuffers(1, &buffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    // The null pointer means offset 0 in the buffer bound to GL_ARRAY_BUFFER, so that binding must
    // come first. Stride 0 means tightly packed pairs.
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glViewport(0, 0, width, height);
    // The camera's colour.
    gl.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glEnable(GL_BLEND);
    // With alpha 1 the box replaces the blue, with alpha 0 the blue stays, so the comparisons
    // below can be exact.
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDrawArrays(GL_TRIANGLES, 0, 6);

    // Four bytes a pixel keep every row a multiple of 4, so the default pack alignment adds no
    // padding.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GUI rows count down from the top; the read rows up from the bottom.
    auto pixel = [&](int x, int y)
    {
        // With a height of 80, GUI row 21 is read row 58. Alpha is left out of the result.
        const uint8_t* p = pixels.data() + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
        return std::vector<int> {p[0], p[1], p[2]};
    };
    const std::vector<int> red {255, 0, 0}, blue {0, 0, 255};
    EXPECT_EQ(pixel(31, 21), red) << "inside the box";
    // Column 79 is the last before the group's edge at 80, row 59 the last before the box's own
    // bottom at 60. The group is 200 high, so the bottom edge is not a cut.
    EXPECT_EQ(pixel(79, 59), red) << "last pixel inside the group";
    EXPECT_EQ(pixel(81, 30), blue) << "the box beyond the group's edge is cut";
    EXPECT_EQ(pixel(29, 30), blue) << "left of the box";
    EXPECT_EQ(pixel(50, 61), blue) << "below the box";

    // The GL objects are deleted while their context still exists.
    gl.glDeleteBuffers(1, &buffer);
    gl.glDeleteVertexArrays(1, &vao);
    gl.glDeleteTextures(1, &texture);
    gl.glDeleteProgram(program);
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    gl.glFinish();
    DestroyMasterGraphicsContext();
}
} // namespace
