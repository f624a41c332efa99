/*
 * Declares a solid circle that has a single child, so its queries ignore the child index, and
 * whose inherited m_radius is the real size of the disc, starting at zero until set.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2Shape.h"

class b2CircleShape : public b2Shape
{
public:
    b2CircleShape();

    b2Shape* Clone(b2BlockAllocator* allocator) const override;
    int32_t GetChildCount() const override { return 1; }
    bool TestPoint(const b2Transform& transform, const b2Vec2& p) const override;
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& transform,
        int32_t childIndex) const override;
    void ComputeAABB(b2AABB* aabb, const b2Transform& transform, int32_t childIndex) const override;
    void ComputeMass(b2MassData* massData, float density) const override;

    // Centre in the body's frame.
    b2Vec2 m_p;
};
