/*
 * Decides which fixtures a 2D query may report and puts its results in order. Passes reads the
 * settings, the game object's layer and its world z, and expects a depth range that
 * NormalizeDepthRange has put in order. The depth sorts look up z again for each comparison, so
 * the listed colliders must still have their game object and Transform.
 */
#include "Runtime/Physics2D/Queries/Physics2DQueryFilter.h"

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace
{
constexpr float kQueryDepthLimit = 3.4028235e+38f;

// Stable, allocation-free and safe with NaN keys (which std::sort's unguarded loops are not);
// query results are short.
template<class T, class Less> void InsertionSortQueryResults(dynamic_array<T>& items, Less less)
{
    // An item moves left only while it is strictly less, so equal depths keep their order. Depths
    // 3, 1, 2 become 1, 3, 2 and then 1, 2, 3.
    for (size_t i = 1; i < items.size(); ++i)
    {
        T item = items[i];
        size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}
} // namespace

void QueryFilter2D::NormalizeDepthRange()
{
    if (minDepth == -INFINITY)
        minDepth = -kQueryDepthLimit;
    if (maxDepth == INFINITY)
        maxDepth = kQueryDepthLimit;
    // The negated test also swaps equal bounds, which changes nothing.
    if (!(minDepth < maxDepth))
        std::swap(minDepth, maxDepth);
}

bool QueryFilter2D::Passes(const b2Fixture& fixture) const
{
    if (fixture.IsSensor())
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        // Without settings, sensors are let through.
        if (settings != nullptr && !settings->m_QueriesHitTriggers)
            return false;
    }
    const Collider2D* collider = static_cast<const Collider2D*>(fixture.GetUserData());
    if (collider == nullptr || collider->GetGameObjectPtr() == nullptr)
        return false;
    const Radir::GameObject& gameObject = collider->GetGameObject();
    // The layer picks one bit of the mask: layer 5 tests 1 << 5 = 32. The & 31 keeps the shift
    // within 32 bits.
    if ((layerMask & int32_t(1u << (gameObject.GetLayer() & 31))) == 0)
        return false;
    const float z = gameObject.GetTransform()->GetPosition().z;
    // Both bounds are inclusive: z = 2 passes a range of 2 to 2.
    return !(z < minDepth || z > maxDepth);
}

bool CanRepeatCollider(const b2Fixture& fixture)
{
    // Needs a fixture that has a collider, so the queries call this after Passes has ruled out
    // null.
    const Collider2D* collider = static_cast<const Collider2D*>(fixture.GetUserData());
    return collider->GetFixtures().size() > 1 || fixture.GetShape()->GetChildCount() > 1;
}

float ColliderDepth2D(const Collider2D* collider)
{
    return collider->GetGameObject().GetTransform()->GetPosition().z;
}

void OrderHitsByFraction(dynamic_array<RaycastHit2D>& hits)
{
    // A ray meets dozens of colliders: an in-place sort, with NaN (never from the solver) last.
    std::sort(hits.begin(), hits.end(),
        [](const RaycastHit2D& a, const RaycastHit2D& b)
        { return a.fraction < b.fraction || (std::isnan(b.fraction) && !std::isnan(a.fraction)); });
}

// Descending order serves rays that run towards lower z.
void OrderHitsByDepth(dynamic_array<RaycastHit2D>& hits, bool ascending)
{
    InsertionSortQueryResults(hits,
        [ascending](const RaycastHit2D& a, const RaycastHit2D& b)
        {
            const float za = ColliderDepth2D(a.collider);
            const float zb = ColliderDepth2D(b.collider);
            return ascending ? za < zb : za > zb;
        });
}

void OrderCollidersByDepth(dynamic_array<Collider2D*>& colliders)
{
    InsertionSortQueryResults(colliders,
        [](const Collider2D* a, const Collider2D* b) { return ColliderDepth2D(a) < ColliderDepth2D(b); });
}

int FindHitOfCollider(const dynamic_array<RaycastHit2D>& hits, const Collider2D* collider)
{
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if (hits[i].collider == collider)
            return int(i);
    }
    return -1;
}
