/*
 * Runs the 2D queries against a few boxes whose faces give hits that can be worked out by hand.
 * StaticBox places a named box, a query fills the caller's array or list and returns a count, and
 * NameOf turns the hits back into names to check their order. Ray and circle casts sort by travel
 * and overlaps by depth, so the boxes are often created in the opposite order. The query flags in
 * the shared settings are read when a query runs, so a test can change them between two calls. The
 * last test goes through the module interface with particle segments.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Queries/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics2D.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Infinite bounds leave the depth filter open, so a test that is not about depth passes these two.
constexpr float kAnyDepthMin = -INFINITY;
constexpr float kAnyDepthMax = INFINITY;

// Static unit boxes along the x axis, named by their centre.
class Physics2DQuery : public Physics2DTest
{
protected:
    Collider2D& StaticBox(const char* name, const Vector3f& position, bool trigger = false)
    {
        Radir::GameObject& object = MakeGameObject(name, position);
        // The box is one unit wide, so its faces lie 0.5 from the given position. Most expected
        // distances below rest on that.
        return Add<BoxCollider2D>(object, [trigger](BoxCollider2D& box) { box.m_IsTrigger = trigger ? 1 : 0; });
    }

    static std::string NameOf(const Collider2D* collider)
    {
        // An unused hit slot has a null collider. Giving it a name makes a failed check readable
        // instead of dereferencing null.
        return collider != nullptr ? collider->GetGameObject().GetName() : "(none)";
    }
};
} // namespace

TEST_F(Physics2DQuery, InfiniteRayReportsFractionsPerUnitAndTheNearestFirst)
{
    StaticBox("far", Vector3f(9.5f, 0.0f, 0.0f));
    StaticBox("near", Vector3f(3.5f, 0.0f, 0.0f));
    RaycastHit2D hits[4] {};
    // The direction has length 2, but with an infinite distance the fraction counts world units.
    // The near face at x = 3.5 - 0.5 = 3 gives 3 and not 1.5.
    const int count = Raycast2D(Vector2f(0.0f, 0.0f), Vector2f(2.0f, 0.0f), -1, false, hits, 4, INFINITY, kAnyDepthMin,
        kAnyDepthMax);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(NameOf(hits[0].collider), "near");
    EXPECT_NEAR(hits[0].fraction, 3.0f, 1e-3f);
    EXPECT_NEAR(hits[0].distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(NameOf(hits[1].collider), "far");
}

TEST_F(Physics2DQuery, RayCapacityKeepsTheNearestAndZeroCapacityWritesNothing)
{
    // Creation runs from far to near: box0 stands at x = 10 and box4 at x = 2. Keeping the first
    // two boxes met in creation order would return the wrong pair.
    for (int i = 0; i < 5; ++i)
        StaticBox(("box" + std::to_string(i)).c_str(), Vector3f(2.0f + 2.0f * float(4 - i), 0.0f, 0.0f));
    RaycastHit2D hits[2] {};
    ASSERT_EQ(Raycast2D(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), -1, false, hits, 2, 20.0f, kAnyDepthMin, kAnyDepthMax), 2);
    EXPECT_EQ(NameOf(hits[0].collider), "box4");
    EXPECT_EQ(NameOf(hits[1].collider), "box3");
    EXPECT_LT(hits[0].fraction, hits[1].fraction);

    RaycastHit2D untouched {};
    // The 7 is a marker: it would be lost if the query wrote to the array despite a capacity of
    // zero.
    untouched.fraction = 7.0f;
    EXPECT_EQ(Raycast2D(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), -1, false, &untouched, 0, 20.0f, kAnyDepthMin,
                  kAnyDepthMax),
        0);
    EXPECT_EQ(untouched.fraction, 7.0f);
}

TEST_F(Physics2DQuery, StartInsideComesFirstWithFractionZeroAndABackwardNormal)
{
    StaticBox("around", Vector3f(0.0f, 0.0f, 0.0f));
    StaticBox("ahead", Vector3f(4.0f, 0.0f, 0.0f));
    struct Case
    {
        bool setting;
        bool forced;
        int expected;
    };
    // Either the setting or the forced flag is enough to report the collider around the start.
    // With both off, only the box ahead is left.
    for (const Case& c : {Case {true, false, 2}, Case {false, true, 2}, Case {false, false, 1}})
    {
        Settings().m_QueriesStartInColliders = c.setting ? 1 : 0;
        RaycastHit2D hits[4] {};
        const int count = Raycast2D(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), -1, c.forced, hits, 4, 10.0f,
            kAnyDepthMin, kAnyDepthMax);
        ASSERT_EQ(count, c.expected) << c.setting << c.forced;
        if (c.expected == 2)
        {
            EXPECT_EQ(NameOf(hits[0].collider), "around");
            EXPECT_EQ(hits[0].fraction, 0.0f);
            EXPECT_EQ(hits[0].distance, 0.0f);
            // There is no surface to take a normal from at the start, so the hit gets the reversed
            // ray direction, here (-1, 0).
            EXPECT_EQ(hits[0].normal.x, -1.0f);
        }
        EXPECT_EQ(NameOf(hits[count - 1].collider), "ahead");
    }

    Settings().m_QueriesStartInColliders = 1;
    // A direction of zero length has no reverse, so the normal is expected to be (0, 0) and not
    // NaN.
    RaycastHit2D still[2] {};
    ASSERT_EQ(Raycast2D(Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), -1, false, still, 2, 10.0f, kAnyDepthMin,
                  kAnyDepthMax),
        1)
        << "a zero-length ray still reports what contains its start";
    EXPECT_EQ(still[0].normal.x, 0.0f);
    EXPECT_EQ(still[0].normal.y, 0.0f);
}

TEST_F(Physics2DQuery, FilterSkipsTriggersOtherLayersAndDepthsButNotANaNDepth)
{
    Collider2D& trigger = StaticBox("trigger", Vector3f(2.0f, 0.0f, 0.0f), true);
    Collider2D& layered = StaticBox("layered", Vector3f(4.0f, 0.0f, 0.0f));
    layered.GetGameObject().SetLayer(5);
    StaticBox("deep", Vector3f(6.0f, 0.0f, 9.0f));
    // Comparisons with NaN are false, so this depth is neither below the minimum nor above the
    // maximum and stays in the results.
    StaticBox("nan", Vector3f(8.0f, 0.0f, NAN));
    auto names = [&](int32_t mask, float minDepth, float maxDepth)
    {
        RaycastHit2D hits[8] {};
        const int count
            = Raycast2D(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), mask, false, hits, 8, 20.0f, minDepth, maxDepth);
        std::vector<std::string> found;
        for (int i = 0; i < count; ++i)
            found.push_back(NameOf(hits[i].collider));
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(-1, kAnyDepthMin, kAnyDepthMax), (Names {"trigger", "layered", "deep", "nan"}));
    // The mask drops layer 5, and the swapped bounds become -5 to 5, which drops the box at z = 9.
    // The trigger at z = 0 remains.
    EXPECT_EQ(names(~(1 << 5), 5.0f, -5.0f), (Names {"trigger", "nan"})) << "reversed depth bounds are swapped";
    // The trigger is now left out although mask and depth would both admit it.
    Settings().m_QueriesHitTriggers = 0;
    EXPECT_EQ(names(-1, kAnyDepthMin, kAnyDepthMax), (Names {"layered", "deep", "nan"}));
    (void)trigger;
}

TEST_F(Physics2DQuery, CircleCastFindsTheEarliestContactAndATinyRadiusNothing)
{
    StaticBox("wall", Vector3f(5.0f, 0.0f, 0.0f));
    RaycastHit2D hit {};
    ASSERT_EQ(CircleCast2D(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), -1, &hit, 1, 0.5f, 10.0f, kAnyDepthMin,
                  kAnyDepthMax),
        1);
    EXPECT_EQ(NameOf(hit.collider), "wall");
    // The circle's edge reaches the wall face at x = 4.5 when its centre is at 4.
    EXPECT_NEAR(hit.centroid.x, 4.0f, 0.02f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f) << "from the collider towards the caster";
    // The centre travels 4 of the 10 units, which gives 0.4. The fraction follows the centre and
    // not the contact point at 4.5.
    EXPECT_NEAR(hit.fraction, 0.4f, 0.002f);
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);

    // A radius of 0.0001 finds nothing even on a path through the middle of the wall. The next
    // call, with 0.00011, finds it while running along the top edge at y = 0.5, so the limit lies
    // between the two.
    EXPECT_EQ(CircleCast2D(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), -1, &hit, 1, 0.0001f, 10.0f, kAnyDepthMin,
                  kAnyDepthMax),
        0);
    EXPECT_EQ(CircleCast2D(Vector2f(0.0f, 0.5f), Vector2f(1.0f, 0.0f), -1, &hit, 1, 0.00011f, 10.0f, kAnyDepthMin,
                  kAnyDepthMax),
        1);
}

TEST_F(Physics2DQuery, CircleCastStartingInsideCountsOnlyWithStartInside)
{
    StaticBox("around", Vector3f(0.0f, 0.0f, 0.0f));
    RaycastHit2D hit {};
    Settings().m_QueriesStartInColliders = 1;
    // The circle of radius 0.2 lies wholly inside the box. With the flag on it counts as a hit at
    // once; with the flag off the box is not reported later on the way out either.
    ASSERT_EQ(CircleCast2D(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), -1, &hit, 1, 0.2f, 5.0f, kAnyDepthMin,
                  kAnyDepthMax),
        1);
    EXPECT_EQ(hit.fraction, 0.0f);
    EXPECT_EQ(hit.distance, 0.0f);
    Settings().m_QueriesStartInColliders = 0;
    EXPECT_EQ(CircleCast2D(Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), -1, &hit, 1, 0.2f, 5.0f, kAnyDepthMin,
                  kAnyDepthMax),
        0);
}

TEST_F(Physics2DQuery, CircleCastMeetsTheCollidersOfABodyInTravelOrder)
{
    Radir::GameObject& carrier = MakeGameObject("carrier", Vector3f(0.0f, 0.0f, 0.0f));
    // The carrier has the only Rigidbody2D and the boxes sit on its children, so one body yields
    // two separate hits.
    Rigidbody2D& body = Add<Rigidbody2D>(carrier, [](Rigidbody2D& b) { b.m_IsKinematic = 1; });
    Radir::GameObject& first = MakeGameObject("first", Vector3f(3.0f, 0.0f, 0.0f), carrier.GetTransform());
    Radir::GameObject& second = MakeGameObject("second", Vector3f(6.0f, 0.0f, 0.0f), carrier.GetTransform());
    Add<BoxCollider2D>(first);
    Add<BoxCollider2D>(second);
    RaycastHit2D hits[4] {};
    const int count = CircleCast2D(Vector2f(-2.0f, 0.0f), Vector2f(1.0f, 0.0f), -1, hits, 4, 0.25f, 20.0f,
        kAnyDepthMin, kAnyDepthMax);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(NameOf(hits[0].collider), "first");
    // The centre stops at x = 2.25 for the first box and 5.25 for the second. From -2 over 20
    // units that is 4.25 / 20 = 0.2125 and 7.25 / 20 = 0.3625.
    EXPECT_LT(hits[0].fraction, hits[1].fraction);
    (void)body;
}

TEST_F(Physics2DQuery, ThreeDRayListsPlanesInTravelOrderAndSkipsARayAlongThePlane)
{
    StaticBox("front", Vector3f(0.0f, 0.0f, 0.0f));
    StaticBox("back", Vector3f(0.0f, 0.0f, 5.0f));
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    ASSERT_EQ(GetRayIntersection2D(Ray(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f)), -1, hits, INFINITY), 2);
    EXPECT_EQ(NameOf(hits[0].collider), "front");
    EXPECT_NEAR(hits[0].distance, 10.0f, 1e-4f);
    // Reversing the ray reverses the list: from z = 10 the plane at 5 is met before the plane at
    // 0, so the order is travel order and not plain depth order.
    ASSERT_EQ(GetRayIntersection2D(Ray(Vector3f(0.0f, 0.0f, 10.0f), Vector3f(0.0f, 0.0f, -1.0f)), -1, hits, INFINITY), 2);
    EXPECT_EQ(NameOf(hits[0].collider), "back");
    // This ray stays at z = 0 and never crosses a collider's plane, so it hits nothing although it
    // runs straight through the front box in 2D.
    EXPECT_EQ(GetRayIntersection2D(Ray(Vector3f(-5.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), -1, hits, INFINITY), 0);

    // With a finite distance the fraction is a share of it: 10 / 20 = 0.5 for the front plane and
    // 15 / 20 = 0.75 for the back one.
    ASSERT_EQ(GetRayIntersection2D(Ray(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f)), -1, hits, 20.0f), 2);
    EXPECT_NEAR(hits[0].fraction, 0.5f, 1e-5f) << "per unit of the given distance";
    EXPECT_NEAR(hits[1].fraction, 0.75f, 1e-5f);

    RaycastHit2D nearest {};
    ASSERT_TRUE(GetIPhysics2D()->Raycast(Ray(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f)), -1, nearest, INFINITY));
    EXPECT_EQ(NameOf(nearest.collider), "front");
    EXPECT_EQ(GetIPhysics2D()->GetHitGameObject(nearest), &nearest.collider->GetGameObject());
}

TEST_F(Physics2DQuery, OverlapsListCollidersOnceByDepthAndTinyCirclesArePointTests)
{
    StaticBox("high", Vector3f(0.0f, 0.0f, 3.0f));
    StaticBox("low", Vector3f(0.6f, 0.0f, -3.0f));
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    // The boxes overlap for x from 0.1 to 0.5, so the point 0.3 lies in both. The lower z comes
    // first although that box was made second.
    ASSERT_EQ(OverlapPoint2D(Vector2f(0.3f, 0.0f), -1, found, kAnyDepthMin, kAnyDepthMax), 2);
    EXPECT_EQ(NameOf(found[0]), "low");
    EXPECT_EQ(NameOf(found[1]), "high");
    EXPECT_EQ(OverlapPoint2D(Vector2f(0.5f, 0.5f), -1, found, kAnyDepthMin, kAnyDepthMax), 2)
        << "a point on the edge is inside";

    // Just outside the right face of "low" (x = 1.1): a circle reaches it, a point does not.
    EXPECT_EQ(OverlapCircle2D(Vector2f(1.100005f, 0.0f), -1, found, 0.00001f, kAnyDepthMin, kAnyDepthMax), 1);
    // The gap to the face is only 0.000005, so a circle of radius 0.000009 would reach it. The
    // result of 0 shows that a radius this small is treated as a point.
    EXPECT_EQ(OverlapCircle2D(Vector2f(1.100005f, 0.0f), -1, found, 0.000009f, kAnyDepthMin, kAnyDepthMax), 0);
    EXPECT_EQ(OverlapCircle2D(Vector2f(0.3f, 2.0f), -1, found, 1.6f, kAnyDepthMin, kAnyDepthMax), 2);
}

TEST_F(Physics2DQuery, ParticleSegmentsRecordTheirFirstHitsUpToTheLimit)
{
    StaticBox("wall", Vector3f(5.0f, 0.0f, 0.0f));
    ParticleCollisionQuery segments[3] = {
        {7, Vector3f(0.0f, 0.0f, 1.0f), Vector3f(10.0f, 0.0f, 2.0f), 0.25f},
        {8, Vector3f(0.0f, 3.0f, 1.0f), Vector3f(10.0f, 3.0f, 2.0f), 0.25f},
        {9, Vector3f(0.0f, 0.2f, 1.0f), Vector3f(10.0f, 0.2f, 2.0f), 0.0001f},
    };
    ParticleCollisionHit records[3] {};
    // The first segment hits, the second passes above the wall at y = 3, and the third crosses the
    // wall's height but its radius of 0.0001 is too small to find anything.
    ASSERT_EQ(GetIPhysics2D()->ParticleWorldCollision2D(segments, 3, records, -1, 5), 1);
    // The record carries the number stored in the segment, 7, and not the segment's position in
    // the array, 0.
    EXPECT_EQ(records[0].queryIndex, 7u);
    EXPECT_NEAR(records[0].point.x, 4.25f - 0.01f, 0.02f) << "the centre at impact, moved by the skin";
    // z is taken from the segment's end. Interpolating at the impact, 42.5 percent of the way,
    // would give about 1.425.
    EXPECT_EQ(records[0].point.z, 2.0f);
    EXPECT_NEAR(records[0].normal.x, -1.0f, 1e-4f);
    // The wall has no Rigidbody2D, so both ids name the same object.
    EXPECT_EQ(records[0].colliderId, records[0].otherId);

    // The second segment now meets the wall too, so two hits are available and the count of 1 is
    // due to the limit.
    segments[1].from.y = segments[1].to.y = 0.1f;
    EXPECT_EQ(GetIPhysics2D()->ParticleWorldCollision2D(segments, 3, records, -1, 0), 1) << "limit 0 keeps one";
}
