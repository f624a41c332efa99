/*
 * Checks that each box type lists its eight corners in its own fixed order, and that two routes
 * for transforming a box agree. One route works from centre and extent, the other from the eight
 * corners, and random matrices compare them with each other and with the min/max version. The rest
 * fixes the edge cases: a projective matrix, the zero box and the empty box.
 */
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Tests/MathTestHelpers.h"

#include <gtest/gtest.h>

TEST(AABB, CornerOrders)
{
    // Centre (1, 2, 3) with extent 1 spans (0, 1, 2) to (2, 3, 4). Bits 0, 1 and 2 of a corner's
    // index choose the upper x, y and z.
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], Vector3f((i & 1) ? 2.0f : 0.0f, (i & 2) ? 3.0f : 1.0f, (i & 4) ? 4.0f : 2.0f)) << i;

    // A ring on each face, as frustum corners.
    GetMinMaxAABBCorners(MinMaxAABB(box), corners);
    // Neighbours in a ring differ in one coordinate, so entries 2 and 3, and likewise 6 and 7, are
    // swapped against the bit order above.
    const Vector3f ring[8] = {{0, 1, 2}, {2, 1, 2}, {2, 3, 2}, {0, 3, 2}, {0, 1, 4}, {2, 1, 4}, {2, 3, 4}, {0, 3, 4}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], ring[i]) << i;
}

TEST(AABB, TransformsAgreeUnderRotationAndScale)
{
    const AABB unit(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f));
    Matrix4x4f rotation;
    // At 45 degrees x and y each reach 0.5 * cos + 0.5 * sin = 0.7071, while z keeps 0.5.
    rotation.SetTR(Vector3f::zero, AxisAngleToQuaternion(Vector3f::zAxis, kPI * 0.25f));

    AABB byExtent, byCorners;
    TransformAABB(unit, rotation, byExtent);
    TransformAABBByCorners(unit, rotation, byCorners);
    ExpectVector3Near(byExtent.m_Extent, Vector3f(0.70710677f, 0.70710677f, 0.5f), 1e-6f);
    ExpectVector3Near(byCorners.m_Extent, byExtent.m_Extent, 1e-6f);
    ExpectVector3Near(byCorners.m_Center, Vector3f::zero, 1e-6f);

    std::mt19937 random(31);
    for (int trial = 0; trial < 50; ++trial)
    {
        const AABB box(RandomVector(random, -5.0f, 5.0f), RandomVector(random, 0.0f, 3.0f));
        Matrix4x4f m;
        // Scales may be negative, so extents summed from signed matrix entries would disagree with
        // the corners.
        m.SetTRS(RandomVector(random, -5.0f, 5.0f), RandomRotation(random), RandomVector(random, -2.0f, 2.0f));
        TransformAABB(box, m, byExtent);
        TransformAABBByCorners(box, m, byCorners);
        ExpectVector3Near(byExtent.m_Center, byCorners.m_Center, 1e-4f);
        ExpectVector3Near(byExtent.m_Extent, byCorners.m_Extent, 1e-4f);

        MinMaxAABB minMax;
        TransformMinMaxAABB(MinMaxAABB(box), m, minMax);
        ExpectVector3Near(minMax.m_Min, byCorners.GetMin(), 1e-4f);
        ExpectVector3Near(minMax.m_Max, byCorners.GetMax(), 1e-4f);
    }
}

TEST(AABB, TransformByCornersIgnoresTheProjectiveRow)
{
    Matrix4x4f m;
    // The half angle is 45 degrees with cotangent 1, and depth scales by (10 + 1) / (10 - 1) =
    // 11/9 in magnitude.
    m.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    AABB out;
    TransformAABBByCorners(AABB(Vector3f(0, 0, -5), Vector3f(1, 1, 1)), m, out);
    // No division by w: x and y keep their scale-by-cotangent sizes.
    ExpectVector3Near(out.m_Extent, Vector3f(1.0f, 1.0f, 11.0f / 9.0f), 1e-5f);
}

TEST(AABB, ZeroAndEmptyBoxes)
{
    EXPECT_EQ(AABB::zero, AABB(Vector3f::zero, Vector3f::zero));
    MinMaxAABB empty;
    EXPECT_FALSE(empty.IsValid());
    // The first point must replace both bounds of the empty box, leaving a valid box of zero size.
    empty.Encapsulate(Vector3f(1, 2, 3));
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.m_Min, empty.m_Max);
}
