/*
 * Times two ways of batching the same quads on the CPU. The first passes an array of entries to
 * DrawBatchedMeshRenderers with a recording device whose dynamic vertex buffer is plain memory, so
 * the cost of the batching path itself is measured. The second runs a direct loop over the same
 * entries and mesh data. Both build their entries with SpriteEntries before timing starts and
 * count quads as items, so their rates compare directly.
 */
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/Drawing/BatchedMeshDrawing.h"
#include "Runtime/Device/Drawing/MeshVertexTransform.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

// Dynamic batching of 1,000 sprite quads (position and uv, 4 vertices and 6 indices each, every
// quad with its own matrix) into one chunk, beside a hand-written loop that writes the same
// vertices and indices into the same memory. The GL submission of the chunk is not included.
namespace
{
constexpr int kBatchedQuads = 1000;

// Chunk memory reserved once and handed out again every frame.
class BenchmarkDynamicVBO : public DynamicVBO
{
public:
    // Sizes are per request: vertices are counted in bytes (stride times count), indices in 16-bit
    // elements. The pointers handed out stay valid only until a later call makes a vector grow, so
    // a chunk must be filled before the next one is requested. Once the vectors have reached the
    // frame's size, resize no longer allocates and stays out of the measurement.
    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int, DynamicVBOChunkHandle& chunk) override
    {
        AssignChunkID(chunk);
        vertices.resize(size_t(stride) * vertexCount);
        indices.resize(indexCount);
        chunk.vertexData = vertices.data();
        chunk.indexData = indices.data();
        return true;
    }
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};

class BenchmarkDevice : public RecordingGfxDevice
{
public:
    BenchmarkDevice()
        : RecordingGfxDevice(kGfxRendererOpenGLES3x)
    {
    }
    DynamicVBO* CreateDynamicVBO() override { return new BenchmarkDynamicVBO(); }
};

// One quad held in CPU memory. Its source and buffers members point at arrays and objects inside
// the same instance, so it must stay in place while entries refer to it; a copy would still point
// into the original.
class SpriteQuadMesh : public BatchMesh
{
public:
    SpriteQuadMesh()
    {
        // Each row is x, y, z, u, v: five floats, which gives the stride of 20 bytes and puts uv
        // at byte 12.
        const float corners[4][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
        std::memcpy(vertices, corners, sizeof(vertices));
        source.streams[0] = reinterpret_cast<const uint8_t*>(vertices);
        source.strides[0] = 20;
        source.channels.channels[0] = ChannelInfo {0, 0, kVertexFormatFloat, 3};
        source.channels.channels[3] = ChannelInfo {0, 12, kVertexFormatFloat, 2};
        buffers.streams[0] = VertexStreamSource {&vertexBuffer, 20};
        buffers.streamCount = 1;
        buffers.indexBuffer = &indexBuffer;
    }
    int GetSubMeshCount() const override { return 1; }
    BatchSubMesh GetSubMesh(int) const override
    {
        BatchSubMesh subMesh;
        subMesh.indexCount = 6;
        subMesh.vertexCount = 4;
        return subMesh;
    }
    // Batching reads vertices on the CPU; with false here the mesh would report no usable
    // channels.
    bool HasCPUVertexData() const override { return true; }
    const BatchVertexSource& GetVertexSource() const override { return source; }
    const uint16_t* GetIndexData() const override { return indices; }
    // The requested channel mask is ignored, as the quad has a single fixed stream.
    bool GetDrawBuffers(uint32_t, MeshDrawBuffers& out) override
    {
        out = buffers;
        return true;
    }
    // Null tells the batching loop that there is nothing to release after the mesh has been
    // copied.
    ThreadSharedObject* AcquireSharedMeshData() override { return nullptr; }

    float vertices[20];
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    BatchVertexSource source;
    VertexBuffer vertexBuffer;
    IndexBuffer indexBuffer;
    MeshDrawBuffers buffers;
};

std::vector<BatchRenderEntry> SpriteEntries(const BatchRenderer& renderer)
{
    std::vector<BatchRenderEntry> entries(kBatchedQuads);
    for (int i = 0; i < kBatchedQuads; ++i)
    {
        BatchRenderEntry& entry = entries[size_t(i)];
        entry.matrix.SetIdentity();
        // Elements 0 and 5 scale x and y by one half, 12 and 13 translate. The quads form a grid
        // 40 wide and 25 high: entry 41 lands at x = 1, y = 1.
        entry.matrix[0] = entry.matrix[5] = 0.5f;
        entry.matrix[12] = float(i % 40);
        entry.matrix[13] = float(i / 40);
        // Entries keep a pointer to the renderer, so the caller's renderer must outlive the
        // returned vector.
        entry.renderer = &renderer;
    }
    return entries;
}

void BM_DynamicBatchingSpriteQuads(benchmark::State& state)
{
    Thread::InitializeMainThreadID();
    BenchmarkDevice device;
    SpriteQuadMesh mesh;
    BatchRenderer renderer;
    renderer.mesh = &mesh;
    const std::vector<BatchRenderEntry> entries = SpriteEntries(renderer);
    VertexChannelBinding binding;
    // Channels 0 and 3 are the two the quad supplies; the binding's channel mask decides what the
    // batch contains.
    binding.Assign(0, 0);
    binding.Assign(3, 4);
    for (auto _ : state)
    {
        DrawBatchedMeshRenderers(device, entries.data(), kBatchedQuads, binding, false, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatchedQuads);
}
BENCHMARK(BM_DynamicBatchingSpriteQuads);

// The same quads written by hand: each vertex's position through the matrix, uv copied, indices
// rebased, into one preallocated chunk.
void BM_HandWrittenSpriteQuadBatch(benchmark::State& state)
{
    SpriteQuadMesh mesh;
    BatchRenderer renderer;
    renderer.mesh = &mesh;
    const std::vector<BatchRenderEntry> entries = SpriteEntries(renderer);
    std::vector<float> vertices(size_t(kBatchedQuads) * 4 * 5);
    std::vector<uint16_t> indices(size_t(kBatchedQuads) * 6);
    for (auto _ : state)
    {
        float* out = vertices.data();
        uint16_t* index = indices.data();
        for (int q = 0; q < kBatchedQuads; ++q)
        {
            const float* m = entries[size_t(q)].matrix.m_Data;
            for (int v = 0; v < 4; ++v)
            {
                const float* p = mesh.vertices + 5 * v;
                // The matrix is column-major with the translation in 12 to 14, and the position's
                // w is taken as 1. The bottom row is not evaluated.
                out[0] = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
                out[1] = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
                out[2] = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
                out[3] = p[3];
                out[4] = p[4];
                out += 5;
            }
            // Quad 2 starts at vertex 8, so its indices become 8, 9, 10, 8, 10, 11. The largest
            // index, 3999, fits in 16 bits.
            for (int i = 0; i < 6; ++i)
                *index++ = uint16_t(mesh.indices[i] + 4 * q);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatchedQuads);
}
BENCHMARK(BM_HandWrittenSpriteQuadBatch);
} // namespace
