/*
 * Implements a disc with an offset centre. The queries first carry m_p through the body transform
 * and then work in world space with the centre and m_radius, while the mass is computed in the
 * body's own frame.
 */
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"

#include <new>

b2CircleShape::b2CircleShape()
{
    m_type = e_circle;
    m_radius = 0.0f;
    m_p.SetZero();
}

b2Shape* b2CircleShape::Clone(b2BlockAllocator* allocator) const
{
    void* memory = allocator->Allocate(sizeof(b2CircleShape));
    return new (memory) b2CircleShape(*this);
}

bool b2CircleShape::TestPoint(const b2Transform& transform, const b2Vec2& p) const
{
    const b2Vec2 center = b2Mul(transform, m_p);
    const b2Vec2 d = p - center;
    // Comparing squares avoids a square root, and a point exactly on the rim counts as inside.
    return b2Dot(d, d) <= m_radius * m_radius;
}

// Solves |p1 + t (p2 - p1) - c| = r for the smaller root; a ray that starts inside gets nothing.
bool b2CircleShape::RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& transform,
    int32_t) const
{
    const b2Vec2 position = b2Mul(transform, m_p);
    const b2Vec2 s = input.p1 - position;
    const float b = b2Dot(s, s) - m_radius * m_radius;

    const b2Vec2 r = input.p2 - input.p1;
    const float c = b2Dot(s, r);
    const float rr = b2Dot(r, r);
    const float sigma = c * c - rr * b;
    // A negative sigma means the line misses the circle. The rr test rejects a near-zero ray
    // before the division below.
    if (sigma < 0.0f || rr < b2Epsilon)
        return false;

    // Here a is still the fraction times rr. From (-3,0) to (3,0) against a unit circle at the
    // origin, c = -18, rr = 36, b = 8 and sigma = 36, so a = 12 and the fraction is 1/3, hitting
    // at x = -1. From inside, b is negative, the root exceeds |c| and a comes out negative.
    float a = -(c + std::sqrt(sigma));
    if (0.0f <= a && a <= input.maxFraction * rr)
    {
        a /= rr;
        output->fraction = a;
        output->normal = s + a * r;
        output->normal.Normalize();
        return true;
    }
    return false;
}

void b2CircleShape::ComputeAABB(b2AABB* aabb, const b2Transform& transform, int32_t) const
{
    const b2Vec2 p = transform.p + b2Mul(transform.q, m_p);
    aabb->lowerBound.Set(p.x - m_radius, p.y - m_radius);
    aabb->upperBound.Set(p.x + m_radius, p.y + m_radius);
}

void b2CircleShape::ComputeMass(b2MassData* massData, float density) const
{
    const float area = b2Pi * m_radius * m_radius;
    massData->area = area;
    massData->mass = density * area;
    massData->center = m_p;
    // Inertia about the local origin: the disc's own plus the parallel-axis term.
    massData->I = massData->mass * (0.5f * m_radius * m_radius + b2Dot(m_p, m_p));
}
