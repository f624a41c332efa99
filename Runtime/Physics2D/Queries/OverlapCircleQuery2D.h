#pragma once

#include "Runtime/Physics2D/Queries/Physics2DQueryFilter.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2WorldCallbacks.h"

// The colliders within a circle (radius included), each once, ordered by ascending depth. A
// radius below 1e-5 is a point test.
//
// Threads: main thread only; lives on the caller's stack for one call.
class OverlapCircleQuery2D : public b2QueryCallback
{
public:
    OverlapCircleQuery2D(const b2Vec2& centre, int32_t layerMask, dynamic_array<Collider2D*>* results, float radius,
        float minDepth, float maxDepth);

    bool ReportFixture(b2Fixture* fixture) override;
    int RunQuery();

private:
    bool Touches(const b2Shape& shape, int32_t child, const b2Transform& transform) const;

    QueryFilter2D m_Filter;
    b2Vec2 m_Point;
    b2CircleShape m_Circle;
    b2AABB m_Box;
    b2Transform m_Identity;
    dynamic_array<Collider2D*>* m_Results;
    uint8_t m_PointMode = 0;
};
