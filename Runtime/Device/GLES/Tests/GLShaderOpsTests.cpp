/*
 * Takes shaders and programs through compiling, linking and deletion on a live context, and checks
 * what is printed when a step fails. CheckShaderCompiled and CheckProgramLinked clean up after a
 * failure: they delete the object and set the caller's handle to kGLNoName. A replacement for
 * glGetShaderiv fakes log and source lengths to reach branches that a real driver would rarely
 * take.
 */
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

namespace
{
const char* const kVertexSource = "#version 300 es\n"
                                  "in vec4 position;\n"
                                  "void main() { gl_Position = position; }\n";
const char* const kFragmentSource = "#version 300 es\n"
                                    "precision mediump float;\n"
                                    "out vec4 color;\n"
                                    "void main() { color = vec4(1.0); }\n";
const char* const kBrokenSource = "#version 300 es\n"
                                  "void main() { gl_Position = undeclaredThing; }\n";

// Overrides answers of glGetShaderiv: the info-log length and the source length.
GLint s_InfoLogLength = -1;
GLint s_SourceLength = -1;
// Asks the driver first, then replaces the answer if the matching override is 0 or more; -1 keeps
// the driver's value. The overrides outlive a test, so each test that installs this function sets
// both. It must go through Real(), as the table entry points back here.
void GL_APIENTRY ScriptedGetShaderiv(GLuint shader, GLenum name, GLint* value)
{
    GLCallRecorder::Real().glGetShaderiv(shader, name, value);
    if (name == GL_INFO_LOG_LENGTH && s_InfoLogLength >= 0)
        *value = s_InfoLogLength;
    if (name == GL_SHADER_SOURCE_LENGTH && s_SourceLength >= 0)
        *value = s_SourceLength;
}
} // namespace

TEST_F(GLInterfaceLevel2Test, CompiledShadersLinkAndTheCurrentProgramCanBeDeleted)
{
    GLuint vertex = gl->CompileShader(0, kVertexSource);
    GLuint fragment = gl->CompileShader(4, kFragmentSource);
    GLCallRecorder recorder(*gl);
    ASSERT_TRUE(gl->CheckShaderCompiled(vertex));
    // A successful check costs one GL call, with no log or source fetched.
    EXPECT_EQ(recorder.Total(), 1);
    ASSERT_TRUE(gl->CheckShaderCompiled(fragment));
    GLuint program = gl->CreateProgram(vertex, 0, 0, 0, fragment);
    gl->LinkProgram(program);
    ASSERT_TRUE(gl->CheckProgramLinked(program));
    gl->UseProgram(program);
    // GL merely marks a program for deletion while it is current, so DeleteProgram also has to
    // make program 0 current, in the tracked state and in GL.
    gl->DeleteProgram(program);
    EXPECT_EQ(program, kGLNoName);
    EXPECT_EQ(gl->CurrentProgram(), 0u);
    EXPECT_EQ(gl->GetInteger(GL_CURRENT_PROGRAM), 0);
    gl->DeleteShader(vertex);
    gl->DeleteShader(fragment);
    EXPECT_EQ(vertex, kGLNoName);
}

TEST_F(GLInterfaceLevel2Test, BrokenShaderPrintsItsSourceAndInfoLog)
{
    struct Case
    {
        const char* name;
        GLint sourceLength;
        bool printsSource;
    } cases[] = {
        {"source readable", -1, true},
        // The info log still helps when the source cannot be read back.
        {"source length 0", 0, false},
    };
    for (const Case& c : cases)
    {
        GLCallRecorder recorder(*gl);
        gl->gl.glGetShaderiv = &ScriptedGetShaderiv;
        s_InfoLogLength = -1;
        s_SourceLength = c.sourceLength;
        GLuint shader = gl->CompileShader(0, kBrokenSource);
        // Capturing starts right before the check, so the failure header is expected at position 0
        // of the text.
        ConsoleCapture console;
        EXPECT_FALSE(gl->CheckShaderCompiled(shader)) << c.name;
        EXPECT_EQ(shader, kGLNoName) << c.name;
        const std::string& text = console.Text();
        EXPECT_EQ(text.find("-------- Shader compilation failed\n"), 0u) << c.name << text;
        // The undeclared name turns up in both the source and the info log. The characters after
        // it tell them apart: "; }" comes from the source, a closing quote from the compiler's
        // message.
        EXPECT_EQ(text.find("undeclaredThing; }\n") != std::string::npos, c.printsSource) << c.name << text;
        EXPECT_NE(text.find("undeclaredThing'"), std::string::npos) << c.name << text; // the compiler's words
        EXPECT_NE(text.find("-------- failed compiling:\nvertex shader\n"), std::string::npos) << c.name << text;
    }
}

TEST_F(GLInterfaceLevel2Test, BrokenShaderWithAnEmptyInfoLogLogsOnlyTheError)
{
    GLCallRecorder recorder(*gl);
    gl->gl.glGetShaderiv = &ScriptedGetShaderiv;
    // A log length of 0 takes the short path: one error line, no dashed sections and no source,
    // though the shader is still deleted.
    s_InfoLogLength = 0;
    s_SourceLength = -1;
    GLuint shader = gl->CompileShader(4, kBrokenSource);
    ConsoleCapture console;
    EXPECT_FALSE(gl->CheckShaderCompiled(shader));
    EXPECT_NE(console.Text().find("GLSL compilation failed, no infolog provided"), std::string::npos);
    EXPECT_EQ(console.Text().find("--------"), std::string::npos) << console.Text();
    EXPECT_EQ(recorder.Counts().glDeleteShader, 1);
}

TEST_F(GLInterfaceLevel2Test, FailedLinkLogsTheLinkError)
{
    GLuint vertex = gl->CompileShader(0, kVertexSource);
    // Asserted so that the failure below can come from linking alone.
    ASSERT_TRUE(gl->CheckShaderCompiled(vertex));
    // A program with a vertex stage only does not link in GL ES.
    GLuint program = gl->CreateProgram(vertex, 0, 0, 0, 0);
    gl->LinkProgram(program);
    ConsoleCapture console;
    EXPECT_FALSE(gl->CheckProgramLinked(program));
    EXPECT_EQ(program, kGLNoName);
    EXPECT_NE(console.Text().find("-------- GLSL link error: "), std::string::npos) << console.Text();
    // The failed link disposes of the program but not of its shaders, which stay with the caller.
    gl->DeleteShader(vertex);
}
