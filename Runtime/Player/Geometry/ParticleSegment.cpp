/*
 * Box tests for particle movements: one routine folds all segment ends into a common min/max box,
 * the other turns a single segment into a centre and half-size box and stops at the first overlap.
 */
#include "Runtime/Player/Geometry/ParticleSegment.h"

#include "Runtime/CoreServices/Math/Geometry/Intersection.h"

#include <cmath>
#include <limits>

namespace
{
inline void MergeSegmentPoint(Vector3f& min, Vector3f& max, const Vector3f& point)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (point[axis] < min[axis])
            min[axis] = point[axis];
        // Not an else: the first point must replace both infinities. A NaN fails both comparisons.
        if (point[axis] > max[axis])
            max[axis] = point[axis];
    }
}
} // namespace

MinMaxAABB CalculateSegmentListBounds(const dynamic_array<ParticleSegment>& segments)
{
    const float infinity = std::numeric_limits<float>::infinity();
    Vector3f min(infinity, infinity, infinity);
    Vector3f max(-infinity, -infinity, -infinity);
    for (const ParticleSegment& segment : segments)
    {
        MergeSegmentPoint(min, max, segment.start);
        MergeSegmentPoint(min, max, segment.end);
    }
    return MinMaxAABB(min, max);
}

bool SegmentBoundsIntersectAnyAABB(const ParticleSegment& segment, const AABB* boxes, uint32_t boxCount)
{
    const Vector3f half = (segment.end - segment.start) * 0.5f;
    // The absolute value keeps extents positive when the segment runs backwards: x from 4 to 0
    // gives half -2, centre 2, extent 2.
    const AABB box(segment.start + half, Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
    for (uint32_t i = 0; i < boxCount; ++i)
        if (IntersectAABBAABB(box, boxes[i]))
            return true;
    return false;
}
