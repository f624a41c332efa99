#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Player/Modules/RaycastHit2D.h"

#include <cstdint>

class b2Fixture;

// What every 2D query shares: the layer mask and the world-z range the colliders' game objects
// must lie in.
struct QueryFilter2D
{
    int32_t layerMask = -1;
    float minDepth = -3.4028235e+38f;
    float maxDepth = 3.4028235e+38f;

    // Infinite bounds become the largest finite ones; reversed bounds are swapped.
    void NormalizeDepthRange();
    // Sensors when queries skip triggers, fixtures without a collider or game object, other
    // layers, and depths outside the range (a NaN depth passes) are skipped.
    bool Passes(const b2Fixture& fixture) const;
};

// Whether a query can meet the fixture's collider more than once: it has several fixtures, or the
// fixture several children. Box and circle colliders never repeat, which spares the search.
bool CanRepeatCollider(const b2Fixture& fixture);

// The world z of a collider's game object.
float ColliderDepth2D(const Collider2D* collider);

void OrderHitsByFraction(dynamic_array<RaycastHit2D>& hits);
void OrderHitsByDepth(dynamic_array<RaycastHit2D>& hits, bool ascending);
void OrderCollidersByDepth(dynamic_array<Collider2D*>& colliders);

// The index of the collider's record among the hits, or -1.
int FindHitOfCollider(const dynamic_array<RaycastHit2D>& hits, const Collider2D* collider);
