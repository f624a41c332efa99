#pragma once

#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/Physics3D/CollectBroadphaseTerrain.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"

#include <cstdint>

struct ParticleSegment;
namespace physx
{
class PxScene;
}

// The particle batch against the world: one broad overlap around the whole batch collects the
// candidate shapes, then each segment is cast, after a box test, against the single geometries
// of the candidates it may meet. Safe to run on several job workers at once.

// Runs the scene's overlap with a box of `half` extents at `centre` (static actors, and dynamic
// ones with `includeDynamic`) through the collecting filter.
void CollectQueryCandidates(const physx::PxScene& scene, const Vector3f& centre, const Vector3f& half,
    bool includeDynamic, CollectBroadphaseTerrain& filter);
// The candidates around the box, at most `maxCandidates`: other shapes first, then heightfields
// in reverse order of discovery, these overwriting the last others when there are too many.
int32_t GatherParticleCandidates(const physx::PxScene& scene, const Vector3f& centre, const Vector3f& half,
    int32_t layerMask, bool includeDynamic, QueryTriggerInteraction interaction, int32_t maxCandidates,
    QueryCandidate* candidates);
// The candidate's world bounds, grown by 1e-5.
AABB ComputeCandidateBounds(const QueryCandidate& candidate);
// Casts the segment (skipped when not longer than 1e-6) against every candidate whose bounds
// overlap its box; the hit nearest to the start wins, its record naming the segment's particle.
// False when none counts.
bool RaycastCandidates(const ParticleSegment& segment, const QueryCandidate* candidates, const AABB* bounds,
    int32_t count, bool acceptHitsAtStart, ParticleWorldHit& hit);
