#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2Shape.h"

// A segment with optional ghost vertices before and after it; the ghosts let a chain of edges
// decide which edge owns a shared vertex, so that bodies slide over the joins.
class b2EdgeShape : public b2Shape
{
public:
    b2EdgeShape();

    void Set(const b2Vec2& v1, const b2Vec2& v2);

    b2Shape* Clone(b2BlockAllocator* allocator) const override;
    int32_t GetChildCount() const override { return 1; }
    bool TestPoint(const b2Transform&, const b2Vec2&) const override { return false; }
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& transform,
        int32_t childIndex) const override;
    void ComputeAABB(b2AABB* aabb, const b2Transform& transform, int32_t childIndex) const override;
    void ComputeMass(b2MassData* massData, float density) const override;

    b2Vec2 m_vertex1, m_vertex2;
    b2Vec2 m_vertex0, m_vertex3;
    bool m_hasVertex0, m_hasVertex3;
};
