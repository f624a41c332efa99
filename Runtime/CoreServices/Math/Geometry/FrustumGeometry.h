#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/CoreServices/Math/Geometry/Plane.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

class Matrix4x4f;

// Frustum corners, by clip-space signs (x, y, z):
//
//        7-------6        0 (-,-,-)  4 (-,-,+)
//       /|      /|        1 (+,-,-)  5 (+,-,+)
//      3-------2 |        2 (+,+,-)  6 (+,+,+)
//      | 4-----|-5        3 (-,+,-)  7 (-,+,+)
//      |/      |/
//      0-------1          near face 0..3, far face 4..7; i and i + 4 share a near-to-far edge.
//
// Polygon lists are stored back to back in one vertex array, with one vertex count byte per
// polygon.

// With m the inverse of a camera's projection-times-view this gives the world-space corners. A
// corner whose w is within 1e-7 of zero is put at the origin.
void CalculateFrustumCorners(const Matrix4x4f& m, Vector3f outCorners[8]);
// The slice between fractions nearFraction and farFraction of each near-to-far edge.
void InterpolateFrustumCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f out[8]);
// A spot light's pyramid: out[0] is the apex (m's translation), out[1..4] the base corners at
// distance along m's z axis, with half size distance / cotangent.
void CalculatePyramidCorners(const Matrix4x4f& m, float distance, float cotangent, Vector3f out[5]);

// Keeps the part of the polygon on the non-negative side of the plane. The output starts with the
// vertex after vertex 0. Every intersection point is also appended to capVertices (capCount
// advanced), so that the caller can close the cut. outVertices needs room for count + count / 2
// vertices and capVertices for count more. False (outCount 0) when nothing is left, and for more
// than 170 vertices, whose result might not fit the byte count.
bool ClipPolygonAgainstPlane(int count, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
    Vector3f* outVertices, uint8_t& capCount, Vector3f* capVertices);

// Clips each polygon by the plane, projects what is left through m (perspective division, w within
// 1e-7 of zero giving the origin) and grows bounds by it, then clamps bounds to [-1, 1] in x and y.
void ProjectClippedPolygonsBounds(const Vector3f* vertices, const uint8_t* vertexCounts, int polygonCount,
    const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds);

// The volume that can cast shadows into the box along lightDirection: the frustum's faces clipped to
// the box, each remaining vertex appended to out followed by the point where the ray from it
// against the light leaves the box. out is left as it was when nothing of the frustum is inside.
void ExtrudeFrustumClippedToAABB(
    const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& box, dynamic_array<Vector3f>& out);

// The sphere around a frustum slice, from corners 0, 3, 5 and 7.
void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points. Coplanar points have none; they get the sphere around their
// centroid that reaches the farthest of them.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius);
