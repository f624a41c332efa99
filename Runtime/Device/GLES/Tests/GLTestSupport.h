#pragma once

#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include "Runtime/CoreServices/Containers/sorted_vector.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

// Per-name call counts of the entry-point table.
struct GLCallCountsGLES
{
#define GLES_TEST_COUNT_CORE(name, type, group) int name = 0;
#define GLES_TEST_COUNT_EXTENSION(name, type) int name = 0;
    GLES_CORE_ENTRY_POINTS(GLES_TEST_COUNT_CORE)
    GLES_EXTENSION_ONLY_ENTRY_POINTS(GLES_TEST_COUNT_EXTENSION)
#undef GLES_TEST_COUNT_CORE
#undef GLES_TEST_COUNT_EXTENSION
};

struct GLErrorRecordGLES
{
    std::string call;
    GLenum error;
};

// Wraps every entry point of an interface's table with a stub that counts the call and, when
// asked, reads glGetError after it. Test stubs that replace single entry points are installed
// after this and reach GL through Real().
class GLCallRecorder
{
public:
    explicit GLCallRecorder(GLInterfaceGLES& gl);
    ~GLCallRecorder();

    void Reset();
    int Total() const;
    const GLCallCountsGLES& Counts() const;
    // Every GL error after a call while checking is on.
    void CheckErrors(bool on);
    const std::vector<GLErrorRecordGLES>& Errors() const;
    static const GLEntryPointsGLES& Real();

private:
    GLInterfaceGLES& m_GL;
    GLEntryPointsGLES m_Saved;
};

// Makes the master context (once per process) and an interface initialised at the level; the
// capability record starts from its defaults for each test. Skips when EGL cannot make a context.
class GLInterfaceTest : public ::testing::Test
{
protected:
    void SetUpInterface(int apiLevel);
    void TearDown() override;

    GLInterfaceGLES* gl = nullptr;
    GraphicsCaps& caps = GetGraphicsCaps();
};

class GLInterfaceLevel1Test : public GLInterfaceTest
{
protected:
    void SetUp() override { SetUpInterface(1); }
};

class GLInterfaceLevel2Test : public GLInterfaceTest
{
protected:
    void SetUp() override { SetUpInterface(2); }
};

// Console and log output captured while alive.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    const std::string& Text() const;
};

bool MakeTestGLContext(int apiLevel);

class GlslGpuProgramGLES;
class ProgramParameterSet;
struct ValueParameter;
struct VertexChannelBinding;

// A GLSL program built as the shader system builds one, keeping what creation handed back.
struct TestGlslProgram
{
    std::unique_ptr<GlslGpuProgramGLES> program;
    std::unique_ptr<ProgramParameterSet> parameters;
    std::unique_ptr<VertexChannelBinding> binding;
    sorted_vector<int32_t> usedNames;

    explicit TestGlslProgram(const char* text, const char* shaderName = nullptr);
    ~TestGlslProgram();
    // The value parameter registered under the name; null when none.
    const ValueParameter* Value(const char* name) const;
};
