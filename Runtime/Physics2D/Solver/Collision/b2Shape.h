#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2Collision.h"

class b2BlockAllocator;

// Mass, centre and rotational inertia about the shape's local origin, and the shape's area.
struct b2MassData
{
    float mass;
    b2Vec2 center;
    float I;
    float area;
};

// A collision shape. Fixtures own clones of shapes in their world's block allocator.
class b2Shape
{
public:
    enum Type : int32_t
    {
        e_circle = 0,
        e_edge = 1,
        e_polygon = 2,
        e_chain = 3,
        e_typeCount = 4
    };

    virtual ~b2Shape() = default;

    // A copy of this shape, radius included, in memory from the given allocator.
    virtual b2Shape* Clone(b2BlockAllocator* allocator) const = 0;
    virtual int32_t GetChildCount() const = 0;
    virtual bool TestPoint(const b2Transform& xf, const b2Vec2& p) const = 0;
    virtual bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& transform,
        int32_t childIndex) const = 0;
    virtual void ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32_t childIndex) const = 0;
    virtual void ComputeMass(b2MassData* massData, float density) const = 0;

    Type GetType() const { return m_type; }

    Type m_type;
    // The skin around a polygon or edge; the radius of a circle.
    float m_radius;
};
