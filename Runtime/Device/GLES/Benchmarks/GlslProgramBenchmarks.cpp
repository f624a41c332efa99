/*
 * Times ApplyGlslValues, which sends a prepared stream of uniform values to a GLSL program,
 * against a plain memcpy of the same bytes. Both benchmarks share one fixture, built on first use:
 * context, interface, compiled program, then property values packed into the stream by
 * PrepareValues. After that the stream is only read, so each pass applies the same values. If a
 * step of the setup fails, the fixture is null and both benchmarks skip.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/GLES/Programs/GlslProgramReflectionGLES.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Platform/GLContext/GLContext.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace
{
// A program with eight vectors and two matrices, the values a sprite or lit pass sends.
const char* const kUploadProgram = "#version 300 es\n"
                                   "#ifdef VERTEX\n"
                                   "in vec4 _glesVertex;\n"
                                   "uniform vec4 _V0; uniform vec4 _V1; uniform vec4 _V2; uniform vec4 _V3;\n"
                                   "uniform vec4 _V4; uniform vec4 _V5; uniform vec4 _V6; uniform vec4 _V7;\n"
                                   "uniform mat4 _M0; uniform mat4 _M1;\n"
                                   "void main() { gl_Position = _M0 * _M1 * _glesVertex + _V0 + _V1 + _V2 + _V3\n"
                                   "  + _V4 + _V5 + _V6 + _V7; }\n"
                                   "#endif\n"
                                   "#ifdef FRAGMENT\n"
                                   "out lowp vec4 color;\n"
                                   "void main() { color = vec4(1.0); }\n"
                                   "#endif\n";

// Lives until the process ends, since nothing here deletes it. The stream holds the bytes that one
// benchmark applies and the other copies.
struct UploadFixture
{
    GLInterfaceGLES* gl = nullptr;
    GlslGpuProgramGLES* program = nullptr;
    ProgramParameterSet* parameters = nullptr;
    dynamic_array<uint8_t> stream = dynamic_array<uint8_t>(kMemTempAlloc);
};

// The static is initialised by a lambda that runs once. A null result is kept too, so a failed
// setup is not tried again by the second benchmark.
UploadFixture* Fixture()
{
    static UploadFixture* const s_Fixture = []() -> UploadFixture* {
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RunStartupCallbacks();
        UploadFixture* fixture = new UploadFixture();
        fixture->gl = new GLInterfaceGLES();
        if (!fixture->gl->Init(2))
            return nullptr;
        fixture->gl->ResetState(GLContextRecordGLES {});
        CreateGpuProgramOutput output;
        output.Init();
        fixture->program = new GlslGpuProgramGLES(kUploadProgram, std::strlen(kUploadProgram), output);
        fixture->parameters = output.parameters;
        // The fixture keeps the parameter set, so the output must let go of it before Destroy
        // runs.
        output.parameters = nullptr;
        output.Destroy();
        if (!fixture->program->IsSupported())
            return nullptr;
        ShaderPropertySheet sheet(kMemShader);
        for (int i = 0; i < 8; ++i)
        {
            // Init writes the id for the name through this variable, and the sheet is then keyed
            // by that id.
            int32_t id = -1;
            FastPropertyName::Init(id, ("_V" + std::to_string(i)).c_str());
            // Each vector differs in its first component: _V3 gets (3, 1, 2, 3). The sheet is
            // given no value for the two matrices.
            sheet.SetVector(id, Vector4f(float(i), 1, 2, 3), false);
        }
        fixture->parameters->PrepareValues(&sheet, nullptr, fixture->stream, 0, nullptr, nullptr);
        return fixture;
    }();
    return s_Fixture;
}

// Applying the value stream: the vectors come from the uniform cache after the first pass, the
// matrices are always sent.
void BM_ApplyGlslValues(benchmark::State& state)
{
    UploadFixture* fixture = Fixture();
    if (fixture == nullptr)
        return state.SkipWithError("no GL context");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ApplyGlslValues(*fixture->gl, *fixture->program, *fixture->parameters, fixture->stream.data(), nullptr));
    // Both benchmarks count the stream's size per iteration, so their byte rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture->stream.size()));
}
BENCHMARK(BM_ApplyGlslValues);

// The floor: copying the same stream.
void BM_MemcpyOfTheSameStream(benchmark::State& state)
{
    UploadFixture* fixture = Fixture();
    if (fixture == nullptr)
        return state.SkipWithError("no GL context");
    // Allocated outside the loop, so that only the copy is timed.
    dynamic_array<uint8_t> copy(fixture->stream.size(), kMemTempAlloc);
    for (auto _ : state)
    {
        std::memcpy(copy.data(), fixture->stream.data(), fixture->stream.size());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture->stream.size()));
}
BENCHMARK(BM_MemcpyOfTheSameStream);
} // namespace
