// Canvas batch building: 1k, 5k and 20k quads built with 0, 1 and 7 workers (gather, sort,
// batch and the geometry write into the device buffers), beside two peers of the same 60-byte
// vertices: a single-threaded loop that only transforms and tints them, and a memcpy. Each
// build reports its draw calls beside the count of distinct (material, texture, clip) groups.
#include "Runtime/Canvas/Batching/CanvasBatchData.h"
#include "Runtime/Canvas/Benchmarks/CanvasBenchmarkStart.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/Mesh.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kBatchMaterials = 3;
constexpr int kBatchTextures = 4;

// Quads on a grid that do not overlap, materials and textures cycling: 12 groups.
struct QuadScene
{
    std::vector<UI::CanvasDrawEntry> entries;
    int32_t vertices = 0;
    int32_t indices = 0;

    explicit QuadScene(int quads)
    {
        static Mesh* mesh = []
        {
            StartCanvasBenchmarks();
            auto* made = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)};
            const ColorRGBA32 colors[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 0, 0, 255),
                ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 0, 255, 255)};
            const uint32_t quad[6] = {0, 1, 2, 2, 3, 0};
            made->SetVertices(positions, 4);
            made->SetColors32(colors, 4);
            made->SetTriangles(quad, 6, 0);
            return made;
        }();
        static std::vector<int32_t> materials = []
        {
            auto* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
            std::vector<int32_t> ids;
            for (int i = 0; i < kBatchMaterials; ++i)
                ids.push_back(Radir::Material::CreateMaterial(*shader, 0)->GetInstanceID());
            return ids;
        }();
        entries.resize(size_t(quads));
        for (int i = 0; i < quads; ++i)
        {
            UI::CanvasDrawEntry& entry = entries[size_t(i)];
            entry.meshData = mesh->AcquireSharedMeshData();
            entry.subMeshes[0] = mesh->GetSubMesh(0);
            entry.drawCount = 1;
            entry.materialIDs[0] = materials[size_t(i % kBatchMaterials)];
            entry.textureID = 1 + (i / kBatchMaterials) % kBatchTextures;
            entry.index = i;
            entry.matrix.SetTRS(Vector3f(float(i % 200) * 12.0f, float(i / 200) * 12.0f, 0), Quaternionf::identity,
                Vector3f(10, 10, 1));
            entry.localBounds.min = Vector3f(0, 0, 0);
            entry.localBounds.max = Vector3f(1, 1, 0);
            entry.UpdateCanvasBounds();
            vertices += 4;
            indices += 6;
        }
    }
    ~QuadScene()
    {
        for (UI::CanvasDrawEntry& entry : entries)
            entry.ReleaseMeshData();
    }
};

void BM_CanvasBatchBuild(benchmark::State& state)
{
    const int quads = int(state.range(0));
    const int workers = int(state.range(1));
    StartCanvasBenchmarks();
    DestroyJobSystem();
    CreateJobSystem(workers);
    {
        QuadScene scene(quads);
        UI::CanvasBatchData data;
        UI::CanvasBatchParams params;
        for (auto _ : state)
        {
            data.Build(int32_t(scene.entries.size()), scene.entries.data(), scene.vertices, scene.indices, params, 1.0f);
            data.Sync();
        }
        state.counters["drawCalls"] = double(data.GetSubBatchesUsed());
        state.counters["groups"] = double(kBatchMaterials * kBatchTextures);
        state.SetItemsProcessed(state.iterations() * quads);
    }
    DestroyJobSystem();
}
BENCHMARK(BM_CanvasBatchBuild)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1, 7}})
    ->ArgNames({"quads", "workers"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Peer: the same vertices transformed and tinted in one loop, no sorting or merging.
void BM_CanvasQuadTransformLoop(benchmark::State& state)
{
    const int quads = int(state.range(0));
    QuadScene scene(quads);
    std::vector<uint8_t> out(size_t(quads) * 4 * 60);
    const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)};
    for (auto _ : state)
    {
        uint8_t* write = out.data();
        for (const UI::CanvasDrawEntry& entry : scene.entries)
        {
            for (const Vector3f& corner : corners)
            {
                const Vector3f p = entry.matrix.MultiplyPoint3(corner);
                std::memcpy(write, &p, 12);
                const uint8_t color[4] = {uint8_t(entry.color.x * 255.0f + 0.5f), uint8_t(entry.color.y * 255.0f + 0.5f),
                    uint8_t(entry.color.z * 255.0f + 0.5f), uint8_t(entry.color.w * 255.0f + 0.5f)};
                std::memcpy(write + 24, color, 4);
                write += 60;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BM_CanvasQuadTransformLoop)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Peer: a plain copy of the same number of 60-byte vertices.
void BM_CanvasQuadMemcpy(benchmark::State& state)
{
    const size_t bytes = size_t(state.range(0)) * 4 * 60;
    std::vector<uint8_t> source(bytes, 1);
    std::vector<uint8_t> destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasQuadMemcpy)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
} // namespace
