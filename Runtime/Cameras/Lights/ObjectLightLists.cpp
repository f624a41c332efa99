/*
 * Works out which visible lights touch each visible renderer and how much each one matters.
 * ScheduleObjectLightLists gathers the inputs in one heap-allocated job, splits the renderers into
 * ranges and starts a parallel job over them. Each range appends to its own list in
 * ComputeObjectLightLists, so no growing container is shared between threads.
 * CombineObjectLightLists then joins the range lists into the caller's two arrays and deletes the
 * job. IsInShadowRange stands apart from this and tests a box against shadow culling data.
 */
#include "Runtime/Cameras/Lights/ObjectLightLists.h"

#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Math/Geometry/Intersection.h"

#include <algorithm>
#include <cmath>

namespace
{
// Null until installed. It is read while scheduling, on the calling thread, and not inside the
// jobs.
ObjectNeedsForwardLightsFunc gObjectNeedsForwardLights = nullptr;

struct ObjectLightListsJob
{
    // One bit per renderer, filled before the jobs start and only read by them, so ranges may
    // share a word.
    dynamic_array<uint32_t> needsLights = dynamic_array<uint32_t>(kMemTempJobAlloc);
    ObjectLightListRenderer* renderers = nullptr;
    size_t rendererCount = 0;
    const VisibleLights* lights = nullptr;
    int renderingPath = 0;
    bool hasTetrahedra = false;
    bool hasProbes = false;
    dynamic_array<ObjectLightEntry>* lightList = nullptr;
    dynamic_array<int32_t>* offsets = nullptr;
    dynamic_array<ObjectLightEntry> rangeLists[kMaxJobRanges];
    dynamic_array<int32_t> rangeOffsets = dynamic_array<int32_t>(kMemTempJobAlloc); // one per renderer, sliced by range
    JobRange ranges[kMaxJobRanges];
    int rangeCount = 0;
};

// 0 not lightmapped, 1 baked only, 2 mixed (area lights always 2).
int LightListLightmapMode(const SharedLightData& light)
{
    if (light.m_Type == kLightArea)
        return 2;
    if (!light.m_ActuallyLightmapped)
        return 0;
    return light.m_Lightmapping == 1 ? 1 : 2;
}

// Luminance divided by 1 + 25 d² / r²: with range 10 and distance 2 the divisor is 1 + 0.25 * 4 =
// 2, leaving half the luminance. Distance is taken to the box centre, so a large box touched at
// its edge scores low.
float AttenuatedImportance(const VisibleLight& light, const AABB& worldBox)
{
    const float range = light.data->m_Range;
    const Vector3f offset = light.data->m_LocalToWorld.GetPosition() - worldBox.m_Center;
    return light.luminance * (1.0f / (25.0f / (range * range) * SqrMagnitude(offset) + 1.0f));
}

// Rejects on the world boxes first, then moves the spot's frustum planes into the renderer's local
// space and tests the local box, which stays tight when the renderer is rotated.
bool SpotTouchesRenderer(const VisibleLight& light, const ObjectLightListRenderer& renderer)
{
    if (!IntersectAABBAABBStrict(light.bounds, renderer.worldAABB))
        return false;
    const SharedLightData& d = *light.data;
    Matrix4x4f projection;
    // The near distance follows the range but never drops below 1e-4: range 10 gives 1e-4, range
    // 20 gives 2e-4.
    projection.SetPerspectiveFromCotangent(d.m_SpotCotangent, std::max(d.m_Range * 1e-5f, 1e-4f), d.m_Range);
    Matrix4x4f flip;
    // The light points along its local +Z while the projection looks down -Z, so Z is mirrored
    // between the two.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f projectionFlip, lightClip, localClip;
    MultiplyMatrices4x4(projection, flip, projectionFlip);
    MultiplyMatrices4x4(projectionFlip, d.m_WorldToLocal, lightClip);
    MultiplyMatrices4x4(lightClip, renderer.worldMatrix, localClip);
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(localClip, planes);
    return AABBInsidePlanes(renderer.localAABB, planes, kPlaneFrustumCount);
}

bool PointTouchesRenderer(const VisibleLight& light, const ObjectLightListRenderer& renderer)
{
    const Sphere sphere(light.data->m_LocalToWorld.GetPosition(), light.data->m_Range);
    if (!IntersectSphereAABB(renderer.worldAABB, sphere))
        return false;
    // The world box of a rotated renderer is loose; its own box under its matrix is not.
    const Matrix4x4f& m = renderer.worldMatrix;
    return IntersectSphereTransformedAABB(
        renderer.localAABB, m.GetAxisX(), m.GetAxisY(), m.GetAxisZ(), m.GetPosition(), renderer.transformType, sphere);
}

void ComputeObjectLightLists(void* userData, unsigned rangeIndex)
{
    ObjectLightListsJob& job = *static_cast<ObjectLightListsJob*>(userData);
    const JobRange& range = job.ranges[rangeIndex];
    dynamic_array<ObjectLightEntry>& list = job.rangeLists[rangeIndex];
    const VisibleLights& lights = *job.lights;
    const int directional = lights.directionalCount;
    const int onScreenEnd = directional + lights.onScreenSpotCount + lights.onScreenPointCount;
    for (size_t i = size_t(range.start); i < size_t(range.start + range.count); ++i)
    {
        ObjectLightListRenderer& renderer = job.renderers[i];
        // Stored for skipped renderers too: the next offset is then the same, which gives them an
        // empty run.
        job.rangeOffsets[i] = int32_t(list.size());
        if ((job.needsLights[i / 32] & (1u << (i % 32))) == 0)
        {
            renderer.litByOffscreenLight = false;
            continue;
        }
        const size_t first = list.size();
        const uint32_t layerBit = 1u << (renderer.layer & 31);
        const bool noLightmap = renderer.lightmapIndex >= kFirstReservedLightmapIndex
            && renderer.dynamicLightmapIndex >= kFirstReservedLightmapIndex;
        const bool probeLit = noLightmap
            && ((renderer.lightProbeUsage == 1 && job.hasTetrahedra)
                || (renderer.lightProbeUsage == 2 && job.hasProbes));
        // Baked-only lights are kept only for a renderer without a baked lightmap, and when probes
        // light it, only in path 0.
        const bool takesLightmapped
            = renderer.lightmapIndex >= kFirstReservedLightmapIndex && !(probeLit && job.renderingPath != 0);
        size_t offScreenStart = 0;
        for (int l = 0; l < int(lights.lights.size()); ++l)
        {
            // Off-screen lights follow the directional and on-screen ones, so the list size
            // reached here separates the two groups.
            if (l == onScreenEnd)
                offScreenStart = list.size();
            const VisibleLight& light = lights.lights[size_t(l)];
            if ((light.cullingMask & layerBit) == 0 || (!takesLightmapped && LightListLightmapMode(*light.data) == 1))
                continue;
            float importance;
            // Directional lights need no touch test. Shadows multiply their importance by 16, so a
            // luminance of 0.5 counts as 8.
            if (l < directional)
                importance = light.data->m_Shadows.m_Type != 0 ? light.luminance * 16.0f : light.luminance;
            else if (light.type == kLightSpot ? SpotTouchesRenderer(light, renderer)
                                              : PointTouchesRenderer(light, renderer))
                importance = AttenuatedImportance(light, renderer.worldAABB);
            else
                continue;
            list.push_back({l, importance + RenderModeBias(light.renderMode)});
        }
        // Without off-screen lights the loop never reaches onScreenEnd; offScreenStart would stay
        // 0 and the entries listed so far would pass for off-screen ones.
        if (onScreenEnd >= int(lights.lights.size()))
            offScreenStart = list.size();
        // Sorts just this renderer's tail of the range list. Lights of equal importance end up in
        // no fixed order.
        std::sort(list.begin() + first, list.end(),
            [](const ObjectLightEntry& a, const ObjectLightEntry& b) { return a.importance > b.importance; });
        renderer.litByOffscreenLight = list.size() > offScreenStart;
    }
}

// Runs once after the ranges are done. It owns the job and frees it, so nothing may use the job
// afterwards.
void CombineObjectLightLists(void* userData)
{
    ObjectLightListsJob* job = static_cast<ObjectLightListsJob*>(userData);
    size_t total = 0;
    for (int r = 0; r < job->rangeCount; ++r)
        total += job->rangeLists[r].size();
    dynamic_array<ObjectLightEntry>& lightList = *job->lightList;
    dynamic_array<int32_t>& offsets = *job->offsets;
    lightList.clear();
    lightList.reserve(total);
    offsets.resize_uninitialized(job->rendererCount + 1);
    for (int r = 0; r < job->rangeCount; ++r)
    {
        const JobRange& range = job->ranges[r];
        // Range offsets count from the start of their own list. If earlier ranges hold 7 entries,
        // a stored offset of 3 becomes 10.
        const int32_t base = int32_t(lightList.size());
        for (size_t i = size_t(range.start); i < size_t(range.start + range.count); ++i)
            offsets[i] = job->rangeOffsets[i] + base;
        for (const ObjectLightEntry& entry : job->rangeLists[r])
            lightList.push_back(entry);
    }
    // The extra last offset closes the final renderer's run, so offsets[i + 1] is valid for it as
    // well.
    offsets[job->rendererCount] = int32_t(lightList.size());
    delete job;
}
} // namespace

void SetObjectNeedsForwardLights(ObjectNeedsForwardLightsFunc function)
{
    gObjectNeedsForwardLights = function;
}

void ScheduleObjectLightLists(JobWaitHandle& fence, int renderingPath, ObjectLightListRenderer* renderers,
    size_t rendererCount, const VisibleLights& lights, dynamic_array<ObjectLightEntry>& lightList,
    dynamic_array<int32_t>& offsets)
{
    fence = JobWaitHandle();
    lightList.clear();
    offsets.clear();
    // Both outputs stay empty here, without even the closing offset, so a caller must not index
    // `offsets` after this return.
    if (rendererCount == 0 || lights.lights.empty())
        return;
    ObjectLightListsJob* job = new ObjectLightListsJob();
    job->renderers = renderers;
    job->rendererCount = rendererCount;
    job->lights = &lights;
    job->renderingPath = renderingPath;
    // Copied up front so that the jobs need not touch the settings object.
    if (const LightmapSettings* settings = GetLightmapSettingsIfPresent())
    {
        job->hasTetrahedra = settings->HasLightProbeTetrahedra();
        job->hasProbes = settings->HasLightProbes();
    }
    job->lightList = &lightList;
    job->offsets = &offsets;

    job->needsLights.resize_initialized((rendererCount + 31) / 32, 0u);
    for (size_t i = 0; i < rendererCount; ++i)
    {
        // Paths 0 and 1 give every renderer its lights without asking the installed function.
        const bool needs = renderingPath <= 1 || gObjectNeedsForwardLights == nullptr
            || gObjectNeedsForwardLights(renderers[i].renderer, renderingPath);
        if (needs)
            job->needsLights[i / 32] |= 1u << (i % 32);
    }

    // Aims at about 500 renderer-light pairs per range: 1000 renderers and 20 lights make 20000
    // pairs, so 40 jobs of at least 25 renderers. With very many lights the division can reach 0,
    // hence the floor of one renderer.
    const uint64_t pairs = uint64_t(lights.lights.size()) * rendererCount;
    const uint64_t jobs = (pairs + 499) / 500;
    const uint64_t minimum = std::max<uint64_t>(rendererCount / std::max<uint64_t>(jobs, 1), 1);
    job->rangeCount = SplitIndicesIntoJobRanges(job->ranges, rendererCount, minimum);
    job->rangeOffsets.resize_uninitialized(rendererCount);
    for (int r = 0; r < job->rangeCount; ++r)
    {
        job->rangeLists[r].set_memory_label(kMemTempJobAlloc);
        // Room for five lights per renderer is only a starting size; push_back grows the list past
        // it.
        job->rangeLists[r].reserve(size_t(job->ranges[r].count) * 5);
    }
    if (GetJobQueue() == nullptr)
    {
        // No workers (tools, tests): the same work on this thread, finished on return.
        for (int r = 0; r < job->rangeCount; ++r)
            ComputeObjectLightLists(job, unsigned(r));
        CombineObjectLightLists(job);
        return;
    }
    ScheduleParallelJob(fence, &ComputeObjectLightLists, job, uint32_t(job->rangeCount), &CombineObjectLightLists);
}

// Without stable fit only the far shadow plane is tested. With it, a box centre inside the sphere
// is accepted at once, and other boxes get the full sphere-box test.
bool IsInShadowRange(const ShadowCullData& cullData, const AABB& box)
{
    if (!cullData.stableFit)
        return AABBInsidePlanes(box, &cullData.shadowPlanes[kPlaneFrustumFar], 1);
    if (SqrMagnitude(box.m_Center - cullData.sphereCenter) < cullData.sphereRadiusSquared)
        return true;
    return IntersectSphereAABB(box, Sphere(cullData.sphereCenter, cullData.sphereRadius));
}
