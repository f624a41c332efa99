// Mesh.vertices of a full 16-bit mesh (65,535 vertices: a strided copy out of the interleaved
// vertex data into a new script array) beside a memcpy of the same bytes.
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/MeshRendering/MeshBindingCalls.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Rendering/Mesh.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t kVertexCount = 65535;

RadirEngine::Mesh* FullMesh()
{
    StartEngineForBenchmarks();
    // This program's engine has no mesh library of its own to register them.
    static const bool registered = (RegisterMeshBindingCalls(), true);
    (void)registered;
    auto* mesh = managed::New<RadirEngine::Mesh>();
    auto* vertices = managed::ArrayOf<RadirEngine::Vector3>::New(kVertexCount);
    for (uint32_t i = 0; i < kVertexCount; ++i)
        vertices->Data()[i] = RadirEngine::Vector3 {float(i), float(i & 255), 1.0f};
    mesh->set_vertices(vertices);
    // A uv set makes the stream interleaved, as imported meshes are.
    mesh->SetUVsInternal(managed::ArrayOf<float>::New(kVertexCount * 2), 0, 2, int32_t(kVertexCount));
    return mesh;
}

void BM_MeshVerticesThroughScriptClass(benchmark::State& state)
{
    RadirEngine::Mesh* mesh = FullMesh();
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh->get_vertices());
    state.SetBytesProcessed(int64_t(state.iterations()) * kVertexCount * 12);
}
BENCHMARK(BM_MeshVerticesThroughScriptClass);

void BM_MeshVerticesMemcpyPeer(benchmark::State& state)
{
    std::vector<float> source(size_t(kVertexCount) * 3, 1.0f);
    std::vector<float> destination(source.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size() * sizeof(float));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kVertexCount * 12);
}
BENCHMARK(BM_MeshVerticesMemcpyPeer);
} // namespace
