/*
 * Compiles shaders, links them into programs, and reports and cleans up failures. Starting work
 * and checking it are separate calls: CompileShader and LinkProgram return without reading a
 * status, and the matching Check method reads it later. A failed check logs the reason, deletes
 * the object and leaves kGLNoName in the caller's variable. DeleteProgram also keeps the cached
 * current program in step.
 */
#include "Runtime/Device/GLES/GLInterfaceGLES.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"

GLuint GLInterfaceGLES::CompileShader(int stage, const char* source)
{
    const GLuint shader = gl.glCreateShader(TranslateShaderStage(stage));
    // The null length array tells GL that source is null-terminated.
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

bool GLInterfaceGLES::CheckShaderCompiled(GLuint& shader)
{
    GLint status = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 1)
        return true;

    GLint logLength = 0;
    gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength == 0)
    {
        RADIR_LOG_ERROR("GLSL compilation failed, no infolog provided");
    }
    else
    {
        // The spare byte guarantees a terminator whatever the driver writes: a log length of 120
        // allocates 121 chars and sets index 120 to '\0'.
        dynamic_array<char> log(size_t(logLength) + 1, kMemTempAlloc);
        gl.glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        log[size_t(logLength)] = '\0';
        GLint sourceLength = 0;
        gl.glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        PrintToConsole("-------- Shader compilation failed\n");
        if (sourceLength > 0)
        {
            dynamic_array<char> source(size_t(sourceLength) + 1, kMemTempAlloc);
            gl.glGetShaderSource(shader, sourceLength, nullptr, source.data());
            source[size_t(sourceLength)] = '\0';
            PrintToConsoleByLines(source.data());
        }
        // The compiler's own words are what a reader needs most, so they are printed even when
        // the source cannot be read back.
        PrintToConsoleByLines(log.data());
        GLint type = 0;
        gl.glGetShaderiv(shader, GL_SHADER_TYPE, &type);
        PrintToConsole("-------- failed compiling:\n");
        PrintToConsoleByLines(ShaderStageName(int(ShaderStageFromGLType(GLenum(type)))));
    }
    // Comes last because the log, source and type queries above need the shader name to be still
    // valid.
    DeleteShader(shader);
    return false;
}

void GLInterfaceGLES::DeleteShader(GLuint& shader)
{
    if (!IsValidGLName(shader))
        return;
    // GL defers the deletion while the shader is attached to a program, so it may be called once
    // the shader is attached.
    gl.glDeleteShader(shader);
    shader = kGLNoName;
}

GLuint GLInterfaceGLES::CreateProgram(
    GLuint vertex, GLuint tessControl, GLuint tessEvaluation, GLuint geometry, GLuint fragment)
{
    const GLuint program = gl.glCreateProgram();
    // Zero marks an absent stage, so {5, 0, 0, 0, 6} attaches only 5 and 6. The program is
    // returned unlinked, unlike that of CreateComputeProgram.
    for (GLuint shader : {vertex, tessControl, tessEvaluation, geometry, fragment})
        if (shader != 0)
            gl.glAttachShader(program, shader);
    return program;
}

GLuint GLInterfaceGLES::CreateComputeProgram(GLuint compute)
{
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, compute);
    gl.glLinkProgram(program);
    return program;
}

void GLInterfaceGLES::LinkProgram(GLuint program)
{
    gl.glLinkProgram(program);
}

bool GLInterfaceGLES::CheckProgramLinked(GLuint& program)
{
    GLint status = 0;
    // Asking for the link status makes the driver finish the link, so this call can block.
    gl.glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 1)
        return true;
    GLint logLength = 0;
    gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength != 0)
    {
        dynamic_array<char> log(size_t(logLength) + 1, kMemTempAlloc);
        gl.glGetProgramInfoLog(program, logLength, nullptr, log.data());
        log[size_t(logLength)] = '\0';
        RADIR_LOG_ERROR(FormatString("-------- GLSL link error: %s\n\n", log.data()).c_str());
    }
    else
    {
        RADIR_LOG_ERROR("-------- GLSL link failed, no info log provided.");
    }
    DeleteProgram(program);
    return false;
}

void GLInterfaceGLES::DeleteProgram(GLuint& program)
{
    if (!IsValidGLName(program))
        return;
    // GL keeps a program alive while it is in use, so it is released first. Clearing the cache as
    // well stops a new program that is given the same number from looking already current.
    if (m_Program == program)
    {
        m_Program = 0;
        m_ProgramTessellation = 0;
        gl.glUseProgram(0);
    }
    gl.glDeleteProgram(program);
    program = kGLNoName;
}

GLuint GLInterfaceGLES::CreateProgramObject()
{
    return gl.glCreateProgram();
}
