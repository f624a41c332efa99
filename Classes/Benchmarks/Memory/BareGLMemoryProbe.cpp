// The baseline of the player's memory benchmark: the least a program drawing the player's screen
// through this GL stack holds. A surfaceless context, one shader pair, a multisampled colour and
// depth target of the given size, then frames of clear and draw; prints its resident peak.
// With SAMPLE_EVERY, each frame also goes the player's way through the driver (vertices uploaded
// into a buffer, the target resolved into a single-sampled one, its depth discarded, a switch to a
// second context of the same share group and back) and every SAMPLE_EVERY frames a line gives the
// anonymous resident size, as the player's memory samples do: a long run's growth with no engine
// in the process is the GL driver's. With RELOAD_EVERY as well, every RELOAD_EVERY frames a
// level's load is mimicked: the last load's shader program and texture are deleted, a program is
// compiled and linked afresh (its shaders deleted once linked) and a texture uploaded, and both
// draw from then on, as a level restarted after each death loads its shaders and textures again.
// With LOAD_BUFFERS, each load also fills that many vertex buffers of the sizes a level's meshes
// have (12 bytes to 22 kB, fresh names each load) and deletes the last load's, as the engine's
// buffer recycler lets a restarted level's buffers go.
//
//   BareGLMemoryProbe WIDTH HEIGHT SAMPLES FRAMES [SAMPLE_EVERY [RELOAD_EVERY [LOAD_BUFFERS]]]
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// A "Key:" line of /proc/self/status in kB; 0 where unknown.
long ReadStatusKilobytes(const char* key)
{
    const size_t keyLength = std::strlen(key);
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof(line), status) != nullptr)
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':')
            kilobytes = std::strtol(line + keyLength + 1, nullptr, 10);
    std::fclose(status);
    return kilobytes;
}

EGLDisplay s_Display = EGL_NO_DISPLAY;
EGLContext s_Context = EGL_NO_CONTEXT;
EGLContext s_SharedContext = EGL_NO_CONTEXT; // made only when sampling

bool MakeContext(bool shared)
{
    s_Display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (s_Display == EGL_NO_DISPLAY || !eglInitialize(s_Display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    // Drawing only into framebuffers of its own, the context needs no configuration.
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    s_Context = eglCreateContext(s_Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (shared)
        s_SharedContext = eglCreateContext(s_Display, EGL_NO_CONFIG_KHR, s_Context, contextAttributes);
    return s_Context != EGL_NO_CONTEXT && (!shared || s_SharedContext != EGL_NO_CONTEXT)
        && eglMakeCurrent(s_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, s_Context);
}

GLuint Compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A framebuffer of a colour and a depth renderbuffer, left bound; 0 when incomplete.
GLuint BuildTarget(int width, int height, int samples)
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
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE ? framebuffer : 0;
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

// One load's shader program and texture, replacing the previous load's (deleted first).
struct LoadedLevel
{
    GLuint program = 0;
    GLuint texture = 0;
    GLuint buffers[128] = {};
    int bufferCount = 0;
};

void ReloadLevel(LoadedLevel& level, int bufferCount)
{
    glDeleteProgram(level.program);
    glDeleteTextures(1, &level.texture);
    glDeleteBuffers(level.bufferCount, level.buffers);
    static unsigned char bytes[22672];
    level.bufferCount = bufferCount;
    glGenBuffers(bufferCount, level.buffers);
    for (int i = 0; i < bufferCount; ++i)
    {
        glBindBuffer(GL_ARRAY_BUFFER, level.buffers[i]);
        glBufferData(GL_ARRAY_BUFFER, 12 + (i * 7919) % (sizeof(bytes) - 12), bytes, GL_STATIC_DRAW);
    }
    const GLuint vertex = Compile(
        GL_VERTEX_SHADER, "#version 300 es\nin vec4 p;\nout vec2 t;\nvoid main() { t = p.xy; gl_Position = p; }");
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER,
        "#version 300 es\nprecision mediump float;\nin vec2 t;\nout vec4 o;\nuniform sampler2D s;\n"
        "void main() { o = texture(s, t); }");
    level.program = glCreateProgram();
    glAttachShader(level.program, vertex);
    glAttachShader(level.program, fragment);
    glLinkProgram(level.program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    static unsigned char pixels[64 * 64 * 4];
    glGenTextures(1, &level.texture);
    glBindTexture(GL_TEXTURE_2D, level.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// The frame's moving sprites: a few quads whose vertices are written into a recycled buffer and drawn.
void DrawUploadedQuads(GLuint buffer, int frame)
{
    constexpr int kQuads = 8;
    float vertices[kQuads * 6 * 4];
    for (int quad = 0; quad < kQuads; ++quad)
    {
        const float x = -0.9f + 0.2f * float(quad) + 0.001f * float(frame % 100);
        const float corners[6][2] = {{0, 0}, {0.1f, 0}, {0, 0.1f}, {0.1f, 0}, {0.1f, 0.1f}, {0, 0.1f}};
        for (int corner = 0; corner < 6; ++corner)
        {
            float* vertex = vertices + (quad * 6 + corner) * 4;
            vertex[0] = x + corners[corner][0];
            vertex[1] = corners[corner][1];
            vertex[2] = 0;
            vertex[3] = 1;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, sizeof(vertices),
        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (mapped != nullptr)
    {
        std::memcpy(mapped, vertices, sizeof(vertices));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, kQuads * 6);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 8)
    {
        std::fprintf(stderr,
            "usage: BareGLMemoryProbe WIDTH HEIGHT SAMPLES FRAMES [SAMPLE_EVERY [RELOAD_EVERY [LOAD_BUFFERS]]]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const int samples = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    const int sampleEvery = argc >= 6 ? std::atoi(argv[5]) : 0;
    const int reloadEvery = argc >= 7 ? std::atoi(argv[6]) : 0;
    const int loadBuffers = argc == 8 ? std::atoi(argv[7]) : 0;
    if (width <= 0 || height <= 0 || samples < 0 || frames <= 0 || sampleEvery < 0 || reloadEvery < 0
        || loadBuffers < 0 || loadBuffers > int(sizeof(LoadedLevel::buffers) / sizeof(GLuint)))
    {
        std::fprintf(stderr, "BareGLMemoryProbe: bad size, sample count, frame count, interval or buffer count\n");
        return 2;
    }
    const bool playerPath = sampleEvery > 0;
    const GLuint target = MakeContext(playerPath) ? BuildTarget(width, height, samples) : 0;
    const GLuint resolved = target != 0 && playerPath ? BuildTarget(width, height, 0) : target;
    if (target == 0 || resolved == 0)
    {
        std::fprintf(stderr, "BareGLMemoryProbe: no GL ES 3 context or target\n");
        return 1;
    }
    const GLuint program = BuildProgram();
    const GLint colour = glGetUniformLocation(program, "u");
    GLuint triangle = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, reinterpret_cast<GLint*>(&triangle));
    GLuint quads = 0;
    glGenBuffers(1, &quads);
    glBindBuffer(GL_ARRAY_BUFFER, quads);
    glBufferData(GL_ARRAY_BUFFER, 8 * 6 * 4 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glViewport(0, 0, width, height);
    LoadedLevel level;
    for (int i = 0; i < frames; ++i)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glClearColor(0, 0, float(i) / float(frames), 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUniform4f(colour, 1, 0, 0, 1);
        glBindBuffer(GL_ARRAY_BUFFER, triangle);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        if (reloadEvery > 0)
        {
            if (i % reloadEvery == 0)
                ReloadLevel(level, loadBuffers);
            glUseProgram(level.program);
            glBindTexture(GL_TEXTURE_2D, level.texture);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glUseProgram(program);
        }
        if (playerPath)
        {
            DrawUploadedQuads(quads, i);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            const GLenum discarded[] = {GL_DEPTH_STENCIL_ATTACHMENT};
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, discarded);
            eglMakeCurrent(s_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, s_SharedContext);
            eglMakeCurrent(s_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, s_Context);
        }
        glFlush();
        if (playerPath && (i + 1) % sampleEvery == 0)
        {
            glFinish();
            std::printf("BareGLMemoryProbe: frame %d: anonymous %ld kB\n", i + 1, ReadStatusKilobytes("RssAnon"));
            std::fflush(stdout);
        }
    }
    glFinish();
    std::printf("BareGLMemoryProbe: resident peak %ld kB\n", ReadStatusKilobytes("VmHWM"));
    return 0;
}
