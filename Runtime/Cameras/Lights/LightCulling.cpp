/*
 * Finds the lights that matter to one camera and writes a record for each into VisibleLights.
 * CullSceneLights gathers the relevant lights in scene list order, adds the directional ones,
 * tests spot and point lights against the frustum, in jobs when there are enough, and turns the
 * results into records on the calling thread. The records form consecutive groups: directional,
 * on-screen spot, on-screen point, off-screen spot, off-screen point. The group counts are the
 * only marks between them, so the order of the appends matters. Each record holds a reference to
 * its light's shared data until VisibleLights::Clear.
 */
#include "Runtime/Cameras/Lights/LightCulling.h"

#include "Runtime/Cameras/Culling/CullingJobs.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/SceneLightList.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Geometry/FrustumGeometry.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int kMinimumLightsPerCullingJob = 16;

// Holds plain pointers without a reference of its own. That suffices because the caller waits for
// the jobs before it returns, and MakeCommonRecord adds the reference that outlives the cull.
struct GatheredLight
{
    Light* light;
    SharedLightData* data;
    Vector3f centre;
    float radius;
};

// Per local light: visible (with its rectangle and on-screen flag), near (with its fade) or dropped.
struct LocalLightResult
{
    enum Kind : uint8_t
    {
        kDropped,
        kVisible,
        kNear,
    };
    Kind kind = kDropped;
    bool onScreen = false;
    // Written only for kNear; AddLocalVisibleLights passes 1 itself for visible lights.
    float fade = 1.0f;
    Rectf rect;
};

// Shared by all ranges of one cull and kept on the caller's stack, so the fence must be waited for
// before it goes out of scope.
struct LocalLightJobData
{
    const LightCullingCamera* camera;
    const GatheredLight* lights;
    LocalLightResult* results;
    JobRange ranges[kMaxJobRanges];
};

// Writes only the results at its own range's indices, so ranges that do not overlap need no lock.
void TestLocalLightRange(void* userData, unsigned index)
{
    auto& job = *static_cast<LocalLightJobData*>(userData);
    const LightCullingCamera& camera = *job.camera;
    const JobRange& range = job.ranges[index];
    for (uint64_t i = range.start; i < range.start + range.count; ++i)
    {
        const GatheredLight& light = job.lights[i];
        // How far the centre lies outside: the violated plane closest to it.
        float outside = 0.0f;
        bool anyNegative = false;
        float closest = -std::numeric_limits<float>::infinity();
        for (int p = 0; p < camera.planeCount; ++p)
        {
            const float distance = camera.planes[p].GetDistanceToPoint(light.centre);
            if (distance < 0.0f)
            {
                anyNegative = true;
                // Distances are negative outside, so the maximum is the smallest violation: 4, -3
                // and -1 give an outside of 1. A centre inside all planes keeps 0.
                closest = std::max(closest, distance);
            }
        }
        if (anyNegative)
            outside = -closest;
        LocalLightResult& result = job.results[i];
        const float r = light.radius;
        if (r > outside)
        {
            result.kind = LocalLightResult::kVisible;
            result.onScreen = ComputeLightScreenRect(*light.data, camera, result.rect);
        }
        else if (outside < 2.0f * r)
        {
            result.kind = LocalLightResult::kNear;
            // Falls from 1 at one radius outside towards 0 at two: radius 10 and outside 15 give 1
            // - 5/10 = 0.5. The division is sound because outside is at least 0 and below 2r, so r
            // is positive here.
            result.fade = 1.0f - (outside - r) / r;
        }
        else
            result.kind = LocalLightResult::kDropped;
    }
}

// 2 marks an area light or a lightmapped one whose m_Lightmapping is not 1.
// IsLightRelevantForCamera rejects exactly those, so the records built in this cull carry 0 or 1.
int BakeState(const SharedLightData& d)
{
    if (d.m_Type == kLightArea)
        return 2;
    if (d.m_ActuallyLightmapped)
        return d.m_Lightmapping == 1 ? 1 : 2;
    return 0;
}

VisibleLight MakeCommonRecord(SharedLightData& d)
{
    VisibleLight record;
    // Paired with the Release in VisibleLights::Clear. A record made here must end up in the
    // output, or the reference is never dropped.
    d.AddRef();
    record.data = &d;
    record.bakeState = BakeState(d);
    record.cullingMask = d.m_CullingMask;
    record.hasCookie = d.m_HasCookie;
    record.renderMode = d.m_RenderMode;
    record.type = d.m_Type;
    record.luminance = LightLuminance(d);
    return record;
}

// The spot pyramid's apex and base corners.
void SpotCorners(const SharedLightData& d, Vector3f (&points)[5])
{
    const Vector3f position = d.m_LocalToWorld.GetPosition();
    const Vector3f forward = d.m_LocalToWorld.GetAxisZ();
    const Vector3f right = d.m_LocalToWorld.GetAxisX();
    const Vector3f up = d.m_LocalToWorld.GetAxisY();
    const float r = d.m_Range;
    // Half the base's side: a 90 degree spot of range 10 gives 10 * tan(45) = 10. The four base
    // corners go round the square in order, which ComputeLightScreenRect needs to build the side
    // faces.
    const float side = r * std::tan(d.m_SpotAngle * 0.5f * 3.14159265358979f / 180.0f);
    points[0] = position;
    points[1] = position + forward * r + right * side + up * side;
    points[2] = position + forward * r - right * side + up * side;
    points[3] = position + forward * r - right * side - up * side;
    points[4] = position + forward * r + right * side - up * side;
}

// The index is the light's position among the gathered local lights, not in the scene list. Every
// call appends one record, even when the tests below clear its on-screen flag, so the counts its
// caller takes from the list size stay right.
void MakeLocalVisibleLight(const LightCullingCamera& camera, const GatheredLight& light, int index, bool onScreen,
    float fade, const Rectf& rect, VisibleLights& output)
{
    SharedLightData& d = *light.data;
    VisibleLight record = MakeCommonRecord(d);
    record.lightIndex = index;
    record.spherePosition = light.centre;
    // This is the plain range; for a spot the frustum test used the larger gathered radius.
    record.sphereRadius = d.m_Range;
    record.onScreen = onScreen;
    record.offScreen = !onScreen;
    record.fade = fade;
    record.screenRect = rect;
    const Vector3f& n = camera.viewDirection;
    const float base = Dot(n, camera.position);
    const Vector3f position = d.m_LocalToWorld.GetPosition();
    // Distance of the light from the camera along the view direction; nearest starts as the depth
    // at which its range sphere begins.
    const float u = Dot(n, position) - base;
    const float r = d.m_Range;
    float nearest = u - r;
    if (d.m_Type == kLightPoint)
    {
        record.bounds = AABB(position, Vector3f(r, r, r));
        record.touchesNearPlane = camera.nearClip * 1.001f >= u - 1.27f * r;
        record.touchesFarPlane = camera.farClip * 0.999f <= u + 1.27f * r;
    }
    else
    {
        Vector3f points[5];
        SpotCorners(d, points);
        MinMaxAABB box;
        float smallest = std::numeric_limits<float>::infinity();
        float largest = -std::numeric_limits<float>::infinity();
        for (const Vector3f& point : points)
        {
            box.Encapsulate(point);
            const float distance = Dot(n, point) - base;
            smallest = std::min(smallest, distance);
            largest = std::max(largest, distance);
        }
        record.bounds = box.ToAABB();
        record.touchesNearPlane = camera.nearClip * 1.001f >= smallest;
        record.touchesFarPlane = camera.farClip * 0.999f <= largest;
        // The pyramid and the sphere both bound the spot, so the later start is the tighter one. A
        // spot at depth 20 with range 10 that points straight away from the camera starts at 20,
        // not at 10.
        nearest = std::max(smallest, u - r);
        if (nearest > camera.farClip)
        {
            record.onScreen = false;
            record.screenRect = Rectf();
        }
    }
    // A shadow distance that ends at or before the near plane leaves nothing to shadow, whatever
    // the light.
    const bool shadowsPossible = camera.shadowsAllowed && camera.shadowDistance > camera.nearClip;
    record.shadows = false;
    if (nearest < camera.shadowDistance)
    {
        record.shadows = shadowsPossible;
        if (record.shadows && camera.useShadowCullingSphere)
        {
            const float reach = r + camera.shadowCullingSphereRadius;
            // The light keeps its shadows while its sphere touches the culling sphere. Range 5 and
            // radius 20 give a reach of 25, compared as 625 with the squared distance to avoid a
            // square root.
            if (SqrMagnitude(light.centre - camera.shadowCullingSphereCenter) > reach * reach)
                record.shadows = false;
        }
    }
    // A light with bake state 1 that casts no shadow here stays in the list, but without a screen
    // rectangle.
    if (record.bakeState == 1 && !record.shadows)
    {
        record.onScreen = false;
        record.screenRect = Rectf();
    }
    output.lights.push_back(record);
}

// Visible lights with a usable rectangle are appended at once; near ones and visible ones without
// a rectangle wait in nearList and follow as the off-screen groups. Within an off-screen group the
// near lights therefore come before the visible ones.
void AddLocalVisibleLights(const LightCullingCamera& camera, const std::vector<GatheredLight>& locals,
    const std::vector<LocalLightResult>& results, VisibleLights& output)
{
    std::vector<std::pair<int, float>> nearList;
    for (size_t i = 0; i < locals.size(); ++i)
    {
        if (results[i].kind == LocalLightResult::kNear)
            nearList.emplace_back(int(i), results[i].fade);
    }
    // The two count arrays and the type array share one index, spot first and point second.
    // Changing the order in one of them would assign the counts to the wrong groups.
    int32_t* onScreenCounts[2] = {&output.onScreenSpotCount, &output.onScreenPointCount};
    int32_t* offScreenCounts[2] = {&output.offScreenSpotCount, &output.offScreenPointCount};
    const int types[2] = {kLightSpot, kLightPoint};
    for (int t = 0; t < 2; ++t)
    {
        const size_t before = output.lights.size();
        for (size_t i = 0; i < locals.size(); ++i)
        {
            const LocalLightResult& result = results[i];
            if (result.kind != LocalLightResult::kVisible || locals[i].data->m_Type != types[t])
                continue;
            if (!result.onScreen)
            {
                // The light reaches the frustum but covers nothing on screen, so it is kept at
                // full strength as an off-screen light.
                nearList.emplace_back(int(i), 1.0f);
                continue;
            }
            // A rectangle this thin in either direction drops the light from both groups.
            if (result.rect.width > 1e-5f && result.rect.height > 1e-5f)
                MakeLocalVisibleLight(camera, locals[i], int(i), true, 1.0f, result.rect, output);
        }
        *onScreenCounts[t] = int32_t(output.lights.size() - before);
    }
    for (int t = 0; t < 2; ++t)
    {
        const size_t before = output.lights.size();
        for (const auto& [index, fade] : nearList)
        {
            if (locals[size_t(index)].data->m_Type == types[t])
                MakeLocalVisibleLight(camera, locals[size_t(index)], index, false, fade, Rectf(), output);
        }
        *offScreenCounts[t] = int32_t(output.lights.size() - before);
    }
}
// Needs an existing scene light list; CullSceneLights checks that first. List order is kept in
// both outputs.
void GatherSceneLights(
    std::vector<SharedLightData*>& directional, std::vector<GatheredLight>& locals, const LightCullingCamera& camera)
{
    SceneLightList& list = *GetSceneLightListPtr();
    for (ListNode<Light>* node = list.First(); node != list.End(); node = node->GetNext())
    {
        Light& light = *node->GetOwner();
        SharedLightData& d = light.GetSharedData();
        if (!IsLightRelevantForCamera(d, camera.cullingMask))
            continue;
        if (d.m_Type == kLightDirectional)
            directional.push_back(&d);
        else if (d.m_Type == kLightSpot || d.m_Type == kLightPoint)
        {
            // The sphere is centred on the spot's apex, and m_SpotInverseCosine scales the radius
            // beyond the plain range.
            const float radius = d.m_Type == kLightSpot ? d.m_Range * d.m_SpotInverseCosine : d.m_Range;
            locals.push_back({&light, &d, d.m_LocalToWorld.GetPosition(), radius});
        }
        else
            RADIR_LOG_ERROR_OBJECT("Unsupported light type", light.GetInstanceID());
    }
}

// The main light first, then the others in list order.
void AddDirectionalVisibleLights(const std::vector<SharedLightData*>& directional, VisibleLights& output)
{
    const int main = SelectMainDirectionalLight(directional.data(), int(directional.size()));
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < int(directional.size()); ++i)
        {
            // Pass 0 takes only the main light and pass 1 the rest: with main = 2 of four lights
            // the order is 2, 0, 1, 3. When main is -1, pass 0 adds nothing and pass 1 adds them
            // all.
            if ((pass == 0) != (i == main))
                continue;
            VisibleLight record = MakeCommonRecord(*directional[size_t(i)]);
            record.shadows = record.onScreen = true;
            const float infinity = std::numeric_limits<float>::infinity();
            // A directional light reaches everywhere, hence infinite extents and a rectangle over
            // the whole 0..1 view.
            record.bounds = AABB(Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity));
            record.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
            output.lights.push_back(record);
            output.anyDirectionalShadows |= directional[size_t(i)]->m_Shadows.m_Type != 0;
        }
    }
    output.hasMainLight = main >= 0;
    // Equals the number of directional lights only because they are added first, to a list that
    // was just cleared.
    output.directionalCount = int32_t(output.lights.size());
}

// The frustum test of the local lights in ranges of at least 16; `fence` is set when the ranges
// run as jobs, and the results are read once it is done.
void ScheduleLocalLightCulling(
    JobWaitHandle& fence, LocalLightJobData& job, size_t lightCount, std::vector<LocalLightResult>& results)
{
    // Sized before its address is taken, since the jobs write through that pointer and the vector
    // must not move.
    results.resize(lightCount);
    job.results = results.data();
    const int workers = GetJobQueue() != nullptr ? GetJobQueueWorkerThreadCount() : 0;
    const int rangeCount = SplitCullingRanges(workers, lightCount, kMinimumLightsPerCullingJob, job.ranges);
    if (GetJobQueue() != nullptr && rangeCount > 1)
    {
        // Returns while the jobs may still run, so job, results and the gathered lights must stay
        // alive and unchanged until the fence is done.
        ScheduleParallelJob(fence, &TestLocalLightRange, &job, uint32_t(rangeCount), nullptr);
        return;
    }
    // Too few lights or no job queue: the work is finished on this thread when the function
    // returns, and the fence stays unset.
    for (int r = 0; r < rangeCount; ++r)
        TestLocalLightRange(&job, unsigned(r));
}
} // namespace

VisibleLights::VisibleLights()
    : lights(kMemTempAlloc)
{
}

VisibleLights::~VisibleLights()
{
    Clear();
}

// Drops the reference each record took in MakeCommonRecord. The counts are reset with the list
// because they describe its groups.
void VisibleLights::Clear()
{
    for (VisibleLight& light : lights)
    {
        if (light.data != nullptr)
            light.data->Release(light.data->m_MemoryLabel);
    }
    lights.clear();
    hasMainLight = false;
    directionalCount = onScreenSpotCount = onScreenPointCount = offScreenSpotCount = offScreenPointCount = 0;
    anyDirectionalShadows = false;
}

float LightLuminance(const SharedLightData& light)
{
    // The weights add up to 1, so a white light of intensity 2 scores 2, and a pure green one of
    // intensity 1 scores 0.59.
    return light.m_Intensity * (0.3f * light.m_Color.r + 0.59f * light.m_Color.g + 0.11f * light.m_Color.b);
}

// Rejects lights that could add nothing: fully baked ones, those that share no layer with the
// mask, and those too dim or too small. Directional lights have no range test.
bool IsLightRelevantForCamera(const SharedLightData& light, uint32_t cullingMask)
{
    if (light.m_Type == kLightArea || (light.m_ActuallyLightmapped && light.m_Lightmapping != 1))
        return false;
    if ((light.m_CullingMask & cullingMask) == 0 || light.m_Intensity < 0.001f)
        return false;
    if (light.m_Type == kLightPoint && light.m_Range < 1e-8f)
        return false;
    if (light.m_Type == kLightSpot && (light.m_Range < 0.001f || light.m_SpotAngle < 0.001f))
        return false;
    return true;
}

// Lights with render mode 2 are never chosen, and -1 means that none was eligible. Shadows
// multiply the score by 16, so a shadowed light of luminance 1 beats an unshadowed one of 10. On a
// tie the earlier light stays, as only a greater score replaces it.
int SelectMainDirectionalLight(const SharedLightData* const* lights, int count)
{
    int best = -1;
    float bestScore = -1.0f;
    for (int i = 0; i < count; ++i)
    {
        const SharedLightData& light = *lights[i];
        if (light.m_RenderMode == 2)
            continue;
        float score = LightLuminance(light);
        if (light.m_Shadows.m_Type != 0)
            score *= 16.0f;
        if (best < 0 || score > bestScore)
        {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

bool ComputeLightScreenRect(const SharedLightData& light, const LightCullingCamera& camera, Rectf& rect)
{
    // Room for the larger case: a point light's cube uses 6 x 4 = 24 vertices, a spot's base and
    // four sides 4 + 4 x 3 = 16 in 5 polygons.
    Vector3f vertices[30];
    uint8_t counts[6];
    int polygons = 0;
    int used = 0;
    const Vector3f position = light.m_LocalToWorld.GetPosition();
    if (light.m_Type == kLightPoint)
    {
        const float r = light.m_Range;
        Vector3f corners[8];
        GetAABBCorners(AABB(position, Vector3f(r, r, r)), corners);
        // The cube's faces by corner bits (x bit 0, y bit 1, z bit 2).
        static const int kFaces[6][4] = {
            {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& face : kFaces)
        {
            for (int k = 0; k < 4; ++k)
                vertices[used++] = corners[face[k]];
            counts[polygons++] = 4;
        }
    }
    else
    {
        Vector3f points[5];
        SpotCorners(light, points);
        for (int k = 1; k <= 4; ++k)
            vertices[used++] = points[k];
        counts[polygons++] = 4;
        for (int k = 1; k <= 4; ++k)
        {
            vertices[used++] = points[0];
            vertices[used++] = points[k];
            // The modulo closes the ring of base corners: after corner 4 comes corner 1.
            vertices[used++] = points[k % 4 + 1];
            counts[polygons++] = 3;
        }
    }
    // Just in front of the near plane, facing along the view.
    const float d0 = Dot(camera.viewDirection, camera.position) + camera.nearClip;
    // The offset grows with the light's range and the plane's distance, so it is not lost to float
    // rounding at large values. Range 10 and d0 = 0.3 move the plane to about 0.30103.
    const float moved = d0 + 0.0001f * (light.m_Range + std::fabs(d0));
    const Plane plane(camera.viewDirection, -moved);
    MinMaxAABB bounds;
    ProjectClippedPolygonsBounds(vertices, counts, polygons, plane, camera.worldToClip, bounds);
    // Nothing of the light's volume was left in front of the plane.
    if (!bounds.IsValid())
    {
        rect = Rectf();
        return false;
    }
    // Maps clip coordinates from -1..1 to 0..1: bounds of -0.5 to 0.5 give a start of 0.25 and a
    // size of 0.5.
    rect = Rectf((bounds.m_Min.x + 1.0f) * 0.5f, (bounds.m_Min.y + 1.0f) * 0.5f, (bounds.m_Max.x - bounds.m_Min.x) * 0.5f,
        (bounds.m_Max.y - bounds.m_Min.y) * 0.5f);
    return bounds.m_Min.x < bounds.m_Max.x || bounds.m_Min.y < bounds.m_Max.y;
}

void CullSceneLights(const LightCullingCamera& camera, VisibleLights& output)
{
    // Also releases what an earlier cull left in the output, so one object can be reused for each
    // camera.
    output.Clear();
    SceneLightList* list = GetSceneLightListPtr();
    if (list == nullptr || list->empty())
        return;
    std::vector<SharedLightData*> directional;
    std::vector<GatheredLight> locals;
    GatherSceneLights(directional, locals, camera);
    AddDirectionalVisibleLights(directional, output);
    if (locals.empty())
        return;
    std::vector<LocalLightResult> results;
    // Points into locals, which must not grow from here until the fence has been waited for.
    LocalLightJobData job {&camera, locals.data(), nullptr, {}};
    JobWaitHandle fence;
    ScheduleLocalLightCulling(fence, job, locals.size(), results);
    WaitForJobHandle(fence);
    AddLocalVisibleLights(camera, locals, results, output);
}

// Ranks as SelectMainDirectionalLight does, so shadows count as well as brightness. Returns null
// when there is no list or no eligible light. No reference is taken on the light or its data.
Light* FindBrightestDirectionalLight(bool onlyRelevant)
{
    SceneLightList* list = GetSceneLightListPtr();
    if (list == nullptr)
        return nullptr;
    std::vector<Light*> lights;
    std::vector<const SharedLightData*> data;
    for (ListNode<Light>* node = list->First(); node != list->End(); node = node->GetNext())
    {
        const SharedLightData& d = node->GetOwner()->GetSharedData();
        if (d.m_Type != kLightDirectional || (onlyRelevant && !IsLightRelevantForCamera(d, 0xFFFFFFFFu)))
            continue;
        // Both vectors grow together, so the index chosen from data also finds the light.
        lights.push_back(node->GetOwner());
        data.push_back(&d);
    }
    const int best = SelectMainDirectionalLight(data.data(), int(data.size()));
    return best >= 0 ? lights[size_t(best)] : nullptr;
}
