#pragma once

#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/CoreServices/Math/Geometry/Plane.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/CoreServices/Math/Geometry/Sphere.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>

// Culling decisions at the boundaries depend on whether a comparison is strict, so each function
// states it.

// Touching counts as inside.
bool IsContainedInAABB(const AABB& inner, const AABB& outer);
// Touching counts.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching does not count.
bool IntersectAABBAABBStrict(const AABB& a, const AABB& b);
// Touching counts.
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);
// False, leaving out untouched, when the boxes do not intersect.
bool CalculateIntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out);
// Zero inside and on the box.
float SqrDistancePointAABB(const Vector3f& p, const AABB& box);
// A sphere that only touches the box does not intersect it.
bool IntersectSphereAABB(const AABB& box, const Sphere& sphere);

// A box is rejected only when it lies wholly behind some plane; one that crosses a plane passes.
bool AABBInsidePlanes(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Bit i of the mask selects plane i.
bool AABBInsidePlanesMasked(const AABB& box, const Plane* planes, uint32_t mask);

// Regroups planes four at a time for 4-wide tests: group g is out[4g .. 4g+3], holding the normals'
// x of planes 4g .. 4g+3, then their y, their z and their d. A short last group repeats the last
// plane, which keeps every lane meaningful. Returns count rounded up to a multiple of 4; out must
// hold that many entries.
int PrepareOptimizedPlanes(const Plane* planes, int count, Vector4f* out);
bool AABBInsideOptimizedPlanes(const AABB& box, const Vector4f* planes, int roundedCount);
bool SphereInsideOptimizedPlanes(const Sphere& sphere, const Vector4f* planes, int roundedCount);

// Transform-type flag: the transform scales non-uniformly. Any other non-zero flag means a
// uniform scale.
enum : int
{
    kTransformFlagNonUniformScale = 2,
};
// The box is in a local space given by axes x, y, z and translation t.
bool IntersectSphereTransformedAABB(const AABB& box, const Vector3f& x, const Vector3f& y, const Vector3f& z,
    const Vector3f& t, int transformFlags, const Sphere& sphere);

// How far p lies outside the planes: the smallest of its distances behind a plane, as a positive
// number; 0 when it is behind none.
float CalculatePointOutsideDistance(const Vector3f& p, const Plane* planes, int count);

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
// Two-sided.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
// True when the hit lies strictly ahead; outT is written whenever the ray is not parallel.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT);
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint);
