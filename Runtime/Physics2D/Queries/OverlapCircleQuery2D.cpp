/*
 * Finds the colliders that touch a circle by a box search of the world followed by an exact test
 * of each candidate fixture. The constructor fixes the filter, the search box and the mode.
 * RunQuery empties the caller's list, has the world pass the fixtures near m_Box to ReportFixture,
 * then sorts what was collected by depth.
 */
#include "Runtime/Physics2D/Queries/OverlapCircleQuery2D.h"

#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Solver/Collision/b2Distance.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

#include <algorithm>

namespace
{
constexpr float kOverlapCirclePointRadius = 1e-5f;
constexpr float kOverlapCircleTouchDistance = 2.5e-5f;
} // namespace

OverlapCircleQuery2D::OverlapCircleQuery2D(const b2Vec2& centre, int32_t layerMask, dynamic_array<Collider2D*>* results,
    float radius, float minDepth, float maxDepth)
    : m_Point(centre)
    , m_Results(results)
{
    m_Filter.layerMask = layerMask;
    m_Filter.minDepth = minDepth;
    m_Filter.maxDepth = maxDepth;
    m_Filter.NormalizeDepthRange();
    m_Identity.SetIdentity();
    if (radius < kOverlapCirclePointRadius)
    {
        // Point mode leaves m_Circle unset, so ReportFixture must branch on the mode before it
        // calls Touches.
        m_PointMode = 1;
        m_Box.lowerBound = centre;
        m_Box.upperBound = centre;
        return;
    }
    m_Circle.m_p = centre;
    m_Circle.m_radius = radius;
    m_Box.lowerBound = centre - b2Vec2(radius, radius);
    m_Box.upperBound = centre + b2Vec2(radius, radius);
}

bool OverlapCircleQuery2D::Touches(const b2Shape& shape, int32_t child, const b2Transform& transform) const
{
    b2DistanceInput input;
    input.proxyA.Set(&m_Circle, 0);
    input.proxyB.Set(&shape, child);
    input.transformA = m_Identity;
    input.transformB = transform;
    input.useRadii = true;
    b2SimplexCache cache;
    // b2Distance reads the cache as a warm start, so a first call needs a count of zero.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance <= kOverlapCircleTouchDistance;
}

bool OverlapCircleQuery2D::ReportFixture(b2Fixture* fixture)
{
    if (!m_Filter.Passes(*fixture))
        return true;
    Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData());
    // A collider already listed skips the shape test; one that has not touched yet is tried again
    // with its next fixture.
    if (CanRepeatCollider(*fixture) && std::find(m_Results->begin(), m_Results->end(), collider) != m_Results->end())
        return true;
    const b2Shape& shape = *fixture->GetShape();
    const b2Transform& transform = fixture->GetBody()->GetTransform();
    bool inside = false;
    if (m_PointMode)
        inside = shape.TestPoint(transform, m_Point);
    else if (shape.GetType() == b2Shape::e_chain)
    {
        for (int32_t child = 0; child < shape.GetChildCount() && !inside; ++child)
            inside = Touches(shape, child, transform);
    }
    else
        inside = Touches(shape, 0, transform);
    if (inside)
        m_Results->push_back(collider);
    // False would end the world's search, so skipped fixtures return true as well.
    return true;
}

int OverlapCircleQuery2D::RunQuery()
{
    m_Results->clear();
    if (const b2World* world = GetWorld())
        world->QueryAABB(this, m_Box);
    OrderCollidersByDepth(*m_Results);
    return int(m_Results->size());
}
