// The baseline of the player's memory benchmark: the least a program drawing the player's screen
// through this GL stack holds. A surfaceless context, one shader pair, a multisampled colour and
// depth target of the given size, then frames of clear and draw; prints its resident peak.
//
//   BareGLMemoryProbe WIDTH HEIGHT SAMPLES FRAMES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// "VmHWM" of /proc/self/status in kB; 0 where unknown.
long ReadPeakResidentKilobytes()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof(line), status) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kilobytes = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kilobytes;
}

bool MakeContext()
{
    const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    // Drawing only into framebuffers of its own, the context needs no configuration.
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    const EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

GLuint Compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

bool BuildTarget(int width, int height, int samples)
{
    GLuint renderbuffers[2] = {};
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

GLuint BuildProgram()
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, "#version 300 es\nin vec4 p;\nvoid main() { gl_Position = p; }"));
    glAttachShader(program,
        Compile(GL_FRAGMENT_SHADER,
            "#version 300 es\nprecision mediump float;\nout vec4 o;\nuniform vec4 u;\nvoid main() { o = u; }"));
    glLinkProgram(program);
    glUseProgram(program);
    // One triangle over the whole target.
    static const float kTriangle[] = {-1, -1, 0, 1, 3, -1, 0, 1, -1, 3, 0, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kTriangle), kTriangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    return program;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: BareGLMemoryProbe WIDTH HEIGHT SAMPLES FRAMES\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const int samples = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    if (width <= 0 || height <= 0 || samples < 0 || frames <= 0)
    {
        std::fprintf(stderr, "BareGLMemoryProbe: bad size, sample count or frame count\n");
        return 2;
    }
    if (!MakeContext() || !BuildTarget(width, height, samples))
    {
        std::fprintf(stderr, "BareGLMemoryProbe: no GL ES 3 context or target\n");
        return 1;
    }
    const GLuint program = BuildProgram();
    const GLint colour = glGetUniformLocation(program, "u");
    glViewport(0, 0, width, height);
    for (int i = 0; i < frames; ++i)
    {
        glClearColor(0, 0, float(i) / float(frames), 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUniform4f(colour, 1, 0, 0, 1);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glFlush();
    }
    glFinish();
    std::printf("BareGLMemoryProbe: resident peak %ld kB\n", ReadPeakResidentKilobytes());
    return 0;
}
