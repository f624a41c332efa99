/*
 * Gives GL tests a context, a fresh interface, captured console text, a built GLSL program and a
 * record of the GL calls made. The recorder copies the interface's entry-point table, then puts a
 * generated stub over each non-null pointer; a stub counts the call, forwards it to the copy and
 * may then read glGetError. Plain function pointers carry no object with them, so the copied
 * table, counts, errors and console text are file statics shared by all recorders and captures.
 * Set-up makes the context before the interface, and tear-down deletes only the interface.
 */
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Platform/GLContext/GLContext.h"

#include <cstdarg>
#include <cstring>
#include <cstdio>

namespace
{
GLEntryPointsGLES s_RealEntryPoints;
GLCallCountsGLES s_Counts;
int s_TotalCalls = 0;
bool s_CheckErrors = false;
std::vector<GLErrorRecordGLES> s_Errors;

// Reads the error straight after the call, so it is recorded under the name of the call that
// raised it. The real glGetError has to be used here: a stubbed one would add to the counts and
// come back into this function.
void AfterCall(const char* name)
{
    if (!s_CheckErrors || s_RealEntryPoints.glGetError == nullptr)
        return;
    const GLenum error = s_RealEntryPoints.glGetError();
    if (error != GL_NO_ERROR)
        s_Errors.push_back({name, error});
}

// The result must be held while AfterCall runs, which a void call cannot do, hence the
// specialisation for void below.
template<typename Result> struct CallResult
{
    template<typename F> static Result Call(const char* name, F&& f)
    {
        Result result = f();
        AfterCall(name);
        return result;
    }
};
template<> struct CallResult<void>
{
    template<typename F> static void Call(const char* name, F&& f)
    {
        f();
        AfterCall(name);
    }
};

// Makes one struct template per entry point, specialised on the pointer type, so that return and
// argument types are deduced from the table member. Call is a static function because the table
// needs a plain function pointer, which a capturing lambda cannot become.
#define GLES_TEST_STUB(name)                                                                                           \
    template<typename F> struct Stub_##name;                                                                           \
    template<typename R, typename... A> struct Stub_##name<R (*)(A...)>                                                \
    {                                                                                                                  \
        static R Call(A... args)                                                                                       \
        {                                                                                                              \
            ++s_Counts.name;                                                                                           \
            ++s_TotalCalls;                                                                                            \
            return CallResult<R>::Call(#name, [&]() { return s_RealEntryPoints.name(args...); });                     \
        }                                                                                                              \
    };
// The two lists pass three and two arguments to their macro, so each needs an adapter that hands
// on the name alone.
#define GLES_TEST_STUB_CORE(name, type, group) GLES_TEST_STUB(name)
#define GLES_TEST_STUB_EXTENSION(name, type) GLES_TEST_STUB(name)
GLES_CORE_ENTRY_POINTS(GLES_TEST_STUB_CORE)
GLES_EXTENSION_ONLY_ENTRY_POINTS(GLES_TEST_STUB_EXTENSION)
#undef GLES_TEST_STUB_CORE
#undef GLES_TEST_STUB_EXTENSION
#undef GLES_TEST_STUB

std::string s_Console;
// Appends, so the messages of one capture follow each other. A single message is cut after 4095
// characters.
int CaptureConsoleText(int, const char* format, va_list args)
{
    char buffer[4096];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    s_Console += buffer;
    return 0;
}
} // namespace

GLCallRecorder::GLCallRecorder(GLInterfaceGLES& gl)
    : m_GL(gl)
    , m_Saved(gl.gl)
{
    // Must come before the stubs are installed, or they would forward to themselves. For the same
    // reason the interface must not already be wrapped by a live recorder.
    s_RealEntryPoints = gl.gl;
// A null entry stays null, so code that tests a pointer before using it behaves as it does without
// a recorder.
#define GLES_TEST_INSTALL(name)                                                                                        \
    if (gl.gl.name != nullptr)                                                                                         \
        gl.gl.name = &Stub_##name<decltype(gl.gl.name)>::Call;
#define GLES_TEST_INSTALL_CORE(name, type, group) GLES_TEST_INSTALL(name)
#define GLES_TEST_INSTALL_EXTENSION(name, type) GLES_TEST_INSTALL(name)
    GLES_CORE_ENTRY_POINTS(GLES_TEST_INSTALL_CORE)
    GLES_EXTENSION_ONLY_ENTRY_POINTS(GLES_TEST_INSTALL_EXTENSION)
#undef GLES_TEST_INSTALL_CORE
#undef GLES_TEST_INSTALL_EXTENSION
#undef GLES_TEST_INSTALL
    Reset();
}

GLCallRecorder::~GLCallRecorder()
{
    // Restores the whole table, which also removes any single function a test put in after the
    // recorder was made.
    m_GL.gl = m_Saved;
    s_CheckErrors = false;
}

void GLCallRecorder::Reset()
{
    // Counts and recorded errors go, but error checking stays on or off as it was.
    s_Counts = GLCallCountsGLES {};
    s_TotalCalls = 0;
    s_Errors.clear();
}

int GLCallRecorder::Total() const
{
    return s_TotalCalls;
}

const GLCallCountsGLES& GLCallRecorder::Counts() const
{
    return s_Counts;
}

void GLCallRecorder::CheckErrors(bool on)
{
    // Errors left from before would be blamed on the first checked call, so they are read away. GL
    // can hold more than one error flag, hence the loop.
    if (on && s_RealEntryPoints.glGetError != nullptr)
        while (s_RealEntryPoints.glGetError() != GL_NO_ERROR)
        {
        }
    s_CheckErrors = on;
}

const std::vector<GLErrorRecordGLES>& GLCallRecorder::Errors() const
{
    return s_Errors;
}

const GLEntryPointsGLES& GLCallRecorder::Real()
{
    return s_RealEntryPoints;
}

bool MakeTestGLContext(int apiLevel)
{
    return CreateMasterGraphicsContext(apiLevel == 1 ? 2 : 3);
}

void GLInterfaceTest::SetUpInterface(int apiLevel)
{
    // The skip macro returns from here and the test body does not run, but TearDown still does,
    // with gl null.
    if (!MakeTestGLContext(apiLevel))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    caps = GraphicsCaps {};
    gl = new GLInterfaceGLES();
    ASSERT_TRUE(gl->Init(apiLevel));
    gl->ResetState(GLContextRecordGLES {});
    // The context outlives each test, and the state cache keeps no viewport: the one an earlier
    // test drew a small target with is not this test's.
    gl->gl.glViewport(0, 0, GetMasterBackBufferWidthGLES(), GetMasterBackBufferHeightGLES());
}

void GLInterfaceTest::TearDown()
{
    DestroyBufferManager();
    delete gl;
    gl = nullptr;
    caps = GraphicsCaps {};
}

ConsoleCapture::ConsoleCapture()
{
    // There is one text and one handler: a second capture alive at the same time would empty the
    // first one's text, and ending either stops both.
    s_Console.clear();
    SetConsoleHandler(&CaptureConsoleText);
}

ConsoleCapture::~ConsoleCapture()
{
    SetConsoleHandler(nullptr);
}

const std::string& ConsoleCapture::Text() const
{
    return s_Console;
}

TestGlslProgram::TestGlslProgram(const char* text, const char* shaderName)
{
    // The output record points at this local, so it has to live until the program has been built.
    const CoreString name(shaderName != nullptr ? shaderName : "");
    CreateGpuProgramOutput output;
    output.Init();
    output.usedNames = &usedNames;
    output.shaderName = shaderName != nullptr ? &name : nullptr;
    program.reset(new GlslGpuProgramGLES(text, std::strlen(text), output));
    parameters.reset(output.parameters);
    binding.reset(output.channelBinding);
    // The unique_ptrs own both objects now, so the fields are cleared before Destroy sees them.
    output.parameters = nullptr;
    output.channelBinding = nullptr;
    output.Destroy();
}

// Defined here because the header only declares the owned classes, and unique_ptr needs their full
// definitions to delete them.
TestGlslProgram::~TestGlslProgram() = default;

const ValueParameter* TestGlslProgram::Value(const char* name) const
{
    // Parameters carry name ids, not strings, so the name is turned into its id once and then
    // compared as an integer.
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    for (const ValueParameter& value : parameters->GetValues())
        if (value.nameId == id)
            return &value;
    return nullptr;
}
