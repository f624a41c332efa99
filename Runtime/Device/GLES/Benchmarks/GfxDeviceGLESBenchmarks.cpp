#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"

#include <benchmark/benchmark.h>

#include <type_traits>

namespace
{
// GL entry points that do nothing but count: what is measured is the device's own work per draw.
int64_t s_StubCalls = 0;

template<typename F> struct NoOpEntryPoint;
template<typename R, typename... A> struct NoOpEntryPoint<R (*)(A...)>
{
    static R Call(A...)
    {
        ++s_StubCalls;
        if constexpr (!std::is_void_v<R>)
            return R {};
    }
};

void InstallNoOpEntryPoints(GLEntryPointsGLES& table)
{
#define GLES_BENCH_NO_OP(name)                                                                                         \
    if (table.name != nullptr)                                                                                         \
        table.name = &NoOpEntryPoint<decltype(table.name)>::Call;
#define GLES_BENCH_NO_OP_CORE(name, type, group) GLES_BENCH_NO_OP(name)
#define GLES_BENCH_NO_OP_EXTENSION(name, type) GLES_BENCH_NO_OP(name)
    GLES_CORE_ENTRY_POINTS(GLES_BENCH_NO_OP_CORE)
    GLES_EXTENSION_ONLY_ENTRY_POINTS(GLES_BENCH_NO_OP_EXTENSION)
#undef GLES_BENCH_NO_OP_CORE
#undef GLES_BENCH_NO_OP_EXTENSION
#undef GLES_BENCH_NO_OP
}

// One device made on the real context for the whole run; null when EGL cannot make a context.
GfxDeviceGLES* BenchmarkDevice()
{
    static GfxDeviceGLES* const s_Device = []() -> GfxDeviceGLES* {
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        return static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
    }();
    return s_Device;
}

// The device's entry points are the counting stubs while alive; the other benchmarks of the
// program keep real GL.
class NoOpEntryPointScope
{
public:
    explicit NoOpEntryPointScope(GfxDeviceGLES& device)
        : m_Table(device.GetGLInterface().gl)
        , m_Saved(m_Table)
    {
        InstallNoOpEntryPoints(m_Table);
    }
    ~NoOpEntryPointScope() { m_Table = m_Saved; }

private:
    GLEntryPointsGLES& m_Table;
    GLEntryPointsGLES m_Saved;
};

// A draw whose state is what the previous draw left: the four state objects set again, a new
// world matrix, the pre-draw flush and the indexed draw call.
void BM_DeviceDrawWithUnchangedState(benchmark::State& state)
{
    GfxDeviceGLES* device = BenchmarkDevice();
    if (device == nullptr)
        return state.SkipWithError("no GL context");
    BlendStateDesc blendDesc;
    blendDesc.sourceColor = 5;
    blendDesc.destinationColor = 10;
    const DeviceBlendState* blend = device->CreateBlendState(blendDesc);
    const DeviceDepthState* depth = device->CreateDepthState(DepthStateDesc {1, 4});
    const DeviceStencilState* stencil = device->CreateStencilState(StencilStateDesc {});
    const DeviceRasterState* raster = device->CreateRasterState(RasterStateDesc {});
    Matrix4x4f world;
    world.SetIdentity();
    GLInterfaceGLES& gl = device->GetGLInterface();
    NoOpEntryPointScope stubs(*device);
    device->BeginFrame();
    device->BeforeDrawCall();
    s_StubCalls = 0;
    for (auto _ : state)
    {
        device->SetBlendState(blend);
        device->SetDepthState(depth);
        device->SetStencilState(stencil, 0);
        device->SetRasterState(raster);
        device->SetWorldMatrix(world);
        device->BeforeDrawCall();
        gl.DrawElements(kPrimitiveTriangles, 0, 6, 0, 1);
    }
    state.counters["GLCallsPerDraw"] = double(s_StubCalls) / double(state.iterations());
    device->EndFrame();
}
BENCHMARK(BM_DeviceDrawWithUnchangedState);

// The peer: the bare indexed draw call on the same stubs.
void BM_BareDrawElements(benchmark::State& state)
{
    GfxDeviceGLES* device = BenchmarkDevice();
    if (device == nullptr)
        return state.SkipWithError("no GL context");
    NoOpEntryPointScope stubs(*device);
    const GLEntryPointsGLES& table = device->GetGLInterface().gl;
    s_StubCalls = 0;
    for (auto _ : state)
        table.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    state.counters["GLCallsPerDraw"] = double(s_StubCalls) / double(state.iterations());
}
BENCHMARK(BM_BareDrawElements);
} // namespace
