#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"

#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"

#include <new>

b2EdgeShape::b2EdgeShape()
{
    m_type = e_edge;
    // Copied at construction: a later change of the setting leaves existing shapes alone.
    m_radius = g_Box2DTunables.polygonRadius();
    m_vertex0.SetZero();
    m_vertex1.SetZero();
    m_vertex2.SetZero();
    m_vertex3.SetZero();
    m_hasVertex0 = false;
    m_hasVertex3 = false;
}

void b2EdgeShape::Set(const b2Vec2& v1, const b2Vec2& v2)
{
    m_vertex1 = v1;
    m_vertex2 = v2;
    m_hasVertex0 = false;
    m_hasVertex3 = false;
}

b2Shape* b2EdgeShape::Clone(b2BlockAllocator* allocator) const
{
    void* memory = allocator->Allocate(sizeof(b2EdgeShape));
    return new (memory) b2EdgeShape(*this);
}

// Hits from either side, the normal facing the ray; the skin is ignored.
bool b2EdgeShape::RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& xf,
    int32_t) const
{
    const b2Vec2 p1 = b2MulT(xf.q, input.p1 - xf.p);
    const b2Vec2 p2 = b2MulT(xf.q, input.p2 - xf.p);
    const b2Vec2 d = p2 - p1;

    const b2Vec2 v1 = m_vertex1;
    const b2Vec2 v2 = m_vertex2;
    const b2Vec2 e = v2 - v1;
    b2Vec2 normal(e.y, -e.x);
    normal.Normalize();

    const float numerator = b2Dot(normal, v1 - p1);
    const float denominator = b2Dot(normal, d);
    if (denominator == 0.0f)
        return false;

    const float t = numerator / denominator;
    if (t < 0.0f || input.maxFraction < t)
        return false;

    const b2Vec2 q = p1 + t * d;
    const float rr = b2Dot(e, e);
    if (rr == 0.0f)
        return false;

    const float s = b2Dot(q - v1, e) / rr;
    if (s < 0.0f || 1.0f < s)
        return false;

    output->fraction = t;
    output->normal = numerator > 0.0f ? -b2Mul(xf.q, normal) : b2Mul(xf.q, normal);
    return true;
}

void b2EdgeShape::ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32_t) const
{
    const b2Vec2 v1 = b2Mul(xf, m_vertex1);
    const b2Vec2 v2 = b2Mul(xf, m_vertex2);
    const b2Vec2 r(m_radius, m_radius);
    aabb->lowerBound = b2Min(v1, v2) - r;
    aabb->upperBound = b2Max(v1, v2) + r;
}

void b2EdgeShape::ComputeMass(b2MassData* massData, float) const
{
    massData->mass = 0.0f;
    massData->center = 0.5f * (m_vertex1 + m_vertex2);
    massData->I = 0.0f;
    massData->area = 0.0f;
}
