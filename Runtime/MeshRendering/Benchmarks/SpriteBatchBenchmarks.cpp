/*
 * Compares the sprite renderer's batching with two lower bounds for the same amount of data.
 * Fixture builds the GL device, one sprite and a renderer and matrix per quad, which
 * RenderMultiple turns into vertices in every round. Prepared holds vertices already transformed
 * on the same grid, so the hand-written GL batch and the memcpy pay only for moving bytes. The two
 * GL benchmarks check the fixture's device before using anything else in it, while the memcpy
 * needs no device.
 */
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/Benchmarks/BenchmarkDevice.h"
#include "Runtime/MeshRendering/GenericDynamicVBO.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

// 5,000 sprite quads drawn as one batch: SpriteRenderer::RenderMultiple on the OpenGL ES device
// (Mesa) with the generic dynamic vertex buffer, beside a hand-written GLES batch of the same
// pre-transformed vertices (one glBufferSubData per buffer, one glDrawElements) and a memcpy of
// the same bytes. No shader is bound, so the GL draw itself does no work on either side.
namespace
{
// 5,000 quads use 20,000 vertices, so the highest index, 19,999, fits in 16 bits.
constexpr int kBenchmarkQuads = 5000;
// Four vertices of 24 bytes: position 12, colour 4, uv 8. With the 12 index bytes a quad takes 108
// bytes, and a round 540,000.
constexpr size_t kQuadVertexBytes = 4 * 24;
constexpr size_t kQuadIndexBytes = 6 * 2;

// The batch entries point at the same objects as the renderers list. When device is null, both
// lists are empty and sprite is null.
struct SpriteBatchFixture
{
    GfxDeviceGLES* device = nullptr;
    Sprite* sprite = nullptr;
    std::vector<SpriteRenderer*> renderers;
    std::vector<BatchInstance> batch;
    VertexChannelBinding binding;
};

// The sprites and renderers over the program's GL device, made once for the whole run; no device
// when EGL cannot make a context.
SpriteBatchFixture& Fixture()
{
    static SpriteBatchFixture fixture = []
    {
        SpriteBatchFixture made;
        made.device = BenchmarkGLDevice();
        if (made.device == nullptr)
            return made;
        made.sprite = static_cast<Sprite*>(
            Object::CreateByClassID(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The 16 x 16 rect with its pivot in the middle corresponds to the quad with corners at
        // -0.5 and 0.5 that Prepared writes.
        made.sprite->CreateFromTexture(nullptr, Rectf(0, 0, 16, 16), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 16.0f);
        for (int i = 0; i < kBenchmarkQuads; ++i)
        {
            auto* renderer = static_cast<SpriteRenderer*>(
                Object::CreateByClassID(SpriteRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            renderer->SetSprite(made.sprite->GetInstanceID());
            made.renderers.push_back(renderer);
            BatchInstance instance;
            // Rows of 100: quad 250 sits at (50, 2). Prepared uses the same division, so the two
            // must change together.
            instance.matrix.SetTranslate(Vector3f(float(i % 100), float(i / 100), 0.0f));
            instance.renderer = renderer;
            made.batch.push_back(instance);
        }
        made.binding.Assign(0, 0);
        made.binding.Assign(2, 1);
        made.binding.Assign(3, 4);
        return made;
    }();
    return fixture;
}

void BM_SpriteRenderMultiple5000Quads(benchmark::State& state)
{
    SpriteBatchFixture& fixture = Fixture();
    // Has to come before renderers[0], which does not exist without a device.
    if (fixture.device == nullptr)
        return state.SkipWithError("no GL context");
    SpriteRenderer& first = *fixture.renderers[0];
    for (auto _ : state)
    {
        first.RenderMultiple(fixture.batch.data(), kBenchmarkQuads, fixture.binding);
        // Closes the dynamic buffer frame after every batch, so each round counts as a frame of
        // its own.
        fixture.device->EndDynamicVBOFrame(0);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBenchmarkQuads * int64_t(kQuadVertexBytes + kQuadIndexBytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchmarkQuads);
}
BENCHMARK(BM_SpriteRenderMultiple5000Quads)->UseRealTime();

// The vertices the batch writes, transformed once up front.
struct PreparedQuads
{
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};

PreparedQuads& Prepared()
{
    static PreparedQuads prepared = []
    {
        PreparedQuads quads;
        quads.vertices.resize(kBenchmarkQuads * kQuadVertexBytes);
        quads.indices.resize(size_t(kBenchmarkQuads) * 6);
        // Columns are x, y, u, v, in the order top left, top right, bottom left, bottom right.
        const float corners[4][4] = {{-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 1, 1}, {-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}};
        uint8_t* out = quads.vertices.data();
        for (int q = 0; q < kBenchmarkQuads; ++q)
        {
            for (const auto& corner : corners)
            {
                const float position[3] = {corner[0] + float(q % 100), corner[1] + float(q / 100), 0.0f};
                // With every byte 0xFF the colour reads the same in any channel or byte order.
                const uint32_t white = 0xFFFFFFFFu;
                std::memcpy(out, position, 12);
                std::memcpy(out + 12, &white, 4);
                // Takes two floats starting at corner[2], the u and v of the row.
                std::memcpy(out + 16, &corner[2], 8);
                out += 24;
            }
            // Two triangles sharing the diagonal between corners 1 and 2, both wound clockwise
            // with y up. Adding 4 * q selects the quad's own vertices: quad 2 gets 8, 9, 10, 10,
            // 9, 11.
            const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
            for (int i = 0; i < 6; ++i)
                quads.indices[size_t(q) * 6 + size_t(i)] = uint16_t(quad[i] + 4 * q);
        }
        return quads;
    }();
    return prepared;
}

void BM_HandWrittenGLESBatch5000Quads(benchmark::State& state)
{
    SpriteBatchFixture& fixture = Fixture();
    if (fixture.device == nullptr)
        return state.SkipWithError("no GL context");
    const PreparedQuads& quads = Prepared();
    GLEntryPointsGLES& gl = fixture.device->GetGLInterface().gl;
    GLuint buffers[2] = {0, 0};
    gl.glGenBuffers(2, buffers);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // A null pointer allocates the store without filling it. The loop then overwrites that same
    // store and never reallocates it.
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.vertices.size()), nullptr, GL_STREAM_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.indices.size() * 2), nullptr, GL_STREAM_DRAW);
    for (auto _ : state)
    {
        gl.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(quads.vertices.size()), quads.vertices.data());
        gl.glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(quads.indices.size() * 2), quads.indices.data());
        // With an element buffer bound, the last argument is a byte offset into it, so null means
        // start at the first index.
        gl.glDrawElements(GL_TRIANGLES, GLsizei(quads.indices.size()), GL_UNSIGNED_SHORT, nullptr);
    }
    gl.glDeleteBuffers(2, buffers);
    // The device's cache of bound buffers no longer holds.
    fixture.device->InvalidateState();
    state.SetBytesProcessed(int64_t(state.iterations()) * kBenchmarkQuads * int64_t(kQuadVertexBytes + kQuadIndexBytes));
}
BENCHMARK(BM_HandWrittenGLESBatch5000Quads)->UseRealTime();

void BM_MemcpyOf5000QuadBytes(benchmark::State& state)
{
    const PreparedQuads& quads = Prepared();
    // Allocated and filled ahead of the loop, leaving just the two copies to be timed.
    std::vector<uint8_t> vertices(quads.vertices.size());
    std::vector<uint16_t> indices(quads.indices.size());
    for (auto _ : state)
    {
        std::memcpy(vertices.data(), quads.vertices.data(), vertices.size());
        std::memcpy(indices.data(), quads.indices.data(), indices.size() * 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBenchmarkQuads * int64_t(kQuadVertexBytes + kQuadIndexBytes));
}
BENCHMARK(BM_MemcpyOf5000QuadBytes);
} // namespace
