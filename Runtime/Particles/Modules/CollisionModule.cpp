/*
 * Finds a plane for each moved row, then bounces the row off it. Update fills one result per row,
 * from the plane list or from physics queries and the voxel cache; Respond walks those results,
 * works out the contact point and lets ReflectParticle change position, velocity and age. Results
 * are held in the system's own space, while physics queries and recorded events are in world
 * space. BuildPlanes must run before TransformPlanesToLocal, and both before Update. The ray
 * budget and cursor in the run state carry over between calls, so the cached qualities can spread
 * their queries over several sub-steps.
 */
#include "Runtime/Particles/Modules/CollisionModule.h"

#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/SubEmitterTrigger.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics2D.h"
#include "Runtime/Player/Modules/IRaycast.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kNoPlane = std::numeric_limits<float>::max();
// Motion this close to parallel with the plane is left alone for the update.
constexpr float kParallel = 1.0f / 8388608.0f; // 2^-23
// A world contact sits this far off the surface, so the next sweep starts outside it.
constexpr float kWorldContactOffset = 1e-5f;
// Every cached query is this many voxels long, so a cached plane stays valid for nearby starts.
constexpr float kCachedQueryVoxels = 4.0f;

uint32_t ResultFlags(int32_t colliderId, bool fresh)
{
    // Collider id 12 with fresh set packs to 25, and ColliderId gets 12 back by shifting right.
    // That shift is signed, so -1 survives the round trip; the top bit of the id is dropped here,
    // so ids must fit in 31 signed bits.
    return (uint32_t(colliderId) << 1) | (fresh ? 1u : 0u);
}

Vector3f Unit(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f();
}

Plane NormalisedPlane(const Vector3f& normal, float distance)
{
    const float length = Magnitude(normal);
    // The negated test also catches a NaN length. Dividing the distance along with the normal
    // keeps the plane where it is: normal (0, 2, 0) with distance -6 becomes (0, 1, 0) with -3,
    // still the plane y = 3.
    if (!(length > 0.0f))
        return Plane(normal, distance);
    return Plane(normal / length, distance / length);
}
} // namespace

// Where a row's sweep starts and ends; `to` is the real end, or the fixed cached length.
struct CollisionModule::Sweep
{
    Vector3f from;
    Vector3f to;
};

CollisionModule::CollisionModule()
    : ParticleSystemModule(false)
    , m_Dampen(0.0f)
    , m_Bounce(1.0f)
    , m_EnergyLossOnCollision(0.0f)
{
    for (MinMaxCurve* curve : {&m_Dampen, &m_Bounce, &m_EnergyLossOnCollision})
        curve->BuildOptimized();
}

void CollisionModule::AfterLoad(const ParticleSystemParameters& parameters)
{
    random.Seed(SystemOrAutoRandomSeed(parameters.randomSeed));
}

void CollisionModule::CheckConsistency()
{
    ClampCurveScalar(m_Dampen, 0.0f, 1.0f);
    ClampCurveScalar(m_Bounce, 0.0f, 2.0f);
    ClampCurveScalar(m_EnergyLossOnCollision, 0.0f, 1.0f);
    radiusScale = std::max(radiusScale, 0.01f);
}

void CollisionModule::BuildPlanes(ParticleSystemRunState& runState) const
{
    // Cleared before the early exit, so a disabled module or one in world mode keeps no planes
    // from an earlier update.
    runState.collisionPlanes.clear();
    if (!enabled || type != kPlanes)
        return;
    Transform* resolved[kMaxPlanes];
    int count = 0;
    for (const PPtr<Transform>& plane : planes)
    {
        // Slots that do not resolve are skipped and the rest close up in slot order, which matters
        // because CollidePlanes stops at the first plane a row touches.
        if (Transform* transform = DereferencePPtr(plane))
            resolved[count++] = transform;
    }
    runState.collisionPlanes.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        // The normal is the transform's up axis. An unrotated transform at height 3 gives normal
        // (0, 1, 0) and distance -3, so a point at height 5 lies 2 in front of the plane.
        const Vector3f normal = RotateVectorByQuat(resolved[i]->GetRotation(), Vector3f(0.0f, 1.0f, 0.0f));
        runState.collisionPlanes.push_back(NormalisedPlane(normal, -Dot(normal, resolved[i]->GetPosition())));
    }
}

void CollisionModule::TransformPlanesToLocal(
    const ParticleSystemParameters& parameters, ParticleSystemRunState& runState) const
{
    if (!enabled || type != kPlanes || !parameters.moveWithTransform)
        return;
    for (Plane& plane : runState.collisionPlanes)
    {
        // The normal times -d is a point on the plane only while the normal has unit length, which
        // BuildPlanes sees to. Rebuilding the distance from the transformed point takes in the
        // translation, and the normal is made unit length again because the matrix may scale. A
        // second call in the same update would transform the planes twice.
        const Vector3f point = runState.worldToLocal.MultiplyPoint3(plane.normal * -plane.d);
        const Vector3f normal = runState.worldToLocal.MultiplyVector3(plane.normal);
        plane = NormalisedPlane(normal, -Dot(normal, point));
    }
}

void CollisionModule::FreePlanes(ParticleSystemRunState& runState)
{
    runState.collisionPlanes.clear_dealloc();
}

void CollisionModule::Update(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, float deltaTime)
{
    const size_t count = store.Count();
    if (first >= count)
        return;
    store.SetCollisionMode(collisionMessages ? 1 : 0);
    const int64_t budget = std::max<int64_t>(runState.collisionRayBudget, 0);
    const int64_t cursor = runState.collisionRayCursor;
    // A cursor outside the live rows, because it ran past the end or the store shrank, starts
    // again at first.
    const size_t start = cursor >= int64_t(first) && cursor < int64_t(count) ? size_t(cursor) : first;

    dynamic_array<ParticleCollisionResult> results(kMemTempAlloc);
    results.resize_initialized(count);
    for (size_t i = first; i < count; ++i)
        results[i] = ParticleCollisionResult {Vector3f(), kNoPlane, ResultFlags(-1, false), -1};

    size_t queried = 0;
    if (type == kPlanes)
        CollidePlanes(runState, store, first, results.data());
    else
        queried = QueryWorld(parameters, runState, store, first, start, budget, deltaTime, results.data());

    // With 100 rows, first 0 and a budget of 30 at each call, the cursor goes 0, 30, 60, 90, 120;
    // 120 is out of range, so the window after that starts at first again. The budget itself drops
    // by the queries made and stops at 0.
    runState.collisionRayCursor = budget + int64_t(start);
    runState.collisionRayBudget = std::max<int64_t>(budget - int64_t(queried), 0);

    const bool anyPlane = std::any_of(results.begin() + first, results.end(),
        [](const ParticleCollisionResult& result) { return result.distance != kNoPlane; });
    if (!anyPlane)
        return;
    Respond(parameters, runState, store, first, deltaTime, results.data());
    if (store.collisionMode & 1)
        store.collisionEvents.Sort();
}

void CollisionModule::CollidePlanes(const ParticleSystemRunState& runState, const ParticleStore& store, size_t first,
    ParticleCollisionResult* results) const
{
    const dynamic_array<Plane>& list = runState.collisionPlanes;
    if (list.empty())
        return;
    for (size_t i = first; i < store.Count(); ++i)
    {
        const float radius = store.size[i] * 0.5f * radiusScale;
        for (const Plane& plane : list)
        {
            // Overlap is enough to count as a hit. Only one plane per row is kept, so in a corner
            // the earlier plane in the list wins for this sub-step.
            if (plane.GetDistanceToPoint(store.position[i]) <= radius)
            {
                results[i] = ParticleCollisionResult {plane.normal, plane.d, ResultFlags(0, false), 0};
                break;
            }
        }
    }
}

size_t CollisionModule::CallPhysics(
    const ParticleCollisionQuery* queries, size_t count, ParticleCollisionHit* hits) const
{
    if (collisionMode == kPhysics2D)
    {
        IPhysics2D* physics = GetIPhysics2D();
        if (physics == nullptr)
            return 0;
        // A negative count from physics is raised to 0 before the cast, which would otherwise turn
        // it into a huge size.
        return size_t(std::max(
            physics->ParticleWorldCollision2D(queries, int32_t(count), hits, int32_t(collidesWith), maxCollisionShapes),
            0));
    }
    const IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return 0;
    return size_t(std::max(raycast->ParticleWorldCollision(queries, int32_t(count), hits, collidesWith,
                               collidesWithDynamic, maxCollisionShapes, 0, interiorCollisions),
        0));
}

size_t CollisionModule::QueryWorld(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    const ParticleStore& store, size_t first, size_t start, int64_t budget, float deltaTime,
    ParticleCollisionResult* results)
{
    // Missing physics of the chosen flavour means no world collision, silently.
    if (collisionMode == kPhysics2D ? GetIPhysics2D() == nullptr : GetIRaycast() == nullptr)
        return 0;
    const size_t count = store.Count();
    const bool useCache = quality > 0;
    // Quality 0 queries the rows from first to the end whatever the budget; the cached qualities
    // query only a window of at most budget rows from start.
    const size_t windowStart = useCache ? start : first;
    const size_t windowEnd = useCache ? size_t(std::min<int64_t>(int64_t(count), int64_t(start) + budget)) : count;
    const size_t n = windowEnd > windowStart ? windowEnd - windowStart : 0;
    const bool local = parameters.moveWithTransform;

    dynamic_array<ParticleCollisionQuery> queries(kMemTempAlloc);
    queries.resize_initialized(n);
    for (size_t k = 0; k < n; ++k)
    {
        const size_t row = windowStart + k;
        const Vector3f v = store.velocity[row] + store.animatedVelocity[row];
        Sweep sweep {store.position[row] - v * deltaTime, store.position[row]};
        // With voxelSize 0.5 the query is 2 long whatever the speed, so it can hit a plane the
        // particle has not reached yet; Respond filters those out by the fraction f.
        if (useCache)
            sweep.to = sweep.from + Unit(sweep.to - sweep.from) * (kCachedQueryVoxels * voxelSize);
        if (local)
            sweep = Sweep {
                runState.localToWorld.MultiplyPoint3(sweep.from), runState.localToWorld.MultiplyPoint3(sweep.to)};
        queries[k] = ParticleCollisionQuery {uint32_t(k), sweep.from, sweep.to, store.size[row] * 0.5f * radiusScale};
        results[row].flags = ResultFlags(-1, !useCache);
    }

    if (n > 0)
    {
        // One hit per query at most, and the 2D call may write limit + 1: sized to the queries.
        dynamic_array<ParticleCollisionHit> hits(kMemTempAlloc);
        hits.resize_initialized(n);
        const size_t written = std::min(CallPhysics(queries.data(), n, hits.data()), n);
        for (size_t h = 0; h < written; ++h)
        {
            const ParticleCollisionHit& hit = hits[h];
            if (hit.queryIndex >= n)
                continue;
            Vector3f point = hit.point;
            Vector3f normal = hit.normal;
            if (local)
            {
                point = runState.worldToLocal.MultiplyPoint3(point);
                normal = runState.worldToLocal.MultiplyVector3(normal);
            }
            ParticleCollisionResult& result = results[windowStart + hit.queryIndex];
            result = ParticleCollisionResult {
                normal, -Dot(point, normal), ResultFlags(hit.colliderId, !useCache), hit.otherId};
            if (useCache)
            {
                const ParticleCollisionQuery& query = queries[hit.queryIndex];
                m_Cache.Insert(query.from, query.to - query.from, Vector4f(normal, result.distance), hit.colliderId,
                    hit.otherId, voxelSize);
            }
        }
    }
    if (useCache)
    {
        // Rows on either side of the window are served after the queries, so they can already use
        // the planes inserted above. A window row whose query missed is not looked up.
        ServeFromCache(parameters, runState, store, first, windowStart, deltaTime, results);
        ServeFromCache(parameters, runState, store, windowEnd, count, deltaTime, results);
    }
    return n;
}

void CollisionModule::ServeFromCache(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    const ParticleStore& store, size_t from, size_t end, float deltaTime, ParticleCollisionResult* results) const
{
    for (size_t row = from; row < end; ++row)
    {
        const Vector3f v = store.velocity[row] + store.animatedVelocity[row];
        Sweep sweep {store.position[row] - v * deltaTime, store.position[row]};
        if (parameters.moveWithTransform)
            sweep = Sweep {
                runState.localToWorld.MultiplyPoint3(sweep.from), runState.localToWorld.MultiplyPoint3(sweep.to)};
        Vector4f plane;
        int colliderId = 0, otherId = 0;
        // The lookup uses the real step, and on a miss the row keeps its no-plane result.
        if (m_Cache.Find(sweep.from, sweep.to - sweep.from, plane, colliderId, otherId, voxelSize))
            results[row] = ParticleCollisionResult {
                Vector3f(plane.x, plane.y, plane.z), plane.w, ResultFlags(colliderId, false), otherId};
    }
}

void CollisionModule::Respond(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, float deltaTime, ParticleCollisionResult* results)
{
    const float minKillSpeedSquared = minKillSpeed * minKillSpeed;
    size_t count = store.Count();
    for (size_t i = first; i < count;)
    {
        const ParticleCollisionResult& result = results[i];
        if (result.distance == kNoPlane)
        {
            ++i;
            continue;
        }
        const Vector3f& n = result.normal;
        const Vector3f position = store.position[i];
        const Vector3f v = store.velocity[i] + store.animatedVelocity[i];
        Vector3f contact;
        if (type == kWorld)
        {
            // Where along this step's motion m the particle met the plane: a fraction f of it.
            const Vector3f m = v * deltaTime;
            const float h = Dot(n, m);
            const bool fresh = result.IsFresh();
            // h is the motion along the normal. A value near zero would blow up the division
            // below, and a cached plane is ignored when the particle moves away from it.
            if (std::fabs(h) < kParallel || (h >= 0.0f && !fresh))
            {
                ++i;
                continue;
            }
            // For a floor at height 0 and a step from height 1 to -1, h is -2 and f is -(0 + 1) /
            // -2 = 0.5, halfway along. A cached plane counts only when f lies in 0 to 1, that is,
            // when this step really crosses it.
            const float f = -(result.distance + Dot(n, position - m)) / h;
            if (!fresh && !(f >= 0.0f && f <= 1.0f))
            {
                ++i;
                continue;
            }
            contact = position - m + m * f + n * kWorldContactOffset;
        }
        else
        {
            const float radius = radiusScale * store.size[i] * 0.5f;
            const float s = Dot(n, position) + result.distance;
            const float g = Dot(n, v);
            if (s > radius || std::fabs(g) < kParallel)
            {
                ++i;
                continue;
            }
            // Slides the centre along v to the point where it is one radius from the plane: with
            // radius 0.5, height 0.2 and vertical speed -3 the factor is -0.1, which puts the
            // centre back at height 0.5.
            contact = position + v * (-(s - radius) / g);
        }
        ReflectParticle(parameters, runState, store, i, contact, result, v);
        const Vector3f after = store.velocity[i] + store.animatedVelocity[i];
        // ReflectParticle has just added the energy loss to the age, so this test must follow it.
        // With minKillSpeed 0 the speed test cannot hold.
        if (store.agePercent[i] > 100.0f || SqrMagnitude(after) < minKillSpeedSquared)
        {
            // The last row moves into row i, and its result with it; row i is examined again.
            KillParticle(parameters, runState, store, i, count);
            results[i] = results[count];
            continue;
        }
        ++i;
    }
    store.Resize(count);
}

// The particle is mirrored in the plane through the contact, then the dampen k shortens it and
// the bounce b scales what remains along the normal:
//
//      \   /        b = 1: mirror      b = 0: slides along the plane
//  -----\-/-----
//        P
void CollisionModule::ReflectParticle(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState,
    ParticleStore& store, size_t row, const Vector3f& contact, const ParticleCollisionResult& result,
    const Vector3f& velocity)
{
    // Three draws per collision, in this order, even for constant curves.
    const float b = m_Bounce.Evaluate(0.0f, random.NextFloat());
    const float e = m_EnergyLossOnCollision.Evaluate(0.0f, random.NextFloat());
    const float k = m_Dampen.Evaluate(0.0f, random.NextFloat());
    const Vector3f& n = result.normal;

    // The part of the step beyond the contact is mirrored, dampened and scaled like the velocity,
    // so the row ends the sub-step on its bounced path.
    const Vector3f q = store.position[row] - contact;
    const Vector3f qr = (q - n * (2.0f * Dot(q, n))) * (1.0f - k);
    store.position[row] = contact + qr - n * ((1.0f - b) * Dot(n, qr));
    // With n (0, 1, 0), velocity (2, -4, 0), k 0.5 and b 0.5, the mirror gives (2, 4, 0), the
    // dampen (1, 2, 0) and the bounce (1, 1, 0).
    const Vector3f vr = (velocity - n * (2.0f * Dot(n, velocity))) * (1.0f - k);
    // The animated part is recomputed every update; the stored velocity carries the rest.
    store.velocity[row] = vr - n * ((1.0f - b) * Dot(n, vr)) - store.animatedVelocity[row];

    for (size_t j = 0; j < runState.collisionSubEmitters.size(); ++j)
    {
        // The pair is zeroed anew for each sub-emitter, so nothing carries over from one trigger
        // to the next; the row already holds its bounced position and velocity.
        float pair[2] = {0.0f, 0.0f};
        TriggerSubEmitter(pair, runState.collisionSubEmitters[j], parameters, runState, store, kSubEmitterCollision,
            int(j), row, kOneShotTime, kOneShotTime, kOneShotDuration);
    }
    // A loss of 0.25 adds 25 points of lifetime, and Respond kills the row once it passes 100.
    store.agePercent[row] += e * 100.0f;

    const int32_t colliderId = result.ColliderId();
    // Hits from the plane list carry collider id 0 and so raise no event. The recorded velocity is
    // the one from before the bounce.
    if ((store.collisionMode & 1) && colliderId != 0)
    {
        ParticleCollisionEvent event {contact, n, velocity, colliderId, result.otherId};
        if (parameters.moveWithTransform)
        {
            event.intersection = runState.localToWorld.MultiplyPoint3(contact);
            event.normal = runState.localToWorld.MultiplyVector3(n);
            event.velocity = runState.localToWorld.MultiplyVector3(velocity);
        }
        store.collisionEvents.Add(event);
    }
}
