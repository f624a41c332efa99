#pragma once

#include "Runtime/Physics2D/Queries/Physics2DQueryFilter.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2WorldCallbacks.h"

// The world ray cast of the 2D ray queries: every collider along the whole ray, each once with
// its smallest fraction (the ray is never shortened). Optionally the colliders that contain the
// start come first, with fraction 0.
//
// Threads: main thread only; lives on the caller's stack for one call.
class Raycast2DQuery : public b2RayCastCallback
{
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;
    // The number of hits in the results, ordered by fraction.
    int RunQuery(bool forceStartInside);

    QueryFilter2D filter;
    b2Vec2 start;
    b2Vec2 end;
    dynamic_array<RaycastHit2D>* results = nullptr;

private:
    size_t m_InsideCount = 0;
};
