/*
 * Gathers the hits of a ray in two stages that share one results list. RunQuery may first add a
 * hit for each collider around the start; then the world reports crossings to ReportFixture, which
 * keeps one hit per collider, and a sort orders the list. The list is not emptied here, so callers
 * pass an empty one, and m_InsideCount relies on that.
 */
#include "Runtime/Physics2D/Queries/Raycast2DQuery.h"

#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Queries/OverlapPointQuery2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

namespace
{
constexpr float kRaycastMinimumLengthSquared = 1.4210855e-14f;
} // namespace

float Raycast2DQuery::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction)
{
    // In Box2D, -1 ignores this fixture and continues, while the 1 returned below leaves the ray
    // at full length.
    if (!filter.Passes(*fixture))
        return -1.0f;
    Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData());
    const float distance = fraction > 0.0f ? (point - start).Length() : 0.0f;
    const RaycastHit2D hit {Vector2f(point.x, point.y), Vector2f(point.x, point.y), Vector2f(normal.x, normal.y),
        distance, fraction, collider};
    // Only a collider with several shapes, or one already listed as containing the start (the ray
    // may graze it from its edge), can come again.
    int existing = -1;
    if (CanRepeatCollider(*fixture))
        existing = FindHitOfCollider(*results, collider);
    else
    {
        // Inside hits stay at the front until the sort, so searching that prefix is enough here.
        for (size_t i = 0; i < m_InsideCount && existing < 0; ++i)
            existing = (*results)[i].collider == collider ? int(i) : -1;
    }
    if (existing < 0)
        results->push_back(hit);
    else if (fraction < (*results)[size_t(existing)].fraction)
        (*results)[size_t(existing)] = hit;
    return 1.0f;
}

int Raycast2DQuery::RunQuery(bool forceStartInside)
{
    const float lengthSquared = (end - start).LengthSquared();
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (forceStartInside || (settings != nullptr && settings->m_QueriesStartInColliders))
    {
        dynamic_array<Collider2D*> inside(kMemTempAlloc);
        OverlapPointQuery2D overlap;
        overlap.point = start;
        overlap.filter = filter;
        overlap.results = &inside;
        overlap.RunQuery();
        b2Vec2 back(0.0f, 0.0f);
        // The normal of an inside hit points back along the ray: from (0, 0) to (4, 0) it is (-1,
        // 0). A ray too short to have a direction keeps a zero normal.
        if (lengthSquared > kRaycastMinimumLengthSquared)
        {
            back = start - end;
            back *= 1.0f / back.Length();
        }
        const Vector2f at(start.x, start.y);
        for (Collider2D* collider : inside)
            results->push_back(RaycastHit2D {at, at, Vector2f(back.x, back.y), 0.0f, 0.0f, collider});
        m_InsideCount = results->size();
    }
    // A ray this short is not cast, and inside hits alone need no sorting, as their fractions are
    // all 0.
    if (lengthSquared > kRaycastMinimumLengthSquared)
    {
        if (const b2World* world = GetWorld())
            world->RayCast(this, start, end);
        OrderHitsByFraction(*results);
    }
    return int(results->size());
}
