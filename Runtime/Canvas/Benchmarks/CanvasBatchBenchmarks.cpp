// Canvas batch building: 100, 1k, 10k and 20k quads built with 0, 1 and 7 workers (gather, sort,
// batch and the geometry write into the device buffers), each beside a hand batcher of the same
// quads in the same benchmark (the ratio), and two more peers of the same 60-byte vertices: a
// single-threaded loop that only transforms and tints them, and a memcpy. Each
// build reports its draw calls beside the count of distinct (material, texture, clip) groups.
#include "Runtime/Canvas/Batching/CanvasBatchData.h"
#include "Runtime/Canvas/Benchmarks/CanvasBenchmarkStart.h"
#include "Runtime/CoreServices/Benchmarks/BenchmarkClocks.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/Mesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// GroupOf and the size of groupStarts both follow from these two counts, so a changed count
// carries through without other edits.
constexpr int kBatchMaterials = 3;
constexpr int kBatchTextures = 4;

// Quads on a grid that do not overlap, materials and textures cycling: 12 groups.
struct QuadScene
{
    std::vector<UI::CanvasDrawEntry> entries;
    // Totals over the entries that Build is given: 4 vertices and 6 indices per quad, so 100 quads
    // give 400 and 600.
    int32_t vertices = 0;
    int32_t indices = 0;

    explicit QuadScene(int quads)
    {
        // Made by the first scene and shared by all later ones; each entry takes a hold of its own
        // on the mesh data.
        static Mesh* mesh = []
        {
            StartCanvasBenchmarks();
            auto* made = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            // The same corners in the same order as the peers' own arrays, so all of them
            // transform equal input. Only positions and colours are set on the mesh.
            const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)};
            const ColorRGBA32 colors[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 0, 0, 255),
                ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 0, 255, 255)};
            const uint32_t quad[6] = {0, 1, 2, 2, 3, 0};
            made->SetVertices(positions, 4);
            made->SetColors32(colors, 4);
            made->SetTriangles(quad, 6, 0);
            return made;
        }();
        const std::vector<int32_t>& materials = Materials();
        entries.resize(size_t(quads));
        for (int i = 0; i < quads; ++i)
        {
            UI::CanvasDrawEntry& entry = entries[size_t(i)];
            entry.meshData = mesh->AcquireSharedMeshData();
            entry.subMeshes[0] = mesh->GetSubMesh(0);
            entry.drawCount = 1;
            entry.materialIDs[0] = materials[size_t(i % kBatchMaterials)];
            // The texture moves on once the materials have gone round: quads 0 to 2 take texture
            // 1, quads 3 to 5 texture 2, and quad 12 is back at the first material with texture 1.
            // Ids start at 1, which GroupOf takes off again.
            entry.textureID = 1 + (i / kBatchMaterials) % kBatchTextures;
            entry.index = i;
            // Rows of 200, 12 units apart, with quads scaled to 10, leave gaps of 2. Quad 205 is
            // at column 5, row 1, so at (60, 12). With no overlap, drawing the quads group by
            // group gives the same picture as drawing them in order.
            entry.matrix.SetTRS(Vector3f(float(i % 200) * 12.0f, float(i / 200) * 12.0f, 0), Quaternionf::identity,
                Vector3f(10, 10, 1));
            entry.localBounds.min = Vector3f(0, 0, 0);
            entry.localBounds.max = Vector3f(1, 1, 0);
            entry.UpdateCanvasBounds();
            vertices += 4;
            indices += 6;
        }
    }
    // The instance ids of the scene's materials, made once.
    static const std::vector<int32_t>& Materials()
    {
        static const std::vector<int32_t> materials = []
        {
            StartCanvasBenchmarks();
            auto* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
            std::vector<int32_t> ids;
            // A material's place in this list is the material number that GroupOf works out.
            for (int i = 0; i < kBatchMaterials; ++i)
                ids.push_back(Radir::Material::CreateMaterial(*shader, 0)->GetInstanceID());
            return ids;
        }();
        return materials;
    }
    ~QuadScene()
    {
        // Gives back the one hold per entry that the constructor took; the static mesh itself
        // stays for the next scene.
        for (UI::CanvasDrawEntry& entry : entries)
            entry.ReleaseMeshData();
    }
};

// The peer in the same benchmark: a hand batcher over the same entries, single-threaded. A
// counting sort by (material, texture) group, then per entry in group order the four corners
// transformed and tinted into 60-byte vertices, and six 16-bit indices.
struct HandBatcher
{
    std::vector<int32_t> materialIDs;
    // One slot more than there are groups, so that counts can be stored one place up and summed
    // into starts.
    std::vector<int32_t> groupStarts;
    std::vector<int32_t> order;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;

    // All buffers get their final size here, outside the timed part. Build writes without checking
    // bounds, so it must be given a scene with no more entries than this one.
    HandBatcher(const QuadScene& scene, std::vector<int32_t> materials)
        : materialIDs(std::move(materials))
        , groupStarts(kBatchMaterials * kBatchTextures + 1)
        , order(scene.entries.size())
        , vertices(scene.entries.size() * 4 * 60)
        , indices(scene.entries.size() * 6)
    {
    }

    // Material 2 with texture 3 gives 2 * 4 + 2 = group 10. The search stops at the last material
    // without comparing it, so the result stays within the groups whatever the id.
    int32_t GroupOf(const UI::CanvasDrawEntry& entry) const
    {
        int32_t material = 0;
        while (material + 1 < kBatchMaterials && materialIDs[size_t(material)] != entry.materialIDs[0])
            ++material;
        return material * kBatchTextures + (entry.textureID - 1) % kBatchTextures;
    }

    void Build(const QuadScene& scene)
    {
        // The previous call left the starts moved on by its placing loop, so they are counted
        // afresh.
        std::fill(groupStarts.begin(), groupStarts.end(), 0);
        for (const UI::CanvasDrawEntry& entry : scene.entries)
            ++groupStarts[size_t(GroupOf(entry)) + 1];
        // Turns counts into starts. With 100 quads the first two groups hold 9 each, so groups 0,
        // 1 and 2 start at 0, 9 and 18.
        for (size_t g = 1; g < groupStarts.size(); ++g)
            groupStarts[g] += groupStarts[g - 1];
        // Each placement moves its group's start on by one, so entries of a group keep their scene
        // order.
        for (size_t i = 0; i < scene.entries.size(); ++i)
            order[size_t(groupStarts[size_t(GroupOf(scene.entries[i]))]++)] = int32_t(i);
        const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)};
        uint8_t* write = vertices.data();
        uint16_t* index = indices.data();
        uint16_t base = 0;
        for (int32_t at : order)
        {
            const UI::CanvasDrawEntry& entry = scene.entries[size_t(at)];
            // Adding 0.5 rounds to nearest: 1.0 becomes 255 and 0.5 becomes 128. There is no
            // clamp, so components must lie in 0 to 1.
            const uint8_t color[4] = {uint8_t(entry.color.x * 255.0f + 0.5f), uint8_t(entry.color.y * 255.0f + 0.5f),
                uint8_t(entry.color.z * 255.0f + 0.5f), uint8_t(entry.color.w * 255.0f + 0.5f)};
            for (const Vector3f& corner : corners)
            {
                const Vector3f p = entry.matrix.MultiplyPoint3(corner);
                std::memcpy(write, &p, 12);
                // The colour follows 12 bytes of position and 12 of normal. Normal, uvs and
                // tangent are not written and keep the zeros the vector was made with.
                std::memcpy(write + 24, color, 4);
                write += 60;
            }
            // The third quad has base 8 and gets 8, 9, 10, 10, 11, 8.
            for (uint16_t corner : {0, 1, 2, 2, 3, 0})
                *index++ = uint16_t(base + corner);
            base = uint16_t(base + 4);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
};

void BM_CanvasBatchBuild(benchmark::State& state)
{
    const int quads = int(state.range(0));
    const int workers = int(state.range(1));
    StartCanvasBenchmarks();
    // Replaces any job system already running with one of exactly the worker count under test.
    DestroyJobSystem();
    CreateJobSystem(workers);
    {
        // The inner block ends the batch data first, then the scene, and both before the job
        // system is destroyed.
        QuadScene scene(quads);
        UI::CanvasBatchData data;
        UI::CanvasBatchParams params;
        HandBatcher peer(scene, QuadScene::Materials());
        double engine = 0.0;
        double hand = 0.0;
        for (auto _ : state)
        {
            const double start = BenchmarkClocks::WallSeconds();
            data.Build(int32_t(scene.entries.size()), scene.entries.data(), scene.vertices, scene.indices, params, 1.0f);
            // The clock is read after Sync, so the measured span covers both calls.
            data.Sync();
            const double middle = BenchmarkClocks::WallSeconds();
            // The peer runs wholly on this thread, so its CPU time is its cost. The engine's build
            // spreads over workers, so it is measured in wall time.
            const double peerStart = BenchmarkClocks::ThreadCpuSeconds();
            peer.Build(scene);
            hand += BenchmarkClocks::ThreadCpuSeconds() - peerStart;
            engine += middle - start;
            // Only the engine's span is reported as the iteration's time; the peer shows up in the
            // counters alone.
            state.SetIterationTime(middle - start);
        }
        // Seconds over all iterations divided by all quads: 0.002 s for 10 iterations of 1000
        // quads is 200 ns per quad.
        const double built = double(state.iterations()) * quads;
        state.counters["drawCalls"] = double(data.GetSubBatchesUsed());
        state.counters["groups"] = double(kBatchMaterials * kBatchTextures);
        state.counters["engine_ns_per_quad"] = engine / built * 1e9;
        state.counters["hand_batcher_ns_per_quad"] = hand / built * 1e9;
        // Guards the division for when the thread clock has not advanced during the peer's runs.
        state.counters["ratio"] = hand > 0.0 ? engine / hand : 0.0;
        state.counters["goal_ratio"] = 3.0;
        state.SetItemsProcessed(state.iterations() * quads);
    }
    DestroyJobSystem();
}
// The sizes lie on both sides of the geometry job's 2048-item threshold: 100 and 1000 quads are
// written as a single range, the larger two may be split. UseManualTime is what makes the library
// take the times set in the loop.
BENCHMARK(BM_CanvasBatchBuild)
    ->ArgsProduct({{100, 1000, 10000, 20000}, {0, 1, 7}})
    ->ArgNames({"quads", "workers"})
    ->UseManualTime()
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
        // Entries are read in memory order here, while the hand batcher jumps between them in
        // group order.
        for (const UI::CanvasDrawEntry& entry : scene.entries)
        {
            for (const Vector3f& corner : corners)
            {
                const Vector3f p = entry.matrix.MultiplyPoint3(corner);
                std::memcpy(write, &p, 12);
                // Converted once per corner, so four times per quad, where the hand batcher does
                // it once per entry.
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
    // Both buffers are filled before timing starts, so first-touch page costs stay out of the
    // loop.
    std::vector<uint8_t> source(bytes, 1);
    std::vector<uint8_t> destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The same sizes as the transform loop, so the two can be compared row by row; 20000 quads copy
// 4,800,000 bytes.
BENCHMARK(BM_CanvasQuadMemcpy)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
} // namespace
