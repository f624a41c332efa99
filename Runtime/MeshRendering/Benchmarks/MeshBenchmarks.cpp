/*
 * Times mesh uploads and sprite outline building, each beside a cheaper baseline that isolates
 * part of the work. The upload pair shares the GL device and moves the same number of bytes per
 * round. The outline pair shares the generated disc images and differs in whether the outline is
 * built inside or outside the timed loop.
 */
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/MeshRendering/Benchmarks/BenchmarkDevice.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/SpriteOutlineMesh.h"
#include "Runtime/MeshRendering/SpriteOutlineSet.h"

#include <benchmark/benchmark.h>

#include <vector>

// A 65,000-vertex mesh (positions, normals, one uv set: 32 bytes a vertex) re-uploaded through
// Mesh::UploadMeshData beside one bare glBufferData of the same bytes; sprite outlines traced,
// simplified and tessellated from discs of 64, 256 and 1024 pixels square beside GLU's
// tessellation of the finished outlines alone.
namespace
{
constexpr uint32_t kUploadVertices = 65000;

Mesh* UploadMesh()
{
    static Mesh* mesh = []() -> Mesh*
    {
        // The device call also performs the engine start-up, so it has to come before any object
        // is created.
        if (BenchmarkGLDevice() == nullptr)
            return nullptr;
        Mesh* made = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<Vector3f> positions(kUploadVertices), normals(kUploadVertices, Vector3f(0, 0, 1));
        std::vector<Vector2f> uvs(kUploadVertices);
        // Lays the vertices out in rows of 256: vertex 1000 lands at (232, 3, 0).
        for (uint32_t i = 0; i < kUploadVertices; ++i)
            positions[i] = Vector3f(float(i % 256), float(i / 256), 0.0f);
        made->SetVertices(positions.data(), kUploadVertices);
        made->SetNormals(normals.data(), kUploadVertices);
        made->SetUV(0, uvs.data(), kUploadVertices);
        return made;
    }();
    return mesh;
}

void BM_MeshUpload65000Vertices(benchmark::State& state)
{
    Mesh* mesh = UploadMesh();
    if (mesh == nullptr)
        return state.SkipWithError("no GL context");
    for (auto _ : state)
    {
        // Marked dirty anew in every round, so that each iteration has data to upload rather than
        // just the first.
        mesh->SetChannelsDirty(1u, false);
        mesh->UploadMeshData();
    }
    // 32 bytes a vertex: 12 for the position, 12 for the normal and 8 for the uv, or 2,080,000
    // bytes per round.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUploadVertices) * 32);
}
// Rates are taken from wall-clock time, which also counts time spent off the calling thread.
BENCHMARK(BM_MeshUpload65000Vertices)->UseRealTime();

void BM_BareBufferData65000Vertices(benchmark::State& state)
{
    GfxDeviceGLES* device = BenchmarkGLDevice();
    if (device == nullptr)
        return state.SkipWithError("no GL context");
    GLEntryPointsGLES& gl = device->GetGLInterface().gl;
    std::vector<uint8_t> bytes(size_t(kUploadVertices) * 32, 1);
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Respecifies the whole store in each round, so the driver's handling of a new store is timed
    // along with the copy.
    for (auto _ : state)
        gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    gl.glDeleteBuffers(1, &buffer);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_BareBufferData65000Vertices)->UseRealTime();

// An opaque disc filling a size x size block.
std::vector<ColorRGBA32> Disc(int size)
{
    std::vector<ColorRGBA32> pixels(size_t(size) * size_t(size));
    const float r = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // Tests pixel centres against the radius. For size 64, r is 32: pixel (0, 0) is 31.5
            // off on both axes, 1984.5 > 1024, so it stays clear; pixel (0, 32) gives 992.5 and is
            // opaque.
            const float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            pixels[size_t(x + y * size)].a = dx * dx + dy * dy <= r * r ? 255 : 0;
        }
    }
    return pixels;
}

void BM_SpriteOutlineMesh(benchmark::State& state)
{
    const int size = int(state.range(0));
    const std::vector<ColorRGBA32> pixels = Disc(size);
    dynamic_array<Vector2f> points(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    for (auto _ : state)
    {
        // A new set per round keeps tracing and simplification inside the measurement.
        SpriteOutlineSet outlines;
        outlines.Build(pixels.data(), size, size, 1);
        TessellateSpriteOutlines(outlines, points, triangles);
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_SpriteOutlineMesh)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_GLUTessellationAlone(benchmark::State& state)
{
    const int size = int(state.range(0));
    const std::vector<ColorRGBA32> pixels = Disc(size);
    SpriteOutlineSet outlines;
    // Built once ahead of the loop, so the timing covers tessellation alone. The gap to
    // BM_SpriteOutlineMesh at the same size is roughly the cost of building the outlines.
    outlines.Build(pixels.data(), size, size, 1);
    dynamic_array<Vector2f> points(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    for (auto _ : state)
    {
        TessellateSpriteOutlines(outlines, points, triangles);
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_GLUTessellationAlone)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
} // namespace
