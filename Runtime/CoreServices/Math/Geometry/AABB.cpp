/*
 * Lists a box's corners and moves a box through a matrix, either straight from its center and half
 * sizes or by bounding the eight moved corners.
 */
#include "Runtime/CoreServices/Math/Geometry/AABB.h"

#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"

const AABB AABB::zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

void GetAABBCorners(const AABB& box, Vector3f out[8])
{
    const Vector3f low = box.GetMin();
    const Vector3f high = box.GetMax();
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z);
}

// Center and extent are both complete before out is written, so out may be the same object as box.
// Absolute values stop mirrored axes from shrinking the result: a column x entry of -1 with e.x =
// 3 adds 3, not -3. The fourth lane is dropped, so there is no division by w.
void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    // Column-wise: center' = M c, extent' = |column 0| e.x + |column 1| e.y + |column 2| e.z.
    const float4 c0 = Load4(m.m_Data + 0);
    const float4 c1 = Load4(m.m_Data + 4);
    const float4 c2 = Load4(m.m_Data + 8);
    const float4 c3 = Load4(m.m_Data + 12);
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    const float4 center = c0 * c.x + c1 * c.y + c2 * c.z + c3;
    const float4 extent = Abs4(c0) * e.x + Abs4(c1) * e.y + Abs4(c2) * e.z;
    out.m_Center = Vector3f(center[0], center[1], center[2]);
    out.m_Extent = Vector3f(extent[0], extent[1], extent[2]);
}

void TransformAABBByCorners(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    MinMaxAABB bounds;
    TransformMinMaxAABB(MinMaxAABB(box), m, bounds);
    out = bounds.ToAABB();
}
