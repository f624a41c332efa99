/*
 * Times 1,000 indexed draws of one quad through the device and the same draws issued straight to
 * GL, so the difference shows what the device layer costs per draw. Both benchmarks share one
 * lazily built bench that holds the device, program and buffers, and skip with an error when it
 * cannot be made. Each iteration ends with a finish call, and the raw loop invalidates the
 * device's cached state once it is done, so that device draws can follow it.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Platform/GLContext/GLContext.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
constexpr int kDrawsPerRun = 1000;

// One source holds both stages, and the VERTEX and FRAGMENT macros pick the part each compile
// sees. The matrix name must match the string the raw loop looks up.
const char* const kBenchDrawProgram = "#version 300 es\n"
                                      "#ifdef VERTEX\n"
                                      "uniform highp mat4 glstate_matrix_mvp;\n"
                                      "in highp vec4 _glesVertex;\n"
                                      "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                      "#endif\n"
                                      "#ifdef FRAGMENT\n"
                                      "out lowp vec4 fragColor;\n"
                                      "void main() { fragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n"
                                      "#endif\n";

// One GL device on the master context, a program and a small mesh (a quad of two triangles).
struct DrawBench
{
    GfxDeviceGLES* device = nullptr;
    GpuProgram* program = nullptr;
    CreateGpuProgramOutput output;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
};

DrawBench* Bench()
{
    // The static runs its initialiser once, so a failed set-up stays null and later calls don't
    // try again. On success the bench is never freed and lives until the process ends.
    static DrawBench* const s_Bench = []() -> DrawBench* {
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RunStartupCallbacks();
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        DrawBench* bench = new DrawBench();
        bench->device = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        if (bench->device == nullptr)
            return nullptr;
        SetGfxDevice(bench->device);
        bench->output.Init();
        bench->program = bench->device->CreateGpuProgram(
            kGpuProgramGlslEs30, kBenchDrawProgram, std::strlen(kBenchDrawProgram), bench->output);
        if (bench->program == nullptr || !bench->program->IsSupported())
            return nullptr;
        const float positions[12] = {-0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, -0.5f, 0};
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        bench->vertices = bench->device->CreateVertexBuffer();
        bench->device->UpdateBuffer(bench->vertices, kGfxBufferUsageStatic, 0, sizeof(positions), positions, 0);
        bench->indices = bench->device->CreateIndexBuffer();
        bench->device->UpdateBuffer(bench->indices, kGfxBufferUsageStatic, 0, sizeof(quad), quad, 0);
        VertexChannelsLayout layout {};
        // Positions alone, three floats each, which makes the 12-byte stride that both loops pass.
        layout.channels[0] = {0, 0, 0, 3};
        bench->declaration = bench->device->GetVertexDeclaration(layout);
        return bench;
    }();
    return s_Bench;
}

// 1,000 draws of one mesh through the device, each with its own world matrix.
void BM_DeviceDrawBuffers(benchmark::State& state)
{
    DrawBench* bench = Bench();
    if (bench == nullptr)
        return state.SkipWithError("no GL context");
    GfxDeviceGLES& device = *bench->device;
    dynamic_array<uint8_t> stream(kMemTempAlloc);
    bench->output.parameters->PrepareValues(nullptr, nullptr, stream, 0, nullptr, nullptr);
    // Slot 1 of all three arrays describes the same program; the other slots stay null.
    GpuProgram* programs[6] = {nullptr, bench->program};
    const ProgramParameterSet* sets[6] = {nullptr, bench->output.parameters};
    // Taken after PrepareValues has had the stream, since growing the array could move its data.
    const uint8_t* values[6] = {nullptr, stream.data()};
    device.SetShadersThreadable(programs, sets, values);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetProjectionMatrix(Matrix4x4f::identity);
    const VertexStreamSource streams[1] = {{bench->vertices, 12}};
    const DeviceDrawRange range {kPrimitiveTriangles, 0, 6, 0, 0, 4, 1};
    Matrix4x4f world;
    for (auto _ : state)
    {
        for (int i = 0; i < kDrawsPerRun; ++i)
        {
            // The offset cycles through ten values, 0 to 0.09 (draw 13 gets 0.03), so consecutive
            // draws never share a matrix and each needs its own upload.
            world.SetTranslate(Vector3f(float(i % 10) * 0.01f, 0, 0));
            device.SetWorldMatrix(world);
            device.DrawBuffers(bench->indices, streams, 1, &range, 1, bench->declaration, *bench->output.channelBinding);
        }
        // Inside the timed loop, so the work the draws queued counts towards the iteration.
        device.FinishRendering();
    }
    // Counted in draws: 20 iterations report 20,000 items, so the item rate reads as draws per
    // second.
    state.SetItemsProcessed(int64_t(state.iterations()) * kDrawsPerRun);
}
BENCHMARK(BM_DeviceDrawBuffers)->Unit(benchmark::kMillisecond);

// The same 1,000 draws written by hand against GL on the same context.
void BM_HandWrittenGLESDrawLoop(benchmark::State& state)
{
    DrawBench* bench = Bench();
    if (bench == nullptr)
        return state.SkipWithError("no GL context");
    const GLEntryPointsGLES& gl = bench->device->GetGLInterface().gl;
    const GLuint program = static_cast<GlslGpuProgramGLES*>(bench->program)->GetProgram();
    // Looked up once outside the timed loop, which leaves only the upload to be measured.
    const GLint mvp = gl.glGetUniformLocation(program, "glstate_matrix_mvp");
    const GLuint vertexBuffer = static_cast<VertexBufferGLES*>(bench->vertices)->GetDataBuffer()->GetName();
    const GLuint indexBuffer = static_cast<IndexBufferGLES*>(bench->indices)->GetDataBuffer()->GetName();
    Matrix4x4f world;
    for (auto _ : state)
    {
        gl.glUseProgram(program);
        gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        gl.glEnableVertexAttribArray(0);
        // The null pointer means offset 0 in the buffer bound to GL_ARRAY_BUFFER, so the bind has
        // to come first.
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        for (int i = 0; i < kDrawsPerRun; ++i)
        {
            world.SetTranslate(Vector3f(float(i % 10) * 0.01f, 0, 0));
            // The world matrix can stand for the whole product because the device benchmark uses
            // identity view and projection.
            gl.glUniformMatrix4fv(mvp, 1, GL_FALSE, world.GetPtr());
            gl.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        gl.glFinish();
    }
    // The device's own caches must not trust what this loop changed behind them.
    bench->device->InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kDrawsPerRun);
}
BENCHMARK(BM_HandWrittenGLESDrawLoop)->Unit(benchmark::kMillisecond);
} // namespace
