/*
 * Checks the overlap, containment, distance and ray tests between boxes, spheres, planes,
 * triangles and segments. Much of it settles what happens at exact contact, which differs from
 * function to function. Boxes are given as centre and half size, and a plane's inner side is where
 * normal · point + d is not negative. The grouped plane tests are compared with plain per-plane
 * results on random input, and the others with values worked out by hand.
 */
#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Tests/MathTestHelpers.h"

#include <gtest/gtest.h>

TEST(Intersection, TouchingBoxes)
{
    const AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const AABB touching(Vector3f(2, 0.5f, 0), Vector3f(1, 1, 1));
    const AABB apart(Vector3f(2.001f, 0, 0), Vector3f(1, 1, 1));

    EXPECT_TRUE(IntersectAABBAABB(a, touching));
    // The boxes share only the plane x = 1; the strict test does not count that as an overlap.
    EXPECT_FALSE(IntersectAABBAABBStrict(a, touching));
    EXPECT_TRUE(IntersectMinMaxAABB(MinMaxAABB(a), MinMaxAABB(touching)));
    MinMaxAABB overlap;
    ASSERT_TRUE(CalculateIntersectionMinMaxAABB(MinMaxAABB(a), MinMaxAABB(touching), overlap));
    // In x the overlap runs from max(-1, 1) to min(1, 3), a box of zero thickness that still
    // counts as a hit. In y the second box spans -0.5 to 1.5, which is cut to -0.5 to 1.
    EXPECT_EQ(overlap.m_Min, Vector3f(1.0f, -0.5f, -1.0f));
    EXPECT_EQ(overlap.m_Max, Vector3f(1.0f, 1.0f, 1.0f));

    EXPECT_FALSE(IntersectAABBAABB(a, apart));
    EXPECT_FALSE(IntersectMinMaxAABB(MinMaxAABB(a), MinMaxAABB(apart)));
    // A recognisable value, to show that a miss leaves the output box as it was.
    const MinMaxAABB untouched(Vector3f(7, 7, 7), Vector3f(8, 8, 8));
    overlap = untouched;
    EXPECT_FALSE(CalculateIntersectionMinMaxAABB(MinMaxAABB(a), MinMaxAABB(apart), overlap));
    EXPECT_EQ(overlap.m_Min, untouched.m_Min);
    EXPECT_EQ(overlap.m_Max, untouched.m_Max);
}

TEST(Intersection, ContainmentCountsTheBoundary)
{
    const AABB outer(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    // Reaches 1 + 1 = 2 on each axis, exactly the outer box's face; the third case reaches 2.01 in
    // z.
    EXPECT_TRUE(IsContainedInAABB(AABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1)), outer));
    EXPECT_TRUE(IsContainedInAABB(outer, outer));
    EXPECT_FALSE(IsContainedInAABB(AABB(Vector3f(1, 1, 1.01f), Vector3f(1, 1, 1)), outer));
    EXPECT_FALSE(IsContainedInAABB(outer, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1))));
}

TEST(Intersection, SphereAgainstBox)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(0.5f, -1.0f, 1.0f), box), 0.0f);
    // The point lies 2 beyond the box in both x and y: 2 * 2 + 2 * 2 = 8, the squared distance.
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(3.0f, -3.0f, 0.0f), box), 8.0f);
    // Touching at a face or an edge is not an intersection.
    EXPECT_FALSE(IntersectSphereAABB(box, Sphere(Vector3f(3, 0, 0), 2.0f)));
    EXPECT_TRUE(IntersectSphereAABB(box, Sphere(Vector3f(3, 0, 0), 2.001f)));
    // Nearest is the edge at (1, 1), 3 away in x and 4 in y: 9 + 16 = 25 equals the squared
    // radius, so this is contact only.
    EXPECT_FALSE(IntersectSphereAABB(box, Sphere(Vector3f(4, 5, 0), 5.0f)));
}

TEST(Intersection, BoxOnAPlaneIsNotRejected)
{
    const Plane plane(Vector3f(0, 1, 0), 0.0f);
    // d + n.c + |n|.e = 0: the box's top face lies on the plane.
    const AABB onPlane(Vector3f(5, -1, 2), Vector3f(1, 1, 1));
    EXPECT_TRUE(AABBInsidePlanes(onPlane, &plane, 1));
    const AABB justBehind(Vector3f(5, -1.0001f, 2), Vector3f(1, 1, 1));
    EXPECT_FALSE(AABBInsidePlanes(justBehind, &plane, 1));
    // With no planes there is nothing to reject the box.
    EXPECT_TRUE(AABBInsidePlanes(justBehind, &plane, 0));

    const Plane planes[3] = {Plane(1, 0, 0, 10), plane, Plane(-1, 0, 0, 10)};
    // Bit i of the mask selects planes[i]. The box is behind the middle plane alone, so the result
    // depends on bit 1.
    EXPECT_FALSE(AABBInsidePlanesMasked(justBehind, planes, 0b010));
    EXPECT_TRUE(AABBInsidePlanesMasked(justBehind, planes, 0b101));
    EXPECT_TRUE(AABBInsidePlanesMasked(justBehind, planes, 0));
}

TEST(Intersection, FrustumPlanesRejectOnlyBoxesWhollyOutside)
{
    // The unit cube's planes, all facing in.
    const Plane cube[6] = {Plane(1, 0, 0, 1), Plane(-1, 0, 0, 1), Plane(0, 1, 0, 1), Plane(0, -1, 0, 1),
        Plane(0, 0, 1, 1), Plane(0, 0, -1, 1)};
    EXPECT_TRUE(IntersectAABBFrustum(AABB(Vector3f(0, 0, 0), Vector3f(0.1f, 0.1f, 0.1f)), cube));
    // Spans 0.5 to 2.5 in x and so straddles the face at x = 1; a box partly inside is kept.
    EXPECT_TRUE(IntersectAABBFrustum(AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1)), cube));
    EXPECT_FALSE(IntersectAABBFrustum(AABB(Vector3f(0, 0, 3), Vector3f(1, 1, 1)), cube));
}

TEST(Intersection, OptimizedPlanesPadWithTheLastPlane)
{
    Plane planes[6];
    for (int i = 0; i < 6; ++i)
        planes[i] = Plane(Vector3f(float(i), float(10 + i), float(20 + i)), float(30 + i));
    // Four planes take four vectors, holding their x, y, z and d in turn, one plane per lane. The
    // array therefore needs as many vectors as the rounded-up plane count: 8 for 6 planes.
    Vector4f grouped[8];
    ASSERT_EQ(PrepareOptimizedPlanes(planes, 6, grouped), 8);
    // Repeating the last plane fills the spare lanes without adding a constraint, so the padded
    // set gives the same answer.
    const int expectedPlane[8] = {0, 1, 2, 3, 4, 5, 5, 5};
    for (int group = 0; group < 2; ++group)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            const Plane& plane = planes[expectedPlane[group * 4 + lane]];
            EXPECT_EQ(grouped[group * 4 + 0][lane], plane.normal.x);
            EXPECT_EQ(grouped[group * 4 + 1][lane], plane.normal.y);
            EXPECT_EQ(grouped[group * 4 + 2][lane], plane.normal.z);
            EXPECT_EQ(grouped[group * 4 + 3][lane], plane.d);
        }
    }
    EXPECT_EQ(PrepareOptimizedPlanes(planes, 0, grouped), 0);
    EXPECT_EQ(PrepareOptimizedPlanes(planes, 4, grouped), 4);
    EXPECT_TRUE(AABBInsideOptimizedPlanes(AABB(Vector3f(100, 100, 100), Vector3f::zero), grouped, 0));
}

TEST(Intersection, OptimizedPlaneTestsAgreeWithThePlainOnes)
{
    // The fixed seed makes the 200 trials repeatable.
    std::mt19937 random(41);
    for (int trial = 0; trial < 200; ++trial)
    {
        // Runs through 1 to 7 planes, which covers full and partly filled groups; at most 8
        // vectors result, the size of grouped.
        const int count = 1 + trial % 7;
        Plane planes[7];
        // A d that is not negative keeps the origin on the inner side of each plane, so the planes
        // do not exclude one another and boxes near the origin can pass.
        for (int i = 0; i < count; ++i)
            planes[i] = Plane(Normalize(RandomVector(random, -1.0f, 1.0f)), RandomVector(random, 0.0f, 3.0f).x);
        Vector4f grouped[8];
        const int rounded = PrepareOptimizedPlanes(planes, count, grouped);

        const AABB box(RandomVector(random, -4.0f, 4.0f), RandomVector(random, 0.0f, 1.0f));
        EXPECT_EQ(AABBInsideOptimizedPlanes(box, grouped, rounded), AABBInsidePlanes(box, planes, count));

        const Sphere sphere(RandomVector(random, -4.0f, 4.0f), RandomVector(random, 0.0f, 1.0f).x);
        bool inside = true;
        for (int i = 0; i < count; ++i)
            inside = inside && !(planes[i].GetDistanceToPoint(sphere.center) < -sphere.radius);
        EXPECT_EQ(SphereInsideOptimizedPlanes(sphere, grouped, rounded), inside);
    }
}

TEST(Intersection, PointOutsideDistanceIsTheNearestViolation)
{
    const Plane planes[3] = {Plane(1, 0, 0, 0), Plane(0, 1, 0, 0), Plane(0, 0, 1, 10)};
    // The signed distances are -2, -5 and 10. Of the two planes violated the nearer one decides,
    // giving 2 and not 5.
    EXPECT_FLOAT_EQ(CalculatePointOutsideDistance(Vector3f(-2, -5, 0), planes, 3), 2.0f);
    EXPECT_EQ(CalculatePointOutsideDistance(Vector3f(1, 1, 1), planes, 3), 0.0f);
    EXPECT_EQ(CalculatePointOutsideDistance(Vector3f(-2, -5, 0), planes, 0), 0.0f);
}

TEST(Intersection, RayTriangle)
{
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case
    {
        Ray ray;
        bool hit;
        float t;
    };
    // t counts in lengths of the direction vector: from z = -2 with direction 2 the triangle is
    // reached at t = 1, not 2.
    const Case cases[] = {
        {Ray({0.25f, 0.25f, 1}, {0, 0, -1}), true, 1.0f}, // from the front
        {Ray({0.25f, 0.25f, -2}, {0, 0, 2}), true, 1.0f}, // from the back, direction not unit
        {Ray({0.25f, 0.25f, -1}, {0, 0, -1}), false, 0.0f}, // triangle behind the origin
        {Ray({0.0f, 0.5f, 1}, {0, 0, -1}), true, 1.0f}, // on the edge u = 0
        {Ray({0.6f, 0.6f, 1}, {0, 0, -1}), false, 0.0f}, // outside u + v <= 1
        {Ray({0.25f, 0.25f, 1}, {1, 0, 0}), false, 0.0f}, // parallel
        {Ray({NAN, 0.25f, 1}, {0, 0, -1}), false, 0.0f}, // hostile coordinates miss
    };
    for (const Case& test : cases)
    {
        float t = -1.0f;
        EXPECT_EQ(IntersectRayTriangle(test.ray, a, b, c, t), test.hit)
            << test.ray.origin.x << " " << test.ray.origin.z;
        // The overload without t has to agree on hit or miss.
        EXPECT_EQ(IntersectRayTriangle(test.ray, a, b, c), test.hit);
        // t is compared on a hit alone, so callers can't take from this test what it holds after a
        // miss.
        if (test.hit)
        {
            EXPECT_FLOAT_EQ(t, test.t);
        }
    }
    EXPECT_FLOAT_EQ(TriangleArea(a, b, c), 0.5f);
}

TEST(Intersection, RayAndSegmentAgainstPlane)
{
    // This is the plane z = 2. With a direction of length 0.5 the ray from the origin reaches it
    // at t = 2 / 0.5 = 4.
    const Plane plane(Vector3f(0, 0, 1), -2.0f);
    float t = -1.0f;
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 0.5f)), plane, t));
    EXPECT_FLOAT_EQ(t, 4.0f);
    // Origin on the plane: t = 0 is stored, but the hit does not count.
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(1, 1, 2), Vector3f(0, 0, 1)), plane, t));
    EXPECT_EQ(t, 0.0f);
    // Behind: stored and negative.
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 3), Vector3f(0, 0, 1)), plane, t));
    EXPECT_FLOAT_EQ(t, -1.0f);
    // Parallel: t untouched.
    t = 42.0f;
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), plane, t));
    EXPECT_EQ(t, 42.0f);

    Vector3f point;
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(1, 0, 0), Vector3f(1, 0, 4), plane, point));
    EXPECT_EQ(point, Vector3f(1, 0, 2));
    // An end point lying on the plane counts as a hit, unlike a ray's origin.
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(1, 0, 0), Vector3f(1, 0, 2), plane, point));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 0, 0), Vector3f(1, 0, 1.9f), plane, point));
    // Both ends have z = 0, so the segment runs parallel to the plane and does not reach it.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(1, 0, 0), plane, point));
}

TEST(Intersection, TransformedBoxAgainstSphere)
{
    // Local x runs from 0 to 2, and local y and z from -1 to 1. The offset start in x shows
    // whether the box centre is transformed too.
    const AABB box(Vector3f(1, 0, 0), Vector3f(1, 1, 1));
    const Vector3f t(10, 0, 0);
    // Rotated a quarter turn about z: local x is world y. The world box spans y in [0, 2].
    const Vector3f x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    // The box ends at y = 2, so the centres at 2.9 and 3.1 are 0.9 and 1.1 away from it, either
    // side of the radius 1.
    EXPECT_TRUE(IntersectSphereTransformedAABB(box, x, y, z, t, 0, Sphere(Vector3f(10, 2.9f, 0), 1.0f)));
    EXPECT_FALSE(IntersectSphereTransformedAABB(box, x, y, z, t, 0, Sphere(Vector3f(10, 3.1f, 0), 1.0f)));

    // Uniform scale 2: the box spans y in [0, 4].
    EXPECT_TRUE(
        IntersectSphereTransformedAABB(box, x * 2.0f, y * 2.0f, z * 2.0f, t, 1, Sphere(Vector3f(10, 4.9f, 0), 1.0f)));
    EXPECT_FALSE(
        IntersectSphereTransformedAABB(box, x * 2.0f, y * 2.0f, z * 2.0f, t, 1, Sphere(Vector3f(10, 5.1f, 0), 1.0f)));

    // Non-uniform scale (3 along local x): spans y in [0, 6], x in [9, 11].
    const int nonUniform = kTransformFlagNonUniformScale;
    EXPECT_TRUE(
        IntersectSphereTransformedAABB(box, x * 3.0f, y, z, t, nonUniform, Sphere(Vector3f(10, 6.9f, 0), 1.0f)));
    EXPECT_FALSE(
        IntersectSphereTransformedAABB(box, x * 3.0f, y, z, t, nonUniform, Sphere(Vector3f(10, 7.1f, 0), 1.0f)));
    // The centre is 0.8 past the box in both x and y. Either distance alone is below the radius,
    // but to the edge it is sqrt(0.64 + 0.64) = 1.13, so face distances alone would wrongly report
    // a hit.
    EXPECT_FALSE(
        IntersectSphereTransformedAABB(box, x * 3.0f, y, z, t, nonUniform, Sphere(Vector3f(11.8f, 6.8f, 0), 1.0f)));
    // A small sphere wholly inside touches no face and still has to count.
    EXPECT_TRUE(IntersectSphereTransformedAABB(box, x * 3.0f, y, z, t, nonUniform, Sphere(Vector3f(10, 3, 0), 0.1f)));

    // Skewed axes: a parallelogram in xy with faces x = 0, x = 2 sheared along y.
    const AABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // A local point (x, y, z) maps to (x, x + y, z), so the axes are no longer perpendicular.
    const Vector3f sx(1, 1, 0), sy(0, 1, 0), sz(0, 0, 1);
    // The face through (1, 1) and (1, -1) + shear lies on world x = 1.
    EXPECT_TRUE(IntersectSphereTransformedAABB(
        unit, sx, sy, sz, Vector3f::zero, nonUniform, Sphere(Vector3f(1.9f, 1.0f, 0), 1.0f)));
    // The distance has to be taken along the face's normal, world x, which gives 1.1. Measured
    // along sx it would be 1.1 * 0.707 = 0.78, turning this miss into a hit.
    EXPECT_FALSE(IntersectSphereTransformedAABB(
        unit, sx, sy, sz, Vector3f::zero, nonUniform, Sphere(Vector3f(2.1f, 1.0f, 0), 1.0f)));
}
