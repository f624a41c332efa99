// Graphics.Blit of a 640 x 360 render texture into another through the copy material (immediate
// quad, pass application, target activation) on the OpenGL ES device (Mesa), beside
// glBlitFramebuffer between two framebuffers of 640 x 360 RGBA8 textures. Both wait for the GPU
// at each iteration (glFinish), so the figures compare whole copies.
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/RenderLoops/Benchmarks/BenchmarkDeviceStart.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <benchmark/benchmark.h>

namespace
{
// One source serves both stages: the VERTEX and FRAGMENT guards pick the half to compile, so
// vs_TEXCOORD0 must keep the same name and type in both. The newlines inside the strings matter,
// since a GLSL preprocessor directive ends at its line's end.
#define BLIT_BENCHMARK_GLSL                                                                                            \
    "#version 300 es\n"                                                                                                \
    "#ifdef VERTEX\n"                                                                                                  \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "in highp vec4 in_POSITION0; in highp vec2 in_TEXCOORD0; out highp vec2 vs_TEXCOORD0;\n"                           \
    "void main() { vs_TEXCOORD0 = in_TEXCOORD0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"                  \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision mediump float; uniform sampler2D _MainTex;\n"                                                           \
    "in highp vec2 vs_TEXCOORD0; out vec4 color;\n"                                                                    \
    "void main() { color = texture(_MainTex, vs_TEXCOORD0); }\n"                                                       \
    "#endif\n"

// The macro is pasted into both programs by literal concatenation. The depth test, culling and
// depth writes are off, so neither the winding of the quad nor earlier depth can reject pixels of
// the copy.
const char kBlitBenchmarkShader[] = "Shader \"Benchmark/BlitCopy\" {\n"
                                    "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
                                    "SubShader {\n"
                                    "  ZTest Always Cull Off ZWrite Off\n"
                                    "  Pass {\n"
                                    "    Program \"vp\" { SubProgram \"gles3 \" { \"" BLIT_BENCHMARK_GLSL "\" } }\n"
                                    "    Program \"fp\" { SubProgram \"gles3 \" { \"" BLIT_BENCHMARK_GLSL "\" } }\n"
                                    "  }\n"
                                    "}\n"
                                    "Fallback Off\n"
                                    "}\n";
#undef BLIT_BENCHMARK_GLSL

// Holds whatever the set-up managed to make. A null device means there is no context; a device
// with a null material means the shader is not supported, and the plain GL benchmark can still run
// then.
struct BlitFixture
{
    GfxDeviceGLES* device = nullptr;
    Radir::Material* material = nullptr;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};

BlitFixture& GetBlitFixture()
{
    // Built on first use and kept for the whole run, so both benchmarks share one device and a
    // failed set-up is not repeated.
    static BlitFixture fixture = []
    {
        BlitFixture made;
        made.device = StartBenchmarkDeviceGLES();
        if (made.device == nullptr)
            return made;
        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(kBlitBenchmarkShader));
        if (!shader->IsSupported())
            return made;
        made.material = Radir::Material::CreateMaterial(*shader, 0);
        RenderBufferManager& pool = GetRenderBufferManager();
        // Both buffers are held together. Giving the first back before asking for the second could
        // let the pool return the same one, and the blit would then read and write a single
        // texture.
        made.source = RenderTexture::EnsureCreated(pool.GetTempBuffer(640, 360, 0, RenderTexture::kFormatARGB32, 0));
        made.destination
            = RenderTexture::EnsureCreated(pool.GetTempBuffer(640, 360, 0, RenderTexture::kFormatARGB32, 0));
        return made;
    }();
    return fixture;
}

void BM_GraphicsBlit640x360(benchmark::State& state)
{
    // Fetched before the timed loop, so device start and shader set-up do not count in the
    // figures.
    BlitFixture& fixture = GetBlitFixture();
    if (fixture.material == nullptr || fixture.source == nullptr || fixture.destination == nullptr)
        return state.SkipWithError("no GL context or the copy shader does not build");
    GLEntryPointsGLES& gl = fixture.device->GetGLInterface().gl;
    // One frame encloses all iterations, which keeps the cost of beginning and ending it out of
    // the loop.
    fixture.device->BeginFrame();
    for (auto _ : state)
    {
        BlitWithMaterial(fixture.source, fixture.destination, *fixture.material, -1, true);
        gl.glFinish();
    }
    fixture.device->EndFrame();
    // Leaves the back buffer as the active target, so later work does not start out drawing into
    // the blit's destination.
    RenderTexture::SetBackBufferActive();
    // Items are pixels: each iteration counts 640 x 360 = 230,400, so the item rate is pixels
    // copied per second, in the same unit as the other benchmark.
    state.SetItemsProcessed(int64_t(state.iterations()) * 640 * 360);
}
// Real time is used because the thread may sleep inside glFinish, and CPU time would miss that
// wait.
BENCHMARK(BM_GraphicsBlit640x360)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GLBlitFramebuffer640x360(benchmark::State& state)
{
    BlitFixture& fixture = GetBlitFixture();
    if (fixture.device == nullptr)
        return state.SkipWithError("no GL context");
    GLEntryPointsGLES& gl = fixture.device->GetGLInterface().gl;
    GLuint textures[2] = {0, 0};
    GLuint framebuffers[2] = {0, 0};
    gl.glGenTextures(2, textures);
    gl.glGenFramebuffers(2, framebuffers);
    for (int i = 0; i < 2; ++i)
    {
        gl.glBindTexture(GL_TEXTURE_2D, textures[i]);
        // Null data allocates storage with undefined contents, which is enough here because only
        // the cost of the copy is measured.
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 640, 360, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[i], 0);
    }
    // Binding GL_FRAMEBUFFER in the loop above set both the read and the draw target, leaving both
    // on framebuffers[1]. These two calls split them so that the copy goes from texture 0 to
    // texture 1.
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    for (auto _ : state)
    {
        // The rectangles are equal, so nothing is scaled and each pixel maps to one pixel.
        gl.glBlitFramebuffer(0, 0, 640, 360, 0, 0, 640, 360, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.glFinish();
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(2, framebuffers);
    gl.glDeleteTextures(2, textures);
    // The raw GL calls changed bindings without going through the device, so its record of the
    // bound state has to be dropped before the engine draws again.
    fixture.device->InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * 640 * 360);
}
BENCHMARK(BM_GLBlitFramebuffer640x360)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
