#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/Player/Modules/RaycastHit2D.h"

#include <cstdint>

struct Ray;

// The 2D world's queries for scripts, the manager's module services and particles. Each builds
// one query object on the stack, runs it on the context's world and copies at most `capacity`
// results from the front of the ordered list (the nearest first for casts). An infinite distance
// runs the query over 100000 units; the copied fractions are then per unit of distance.
//
// Threads: main thread only, between world steps.
int Raycast2D(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, bool forceStartInside,
    RaycastHit2D* hits, int capacity, float distance, float minDepth, float maxDepth);
int CircleCast2D(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, RaycastHit2D* hits, int capacity,
    float radius, float distance, float minDepth, float maxDepth);
// A 3D ray through the planes of the colliders it meets, nearest plane first.
int GetRayIntersection2D(const Ray& ray, int32_t layerMask, dynamic_array<RaycastHit2D>& hits, float distance);
int OverlapPoint2D(const Vector2f& point, int32_t layerMask, dynamic_array<Collider2D*>& colliders, float minDepth,
    float maxDepth);
int OverlapCircle2D(const Vector2f& centre, int32_t layerMask, dynamic_array<Collider2D*>& colliders, float radius,
    float minDepth, float maxDepth);
