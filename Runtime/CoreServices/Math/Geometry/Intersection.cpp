/*
 * Overlap, culling and hit queries between boxes, spheres, planes, rays and triangles; no state is
 * kept between calls. Box pairs are compared axis by axis, stopping at the first axis that
 * separates them. Box-plane tests measure the box's farthest point along the plane normal.
 * Sphere-box tests rest on SqrDistancePointAABB, after moving the sphere into the box's space
 * where needed, except under non-uniform scale, which is tested slab by slab. The 4-wide tests
 * read planes regrouped by PrepareOptimizedPlanes and take the count it returned.
 */
#include "Runtime/CoreServices/Math/Geometry/Intersection.h"

#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"

#include <cmath>

bool IsContainedInAABB(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.GetMin(), innerMax = inner.GetMax();
    const Vector3f outerMin = outer.GetMin(), outerMax = outer.GetMax();
    for (int axis = 0; axis < 3; ++axis)
    {
        // Negated so that a NaN coordinate gives false instead of slipping through.
        if (!(innerMin[axis] >= outerMin[axis] && innerMax[axis] <= outerMax[axis]))
            return false;
    }
    return true;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // Boxes overlap on an axis when their centres are no farther apart than the summed
        // extents: centres 0 and 3 with extents 1 and 2 just touch, 3 <= 3, and pass.
        if (!(std::fabs(a.m_Center[axis] - b.m_Center[axis]) <= a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    }
    return true;
}

bool IntersectAABBAABBStrict(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // The same touching pair, 3 < 3, fails here.
        if (!(std::fabs(a.m_Center[axis] - b.m_Center[axis]) < a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    }
    return true;
}

bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // An empty box fails against a finite one on the first axis, since its minimum is
        // +infinity.
        if (a.m_Min[axis] > b.m_Max[axis] || a.m_Max[axis] < b.m_Min[axis])
            return false;
    }
    return true;
}

bool CalculateIntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out)
{
    if (!IntersectMinMaxAABB(a, b))
        return false;
    // The overlap test has to come first: it ensures that the larger minimum does not pass the
    // smaller maximum. [0, 2] and [1, 3] give [1, 2]; touching boxes give zero thickness.
    out.m_Min = Max(a.m_Min, b.m_Min);
    out.m_Max = Min(a.m_Max, b.m_Max);
    return true;
}

float SqrDistancePointAABB(const Vector3f& p, const AABB& box)
{
    float sqrDistance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Only the part beyond the nearer face counts on each axis: offset 5 with extent 2 adds 3
        // * 3 = 9, offset 1 adds nothing.
        const float v = p[axis] - box.m_Center[axis];
        const float e = box.m_Extent[axis];
        if (v < -e)
            sqrDistance += (v + e) * (v + e);
        else if (v > e)
            sqrDistance += (v - e) * (v - e);
    }
    return sqrDistance;
}

bool IntersectSphereAABB(const AABB& box, const Sphere& sphere)
{
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

namespace
{
// Signed distance of the box's farthest point along the normal: below 0, the whole box is behind.
inline float BoxPlaneDistance(const AABB& box, const Plane& plane)
{
    // The absolute normal dotted with the extent is the box's half size along the normal. With
    // normal (1, 0, 0), d = -5, centre x 3 and extent x 1 the result is -5 + 3 + 1 = -1, so the
    // box is behind.
    return plane.d + Dot(plane.normal, box.m_Center) + Dot(Abs(plane.normal), box.m_Extent);
}
} // namespace

// With a count of 0 nothing can reject the box and the result is true.
bool AABBInsidePlanes(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (BoxPlaneDistance(box, planes[i]) < 0.0f)
            return false;
    }
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6])
{
    return AABBInsidePlanes(box, planes, 6);
}

bool AABBInsidePlanesMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    int index = 0;
    // The loop ends after the highest set bit. When that is bit 31, the shift wraps bit to 0, and
    // without the zero check the loop would not end. Mask 5 tests planes 0 and 2; mask 0 reads no
    // plane.
    for (uint32_t bit = 1; bit != 0 && bit <= mask; bit <<= 1, ++index)
    {
        if ((mask & bit) != 0 && BoxPlaneDistance(box, planes[index]) < 0.0f)
            return false;
    }
    return true;
}

int PrepareOptimizedPlanes(const Plane* planes, int count, Vector4f* out)
{
    if (count <= 0)
        return 0;
    // Six planes round up to 8 entries in two groups, the second holding planes 4, 5, 5, 5.
    const int rounded = (count + 3) & ~3;
    for (int group = 0; group < rounded / 4; ++group)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            const int index = group * 4 + lane;
            const Plane& plane = planes[index < count ? index : count - 1];
            out[group * 4 + 0][lane] = plane.normal.x;
            out[group * 4 + 1][lane] = plane.normal.y;
            out[group * 4 + 2][lane] = plane.normal.z;
            out[group * 4 + 3][lane] = plane.d;
        }
    }
    return rounded;
}

bool AABBInsideOptimizedPlanes(const AABB& box, const Vector4f* planes, int roundedCount)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    for (int group = 0; group < roundedCount; group += 4)
    {
        const float4 nx = Load4(planes[group + 0].GetPtr());
        const float4 ny = Load4(planes[group + 1].GetPtr());
        const float4 nz = Load4(planes[group + 2].GetPtr());
        const float4 d = Load4(planes[group + 3].GetPtr());
        // BoxPlaneDistance for four planes at once, one per lane; the two must stay in step to
        // give the same culling result.
        const float4 distance = d + nx * c.x + ny * c.y + nz * c.z + Abs4(nx) * e.x + Abs4(ny) * e.y + Abs4(nz) * e.z;
        // One negative lane is enough to reject. Padding lanes repeat a real plane, so they cannot
        // change the outcome.
        if (AnyLess4(distance, Splat4(0.0f)))
            return false;
    }
    return true;
}

bool SphereInsideOptimizedPlanes(const Sphere& sphere, const Vector4f* planes, int roundedCount)
{
    const Vector3f& c = sphere.center;
    // A sphere is rejected once its centre is more than the radius behind a plane, hence the
    // comparison with the negated radius.
    const float4 negativeRadius = Splat4(-sphere.radius);
    for (int group = 0; group < roundedCount; group += 4)
    {
        const float4 nx = Load4(planes[group + 0].GetPtr());
        const float4 ny = Load4(planes[group + 1].GetPtr());
        const float4 nz = Load4(planes[group + 2].GetPtr());
        const float4 d = Load4(planes[group + 3].GetPtr());
        if (AnyLess4(nx * c.x + ny * c.y + nz * c.z + d, negativeRadius))
            return false;
    }
    return true;
}

namespace
{
// Non-uniform scale: the sphere against the box's slabs in world space. With skewed axes the
// slabs are bounded by the faces of the parallelepiped, whose normals are the columns of the
// inverse transpose; the gap test is then per slab (conservative at the edges).
bool IntersectNonUniformlyScaledAABBSphere(
    const AABB& box, const Vector3f axes[3], const Vector3f& t, const Sphere& sphere)
{
    const Vector3f center = t + axes[0] * box.m_Center.x + axes[1] * box.m_Center.y + axes[2] * box.m_Center.z;
    const Vector3f toSphere = sphere.center - center;
    const float sqrRadius = sphere.radius * sphere.radius;
    // The box's centre is inside the sphere, so they overlap whatever the axes are.
    if (SqrMagnitude(toSphere) < sqrRadius)
        return true;

    float length[3];
    Vector3f unit[3];
    for (int i = 0; i < 3; ++i)
    {
        length[i] = Magnitude(axes[i]);
        // A zero-length axis is kept as it is, to avoid dividing by zero.
        unit[i] = length[i] > 0.0f ? axes[i] / length[i] : axes[i];
    }
    // Largest absolute cosine between two axes: 0 when all are perpendicular.
    const float skew = std::fmax(std::fabs(Dot(unit[0], unit[1])),
        std::fmax(std::fabs(Dot(unit[1], unit[2])), std::fabs(Dot(unit[2], unit[0]))));
    const bool skewed = skew > 1e-4f;

    Vector3f normal[3];
    float halfSize[3];
    if (skewed)
    {
        Matrix4x4f axesMatrix;
        axesMatrix.SetColumnsFromAxes(unit[0], unit[1], unit[2]);
        Matrix4x4f inverse;
        InvertMatrixAffine(axesMatrix, inverse);
        inverse.Transpose();
        for (int i = 0; i < 3; ++i)
        {
            const Vector3f column = Vector3f(inverse.GetColumn(i).GetPtr());
            const float columnLength = Magnitude(column);
            // A vanishing column becomes a zero normal, which makes both the projection and the
            // half size 0, so that slab never separates.
            normal[i] = columnLength > 1e-5f ? column / columnLength : Vector3f::zero;
            // The scaled axis leans away from the face normal, so only its component along the
            // normal counts as thickness.
            halfSize[i] = box.m_Extent[i] * Dot(axes[i], normal[i]);
        }
    }
    else
    {
        for (int i = 0; i < 3; ++i)
        {
            normal[i] = unit[i];
            halfSize[i] = box.m_Extent[i] * length[i];
        }
    }

    float gap[3];
    // Distance from the sphere's centre to each slab, 0 when it lies between the two faces.
    for (int i = 0; i < 3; ++i)
        gap[i] = std::fmax(0.0f, std::fabs(Dot(toSphere, normal[i])) - std::fabs(halfSize[i]));

    // Skewed normals are not perpendicular, so their gaps cannot be summed as squares. The largest
    // gap never exceeds the true distance, so a real overlap is not missed.
    if (skewed)
        return std::fmax(gap[0], std::fmax(gap[1], gap[2])) < sphere.radius;
    // Perpendicular gaps combine by Pythagoras into the squared distance to the box.
    return gap[0] * gap[0] + gap[1] * gap[1] + gap[2] * gap[2] < sqrRadius;
}
} // namespace

bool IntersectSphereTransformedAABB(const AABB& box, const Vector3f& x, const Vector3f& y, const Vector3f& z,
    const Vector3f& t, int transformFlags, const Sphere& sphere)
{
    if ((transformFlags & kTransformFlagNonUniformScale) != 0)
    {
        const Vector3f axes[3] = {x, y, z};
        return IntersectNonUniformlyScaledAABBSphere(box, axes, t, sphere);
    }

    // Rotation with at most a uniform scale: bring the sphere into the box's space.
    const float k = transformFlags != 0 ? 1.0f / Magnitude(x) : 1.0f;
    const Vector3f offset = sphere.center - t;
    // Each axis carries the scale, so the dot product has to be divided by it twice. At scale 2,
    // an offset of 6 along x gives 12 * 0.25 = 3 local units.
    const Vector3f local = Vector3f(Dot(offset, x), Dot(offset, y), Dot(offset, z)) * (k * k);
    // A length shrinks by the scale only once.
    const float radius = k * sphere.radius;
    return SqrDistancePointAABB(local, box) < radius * radius;
}

float CalculatePointOutsideDistance(const Vector3f& p, const Plane* planes, int count)
{
    float closest = -INFINITY;
    bool outside = false;
    for (int i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(p);
        // Among negative distances the greatest is the nearest plane: -3 and -1 leave -1, returned
        // as 1.
        if (distance < 0.0f && distance > closest)
        {
            closest = distance;
            outside = true;
        }
    }
    return outside ? -closest : 0.0f;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT)
{
    // Moller-Trumbore, accepting either winding.
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    const Vector3f p = Cross(ray.direction, e2);
    const float det = Dot(e1, p);
    // A near-zero determinant means the ray runs parallel to the triangle or the triangle has no
    // area; dividing by it would be meaningless.
    if (!(std::fabs(det) >= 1e-6f))
        return false;
    // Negated tests, so that NaN coordinates miss.
    const Vector3f s = ray.origin - a;
    // u and v are the hit's weights for b and c; a gets 1 - u - v, so the hit is inside when none
    // is negative.
    const float u = Dot(s, p) / det;
    if (!(u >= 0.0f && u <= 1.0f))
        return false;
    const Vector3f q = Cross(s, e1);
    const float v = Dot(ray.direction, q) / det;
    if (!(v >= 0.0f && u + v <= 1.0f))
        return false;
    const float t = Dot(e2, q) / det;
    // Hits behind the origin are dropped; outT is written only on success.
    if (!(t >= 0.0f))
        return false;
    outT = t;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    float t;
    return IntersectRayTriangle(ray, a, b, c, t);
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT)
{
    const float denominator = Dot(plane.normal, ray.direction);
    if (!(std::fabs(denominator) > 1e-6f))
        return false;
    // Solves normal . (origin + t * direction) + d = 0. An origin 4 in front with denominator -2
    // gives t = 2.
    outT = (-Dot(plane.normal, ray.origin) - plane.d) / denominator;
    return outT > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f v = p1 - p0;
    // Change in signed distance from p0 to p1. Distances 3 and -1 give -4, so t = -3 / -4 = 0.75.
    const float denominator = Dot(plane.normal, v);
    if (!(std::fabs(denominator) > 1e-6f))
        return false;
    const float t = (-Dot(plane.normal, p0) - plane.d) / denominator;
    // Both endpoints count as hits; outPoint is untouched on a miss.
    if (!(t >= 0.0f && t <= 1.0f))
        return false;
    outPoint = p0 + v * t;
    return true;
}
