/*
 * Compares building a sprite shader through the engine with the bare GL work inside it, on a real
 * GL context. Both benchmarks share the context that MesaContext makes on first use, and both
 * compile the same GLSL, which the macros supply once so that the two texts cannot drift apart.
 * The gap between the figures is roughly what parsing and building add to the driver's work.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"
#include "Runtime/ShaderDef/ShaderSupport.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Platform/GLContext/GLContext.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// No #version line here: GLSL wants it before other code, so the users of this macro put it in
// front. The text must stay free of double quotes, as it ends up inside a quoted shader string.
#define MESA_BENCH_VERTEX                                                                                              \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "uniform lowp vec4 _Color;\n"                                                                                      \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;\n"                                \
    "out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0;\n"                                                          \
    "void main() { vs_COLOR0 = in_COLOR0 * _Color; vs_TEXCOORD0 = in_TEXCOORD0;"                                       \
    " gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
#define MESA_BENCH_FRAGMENT                                                                                            \
    "precision mediump float; uniform sampler2D _MainTex; in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0;\n"       \
    "out vec4 color;\n"                                                                                                \
    "void main() { color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; color.rgb *= color.a; }\n"
// One text serves both stages: the version line stands outside the #ifdef blocks, and defining
// VERTEX or FRAGMENT picks the part to compile.
#define MESA_BENCH_GLSL                                                                                                \
    "\"#version 300 es\n#ifdef VERTEX\n" MESA_BENCH_VERTEX "#endif\n#ifdef FRAGMENT\n" MESA_BENCH_FRAGMENT "#endif\n\""

// The sprite shader in the form the GL device takes: both stages in one text per slot.
const char kMesaBenchSprite[] = "Shader \"Sprites/Bench\" {\n"
                                "Properties { [PerRendererData] _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
                                "  _Color (\"Tint\", Color) = (1,1,1,1) }\n"
                                "SubShader { Tags { \"Queue\"=\"Transparent\" }\n"
                                "  Cull Off Lighting Off ZWrite Off Blend One OneMinusSrcAlpha\n"
                                "  Pass {\n"
                                "    Program \"vp\" { SubProgram \"gles3 \" { " MESA_BENCH_GLSL " } }\n"
                                "    Program \"fp\" { SubProgram \"gles3 \" { " MESA_BENCH_GLSL " } }\n"
                                "  }\n"
                                "}\n"
                                "Fallback Off\n"
                                "}";

// Owns both objects for the rest of the process; the context is reached through a static pointer
// and is not deleted.
struct MesaBenchContext
{
    std::unique_ptr<GLInterfaceGLES> gl;
    std::unique_ptr<RecordingGfxDevice> device;
};

MesaBenchContext* MesaContext()
{
    // The static initializer runs once, and a failure is remembered too: after a null result later
    // calls return null without another try.
    static MesaBenchContext* const s_Context = []() -> MesaBenchContext* {
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RunStartupCallbacks();
        MesaBenchContext* context = new MesaBenchContext();
        context->gl = std::make_unique<GLInterfaceGLES>();
        if (!context->gl->Init(2))
            return nullptr;
        context->gl->ResetState(GLContextRecordGLES {});
        context->device = std::make_unique<RecordingGfxDevice>(kGfxRendererOpenGLES3x);
        context->device->Init(2);
        // Passes a raw pointer while the unique_ptr keeps ownership, so the device has to live as
        // long as it is installed.
        SetGfxDevice(context->device.get());
        InstallGlslGpuProgramFactoryGLES();
        return context;
    }();
    return s_Context;
}

// Parse, build and the first variant's GL programs (compile and link of both slots' texts).
void BM_BuildSpriteShaderOnMesa(benchmark::State& state)
{
    if (MesaContext() == nullptr)
        return state.SkipWithError("no GL context");
    for (auto _ : state)
    {
        // Declared inside the loop so that each build starts empty. The shader comes last and is
        // therefore destroyed first, before the errors and the parse result; that teardown is part
        // of the time.
        std::unique_ptr<ShaderDef::ParserShader> parsed;
        ShaderErrorList errors;
        auto shader = ShaderDef::CreateShaderFromText(kMesaBenchSprite, sizeof(kMesaBenchSprite) - 1, parsed, errors,
            ShaderDef::kRendererGLES3, ShaderDef::ShaderBuildContext());
        // SkipWithError does not leave the loop by itself, hence the return.
        if (shader == nullptr)
            return state.SkipWithError("the sprite shader did not build");
        benchmark::DoNotOptimize(shader.get());
    }
}
BENCHMARK(BM_BuildSpriteShaderOnMesa);

// Mesa alone: compile and link the same two stages twice, as the build does for its two slots.
void BM_MesaCompileAndLinkOfTheSameGlsl(benchmark::State& state)
{
    MesaBenchContext* context = MesaContext();
    if (context == nullptr)
        return state.SkipWithError("no GL context");
    GLInterfaceGLES& gl = *context->gl;
    // Here each stage is a text of its own, so the version line goes straight in front and no
    // #ifdef is needed.
    const char* const vertex = "#version 300 es\n" MESA_BENCH_VERTEX;
    const char* const fragment = "#version 300 es\n" MESA_BENCH_FRAGMENT;
    for (auto _ : state)
        for (int slot = 0; slot < 2; ++slot)
        {
            GLuint vs = gl.gl.glCreateShader(GL_VERTEX_SHADER);
            gl.gl.glShaderSource(vs, 1, &vertex, nullptr);
            gl.gl.glCompileShader(vs);
            GLuint fs = gl.gl.glCreateShader(GL_FRAGMENT_SHADER);
            gl.gl.glShaderSource(fs, 1, &fragment, nullptr);
            gl.gl.glCompileShader(fs);
            GLuint program = gl.gl.glCreateProgram();
            gl.gl.glAttachShader(program, vs);
            gl.gl.glAttachShader(program, fs);
            gl.gl.glLinkProgram(program);
            GLint linked = 0;
            // Asking for the link status makes the driver finish work it may have put off, so the
            // link falls inside the measured time.
            gl.gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
            benchmark::DoNotOptimize(linked);
            // Deleting the program detaches its shaders, so the two deletes after it can free them
            // and nothing piles up over the iterations.
            gl.gl.glDeleteProgram(program);
            gl.gl.glDeleteShader(vs);
            gl.gl.glDeleteShader(fs);
        }
}
BENCHMARK(BM_MesaCompileAndLinkOfTheSameGlsl);
#undef MESA_BENCH_GLSL
#undef MESA_BENCH_FRAGMENT
#undef MESA_BENCH_VERTEX
} // namespace
