/*
 * Keeps a list of halo records and, for the current camera, turns the visible ones into view-space
 * triangle strips drawn with a single call. RenderRenderable moves the records into view space,
 * culls them and copies the survivors into heap blocks; HaloGeometryJob has FillHaloVertices write
 * a block's vertices and then frees the block. The blocks share one fence, which the main thread
 * waits on before it draws. CreateHaloManager has to run first, as GetHaloManager returns null
 * until then.
 */
#include "Runtime/Cameras/Effects/HaloManager.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Effects/EffectVertex.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GeometryJobTable.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
HaloManager* gHaloManager = nullptr;
int32_t gHaloMaterial = 0;

Radir::Material* GetHaloMaterial()
{
    return GetUtilityMaterial(gHaloMaterial, "Hidden/Internal-Halo");
}

// One geometry job: up to 64 visible records, copied; freed by the job.
struct HaloJobData
{
    GeometryJobOutput output;
    HaloRecord halos[HaloManager::kHalosPerJob];
    int count = 0;
    bool linear = false;
};

void HaloGeometryJob(void* argument)
{
    auto* job = static_cast<HaloJobData*>(argument);
    auto* out = static_cast<EffectVertex*>(job->output.vertexData);
    if (out != nullptr)
    {
        for (int i = 0; i < job->count; ++i)
            FillHaloVertices(job->halos[i], job->linear, out + i * HaloManager::kVerticesPerHalo);
    }
    // Placement new built the block, so its destructor is called by hand and the memory goes back
    // under the label it was allocated with. This also happens when there was no vertex memory to
    // fill. The output member lies inside the block and must not be read after this.
    job->~HaloJobData();
    FreeLabeled(job, kMemTempJobAlloc);
}

HaloJobData* NewHaloJob(bool linear)
{
    void* memory = MallocLabeled(sizeof(HaloJobData), alignof(HaloJobData), kMemTempJobAlloc, 0, __FILE__, __LINE__);
    auto* job = new (memory) HaloJobData();
    job->linear = linear;
    return job;
}
} // namespace

void FillHaloVertices(const HaloRecord& halo, bool linear, EffectVertex* out)
{
    const float s = halo.size;
    const float x = halo.viewPosition.x;
    const float y = halo.viewPosition.y;
    const float z = halo.viewPosition.z;
    ColorRGBA32 c = halo.color;
    // Closer than two sizes the halo fades out, reaching nothing at one size.
    if (z > -2.0f * s)
    {
        // k falls from 255 at two sizes to 0 at one size. With s = 2 and z = -3, k = floor(382.5 -
        // 255 + 0.5) = 128, and a channel of 255 becomes 255 * 129 / 256 = 128. Callers must pass
        // z <= -s, as RenderRenderable's cull ensures; beyond that k turns negative and the bytes
        // would wrap.
        const int k = int(std::floor(-255.0f * z / s - 255.0f + 0.5f));
        auto fade = [k](uint8_t value) { return uint8_t((int(value) * (k + 1)) / 256); };
        c = ColorRGBA32(fade(c.r), fade(c.g), fade(c.b), fade(c.a));
    }
    c = EffectColorForColorSpace(c, linear);
    // View space looks along negative z, so adding a third of the size pulls the centre towards
    // the camera and makes the disc a shallow cone.
    const EffectVertex centre {Vector3f(x, y, z + 0.333f * s), c, Vector2f(0.5f, 0.5f)};
    const EffectVertex ring[8] = {
        {Vector3f(x - s, y, z), c, Vector2f(0.0f, 0.5f)},
        {Vector3f(x - s, y - s, z), c, Vector2f(0.0f, 0.0f)},
        {Vector3f(x, y - s, z), c, Vector2f(0.5f, 0.0f)},
        {Vector3f(x + s, y - s, z), c, Vector2f(1.0f, 0.0f)},
        {Vector3f(x + s, y, z), c, Vector2f(1.0f, 0.5f)},
        {Vector3f(x + s, y + s, z), c, Vector2f(1.0f, 1.0f)},
        {Vector3f(x, y + s, z), c, Vector2f(0.5f, 1.0f)},
        {Vector3f(x - s, y + s, z), c, Vector2f(0.0f, 1.0f)},
    };
    // C, C, L, C, LB, C, ..., LT, C, L, C, C: a fan as a strip, joined to its neighbours through
    // the doubled centres at both ends.
    int n = 0;
    // The writes below add up to 1 + 9 * 2 + 2 = 21, which must equal kVerticesPerHalo: the job
    // steps through its output by that constant and closeJob sizes the chunk with it. The ring
    // index wraps at i = 8 to close the fan.
    out[n++] = centre;
    for (int i = 0; i <= 8; ++i)
    {
        out[n++] = centre;
        out[n++] = ring[i % 8];
    }
    out[n++] = centre;
    out[n++] = centre;
}

int32_t HaloManager::AddHalo()
{
    HaloRecord record;
    record.color = ColorRGBA32(0, 0, 0, 255);
    // An id is unique among live records only. With ids 1, 2 and 3, removing 3 makes the next
    // AddHalo return 3 again, so an owner must drop its id after RemoveHalo.
    record.id = m_Halos.empty() ? 1 : m_Halos.back().id + 1;
    m_Halos.push_back(record);
    return record.id;
}

void HaloManager::UpdateHalo(
    int32_t id, const Vector3f& position, ColorRGBA32 color, int32_t layerMask, Object*, float size)
{
    for (HaloRecord& halo : m_Halos)
    {
        if (halo.id != id)
            continue;
        halo.position = position;
        halo.color = color;
        halo.layerMask = layerMask;
        halo.size = size;
        return;
    }
}

void HaloManager::RemoveHalo(int32_t id)
{
    for (size_t i = 0; i < m_Halos.size(); ++i)
    {
        if (m_Halos[i].id == id)
        {
            m_Halos.erase(m_Halos.begin() + i);
            return;
        }
    }
}

void HaloManager::RenderRenderable(const CullingOutput& output, ShaderPassContext& context)
{
    // Reset before the early returns, so that a skipped render reports 0 jobs instead of the
    // previous count.
    m_LastJobCount = 0;
    if (m_Halos.empty() || output.replacementShader != nullptr)
        return;
    Radir::Material* material = GetHaloMaterial();
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (material == nullptr || camera == nullptr)
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    GfxDevice& device = *GetGfxDevice();
    const uint32_t fence = device.GetGeometryJobHandles().Allocate();
    const bool linear = IsLinearShaderColorSpace();

    // Up to 24 job records on the stack, as a camera rarely sees more than 1536 halos.
    dynamic_array<GeometryJobDesc> jobs(kMemTempAlloc);
    jobs.reserve(24);
    HaloJobData* open = nullptr;
    // Hands the open block over to a job record. The record points into the block, which therefore
    // has to live until its job has run; the job frees it, not this function.
    auto closeJob = [&]
    {
        GeometryJobDesc job;
        job.handle = fence;
        job.output = &open->output;
        job.vertexStride = int32_t(sizeof(EffectVertex));
        job.vertexCount = open->count * kVerticesPerHalo;
        jobs.push_back(job);
        open = nullptr;
    };
    for (HaloRecord& halo : m_Halos)
    {
        halo.viewPosition = worldToCamera.MultiplyPoint3(halo.position);
        // Drops halos nearer than one size or behind the camera: size 2 at z = -1.5 goes, at z =
        // -3 it stays and is partly faded.
        if (halo.viewPosition.z > -halo.size || (uint32_t(halo.layerMask) & cullingMask) == 0)
            continue;
        if (open == nullptr)
            open = NewHaloJob(linear);
        open->halos[open->count++] = halo;
        if (open->count == kHalosPerJob)
            closeJob();
    }
    // Closes the partly filled last block: 130 visible halos give jobs of 64, 64 and 2, the last
    // with 2 * 21 = 42 vertices.
    if (open != nullptr)
        closeJob();
    if (jobs.empty())
    {
        // No job will use the fence, so it is given back here.
        device.GetGeometryJobHandles().Free(fence);
        return;
    }
    m_LastJobCount = int(jobs.size());
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobs(
        &HaloGeometryJob, jobs.data(), int(jobs.size()), kPrimitiveTriangleStrip, &chunk);
    // The vertices must be complete before DrawChunk uses the chunk.
    device.WaitGeometryJob(fence);

    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // The vertices are already in view space, so the camera's view matrix must not be applied a
    // second time. Both matrices are put back below even if the material pass could not be set.
    device.SetViewMatrix(Matrix4x4f::identity);
    if (const VertexChannelBinding* channels = SetMaterialPass(*material, 0, context))
    {
        device.GetDynamicVBO().DrawChunk(
            chunk, *channels, kEffectVertexChannels, GetEffectVertexDeclaration(device), nullptr, 0);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

HaloManager* GetHaloManager()
{
    return gHaloManager;
}

void CreateHaloManager()
{
    // Registration happens only on the call that creates the manager, so the render manager has to
    // exist by then.
    if (gHaloManager != nullptr)
        return;
    gHaloManager = new HaloManager();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCameraRenderable(gHaloManager, HaloManager::kRenderQueue);
}

void DestroyHaloManager()
{
    if (gHaloManager == nullptr)
        return;
    // The render manager was given this raw pointer, so it must let go of it before the delete.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(gHaloManager);
    delete gHaloManager;
    gHaloManager = nullptr;
}
