/*
 * Collects the colliders that contain one point. RunQuery searches the world with a box of zero
 * size, ReportFixture confirms each candidate with the shape's own point test, and the list is
 * sorted by depth at the end. The caller sets point and results first.
 */
#include "Runtime/Physics2D/Queries/OverlapPointQuery2D.h"

#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

#include <algorithm>

bool OverlapPointQuery2D::ReportFixture(b2Fixture* fixture)
{
    // The depth range is used as given; callers normalise it before the run.
    if (!filter.Passes(*fixture))
        return true;
    Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData());
    if (CanRepeatCollider(*fixture) && std::find(results->begin(), results->end(), collider) != results->end())
        return true;
    if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), point))
        results->push_back(collider);
    return true;
}

int OverlapPointQuery2D::RunQuery()
{
    results->clear();
    if (const b2World* world = GetWorld())
    {
        b2AABB box;
        box.lowerBound = point;
        box.upperBound = point;
        world->QueryAABB(this, box);
    }
    OrderCollidersByDepth(*results);
    return int(results->size());
}
