/*
 * Times a material's pass set-up against the same GL calls written by hand. The benchmarks share
 * one GLES device, one sprite shader and two materials, which Bench() builds on first use and
 * keeps for the life of the process. Two loops time one road each, and a third runs both in every
 * iteration to give their ratio. The hand-written loops go past the device's own record of GL
 * state, so InvalidateState has to follow them before the engine draws again. Replaced malloc
 * functions and a sum over the engine's allocators show whether a set-up allocates.
 */
#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/Program.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubProgram.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <ctime>

// Heap calls of the process that reach glibc (the engine's own heaps take theirs in pools), and
// the engine allocations alive, so a pass set-up that allocates shows either way. Sanitizer
// builds keep their own allocator and count no glibc calls.
namespace
{
// Constant-initialized, so it is ready for allocations made while other globals are still being
// constructed.
std::atomic<long> s_MaterialsBenchMallocs {0};
} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// glibc's own entry points. The replacements below forward to these, since calling malloc from
// within malloc would recurse without end.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);

// Replaces malloc for the whole process, not just this benchmark. Relaxed order is enough because
// the counter guards no other data. free needs no replacement, as the memory still comes from
// glibc.
extern "C" void* malloc(size_t size) noexcept
{
    s_MaterialsBenchMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    s_MaterialsBenchMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

// Counts each call, even one that resizes the block in place.
extern "C" void* realloc(void* pointer, size_t size) noexcept
{
    s_MaterialsBenchMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
#endif

namespace
{
// One source serves both stages: VERTEX or FRAGMENT selects the half to compile. The text is
// pasted between quotes in the shader below, so it must hold no double quote itself.
#define BENCH_SPRITE_GLSL \
    "#version 300 es\n" \
    "#ifdef VERTEX\n" \
    "uniform highp mat4 glstate_matrix_mvp;\n" \
    "uniform lowp vec4 _Color;\n" \
    "in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;\n" \
    "out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0;\n" \
    "void main() { vs_COLOR0 = in_COLOR0 * _Color; vs_TEXCOORD0 = in_TEXCOORD0;\n" \
    "  gl_Position = glstate_matrix_mvp * in_POSITION0; }\n" \
    "#endif\n" \
    "#ifdef FRAGMENT\n" \
    "precision mediump float; uniform sampler2D _MainTex;\n" \
    "in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0; out vec4 color;\n" \
    "void main() { color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; }\n" \
    "#endif\n"

// Fallback Off keeps another shader from standing in when this one has no usable sub-shader, which
// would make the timings those of a different program.
const char kBenchSpriteShader[] = "Shader \"Bench/Sprite\" {\n"
                                  "Properties { _MainTex (\"Tex\", 2D) = \"white\" {} _Color (\"Tint\", Color) = (1,1,1,1) }\n"
                                  "SubShader { Cull Off ZWrite Off Blend One OneMinusSrcAlpha Pass {\n"
                                  "  Program \"vp\" { SubProgram \"gles3 \" { \"" BENCH_SPRITE_GLSL "\" } }\n"
                                  "  Program \"fp\" { SubProgram \"gles3 \" { \"" BENCH_SPRITE_GLSL "\" } }\n"
                                  "} }\nFallback Off\n}\n";
#undef BENCH_SPRITE_GLSL

// Large enough that the cost of reading a clock twice is spread thin over the calls.
constexpr int kSetPassesPerRun = 1000;

struct SetPassBench
{
    GfxDeviceGLES* device = nullptr;
    Shader* shader = nullptr;
    Radir::Material* materials[2] = {};
    GLuint program = 0;
};

// Counts blocks alive now, so one that was allocated and freed between two readings leaves no
// trace here.
long LiveEngineAllocations()
{
    long count = 0;
    MemoryManager& memory = GetMemoryManager();
    for (int i = 0; i < memory.GetAllocatorCount(); ++i)
        count += memory.GetAllocatorAt(i)->GetNumberOfAllocations();
    return count;
}

// The static's initializer runs once, and its result is kept even when it is null: after a failed
// set-up every benchmark skips instead of trying again. The context comes before the device, and
// the class registrations before the shader and materials are produced.
SetPassBench* Bench()
{
    static SetPassBench* const s_Bench = []() -> SetPassBench* {
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RunStartupCallbacks();
        RegisterTexturing();
        RegisterMaterials();
        RegisterEngineClasses();
        Object::BuildClassRegistry();
        RunProgramModuleRegistrations();
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        auto* bench = new SetPassBench();
        bench->device = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        if (bench->device == nullptr)
            return nullptr;
        SetGfxDevice(bench->device);
        SetRealGfxDevice(bench->device);
        bench->shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(bench->shader);
        if (!bench->shader->SetScript(CoreString(kBenchSpriteShader)))
            return nullptr;
        int32_t color = -1;
        FastPropertyName::Init(color, "_Color");
        for (int i = 0; i < 2; ++i)
        {
            bench->materials[i] = Radir::Material::CreateMaterial(*bench->shader, 0);
            // The materials differ only in red, 0 against 1, so taking turns changes the uniform
            // on each call.
            bench->materials[i]->SetColor(color, ColorRGBAf(float(i), 0.5f, 0.25f, 1));
            // Warm: the variant is chosen and its program made.
            bench->materials[i]->SetPass(0, GetDefaultPassContext(), 0);
        }
        // Has to follow the SetPass calls above, which make the GPU program; a null one here means
        // that the variant did not build.
        const ShaderDef::Pass& pass = *bench->shader->GetRuntimeShader()->subShaders[0]->passes[0];
        const ShaderDef::SubProgram* vertex = pass.GetState().GetProgram(1)->GetSubPrograms()[0];
        if (vertex->GetGpuProgram() == nullptr)
            return nullptr;
        bench->program = static_cast<GlslGpuProgramGLES*>(vertex->GetGpuProgram())->GetProgram();
        return bench;
    }();
    return s_Bench;
}

// Two materials of one shader take turns, so each call uploads its colour.
void BM_MaterialSetPass(benchmark::State& state)
{
    SetPassBench* bench = Bench();
    if (bench == nullptr)
        return state.SkipWithError("no GL context or the shader did not build");
    ShaderPassContext& context = GetDefaultPassContext();
    // Both baselines are read after Bench(), so set-up allocations are not charged to the calls.
    const long mallocsBefore = s_MaterialsBenchMallocs.load();
    const long liveBefore = LiveEngineAllocations();
    long liveGrowth = 0;
    for (auto _ : state)
    {
        // i & 1 gives 0, 1, 0, 1 and so on. As the count is even, a run ends on material 1 and the
        // next starts on material 0, so the turns go on unbroken across iterations.
        for (int i = 0; i < kSetPassesPerRun; ++i)
            benchmark::DoNotOptimize(bench->materials[i & 1]->SetPass(0, context, 0));
        // Sampled once per 1,000 calls; the largest growth is kept, and a drop below the baseline
        // reports as 0.
        liveGrowth = std::max(liveGrowth, LiveEngineAllocations() - liveBefore);
    }
    // Comes after the timed loop, so waiting for the GPU is not part of the result.
    bench->device->FinishRendering();
    const double calls = double(state.iterations()) * kSetPassesPerRun;
    state.counters["mallocs/call"] = double(s_MaterialsBenchMallocs.load() - mallocsBefore) / calls;
    state.counters["liveAllocGrowth"] = double(liveGrowth);
    state.SetItemsProcessed(int64_t(calls));
}
BENCHMARK(BM_MaterialSetPass)->Unit(benchmark::kMicrosecond);

// The same program and uniform changes through GL by hand: bind the program, upload the colour,
// bind the texture unit.
void BM_RawUseProgramAndUniforms(benchmark::State& state)
{
    SetPassBench* bench = Bench();
    if (bench == nullptr)
        return state.SkipWithError("no GL context or the shader did not build");
    const GLEntryPointsGLES& gl = bench->device->GetGLInterface().gl;
    const GLint color = gl.glGetUniformLocation(bench->program, "_Color");
    const GLint texture = gl.glGetUniformLocation(bench->program, "_MainTex");
    // Must match the colours Bench() gives the materials, or the two roads would upload different
    // values.
    const float colors[2][4] = {{0, 0.5f, 0.25f, 1}, {1, 0.5f, 0.25f, 1}};
    const long mallocsBefore = s_MaterialsBenchMallocs.load();
    for (auto _ : state)
    {
        for (int i = 0; i < kSetPassesPerRun; ++i)
        {
            gl.glUseProgram(bench->program);
            gl.glUniform4fv(color, 1, colors[i & 1]);
            gl.glUniform1i(texture, 0);
        }
    }
    gl.glFinish();
    // The loop bound its program without telling the device, whose idea of the current state no
    // longer holds.
    bench->device->InvalidateState();
    const double calls = double(state.iterations()) * kSetPassesPerRun;
    state.counters["mallocs/call"] = double(s_MaterialsBenchMallocs.load() - mallocsBefore) / calls;
    state.SetItemsProcessed(int64_t(calls));
}
BENCHMARK(BM_RawUseProgramAndUniforms)->Unit(benchmark::kMicrosecond);

// Time during which the thread is not running does not count. 1 s and 500,000,000 ns give 1.5.
double ThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Both roads above in turn, each iteration 1,000 calls of each, timed on the thread's CPU clock
// (the machine may be shared): the benchmark's time is the engine's 1,000 calls; the counters
// give both roads per call and their ratio.
void BM_MaterialSetPassAgainstHandWritten(benchmark::State& state)
{
    SetPassBench* bench = Bench();
    if (bench == nullptr)
        return state.SkipWithError("no GL context or the shader did not build");
    ShaderPassContext& context = GetDefaultPassContext();
    const GLEntryPointsGLES& gl = bench->device->GetGLInterface().gl;
    const GLint color = gl.glGetUniformLocation(bench->program, "_Color");
    const GLint texture = gl.glGetUniformLocation(bench->program, "_MainTex");
    const float colors[2][4] = {{0, 0.5f, 0.25f, 1}, {1, 0.5f, 0.25f, 1}};
    double engine = 0.0;
    double raw = 0.0;
    for (auto _ : state)
    {
        // The previous iteration's hand-written half changed GL behind the device's back. Done
        // before the clock is read, so the call itself is not timed.
        bench->device->InvalidateState();
        const double start = ThreadCpuSeconds();
        for (int i = 0; i < kSetPassesPerRun; ++i)
            benchmark::DoNotOptimize(bench->materials[i & 1]->SetPass(0, context, 0));
        // One reading ends the engine's half and starts the other, leaving no gap between them.
        const double middle = ThreadCpuSeconds();
        for (int i = 0; i < kSetPassesPerRun; ++i)
        {
            gl.glUseProgram(bench->program);
            gl.glUniform4fv(color, 1, colors[i & 1]);
            gl.glUniform1i(texture, 0);
        }
        const double end = ThreadCpuSeconds();
        engine += middle - start;
        raw += end - middle;
        // Only the engine's half is reported as the iteration's time; this works together with
        // UseManualTime in the registration below.
        state.SetIterationTime(middle - start);
    }
    gl.glFinish();
    bench->device->InvalidateState();
    const double calls = double(state.iterations()) * kSetPassesPerRun;
    // Seconds to nanoseconds per call: 0.0004 s over 1,000 calls is 400 ns.
    state.counters["engine_ns"] = engine / calls * 1e9;
    state.counters["hand_written_ns"] = raw / calls * 1e9;
    // Reports 0 when the clock saw no time pass in the hand-written half, rather than dividing by
    // zero.
    state.counters["ratio"] = raw > 0.0 ? engine / raw : 0.0;
    // A constant shown beside the measured ratio for comparison; exceeding it fails nothing.
    state.counters["goal_ratio"] = 1.5;
}
BENCHMARK(BM_MaterialSetPassAgainstHandWritten)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
