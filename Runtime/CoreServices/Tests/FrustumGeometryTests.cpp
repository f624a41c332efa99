/*
 * Tests the frustum helpers: finding and slicing corners, clipping polygons to planes, projecting
 * bounds, enclosing spheres, and extruding a frustum within a box. Most frustum tests get their
 * corners from one perspective camera helper, and the rest use small shapes whose results can be
 * worked out by hand. One corner order runs through all of them: four near corners, then the four
 * far corners in the same order. Output arguments matter as much as results, since some are
 * overwritten while others are extended.
 */
#include "Runtime/CoreServices/Math/Geometry/FrustumGeometry.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Tests/MathTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The near face, z = -1, comes first and the far face follows in the same order, so corners i and
// i + 4 are the ends of one side edge.
const Vector3f kCubeCorners[8]
    = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};

// World-space corners of a camera at the origin looking down -z.
void CameraFrustumCorners(float zNear, float zFar, Vector3f out[8])
{
    Matrix4x4f projection, inverse;
    projection.SetPerspective(60.0f, 1.5f, zNear, zFar);
    // The inverse projection carries the clip cube back to the camera's own space. With the camera
    // at the origin and not rotated, that is also world space.
    ASSERT_TRUE(InvertMatrixGeneral(projection, inverse));
    CalculateFrustumCorners(inverse, out);
}
} // namespace

TEST(FrustumGeometry, CornersOfTheIdentityAreTheClipCube)
{
    Vector3f corners[8];
    CalculateFrustumCorners(Matrix4x4f::identity, corners);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], kCubeCorners[i]) << i;
}

TEST(FrustumGeometry, CornerWithZeroWIsPutAtTheOrigin)
{
    // w = z + 1 vanishes for the near corners.
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(3, 2) = 1.0f;
    Vector3f corners[8];
    CalculateFrustumCorners(m, corners);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(corners[i], Vector3f::zero) << i;
    // At the far corners z = 1 gives w = 2, so (1, 1, 1) becomes 0.5 on each axis.
    ExpectVector3Near(corners[6], Vector3f(0.5f, 0.5f, 0.5f), 0.0f);
}

TEST(FrustumGeometry, CameraCornersLieOnTheNearAndFarPlanes)
{
    Vector3f corners[8];
    CameraFrustumCorners(0.5f, 20.0f, corners);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corners[i].z, -0.5f, 1e-4f);
        // The far plane gets a wider tolerance, as depth recovered from a perspective inverse
        // loses precision with distance.
        EXPECT_NEAR(corners[i + 4].z, -20.0f, 1e-2f);
    }
    EXPECT_LT(corners[0].x, 0.0f);
    EXPECT_GT(corners[2].y, 0.0f);
}

TEST(FrustumGeometry, InterpolatedSlices)
{
    Vector3f corners[8], slice[8];
    CameraFrustumCorners(1.0f, 11.0f, corners);
    InterpolateFrustumCorners(corners, 0.0f, 1.0f, slice);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(slice[i], corners[i]) << i;
    // The two fractions run along each near-to-far edge. Between depths 1 and 11 they put the
    // slice at depths 6 and 8.
    InterpolateFrustumCorners(corners, 0.5f, 0.7f, slice);
    for (int i = 0; i < 4; ++i)
    {
        ExpectVector3Near(slice[i], Lerp(corners[i], corners[i + 4], 0.5f), 1e-4f);
        ExpectVector3Near(slice[i + 4], Lerp(corners[i], corners[i + 4], 0.7f), 1e-4f);
    }
}

TEST(FrustumGeometry, PyramidCorners)
{
    Matrix4x4f light;
    light.SetTranslate(Vector3f(1, 2, 3));
    Vector3f out[5];
    CalculatePyramidCorners(light, 4.0f, 2.0f, out);
    // The apex is the translation itself. The base lies 4 further along z, at 7, and reaches 2 to
    // each side: x from -1 to 3 and y from 0 to 4.
    const Vector3f expected[5] = {{1, 2, 3}, {-1, 0, 7}, {3, 0, 7}, {3, 4, 7}, {-1, 4, 7}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(FrustumGeometry, ClipPolygonAgainstPlane)
{
    const Plane keepPositiveX(Vector3f(1, 0, 0), 0.0f);
    struct Case
    {
        std::vector<Vector3f> polygon;
        std::vector<Vector3f> clipped;
        // Expected number of cap vertices; zero leaves the count unchecked.
        int caps;
    };
    const Case cases[] = {
        // In front: whole, beginning with the vertex after vertex 0.
        {{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {{2, 0, 0}, {1, 1, 0}, {1, 0, 0}}, 0},
        // Behind: nothing.
        {{{-1, 0, 0}, {-2, 0, 0}, {-1, 1, 0}}, {}, 0},
        // A square cut through two edges keeps a smaller quad.
        {{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {{0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}}, 2},
    };
    for (const Case& c : cases)
    {
        Vector3f out[8], capVertices[8];
        // Starting at 99 shows that outCount is overwritten even when nothing is left. capCount
        // must start at a real value, because the function adds to it.
        uint8_t outCount = 99, capCount = 0;
        const bool kept = ClipPolygonAgainstPlane(
            int(c.polygon.size()), c.polygon.data(), keepPositiveX, outCount, out, capCount, capVertices);
        EXPECT_EQ(kept, !c.clipped.empty());
        ASSERT_EQ(outCount, c.clipped.size());
        for (size_t i = 0; i < c.clipped.size(); ++i)
            EXPECT_EQ(out[i], c.clipped[i]) << i;
        if (c.caps != 0)
        {
            EXPECT_EQ(capCount, c.caps);
        }
    }

    // Cutting off one corner of a square leaves a pentagon.
    const Vector3f square[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Keeps x + y + 1 >= 0. The vertex (-1, -1) gives -1 and is cut off, while its neighbours give
    // 1, so both edges are cut halfway, at (0, -1) and (-1, 0). Three old vertices and two new
    // ones make five.
    const Plane corner(Vector3f(1, 1, 0), 1.0f);
    Vector3f out[8], capVertices[8];
    uint8_t outCount = 0, capCount = 3;
    ASSERT_TRUE(ClipPolygonAgainstPlane(4, square, corner, outCount, out, capCount, capVertices));
    EXPECT_EQ(outCount, 5);
    EXPECT_EQ(capCount, 5) << "cap vertices are appended after what the caller had";
    EXPECT_EQ(capVertices[3], Vector3f(0, -1, 0));
    EXPECT_EQ(capVertices[4], Vector3f(-1, 0, 0));

    // Two vertices do not form a polygon, so the call fails and still sets the count to zero.
    EXPECT_FALSE(ClipPolygonAgainstPlane(2, square, corner, outCount, out, capCount, capVertices));
    EXPECT_EQ(outCount, 0);
}

TEST(FrustumGeometry, ProjectedBoundsAreClampedToTheViewport)
{
    // Two quads, one partly behind the camera plane z = -0.1.
    const Vector3f vertices[8] = {{-5, -5, -1}, {5, -5, -1}, {5, 5, -1}, {-5, 5, -1}, {-0.1f, -0.1f, -2},
        {0.1f, -0.1f, -2}, {0.1f, 0.1f, 5}, {-0.1f, 0.1f, 5}};
    // The vertices of both quads lie one after another, and these counts tell where one ends and
    // the next begins.
    const uint8_t counts[2] = {4, 4};
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 100.0f);
    // Keeps z <= -0.1. The second quad has two vertices at z = 5, behind the camera, which must be
    // cut away before the perspective division.
    const Plane inFront(Vector3f(0, 0, -1), -0.1f);

    MinMaxAABB bounds;
    ProjectClippedPolygonsBounds(vertices, counts, 2, inFront, projection, bounds);
    // With a 90 degree field of view the half width at depth 1 is 1, so the first quad projects to
    // -5 and 5 and is clamped to -1 and 1.
    EXPECT_EQ(bounds.m_Min.x, -1.0f);
    EXPECT_EQ(bounds.m_Min.y, -1.0f);
    EXPECT_EQ(bounds.m_Max.x, 1.0f);
    EXPECT_EQ(bounds.m_Max.y, 1.0f);
    EXPECT_LT(bounds.m_Max.z, 1.0f);

    // Bounds are grown, not reset; with nothing visible they stay as they were.
    MinMaxAABB small(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(0.2f, 0.2f, 0.2f));
    // Keeps only z >= 100, and the highest vertex is at z = 5, so both quads vanish.
    const Plane nothing(Vector3f(0, 0, 1), -100.0f);
    ProjectClippedPolygonsBounds(vertices, counts, 2, nothing, projection, small);
    EXPECT_EQ(small.m_Min, Vector3f(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(small.m_Max, Vector3f(0.2f, 0.2f, 0.2f));
}

TEST(FrustumGeometry, BoundingSphereHoldsEveryCorner)
{
    // The three ranges give a short frustum, a very deep one and a thin slab, whose enclosing
    // spheres are shaped by different corners.
    for (const auto& [zNear, zFar] : {std::pair {0.3f, 1.0f}, std::pair {1.0f, 100.0f}, std::pair {10.0f, 11.0f}})
    {
        Vector3f corners[8];
        CameraFrustumCorners(zNear, zFar, corners);
        Vector3f center;
        float radius;
        CalculateFrustumBoundingSphere(corners, center, radius);
        for (int i = 0; i < 8; ++i)
            EXPECT_LE(Magnitude(corners[i] - center), radius * (1.0f + 1e-5f)) << i;
    }
}

TEST(FrustumGeometry, CircumsphereOfATetrahedron)
{
    // Four alternate corners of a cube, all at distance sqrt(3) from the origin.
    const Vector3f points[4] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    Vector3f center;
    float radius;
    CalculateCircumsphere(points, center, radius);
    ExpectVector3Near(center, Vector3f::zero, 1e-6f);
    EXPECT_FLOAT_EQ(radius, std::sqrt(3.0f));

    // Moving the points must move the centre by the same offset and leave the radius alone.
    const Vector3f offset(5, -3, 2);
    const Vector3f moved[4] = {points[0] + offset, points[1] + offset, points[2] + offset, points[3] + offset};
    CalculateCircumsphere(moved, center, radius);
    ExpectVector3Near(center, offset, 1e-5f);
    EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-5f);
}

TEST(FrustumGeometry, CoplanarPointsGetAFiniteEnclosingSphere)
{
    // Points in one plane do not determine a unique sphere through them in space, so only a finite
    // sphere that holds them is required. The sets go from a flat square to a line to a single
    // repeated point.
    const Vector3f square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const Vector3f line[4] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    const Vector3f same[4] = {{4, 4, 4}, {4, 4, 4}, {4, 4, 4}, {4, 4, 4}};
    for (const Vector3f* points : {square, line, same})
    {
        Vector3f center;
        float radius;
        CalculateCircumsphere(points, center, radius);
        ASSERT_TRUE(IsFinite(center));
        ASSERT_TRUE(std::isfinite(radius));
        for (int i = 0; i < 4; ++i)
            EXPECT_LE(Magnitude(points[i] - center), radius * (1.0f + 1e-6f));
    }
}

namespace
{
bool InsideBox(const Vector3f& p, const MinMaxAABB& box, float tolerance)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (p[axis] < box.m_Min[axis] - tolerance || p[axis] > box.m_Max[axis] + tolerance)
            return false;
    }
    return true;
}

// The inside test comes first because a point can lie in the plane of a face and still be far
// outside the box.
bool OnBoxBoundary(const Vector3f& p, const MinMaxAABB& box, float tolerance)
{
    if (!InsideBox(p, box, tolerance))
        return false;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(p[axis] - box.m_Min[axis]) <= tolerance || std::fabs(p[axis] - box.m_Max[axis]) <= tolerance)
            return true;
    }
    return false;
}
} // namespace

TEST(FrustumGeometry, FrustumInsideABoxExtrudesEveryFaceVertex)
{
    Vector3f corners[8];
    CameraFrustumCorners(1.0f, 5.0f, corners);
    const MinMaxAABB box(Vector3f(-100, -100, -100), Vector3f(100, 100, 100));
    const Vector3f light = Normalize(Vector3f(0.3f, -1.0f, 0.2f));

    dynamic_array<Vector3f> points;
    ExtrudeFrustumClippedToAABB(corners, light, box, points);
    // Six quads, unclipped: each vertex and its exit point.
    ASSERT_EQ(points.size(), 48u);
    for (size_t i = 0; i < points.size(); i += 2)
    {
        // Points come in pairs, the vertex and then its exit from the box. The exit lies against
        // the light vector, hence the minus sign in the check.
        const Vector3f towardsShadow = points[i + 1] - points[i];
        EXPECT_TRUE(OnBoxBoundary(points[i + 1], box, 1e-3f)) << i;
        EXPECT_NEAR(Dot(Normalize(towardsShadow), -light), 1.0f, 1e-5f) << i;
    }
    // Near face first; each of the six passes starts after vertex 0, so it begins two corners on.
    ExpectVector3Near(points[0], corners[2], 1e-5f);
    // Index 2 is the second vertex, since index 1 holds the exit point of the first.
    ExpectVector3Near(points[2], corners[3], 1e-5f);
}

TEST(FrustumGeometry, ExtrusionKeepsOnlyWhatIsInsideTheBox)
{
    Vector3f corners[8];
    CameraFrustumCorners(1.0f, 50.0f, corners);
    // The box spans depths 5 to 10, strictly between the near and far planes, so neither of those
    // two faces touches it.
    const MinMaxAABB box(Vector3f(-3, -2, -10), Vector3f(4, 2, -5));
    // Straight down: the x and z slabs see a zero direction component.
    const Vector3f light(0, -1, 0);

    dynamic_array<Vector3f> points;
    points.push_back(Vector3f(1234, 0, 0));
    ExtrudeFrustumClippedToAABB(corners, light, box, points);
    ASSERT_GT(points.size(), 1u);
    EXPECT_EQ(points[0], Vector3f(1234, 0, 0)) << "appends to what was there";
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_TRUE(InsideBox(points[i], box, 1e-3f)) << i;
    // Every extruded point lies on the box's top face, straight above its vertex.
    size_t onTop = 0;
    // Half of the new points are exits and must lie at y = 2. Vertices already on the top face are
    // counted too, which is why the check below is a lower bound.
    for (size_t i = 1; i < points.size(); ++i)
        onTop += std::fabs(points[i].y - 2.0f) <= 1e-4f ? 1 : 0;
    EXPECT_GE(onTop * 2, points.size() - 1);
}

TEST(FrustumGeometry, ExtrusionOfAFrustumOutsideTheBoxLeavesTheOutputAlone)
{
    Vector3f corners[8];
    CameraFrustumCorners(1.0f, 5.0f, corners);
    // The camera looks down -z and this box lies at positive z, so clipping leaves no polygon to
    // extrude.
    const MinMaxAABB behindCamera(Vector3f(-1, -1, 10), Vector3f(1, 1, 20));
    dynamic_array<Vector3f> points;
    ExtrudeFrustumClippedToAABB(corners, Vector3f(0, 0, 1), behindCamera, points);
    EXPECT_TRUE(points.empty());

    // Degenerate corners (all NaN or all one point) neither crash nor overflow.
    Vector3f broken[8];
    for (Vector3f& corner : broken)
        corner = Vector3f(NAN, 0, 0);
    // Comparisons with NaN are false, so a corner counts as neither inside nor outside a plane;
    // the call only has to return.
    ExtrudeFrustumClippedToAABB(broken, Vector3f(0, 0, 1), behindCamera, points);
    Vector3f collapsed[8];
    ExtrudeFrustumClippedToAABB(
        collapsed, Vector3f(0, 0, 1), MinMaxAABB(Vector3f(-1, -1, -1), Vector3f(1, 1, 1)), points);
}
