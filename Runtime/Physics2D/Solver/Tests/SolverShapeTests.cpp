/*
 * Checks the collision shapes on their own: hull building, mass data, point tests, ray casts,
 * bounding boxes, cloning and the child edges of a chain. Most tests are tables of small cases
 * whose answers can be worked out by hand, run through the common shape interface where possible.
 * Polygon building has one fallback for unusable input, a fixed box, and a shared helper
 * recognises it. A shape takes its radius from the global tunables when it is constructed, so the
 * test that changes them restores them through a guard.
 */
#include "Runtime/Physics2D/Solver/Collision/b2ChainShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
b2Transform MakeTransform(float x, float y, float angle)
{
    b2Transform xf;
    xf.Set(b2Vec2(x, y), angle);
    return xf;
}

// The assertion on the count leaves just this helper when it fails, not the calling test, but it
// keeps the loop from reading vertices that were not set. The box reaches 1 to each side, so it is
// 2 wide.
void ExpectUnitBox(const b2PolygonShape& polygon)
{
    ASSERT_EQ(polygon.m_count, 4);
    // The order starts at the lower left corner. A hull built from the same corners would start at
    // (1, -1), so this order also tells the fallback from a normal hull.
    const b2Vec2 vertices[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    const b2Vec2 normals[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(polygon.m_vertices[i], vertices[i]) << i;
        EXPECT_EQ(polygon.m_normals[i], normals[i]) << i;
    }
    EXPECT_EQ(polygon.m_centroid, b2Vec2(0.0f, 0.0f));
}

// Restores the tunables a test changes.
class TunablesGuard
{
public:
    // Copies the whole set, so a test may change several values under one guard. It must be
    // constructed before the first change.
    TunablesGuard() : m_saved(g_Box2DTunables) {}
    // Runs on each way out of the test, including the early return of a failed assertion, so later
    // tests see the old values.
    ~TunablesGuard() { g_Box2DTunables = m_saved; }

private:
    Box2DTunables m_saved;
};
} // namespace

TEST(b2PolygonShapeTests, ClockwiseCornersComeBackCounterClockwiseFromTheRightmostLowestPoint)
{
    const b2Vec2 clockwise[4] = {{-2.0f, 1.0f}, {2.0f, 1.0f}, {2.0f, -1.0f}, {-2.0f, -1.0f}};
    b2PolygonShape polygon;
    polygon.Set(clockwise, 4);
    ASSERT_EQ(polygon.m_count, 4);
    // Two corners share the largest x, 2, and the lower y decides between them.
    EXPECT_EQ(polygon.m_vertices[0], b2Vec2(2.0f, -1.0f));
    EXPECT_EQ(polygon.m_vertices[1], b2Vec2(2.0f, 1.0f));
    EXPECT_EQ(polygon.m_vertices[2], b2Vec2(-2.0f, 1.0f));
    EXPECT_EQ(polygon.m_vertices[3], b2Vec2(-2.0f, -1.0f));
    // Normal i belongs to the edge from vertex i to the next one and points outward: the edge from
    // (2, -1) to (2, 1) faces +x.
    EXPECT_EQ(polygon.m_normals[0], b2Vec2(1.0f, 0.0f));
    EXPECT_EQ(polygon.m_normals[1], b2Vec2(0.0f, 1.0f));
    EXPECT_NEAR(polygon.m_centroid.x, 0.0f, 1e-6f);
    EXPECT_NEAR(polygon.m_centroid.y, 0.0f, 1e-6f);
}

TEST(b2PolygonShapeTests, HullDropsInteriorAndMidEdgePointsAndReadsOnlyEightPoints)
{
    // A triangle with a point inside, one in the middle of an edge, and a ninth point far away
    // that must not be read.
    const b2Vec2 points[9] = {{0.0f, 0.0f}, {4.0f, 0.0f}, {0.0f, 4.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}, {0.5f, 0.5f},
        {1.0f, 2.0f}, {0.2f, 0.1f}, {100.0f, 100.0f}};
    b2PolygonShape polygon;
    polygon.Set(points, 9);
    // Had the ninth point been read, it would be the rightmost one and would appear as the first
    // vertex.
    ASSERT_EQ(polygon.m_count, 3);
    EXPECT_EQ(polygon.m_vertices[0], b2Vec2(4.0f, 0.0f));
    EXPECT_EQ(polygon.m_vertices[1], b2Vec2(0.0f, 4.0f));
    EXPECT_EQ(polygon.m_vertices[2], b2Vec2(0.0f, 0.0f));
    // The centroid of a triangle is the mean of its corners: (4 + 0 + 0) / 3 on each axis.
    EXPECT_NEAR(polygon.m_centroid.x, 4.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(polygon.m_centroid.y, 4.0f / 3.0f, 1e-5f);
}

TEST(b2PolygonShapeTests, DegenerateInputGivesTheUnitBox)
{
    // Ordered comparisons with NaN are false, so code that picks or skips points by comparing can
    // take unexpected paths with these values.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::vector<b2Vec2> points;
    };
    const Case cases[] = {
        {"two points", {{0.0f, 0.0f}, {1.0f, 0.0f}}},
        {"box of size (0, 2) welds to two points", {{0.0f, -1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}},
        {"points closer than 0.0025 keep only the first", {{0.0f, 0.0f}, {0.002f, 0.0f}, {0.0f, 0.002f}}},
        // Passes the kept-point check, but the hull has two points and no area.
        {"collinear", {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}}},
        {"not numbers", {{nan, 0.0f}, {1.0f, nan}, {nan, nan}, {2.0f, 3.0f}}},
        // Wrapping goes round 1 -> 3 -> 1 and never returns to the start point.
        {"endless wrap", {{3.0f, 0.0f}, {1e30f, nan}, {1.0f, 3.0f}, {inf, 3.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        b2PolygonShape polygon;
        // Has to return for each row, the endless wrap included, so the hull loop needs a bound of
        // its own.
        polygon.Set(c.points.data(), static_cast<int32_t>(c.points.size()));
        ExpectUnitBox(polygon);
    }
}

TEST(b2PolygonShapeTests, PointsJustOutsideTheWeldDistanceAreKept)
{
    // The closest points are 0.003 apart, just over the 0.0025 limit that made the triangle of
    // 0.002 collapse.
    const b2Vec2 points[3] = {{0.0f, 0.0f}, {0.003f, 0.0f}, {0.0f, 0.003f}};
    b2PolygonShape polygon;
    polygon.Set(points, 3);
    EXPECT_EQ(polygon.m_count, 3);
}

TEST(b2ShapeTests, MassDataOfEachShape)
{
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    b2MassData mass;
    circle.ComputeMass(&mass, 1.0f);
    EXPECT_FLOAT_EQ(mass.mass, 3.1415927f);
    EXPECT_FLOAT_EQ(mass.area, 3.1415927f);
    // A solid disc has I = m r^2 / 2, with r = 1 here.
    EXPECT_FLOAT_EQ(mass.I, 0.5f * 3.1415927f);

    // An offset circle carries the parallel-axis term.
    circle.m_p.Set(2.0f, 0.0f);
    circle.ComputeMass(&mass, 2.0f);
    EXPECT_FLOAT_EQ(mass.mass, 2.0f * 3.1415927f);
    EXPECT_FLOAT_EQ(mass.I, mass.mass * (0.5f + 4.0f));
    EXPECT_EQ(mass.center, b2Vec2(2.0f, 0.0f));

    // A 2 x 4 box centred at (1, 0): m = 8 d, I about its centre = m (w^2 + h^2) / 12.
    const b2Vec2 box[4] = {{0.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {0.0f, 2.0f}};
    b2PolygonShape polygon;
    polygon.Set(box, 4);
    polygon.ComputeMass(&mass, 3.0f);
    EXPECT_FLOAT_EQ(mass.area, 8.0f);
    EXPECT_FLOAT_EQ(mass.mass, 24.0f);
    EXPECT_NEAR(mass.center.x, 1.0f, 1e-6f);
    EXPECT_NEAR(mass.center.y, 0.0f, 1e-6f);
    // 24 * 20 / 12 = 40 about the box centre, plus 24 * 1^2 for the centre's distance from the
    // origin, makes 64.
    EXPECT_NEAR(mass.I, 24.0f * (4.0f + 16.0f) / 12.0f + 24.0f * 1.0f, 1e-4f);

    b2EdgeShape edge;
    edge.Set(b2Vec2(0.0f, 0.0f), b2Vec2(2.0f, 2.0f));
    // An edge has no area, so the density of 5 has no effect; the centre is still reported, as the
    // midpoint.
    edge.ComputeMass(&mass, 5.0f);
    EXPECT_EQ(mass.mass, 0.0f);
    EXPECT_EQ(mass.area, 0.0f);
    EXPECT_EQ(mass.I, 0.0f);
    EXPECT_EQ(mass.center, b2Vec2(1.0f, 1.0f));
}

namespace
{
// A unit circle, the unit box and an edge from (-1, 0) to (1, 0), all about the origin.
struct UnitShapes
{
    UnitShapes()
    {
        circle.m_radius = 1.0f;
        polygon.SetAsUnitBox();
        edge.Set(b2Vec2(-1.0f, 0.0f), b2Vec2(1.0f, 0.0f));
    }
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
};
} // namespace

TEST(b2ShapeTests, TestPointOnBoundaries)
{
    const UnitShapes shapes;
    const b2CircleShape& circle = shapes.circle;
    const b2PolygonShape& polygon = shapes.polygon;
    const b2EdgeShape& edge = shapes.edge;
    // Moves the shapes 3 along x, so the world point (4, 0) is (1, 0) in shape space, on their
    // boundary.
    const b2Transform xf = MakeTransform(3.0f, 0.0f, 0.0f);

    struct Case
    {
        const b2Shape* shape;
        b2Vec2 point;
        bool inside;
    };
    // The rows point at members of shapes, which must outlive the table.
    const Case cases[] = {
        {&circle, {4.0f, 0.0f}, true}, // exactly on the radius
        {&circle, {4.001f, 0.0f}, false},
        {&polygon, {4.0f, 0.5f}, true}, // on an edge
        {&polygon, {4.0f, 1.0f}, true}, // on a corner
        {&polygon, {4.01f, 0.0f}, false}, // in the skin: the radius is ignored
        {&edge, {3.0f, 0.0f}, false}, // edges hold no area
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shape->TestPoint(xf, c.point), c.inside) << c.shape->GetType() << " " << c.point.x << "," << c.point.y;
}

TEST(b2ShapeTests, RayCastsHitFromOutsideOnlyAndFaceTheRay)
{
    const UnitShapes shapes;
    const b2CircleShape& circle = shapes.circle;
    const b2PolygonShape& polygon = shapes.polygon;
    const b2EdgeShape& edge = shapes.edge;
    const b2Transform xf = MakeTransform(0.0f, 0.0f, 0.0f);

    struct Case
    {
        const char* name;
        const b2Shape* shape;
        b2Vec2 p1, p2;
        float maxFraction;
        bool hit;
        float fraction;
        // Compared just for rows that expect a hit.
        b2Vec2 normal;
    };
    // Fractions are shares of the way from p1 to p2. The circle's near side is 2 along a ray of
    // length 6, so 1/3. A limit of 0.3 falls short of that and gives a miss.
    const Case cases[] = {
        {"circle from the left", &circle, {-3.0f, 0.0f}, {3.0f, 0.0f}, 1.0f, true, 1.0f / 3.0f, {-1.0f, 0.0f}},
        {"circle cut short", &circle, {-3.0f, 0.0f}, {3.0f, 0.0f}, 0.3f, false, 0.0f, {0.0f, 0.0f}},
        {"circle from inside", &circle, {0.0f, 0.0f}, {3.0f, 0.0f}, 1.0f, false, 0.0f, {0.0f, 0.0f}},
        {"circle missed", &circle, {-3.0f, 2.0f}, {3.0f, 2.0f}, 1.0f, false, 0.0f, {0.0f, 0.0f}},
        {"polygon from above", &polygon, {0.0f, 3.0f}, {0.0f, -3.0f}, 1.0f, true, 2.0f / 6.0f, {0.0f, 1.0f}},
        {"polygon from inside", &polygon, {0.0f, 0.0f}, {0.0f, -3.0f}, 1.0f, false, 0.0f, {0.0f, 0.0f}},
        {"polygon parallel outside", &polygon, {-3.0f, 2.0f}, {3.0f, 2.0f}, 1.0f, false, 0.0f, {0.0f, 0.0f}},
        {"edge from above", &edge, {0.0f, 2.0f}, {0.0f, -2.0f}, 1.0f, true, 0.5f, {0.0f, 1.0f}},
        {"edge from below", &edge, {0.0f, -2.0f}, {0.0f, 2.0f}, 1.0f, true, 0.5f, {0.0f, -1.0f}},
        {"edge beyond its end", &edge, {2.0f, -2.0f}, {2.0f, 2.0f}, 1.0f, false, 0.0f, {0.0f, 0.0f}},
        {"edge parallel", &edge, {-2.0f, 0.0f}, {2.0f, 0.0f}, 1.0f, false, 0.0f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        b2RayCastInput input {c.p1, c.p2, c.maxFraction};
        b2RayCastOutput output;
        // Stops the test on a wrong answer, because the output starts uninitialised and is read
        // below on the strength of a hit.
        ASSERT_EQ(c.shape->RayCast(&output, input, xf, 0), c.hit);
        if (c.hit)
        {
            EXPECT_NEAR(output.fraction, c.fraction, 1e-6f);
            EXPECT_NEAR(output.normal.x, c.normal.x, 1e-6f);
            EXPECT_NEAR(output.normal.y, c.normal.y, 1e-6f);
        }
    }
}

TEST(b2ShapeTests, BoxesIncludeTheSkinAndClonesKeepTheRadiusTheyHad)
{
    TunablesGuard guard;
    b2PolygonShape polygon;
    EXPECT_FLOAT_EQ(polygon.m_radius, 0.01f);
    polygon.SetAsUnitBox();
    b2AABB aabb;
    polygon.ComputeAABB(&aabb, MakeTransform(1.0f, 0.0f, 0.0f), 0);
    // Centre 1 minus half width 1 minus skin 0.01 gives -0.01, and the top is 1 + 0.01.
    EXPECT_FLOAT_EQ(aabb.lowerBound.x, -0.01f);
    EXPECT_FLOAT_EQ(aabb.upperBound.y, 1.01f);

    b2BlockAllocator allocator;
    // Changed after the polygon exists but before the clone, so a clone that read the tunable
    // again would show 0.05.
    g_Box2DTunables[Box2DTunables::kPolygonRadius] = 0.05f;
    b2Shape* clone = polygon.Clone(&allocator);
    EXPECT_FLOAT_EQ(clone->m_radius, 0.01f);
    EXPECT_EQ(static_cast<b2PolygonShape*>(clone)->m_count, 4);
    b2EdgeShape edge;
    EXPECT_FLOAT_EQ(edge.m_radius, 0.05f);
    // The clone lives in memory from the block allocator, so delete cannot be used: the destructor
    // is called by hand and the block goes back with the size of the concrete type.
    clone->~b2Shape();
    allocator.Free(clone, sizeof(b2PolygonShape));
}

TEST(b2ChainShapeTests, ChildEdgesTakeNeighboursOrTheChainGhostsAsGhostVertices)
{
    b2Vec2 vertices[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 1.0f}};
    b2ChainShape chain;
    chain.m_vertices = vertices;
    chain.m_count = 4;
    chain.m_prevVertex.Set(-1.0f, 1.0f);
    chain.m_hasPrevVertex = true;
    chain.m_nextVertex.Set(4.0f, 1.0f);
    // The position is filled in but the flag is off, and the flag is what the last edge must
    // follow.
    chain.m_hasNextVertex = false;
    // Four vertices in an open chain make three edges.
    EXPECT_EQ(chain.GetChildCount(), 3);

    b2EdgeShape edge;
    chain.GetChildEdge(&edge, 0);
    // The first edge has no neighbour before it and takes the chain's own ghost, while the vertex
    // after it, (2, 0), serves as its other ghost.
    EXPECT_EQ(edge.m_vertex0, b2Vec2(-1.0f, 1.0f));
    EXPECT_TRUE(edge.m_hasVertex0);
    EXPECT_EQ(edge.m_vertex3, b2Vec2(2.0f, 0.0f));
    EXPECT_TRUE(edge.m_hasVertex3);

    // The same edge object still has m_hasVertex3 set from the first call, so the false expected
    // below has to be written by this one.
    chain.GetChildEdge(&edge, 2);
    EXPECT_EQ(edge.m_vertex0, b2Vec2(1.0f, 0.0f));
    EXPECT_EQ(edge.m_vertex1, b2Vec2(2.0f, 0.0f));
    EXPECT_EQ(edge.m_vertex2, b2Vec2(3.0f, 1.0f));
    EXPECT_FALSE(edge.m_hasVertex3);
}
