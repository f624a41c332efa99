#pragma once

#include "Runtime/Physics2D/Queries/Physics2DQueryFilter.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2WorldCallbacks.h"

// The colliders that contain a point, each once, ordered by ascending depth.
//
// Threads: main thread only; lives on the caller's stack for one call.
class OverlapPointQuery2D : public b2QueryCallback
{
public:
    bool ReportFixture(b2Fixture* fixture) override;
    int RunQuery();

    b2Vec2 point;
    QueryFilter2D filter;
    dynamic_array<Collider2D*>* results = nullptr;
};
