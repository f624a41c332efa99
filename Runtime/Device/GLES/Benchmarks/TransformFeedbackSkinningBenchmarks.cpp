/*
 * Builds one random but repeatable mesh and skins it in two ways, by SkinOnGPU and by
 * SkinVertices4BonesPNT, counting vertices as items in both. The GPU benchmark uploads the mesh
 * first, runs one untimed pass, then times pose upload, skinning and read-back together. Both
 * sides depend on the same packed vertex and influence layouts, so a change to the mesh builder
 * must suit the device path and the CPU kernel alike.
 */
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/Skinning/TransformFeedbackSkinning.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/DeviceKernels/SkinningKernels.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

// Four-bone position, normal and tangent skinning of one 4,096-vertex mesh through transform
// feedback on Mesa's software rasteriser (upload of the pose, the draw, and a read-back that
// waits for it), beside the CPU kernel on the same mesh. One run each: the GPU side here is a
// CPU too, so this shows the cost of the path, not of a GPU.
namespace
{
constexpr int kTFVertices = 4096;
constexpr int kTFBones = 32;

// Created on the first call and kept for the run. A null result is kept as well, so a missing
// context is not looked for again.
GfxDeviceGLES* SkinBenchmarkDevice()
{
    static GfxDeviceGLES* const s_Device = []() -> GfxDeviceGLES*
    {
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        return static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
    }();
    return s_Device;
}

// A vertex is 10 floats: position, normal and a four-component tangent. An influence is 32 bytes:
// four float weights, then four int32 bone indices.
struct TFBenchmarkMesh
{
    std::vector<Matrix4x4f> bones;
    std::vector<float> vertices;
    std::vector<uint8_t> influences;
};

TFBenchmarkMesh MakeTFBenchmarkMesh()
{
    TFBenchmarkMesh mesh;
    // The fixed seed gives both benchmarks the same mesh. The order of the draws matters too:
    // bones, then vertices, then indices.
    std::mt19937 random(9);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    mesh.bones.resize(kTFBones);
    for (Matrix4x4f& bone : mesh.bones)
    {
        for (float& f : bone.m_Data)
            f = value(random);
        // Elements 3, 7, 11 and 15 become 0, 0, 0 and 1, the constant row of an affine matrix
        // stored by columns, so the random bones add no projection.
        bone.m_Data[3] = bone.m_Data[7] = bone.m_Data[11] = 0.0f;
        bone.m_Data[15] = 1.0f;
    }
    mesh.vertices.resize(10 * kTFVertices);
    for (float& f : mesh.vertices)
        f = value(random);
    mesh.influences.resize(32 * kTFVertices);
    for (int v = 0; v < kTFVertices; ++v)
    {
        // The weights add up to 1, and every vertex uses the same four.
        const float weights[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        std::memcpy(mesh.influences.data() + 32 * v, weights, 16);
        for (int k = 0; k < 4; ++k)
        {
            // The remainder keeps the index within 0 to 31. The same bone may come up twice for
            // one vertex. For vertex 2 and k = 1 the index lands at byte 64 + 16 + 4 = 84.
            const int32_t index = int32_t(random() % kTFBones);
            std::memcpy(mesh.influences.data() + 32 * v + 16 + 4 * k, &index, 4);
        }
    }
    return mesh;
}

void BM_TransformFeedbackSkinning4BonesPNT(benchmark::State& state)
{
    GfxDeviceGLES* device = SkinBenchmarkDevice();
    if (device == nullptr)
    {
        state.SkipWithError("EGL cannot make a context here");
        return;
    }
    const TFBenchmarkMesh mesh = MakeTFBenchmarkMesh();
    VertexBuffer* source = device->CreateVertexBuffer();
    device->UpdateBuffer(source, 0, 0, mesh.vertices.size() * 4, mesh.vertices.data(), 0);
    VertexBuffer* bones = device->CreateVertexBuffer();
    device->UpdateBuffer(bones, 0, 0, mesh.influences.size(), mesh.influences.data(), 0);
    VertexBuffer* destination = device->CreateVertexBuffer();
    // Null data with a size: the destination needs room for 4,096 * 40 = 163,840 bytes, but its
    // contents come from skinning.
    device->UpdateBuffer(destination, 3, 0, mesh.vertices.size() * 4, nullptr, 0);
    GPUSkinPoseBuffer* pose = device->CreateGPUSkinPoseBuffer();
    // These flags match the 10-float vertex and the work of the CPU kernel below.
    const uint32_t flags = kSkinCapturePosition | kSkinHasNormals | kSkinHasTangents;
    float first = 0.0f;
    // The program is built once, outside the measured run.
    device->UpdateSkinPoseBuffer(pose, mesh.bones.data(), kTFBones);
    // The 40 is the vertex stride in bytes, 10 floats of 4 bytes, and the 4 is the number of bones
    // per vertex.
    device->SkinOnGPU(VertexStreamSource {source, 40}, destination, pose, bones, kTFVertices, 4, flags, true);
    for (auto _ : state)
    {
        device->UpdateSkinPoseBuffer(pose, mesh.bones.data(), kTFBones);
        device->SkinOnGPU(VertexStreamSource {source, 40}, destination, pose, bones, kTFVertices, 4, flags, true);
        DataBufferGLES* data = static_cast<VertexBufferGLES*>(destination)->GetDataBuffer();
        // Reading back a single float is enough: mapping for read has to wait until the skinned
        // output has been written.
        if (const void* mapped = data->Map(0, 4, GL_MAP_READ_BIT))
            std::memcpy(&first, mapped, 4);
        data->Unmap();
        benchmark::DoNotOptimize(first);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTFVertices);
    device->DeleteGPUSkinPoseBuffer(pose);
    device->DeleteBuffer(source);
    device->DeleteBuffer(bones);
    device->DeleteBuffer(destination);
}
BENCHMARK(BM_TransformFeedbackSkinning4BonesPNT)->Iterations(1);

// Needs no GL device, so it still gives a result where the transform feedback benchmark skips.
void BM_TransformFeedbackSkinningCPUPeer(benchmark::State& state)
{
    const TFBenchmarkMesh mesh = MakeTFBenchmarkMesh();
    std::vector<float> out(mesh.vertices.size());
    for (auto _ : state)
    {
        // The kernel takes the bones as one run of floats starting at the first matrix, and the
        // vertices as a begin and end pointer in place of a count.
        SkinVertices4BonesPNT(mesh.bones.data()->GetPtr(), mesh.vertices.data(),
            mesh.vertices.data() + mesh.vertices.size(), mesh.influences.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTFVertices);
}
BENCHMARK(BM_TransformFeedbackSkinningCPUPeer)->Iterations(1);
} // namespace
