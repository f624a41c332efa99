/*
 * Measures mesh decompression and CPU skinning against simple reference loops. Decode builds a
 * source mesh, compresses it and decodes it once, which gives both decoding benchmarks one
 * compressed input and one byte count. SkinFixture supplies the same vertex, influence and bone
 * values to both skinning benchmarks, each of which holds its own instance. The fixtures are
 * static, so set-up happens on first use and stays out of the timed loops.
 */
#include "Runtime/MeshRendering/Benchmarks/BenchmarkDevice.h"
#include "Runtime/MeshRendering/Compression/CompressedMesh.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/SharedMeshData.h"
#include "Runtime/MeshRendering/Skinning/SkinMeshInfo.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

// Decoding a level-1 compressed 65,000-vertex mesh (positions, normals, one uv set, colours)
// beside a memcpy of the bytes the decoding produces; CPU skinning of 10,000 four-bone vertices
// (position, normal, tangent) through DeformSkinnedMesh beside a plain scalar loop that blends
// the four matrices and transforms the three vectors.
namespace
{
constexpr uint32_t kDecodeVertices = 65000;
constexpr int kSkinVertices = 10000;
constexpr int kBones = 32;

struct DecodeFixture
{
    Mesh* target = nullptr;
    CompressedMesh compressed;
    // Vertex data plus index buffer of the decoded mesh. Both decoding benchmarks report this size
    // per round, which makes their byte rates comparable.
    size_t decodedBytes = 0;
};

DecodeFixture* Decode()
{
    static DecodeFixture* fixture = []() -> DecodeFixture*
    {
        // Called for the engine start-up it performs; the result is ignored because a missing GL
        // context does not stop the decoding from being measured.
        BenchmarkGLDevice();
        auto* made = new DecodeFixture;
        Mesh* source
            = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The normal has unit length: 0.36 + 0.64 = 1.
        std::vector<Vector3f> positions(kDecodeVertices), normals(kDecodeVertices, Vector3f(0, 0.6f, 0.8f));
        std::vector<Vector2f> uvs(kDecodeVertices);
        std::vector<ColorRGBA32> colors(kDecodeVertices, ColorRGBA32(200, 100, 50, 255));
        for (uint32_t i = 0; i < kDecodeVertices; ++i)
        {
            positions[i] = Vector3f(float(i % 256), float(i / 256), float(i % 7));
            // Both coordinates stay below 1: the last row is 64999 / 256 = 253, giving 253 / 256.
            uvs[i] = Vector2f(float(i % 256) / 256.0f, float(i / 256) / 256.0f);
        }
        source->SetVertices(positions.data(), kDecodeVertices);
        source->SetNormals(normals.data(), kDecodeVertices);
        source->SetUV(0, uvs.data(), kDecodeVertices);
        source->SetColors32(colors.data(), kDecodeVertices);
        std::vector<uint32_t> indices(kDecodeVertices);
        for (uint32_t i = 0; i < kDecodeVertices; ++i)
            indices[i] = i;
        // The index count must be a multiple of 3. 65,000 leaves a remainder of 2, so 64,998
        // indices make 21,666 triangles.
        source->SetTriangles(indices.data(), kDecodeVertices - kDecodeVertices % 3, 0);
        CompressMeshData(made->compressed, *source, GetMeshCompressionBits(1));
        made->target
            = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // This untimed decode fills the target so that its size can be read below; the timed
        // rounds decode into the same mesh again.
        DecompressMeshData(made->compressed, *made->target);
        made->decodedBytes = made->target->GetSharedMeshData().m_VertexData.GetDataSize()
            + made->target->GetSharedMeshData().m_IndexBuffer.size();
        return made;
    }();
    return fixture;
}

void BM_DecompressMesh65000Vertices(benchmark::State& state)
{
    DecodeFixture& fixture = *Decode();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecompressMeshData(fixture.compressed, *fixture.target));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.decodedBytes));
}
BENCHMARK(BM_DecompressMesh65000Vertices)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfDecodedMeshBytes(benchmark::State& state)
{
    DecodeFixture& fixture = *Decode();
    // Both vectors are filled on construction, so their memory has been written before the timing
    // starts.
    std::vector<uint8_t> from(fixture.decodedBytes, 1), to(fixture.decodedBytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size());
        // Makes the compiler treat the copied bytes as observed; otherwise it could drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.decodedBytes));
}
BENCHMARK(BM_MemcpyOfDecodedMeshBytes)->Unit(benchmark::kMicrosecond);

// Vertices are 10 packed floats: position in 0 to 2, normal in 3 to 5, tangent in 6 to 9. Both
// skinning loops depend on this layout.
struct SkinFixture
{
    std::vector<float> source = std::vector<float>(size_t(kSkinVertices) * 10);
    std::vector<float> destination = std::vector<float>(size_t(kSkinVertices) * 10);
    std::vector<BoneInfluence> influences = std::vector<BoneInfluence>(kSkinVertices);
    std::vector<Matrix4x4f> bones = std::vector<Matrix4x4f>(kBones);
    SkinFixture()
    {
        // The values repeat every 17 floats and run from -1 to 1 in steps of 0.125.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = float(i % 17) * 0.125f - 1.0f;
        // The weights add up to 1, and the modulo keeps bone numbers below kBones: vertex 30 uses
        // bones 30, 31, 3 and 7.
        for (int v = 0; v < kSkinVertices; ++v)
            influences[size_t(v)]
                = {{0.4f, 0.3f, 0.2f, 0.1f}, {v % kBones, (v + 1) % kBones, (v + 5) % kBones, (v + 9) % kBones}};
        for (int b = 0; b < kBones; ++b)
        {
            bones[size_t(b)].SetIdentity();
            // Bone b just shifts x by b. Vertex 30 therefore moves by 0.4 * 30 + 0.3 * 31 + 0.2 *
            // 3 + 0.1 * 7 = 22.6.
            bones[size_t(b)].Get(0, 3) = float(b);
        }
    }
};

void BM_DeformSkinnedMesh10000Vertices4Bones(benchmark::State& state)
{
    static SkinFixture fixture;
    SkinMeshInfo* info = SkinMeshInfo::Allocate(kBones, 0);
    info->selfOwned = false;
    // The matrices are copied into the info's own array, whereas influences, source and
    // destination below are pointers into the fixture. The fixture is static and so outlives the
    // info.
    std::memcpy(info->boneMatrices, fixture.bones.data(), sizeof(Matrix4x4f) * kBones);
    info->bonesPerVertex = 4;
    info->boneInfluences = fixture.influences.data();
    info->boneCount = kBones;
    info->source = fixture.source.data();
    info->destination = fixture.destination.data();
    // Byte values for the 10-float vertex: a stride of 40, the normal after 3 floats at 12 and the
    // tangent after 6 at 24.
    info->sourceStride = info->destinationStride = 40;
    info->normalOffset = 12;
    info->tangentOffset = 24;
    info->hasNormals = info->hasTangents = true;
    info->vertexCount = kSkinVertices;
    for (auto _ : state)
    {
        DeformSkinnedMesh(*info);
        benchmark::ClobberMemory();
    }
    // Released once after the loop, because every round deforms with the same info.
    SkinMeshInfo::Release(info);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertices);
}
BENCHMARK(BM_DeformSkinnedMesh10000Vertices4Bones)->Unit(benchmark::kMicrosecond);

// The loop anyone would write first: blend the four matrices element by element, then transform.
void BM_PlainScalarSkinning10000Vertices4Bones(benchmark::State& state)
{
    static SkinFixture fixture;
    for (auto _ : state)
    {
        for (int v = 0; v < kSkinVertices; ++v)
        {
            const BoneInfluence& influence = fixture.influences[size_t(v)];
            // Cleared for each vertex, since the blend below accumulates into it.
            float m[16] = {};
            for (int k = 0; k < 4; ++k)
            {
                const float* bone = fixture.bones[size_t(influence.boneIndex[k])].m_Data;
                for (int e = 0; e < 16; ++e)
                    m[e] += influence.weight[k] * bone[e];
            }
            const float* in = &fixture.source[size_t(v) * 10];
            float* out = &fixture.destination[size_t(v) * 10];
            for (int r = 0; r < 3; ++r)
            {
                // The matrix is column-major, so elements 12 to 14 hold the translation. Positions
                // add it; normals and tangents are directions and leave it out.
                out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
                out[3 + r] = m[r] * in[3] + m[4 + r] * in[4] + m[8 + r] * in[5];
                out[6 + r] = m[r] * in[6] + m[4 + r] * in[7] + m[8 + r] * in[8];
            }
            // The tangent's fourth component is a sign rather than a direction, so it passes
            // through untransformed.
            out[9] = in[9];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertices);
}
BENCHMARK(BM_PlainScalarSkinning10000Vertices4Bones)->Unit(benchmark::kMicrosecond);
} // namespace
