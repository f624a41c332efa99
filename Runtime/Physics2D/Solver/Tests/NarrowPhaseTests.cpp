#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2Collision.h"
#include "Runtime/Physics2D/Solver/Collision/b2Distance.h"
#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2TimeOfImpact.h"

#include <gtest/gtest.h>

namespace
{
b2Transform At(float x, float y, float angle = 0.0f)
{
    b2Transform xf;
    xf.Set(b2Vec2(x, y), angle);
    return xf;
}

b2CircleShape Circle(float radius)
{
    b2CircleShape circle;
    circle.m_radius = radius;
    return circle;
}

b2PolygonShape Box(float hx, float hy)
{
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2PolygonShape polygon;
    polygon.Set(corners, 4);
    return polygon;
}

b2Sweep StillSweep(float x, float y)
{
    b2Sweep sweep;
    sweep.localCenter.SetZero();
    sweep.c0.Set(x, y);
    sweep.c.Set(x, y);
    sweep.a0 = 0.0f;
    sweep.a = 0.0f;
    sweep.alpha0 = 0.0f;
    return sweep;
}

b2DistanceOutput Distance(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB,
    bool useRadii)
{
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = useRadii;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output;
}
} // namespace

TEST(b2CollideTests, CirclesTouchAtExactlyTheSumOfTheirRadii)
{
    const b2CircleShape a = Circle(1.0f);
    const b2CircleShape b = Circle(1.0f);
    b2Manifold manifold;
    b2CollideCircles(&manifold, &a, At(0.0f, 0.0f), &b, At(2.0f, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2Manifold::e_circles);
    EXPECT_EQ(manifold.points[0].id.key, 0u);

    b2WorldManifold world;
    world.Initialize(&manifold, At(0.0f, 0.0f), 1.0f, At(2.0f, 0.0f), 1.0f);
    EXPECT_EQ(world.normal, b2Vec2(1.0f, 0.0f));
    EXPECT_NEAR(world.points[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(world.separations[0], 0.0f, 1e-6f);

    b2CollideCircles(&manifold, &a, At(0.0f, 0.0f), &b, At(2.0001f, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(b2CollideTests, CoincidentCircleCentresKeepTheFixedNormal)
{
    const b2CircleShape a = Circle(1.0f);
    b2Manifold manifold;
    b2CollideCircles(&manifold, &a, At(3.0f, 3.0f), &a, At(3.0f, 3.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    b2WorldManifold world;
    world.Initialize(&manifold, At(3.0f, 3.0f), 1.0f, At(3.0f, 3.0f), 1.0f);
    EXPECT_EQ(world.normal, b2Vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(world.separations[0], -2.0f);
}

TEST(b2CollideTests, PolygonAgainstCircleRegions)
{
    const b2PolygonShape box = Box(1.0f, 1.0f);
    const b2CircleShape circle = Circle(0.5f);
    struct Case
    {
        const char* name;
        b2Vec2 centre;
        int pointCount;
        b2Vec2 localNormal;
    };
    const Case cases[] = {
        // Centre inside: the face of largest separation (the right face, 0.2 inside).
        {"inside", {0.8f, 0.1f}, 1, {1.0f, 0.0f}},
        {"face", {0.0f, 1.4f}, 1, {0.0f, 1.0f}},
        {"vertex region", {1.3f, 1.3f}, 1, {0.70710678f, 0.70710678f}},
        {"beyond the vertex region", {1.4f, 1.4f}, 0, {0.0f, 0.0f}},
        {"beyond the face", {0.0f, 1.52f}, 0, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        b2Manifold manifold;
        b2CollidePolygonAndCircle(&manifold, &box, At(0.0f, 0.0f), &circle, At(c.centre.x, c.centre.y));
        ASSERT_EQ(manifold.pointCount, c.pointCount);
        if (c.pointCount == 0)
            continue;
        EXPECT_EQ(manifold.type, b2Manifold::e_faceA);
        EXPECT_NEAR(manifold.localNormal.x, c.localNormal.x, 1e-5f);
        EXPECT_NEAR(manifold.localNormal.y, c.localNormal.y, 1e-5f);
    }
}

TEST(b2CollideTests, BoxesRestingFaceToFaceGiveTwoPointsOnAStableReferenceFace)
{
    const b2PolygonShape ground = Box(5.0f, 0.5f);
    const b2PolygonShape box = Box(0.5f, 0.5f);
    b2Manifold manifold;
    // The box sinks 0.01 into the ground: both faces separate by the same amount, A stays the
    // reference.
    b2CollidePolygons(&manifold, &ground, At(0.0f, 0.0f), &box, At(0.0f, 0.99f));
    ASSERT_EQ(manifold.pointCount, 2);
    EXPECT_EQ(manifold.type, b2Manifold::e_faceA);
    EXPECT_EQ(manifold.localNormal, b2Vec2(0.0f, 1.0f));
    EXPECT_NE(manifold.points[0].id.key, manifold.points[1].id.key);

    b2WorldManifold world;
    world.Initialize(&manifold, At(0.0f, 0.0f), ground.m_radius, At(0.0f, 0.99f), box.m_radius);
    EXPECT_NEAR(world.normal.y, 1.0f, 1e-6f);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(world.separations[i], -0.01f - 0.02f, 1e-5f);
        EXPECT_NEAR(std::fabs(world.points[i].x), 0.5f, 1e-5f);
    }

    // Swapped, the small box is A: the ground's face is only as good, so A's face is kept.
    b2CollidePolygons(&manifold, &box, At(0.0f, 0.99f), &ground, At(0.0f, 0.0f));
    ASSERT_EQ(manifold.pointCount, 2);
    EXPECT_EQ(manifold.type, b2Manifold::e_faceA);

    // A box tilted onto its corner: the ground's face is clearly better, B becomes the reference.
    b2CollidePolygons(&manifold, &box, At(0.0f, 1.2f, 0.785398f), &ground, At(0.0f, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2Manifold::e_faceB);
    world.Initialize(&manifold, At(0.0f, 1.2f, 0.785398f), box.m_radius, At(0.0f, 0.0f), ground.m_radius);
    EXPECT_NEAR(world.normal.y, -1.0f, 1e-5f); // from A (the box) to B (the ground)

    b2CollidePolygons(&manifold, &ground, At(0.0f, 0.0f), &box, At(0.0f, 1.1f));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(b2CollideTests, EdgeAgainstCircleLeavesSharedVerticesToTheNeighbour)
{
    b2EdgeShape edge;
    edge.Set(b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f));
    const b2CircleShape circle = Circle(0.5f);
    b2Manifold manifold;

    b2CollideEdgeAndCircle(&manifold, &edge, At(0.0f, 0.0f), &circle, At(0.5f, 0.4f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2Manifold::e_faceA);
    EXPECT_EQ(manifold.localNormal, b2Vec2(0.0f, 1.0f));

    // From below, the normal faces down.
    b2CollideEdgeAndCircle(&manifold, &edge, At(0.0f, 0.0f), &circle, At(0.5f, -0.4f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.localNormal, b2Vec2(0.0f, -1.0f));

    // Past vertex 1 with no neighbour: a vertex contact.
    b2CollideEdgeAndCircle(&manifold, &edge, At(0.0f, 0.0f), &circle, At(-0.2f, 0.3f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2Manifold::e_circles);
    EXPECT_EQ(manifold.points[0].id.cf.typeA, b2ContactFeature::e_vertex);
    EXPECT_EQ(manifold.points[0].id.cf.indexA, 0);

    // A chain continues to the left along the same line: that edge owns the vertex.
    edge.m_vertex0.Set(-1.0f, 0.0f);
    edge.m_hasVertex0 = true;
    b2CollideEdgeAndCircle(&manifold, &edge, At(0.0f, 0.0f), &circle, At(-0.2f, 0.3f));
    EXPECT_EQ(manifold.pointCount, 0);

    // And at the far end the next edge owns vertex 2.
    edge.m_vertex3.Set(2.0f, 0.0f);
    edge.m_hasVertex3 = true;
    b2CollideEdgeAndCircle(&manifold, &edge, At(0.0f, 0.0f), &circle, At(1.2f, 0.3f));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(b2CollideTests, EdgeAgainstPolygonUsesTheEdgeFaceAndIgnoresInternalCorners)
{
    b2EdgeShape edge;
    edge.Set(b2Vec2(-2.0f, 0.0f), b2Vec2(2.0f, 0.0f));
    const b2PolygonShape box = Box(0.5f, 0.5f);
    b2Manifold manifold;

    b2CollideEdgeAndPolygon(&manifold, &edge, At(0.0f, 0.0f), &box, At(0.0f, 0.51f));
    ASSERT_EQ(manifold.pointCount, 2);
    EXPECT_EQ(manifold.type, b2Manifold::e_faceA);
    EXPECT_EQ(manifold.localNormal, b2Vec2(0.0f, 1.0f));

    // Beyond twice the skin: nothing.
    b2CollideEdgeAndPolygon(&manifold, &edge, At(0.0f, 0.0f), &box, At(0.0f, 0.53f));
    EXPECT_EQ(manifold.pointCount, 0);

    // A box sliding across the join of two collinear edges, slightly sunk: every contact normal
    // points up (no catch on the internal corner).
    edge.Set(b2Vec2(0.0f, 0.0f), b2Vec2(2.0f, 0.0f));
    edge.m_vertex0.Set(-2.0f, 0.0f);
    edge.m_hasVertex0 = true;
    edge.m_vertex3.Set(4.0f, 0.0f);
    edge.m_hasVertex3 = true;
    const b2Transform xfBox = At(-0.3f, 0.49f);
    b2CollideEdgeAndPolygon(&manifold, &edge, At(0.0f, 0.0f), &box, xfBox);
    ASSERT_GT(manifold.pointCount, 0);
    b2WorldManifold world;
    world.Initialize(&manifold, At(0.0f, 0.0f), edge.m_radius, xfBox, box.m_radius);
    EXPECT_NEAR(world.normal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(world.normal.y, 1.0f, 1e-5f);
}

TEST(b2DistanceTests, ClosestPointsOverlapAndTheOverlapThreshold)
{
    const b2PolygonShape box = Box(1.0f, 1.0f);
    const b2CircleShape circle = Circle(0.5f);

    // Corner to corner along the diagonal, radii ignored.
    b2DistanceOutput output = Distance(box, At(0.0f, 0.0f), box, At(3.0f, 3.0f), false);
    EXPECT_NEAR(output.distance, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(output.pointA.x, 1.0f, 1e-5f);
    EXPECT_NEAR(output.pointB.y, 2.0f, 1e-5f);

    // Overlapping shapes are at distance 0.
    output = Distance(box, At(0.0f, 0.0f), box, At(1.0f, 0.5f), false);
    EXPECT_EQ(output.distance, 0.0f);
    output = Distance(box, At(0.0f, 0.0f), circle, At(1.2f, 0.0f), true);
    EXPECT_EQ(output.distance, 0.0f);

    // With radii: box skin 0.01, circle 0.5.
    output = Distance(box, At(0.0f, 0.0f), circle, At(3.0f, 0.0f), true);
    EXPECT_NEAR(output.distance, 2.0f - 0.5f - 0.01f, 1e-5f);

    // Surfaces exactly 10 epsilon apart do not overlap; closer ones do.
    const b2CircleShape unit = Circle(1.0f);
    EXPECT_FALSE(b2TestOverlap(&unit, 0, &unit, 0, At(0.0f, 0.0f), At(2.0f + 1.1920929e-6f, 0.0f)));
    EXPECT_TRUE(b2TestOverlap(&unit, 0, &unit, 0, At(0.0f, 0.0f), At(2.0f + 0.5e-6f, 0.0f)));
}

TEST(b2DistanceTests, TheCacheWarmStartsTheNextCall)
{
    const b2PolygonShape box = Box(1.0f, 1.0f);
    b2DistanceInput input;
    input.proxyA.Set(&box, 0);
    input.proxyB.Set(&box, 0);
    input.transformA = At(0.0f, 0.0f);
    input.transformB = At(3.0f, 0.2f, 0.1f);
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput first;
    b2Distance(&first, &cache, &input);
    EXPECT_GT(first.iterations, 0);

    input.transformB = At(3.0f, 0.21f, 0.1f);
    b2DistanceOutput second;
    b2Distance(&second, &cache, &input);
    EXPECT_LT(second.iterations, first.iterations);
    EXPECT_NEAR(second.distance, first.distance, 1e-3f);
}

TEST(b2TimeOfImpactTests, OverlappedSeparatedAndTouchingOutcomes)
{
    const b2PolygonShape box = Box(0.5f, 0.5f);
    const b2PolygonShape wall = Box(0.1f, 5.0f);

    b2TOIInput input;
    input.proxyA.Set(&wall, 0);
    input.proxyB.Set(&box, 0);
    input.tMax = 1.0f;
    b2TOIOutput output;

    // Already overlapping.
    input.sweepA = StillSweep(0.0f, 0.0f);
    input.sweepB = StillSweep(0.3f, 0.0f);
    b2TimeOfImpact(&output, &input);
    EXPECT_EQ(output.state, b2TOIOutput::e_overlapped);
    EXPECT_EQ(output.t, 0.0f);

    // Moving away and never close.
    input.sweepB = StillSweep(3.0f, 0.0f);
    input.sweepB.c.Set(6.0f, 0.0f);
    b2TimeOfImpact(&output, &input);
    EXPECT_EQ(output.state, b2TOIOutput::e_separated);
    EXPECT_EQ(output.t, 1.0f);

    // Flying through the wall from x = 10 to x = -10 in one step: the box's left face reaches the
    // wall's right face (at 0.6 centre distance, less the target gap) at t ~ 9.4/20.
    input.sweepB = StillSweep(10.0f, 0.0f);
    input.sweepB.c.Set(-10.0f, 0.0f);
    b2TimeOfImpact(&output, &input);
    EXPECT_EQ(output.state, b2TOIOutput::e_touching);
    const float target = b2Max(b2LinearSlop, 2.0f * 0.01f - 3.0f * b2LinearSlop);
    const float expectedGap = 0.6f + target;
    EXPECT_NEAR(10.0f - 20.0f * output.t, expectedGap, 0.25f * b2LinearSlop + 1e-4f);

    // Spinning as it flies: still stopped before it passes.
    input.sweepB.a = 3.0f;
    b2TimeOfImpact(&output, &input);
    EXPECT_EQ(output.state, b2TOIOutput::e_touching);
    b2Transform xfB;
    input.sweepB.GetTransform(&xfB, output.t);
    EXPECT_GT(xfB.p.x, 0.0f);
    // The cores stop at the target gap (inside the skins).
    EXPECT_NEAR(Distance(wall, At(0.0f, 0.0f), box, xfB, false).distance, target, 0.25f * b2LinearSlop + 1e-4f);
}
