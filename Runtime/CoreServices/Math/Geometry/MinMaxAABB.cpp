/*
 * Lists a box's eight corners and uses them to rebound the box after a transform.
 */
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"

#include "Runtime/CoreServices/Math/Matrix4x4f.h"

void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f out[8])
{
    const Vector3f& lo = box.m_Min;
    const Vector3f& hi = box.m_Max;
    out[0] = Vector3f(lo.x, lo.y, lo.z);
    out[1] = Vector3f(hi.x, lo.y, lo.z);
    out[2] = Vector3f(hi.x, hi.y, lo.z);
    out[3] = Vector3f(lo.x, hi.y, lo.z);
    out[4] = Vector3f(lo.x, lo.y, hi.z);
    out[5] = Vector3f(hi.x, lo.y, hi.z);
    out[6] = Vector3f(hi.x, hi.y, hi.z);
    out[7] = Vector3f(lo.x, hi.y, hi.z);
}

void TransformMinMaxAABB(const MinMaxAABB& box, const Matrix4x4f& m, MinMaxAABB& out)
{
    Vector3f corners[8];
    GetMinMaxAABBCorners(box, corners);
    // Starts empty, so the first corner sets both limits. All eight are needed because rotation
    // can make any of them extreme.
    MinMaxAABB result;
    for (const Vector3f& corner : corners)
        result.Encapsulate(m.MultiplyPoint3(corner));
    // Written last, so out may be the input box.
    out = result;
}
