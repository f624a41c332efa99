#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

// The movement of one particle in a batched ray cast.
struct ParticleSegment
{
    uint32_t particleIndex; // not read by the bounds routines
    Vector3f start;
    Vector3f end;
    uint32_t reserved; // not read by the bounds routines
};
static_assert(sizeof(ParticleSegment) == 32);

// The smallest box holding every segment's start and end; an empty batch gives the inverted
// box (min +inf, max -inf). NaN coordinates leave the bounds as they are.
MinMaxAABB CalculateSegmentListBounds(const dynamic_array<ParticleSegment>& segments);
// True when the segment's box overlaps (touching counts) at least one of the boxes.
bool SegmentBoundsIntersectAnyAABB(const ParticleSegment& segment, const AABB* boxes, uint32_t boxCount);
