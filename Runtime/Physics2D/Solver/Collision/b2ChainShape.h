#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2Shape.h"

class b2EdgeShape;

// A run of connected segments, each child one edge with its neighbours as ghost vertices. Only
// what the chain contacts read: the vertices belong to whoever set them (no collider builds a
// chain), and a clone shares them.
class b2ChainShape : public b2Shape
{
public:
    b2ChainShape();

    b2Shape* Clone(b2BlockAllocator* allocator) const override;
    int32_t GetChildCount() const override { return m_count > 1 ? m_count - 1 : 0; }
    bool TestPoint(const b2Transform&, const b2Vec2&) const override { return false; }
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& transform,
        int32_t childIndex) const override;
    void ComputeAABB(b2AABB* aabb, const b2Transform& transform, int32_t childIndex) const override;
    void ComputeMass(b2MassData* massData, float density) const override;

    // The edge of segment index, with the neighbouring vertices (or the chain's ghosts) as its
    // ghost vertices.
    void GetChildEdge(b2EdgeShape* edge, int32_t index) const;

    b2Vec2* m_vertices;
    int32_t m_count;
    b2Vec2 m_prevVertex, m_nextVertex;
    bool m_hasPrevVertex, m_hasNextVertex;
};
