#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2Shape.h"

// A convex polygon of at most 8 vertices, counter-clockwise; normal i is the outward unit normal
// of the edge from vertex i to vertex i + 1.
class b2PolygonShape : public b2Shape
{
public:
    b2PolygonShape();

    b2Shape* Clone(b2BlockAllocator* allocator) const override;
    int32_t GetChildCount() const override { return 1; }
    bool TestPoint(const b2Transform& transform, const b2Vec2& p) const override;
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& transform,
        int32_t childIndex) const override;
    void ComputeAABB(b2AABB* aabb, const b2Transform& transform, int32_t childIndex) const override;
    void ComputeMass(b2MassData* massData, float density) const override;

    // The convex hull of the first 8 points, near-duplicates welded. Input without a hull of three
    // points or more gives the unit box. The radius is left alone.
    void Set(const b2Vec2* points, int32_t count);
    // The box from (-1, -1) to (1, 1).
    void SetAsUnitBox();

    b2Vec2 m_centroid;
    b2Vec2 m_vertices[b2MaxPolygonVertices];
    b2Vec2 m_normals[b2MaxPolygonVertices];
    int32_t m_count;
};
