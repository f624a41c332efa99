/*
 * Turns plain arguments into one query object per call and reshapes what it finds. The casts
 * convert origin, direction and distance into a start and an end point, gather hits in a temporary
 * array and copy the front of it into the caller's buffer. The overlaps write straight into the
 * caller's array, which the query empties first. The ray intersection casts the ray's xy
 * projection, then tests each hit again at the z plane of its collider.
 */
#include "Runtime/Physics2D/Queries/Physics2DQueries.h"

#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/CoreServices/Math/Geometry/Plane.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Queries/CircleCast2DQuery.h"
#include "Runtime/Physics2D/Queries/OverlapCircleQuery2D.h"
#include "Runtime/Physics2D/Queries/OverlapPointQuery2D.h"
#include "Runtime/Physics2D/Queries/Raycast2DQuery.h"

#include <cmath>

namespace
{
constexpr float kInfiniteQueryDistance = 100000.0f;
constexpr float kMinimumCastRadius = 0.0001f;
constexpr float kPlanarRayDepth = 0.000001f;

// A zero direction stays zero, so the cast gets equal start and end points instead of a division
// by zero.
b2Vec2 UnitDirection2D(const Vector2f& direction)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length == 0.0f)
        return b2Vec2(0.0f, 0.0f);
    return b2Vec2(direction.x / length, direction.y / length);
}

float QueryLength(float distance)
{
    return distance == INFINITY ? kInfiniteQueryDistance : distance;
}

// Copies the smaller of the hit count and the capacity. With an infinite distance, a hit 50 units
// away has fraction 0.0005 of the 100000-unit cast and is stored as 50.
int CopyQueryHits(const dynamic_array<RaycastHit2D>& found, RaycastHit2D* hits, int capacity, float distance)
{
    const int count = int(found.size()) < capacity ? int(found.size()) : capacity;
    for (int i = 0; i < count; ++i)
    {
        hits[i] = found[size_t(i)];
        if (distance == INFINITY)
            hits[i].fraction *= kInfiniteQueryDistance;
    }
    return count;
}
} // namespace

int Raycast2D(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, bool forceStartInside,
    RaycastHit2D* hits, int capacity, float distance, float minDepth, float maxDepth)
{
    if (capacity <= 0)
        return 0;
    const b2Vec2 start(origin.x, origin.y);
    const b2Vec2 unit = UnitDirection2D(direction);
    b2Vec2 end = start + QueryLength(distance) * unit;
    // Length squares the components, so a finite distance such as 1e30 overflows to infinity; the
    // cast then runs over 100000 units.
    if (!std::isfinite((end - start).Length()))
        end = start + kInfiniteQueryDistance * unit;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    Raycast2DQuery query;
    query.filter.layerMask = layerMask;
    query.filter.minDepth = minDepth;
    query.filter.maxDepth = maxDepth;
    query.filter.NormalizeDepthRange();
    query.start = start;
    query.end = end;
    query.results = &found;
    query.RunQuery(forceStartInside);
    return CopyQueryHits(found, hits, capacity, distance);
}

int CircleCast2D(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, RaycastHit2D* hits, int capacity,
    float radius, float distance, float minDepth, float maxDepth)
{
    if (radius <= kMinimumCastRadius || capacity <= 0)
        return 0;
    const b2Vec2 start(origin.x, origin.y);
    const b2Vec2 end = start + QueryLength(distance) * UnitDirection2D(direction);
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    CircleCast2DQuery query(start, end, layerMask, &found, 0.0f, minDepth, maxDepth);
    // The radius is 0 after construction and feeds GetCastShape, so it is set before the run.
    query.radius = radius;
    query.RunQuery(false);
    return CopyQueryHits(found, hits, capacity, distance);
}

int GetRayIntersection2D(const Ray& ray, int32_t layerMask, dynamic_array<RaycastHit2D>& hits, float distance)
{
    hits.clear();
    hits.shrink_to_fit();
    const float length3 = Magnitude(ray.direction);
    const Vector3f unit = length3 > 0.0f ? ray.direction / length3 : Vector3f(0.0f, 0.0f, 0.0f);
    const float length = QueryLength(distance);
    const float scale = distance == INFINITY ? 1.0f : 1.0f / distance;
    const float endZ = ray.origin.z + length * unit.z;
    // A ray that stays at one depth crosses no collider plane and reports nothing.
    if (std::fabs(ray.origin.z - endZ) <= kPlanarRayDepth)
        return 0;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    Raycast2DQuery query;
    query.filter.layerMask = layerMask;
    // The ray's z span serves as the depth range. For a ray from z = 5 down to z = -5,
    // NormalizeDepthRange swaps the bounds.
    query.filter.minDepth = ray.origin.z;
    query.filter.maxDepth = endZ;
    query.filter.NormalizeDepthRange();
    query.start = b2Vec2(ray.origin.x, ray.origin.y);
    query.end = query.start + length * b2Vec2(unit.x, unit.y);
    query.results = &found;
    // Colliders around the start are forced in, because a ray along z projects to a single point
    // that the world cast would skip.
    if (query.RunQuery(true) == 0)
        return 0;
    const bool forward = ray.origin.z < endZ;
    OrderHitsByDepth(found, forward);
    const float facing = forward ? 1.0f : -1.0f;
    // With a direction of length 1, entry is a length along the 3D ray, and entry * unit gives the
    // xy offset directly.
    const Ray unitRay(ray.origin, unit);
    for (RaycastHit2D& hit : found)
    {
        const float z = hit.collider->GetGameObject().GetTransform()->GetPosition().z;
        float entry = 0.0f;
        if (!IntersectRayPlane(unitRay, Plane(Vector3f(0.0f, 0.0f, facing), -facing * z), entry))
            continue;
        const Vector2f point(ray.origin.x + entry * unit.x, ray.origin.y + entry * unit.y);
        // The 2D cast only showed that the projected path meets the collider somewhere; this tests
        // the one point where the ray crosses its plane.
        if (!hit.collider->OverlapPoint(point))
            continue;
        hit.point = point;
        hit.distance = scale * entry;
        hit.fraction = scale * entry;
        hits.push_back(hit);
    }
    return int(hits.size());
}

int OverlapPoint2D(const Vector2f& point, int32_t layerMask, dynamic_array<Collider2D*>& colliders, float minDepth,
    float maxDepth)
{
    OverlapPointQuery2D query;
    query.point = b2Vec2(point.x, point.y);
    query.filter.layerMask = layerMask;
    query.filter.minDepth = minDepth;
    query.filter.maxDepth = maxDepth;
    query.filter.NormalizeDepthRange();
    query.results = &colliders;
    return query.RunQuery();
}

int OverlapCircle2D(const Vector2f& centre, int32_t layerMask, dynamic_array<Collider2D*>& colliders, float radius,
    float minDepth, float maxDepth)
{
    OverlapCircleQuery2D query(b2Vec2(centre.x, centre.y), layerMask, &colliders, radius, minDepth, maxDepth);
    return query.RunQuery();
}
