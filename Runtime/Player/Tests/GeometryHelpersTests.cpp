/*
 * Exercises three geometry helpers on small inputs with hand-worked results: turning triangle
 * strips into lists, bounding particle segments, and welding equal vertices. The strip and segment
 * tests run tables of cases, while the weld tests mostly go through a wrapper that copies plain
 * vectors in and returns all that the call changed. Edge inputs get the most attention: empty
 * lists, degenerate triangles, NaN, negative zero and the limits of 16-bit indices.
 */
#include "Runtime/Player/Geometry/ParticleSegment.h"
#include "Runtime/Player/Geometry/TriangleStrip.h"
#include "Runtime/Player/Geometry/WeldVertices.h"
#include "Runtime/Player/Tests/LevelTransitionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Indices = std::vector<uint16_t>;

// Each three neighbouring indices form a triangle, and those starting at an odd position have
// their first two swapped to keep the winding. A triangle with a repeated index is dropped but
// still counts as a position: in 5 5 6 7 the first is degenerate, and 5 6 7 at position 1 comes
// out as 6 5 7.
TEST(TriangleStrip, ParityFollowsThePositionInTheStrip)
{
    struct Case
    {
        Indices strip;
        Indices triangles;
    };
    const Case cases[] = {
        {{}, {}},
        {{0, 1}, {}},
        {{0, 1, 2}, {0, 1, 2}},
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {{5, 5, 6, 7}, {6, 5, 7}},
        {{0, 1, 2, 2, 5, 5, 6, 7}, {0, 1, 2, 6, 5, 7}}, // joined strips: the second starts at an odd position
        {{1, 1, 1, 1, 1}, {}},
        {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}},
    };
    for (const Case& c : cases)
    {
        const int32_t count = CountStripTriangles(c.strip.data(), static_cast<int32_t>(c.strip.size()));
        ASSERT_EQ(count * 3, static_cast<int32_t>(c.triangles.size())) << ::testing::PrintToString(c.strip);
        // One extra element holds a marker, which shows a write past the counted triangles.
        Indices out(c.triangles.size() + 1, 0xEEEE);
        StripToTriangles(c.strip.data(), static_cast<int32_t>(c.strip.size()), out.data());
        EXPECT_EQ(Indices(out.begin(), out.end() - 1), c.triangles) << ::testing::PrintToString(c.strip);
        EXPECT_EQ(out.back(), 0xEEEE);
    }
    // A negative count gives 0 without the null pointer being read.
    EXPECT_EQ(CountStripTriangles(nullptr, -5), 0);
}

ParticleSegment Segment(Vector3f start, Vector3f end)
{
    return {0, start, end, 0};
}

TEST(ParticleSegmentBounds, BatchBoundsAndBoxOverlap)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    dynamic_array<ParticleSegment> none;
    // An empty list gives inverted bounds, the neutral start for a minimum and maximum: the first
    // real point replaces both.
    const MinMaxAABB empty = CalculateSegmentListBounds(none);
    EXPECT_EQ(empty.m_Min, Vector3f(inf, inf, inf));
    EXPECT_EQ(empty.m_Max, Vector3f(-inf, -inf, -inf));

    dynamic_array<ParticleSegment> batch;
    batch.push_back(Segment(Vector3f(1, 5, 0), Vector3f(-1, 2, 0))); // end below start
    batch.push_back(Segment(Vector3f(nan, 0, 3), Vector3f(0, nan, -3)));
    // NaN components are passed over one by one, so the other components of that point still
    // count. For x the usable values are 1, -1 and 0, giving -1 to 1.
    const MinMaxAABB bounds = CalculateSegmentListBounds(batch);
    EXPECT_EQ(bounds.m_Min, Vector3f(-1, 0, -3));
    EXPECT_EQ(bounds.m_Max, Vector3f(1, 5, 3));

    // Boxes are given as centre and half size, so the second spans 2 to 4 in x. A segment ending
    // at 2 touches it and counts as overlapping; one ending at 1.9 does not.
    const AABB boxes[] = {AABB(Vector3f(10, 10, 10), Vector3f(1, 1, 1)), AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1))};
    struct Case
    {
        const char* what;
        ParticleSegment segment;
        uint32_t boxCount;
        bool overlaps;
    };
    // In the first case the point lies inside the second box, but a box count of 0 means no box is
    // looked at. In the last, a NaN at one end rules out an overlap although the other end is
    // inside, unlike in the batch bounds above.
    const Case cases[] = {
        {"no boxes", Segment(Vector3f(3, 0, 0), Vector3f(3, 0, 0)), 0, false},
        {"touching the second box", Segment(Vector3f(0, 0, 0), Vector3f(2, 0, 0)), 2, true},
        {"short of it", Segment(Vector3f(0, 0, 0), Vector3f(1.9f, 0, 0)), 2, false},
        {"reversed, inside", Segment(Vector3f(3.5f, 0, 0), Vector3f(-5, 0, 0)), 2, true},
        {"a point inside", Segment(Vector3f(3, 0.5f, 0), Vector3f(3, 0.5f, 0)), 2, true},
        {"NaN", Segment(Vector3f(3, nan, 0), Vector3f(3, 0, 0)), 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentBoundsIntersectAnyAABB(c.segment, boxes, c.boxCount), c.overlaps) << c.what;
}

struct WeldResult
{
    bool merged;
    std::vector<Vector3f> positions;
    Indices indices;
    Indices remap;
};

// WeldVertices changes positions and indices in place and fills remap, which gives the new index
// for each old vertex. Working on copies leaves the caller's vectors intact.
WeldResult Weld(const std::vector<Vector3f>& positions, const Indices& indices)
{
    dynamic_array<Vector3f> p;
    p.assign(positions.begin(), positions.end());
    dynamic_array<uint16_t> i;
    i.assign(indices.begin(), indices.end());
    dynamic_array<uint16_t> remap;
    const bool merged = WeldVertices(p, i, remap);
    return {merged, std::vector<Vector3f>(p.begin(), p.end()), Indices(i.begin(), i.end()), Indices(remap.begin(), remap.end())};
}

TEST(WeldVertices, MergesEqualPositionsInFirstOccurrenceOrder)
{
    const Vector3f a(1, 2, 3), b(4, 5, 6), c(7, 8, 9);
    const WeldResult abac = Weld({a, b, a, c}, {0, 1, 2, 3, 2, 1});
    EXPECT_TRUE(abac.merged);
    EXPECT_EQ(abac.positions, (std::vector<Vector3f>{a, b, c}));
    EXPECT_EQ(abac.remap, (Indices{0, 1, 0, 2}));
    // Each index goes through remap: 2 becomes 0 because the third vertex repeats a, and 3 becomes
    // 2 because c moves down a place.
    EXPECT_EQ(abac.indices, (Indices{0, 1, 0, 2, 0, 1}));

    // 0 and -0 compare equal although their bits differ, so they must weld.
    const WeldResult zeros = Weld({Vector3f(0, 0, 0), Vector3f(-0.0f, 0, -0.0f)}, {1, 0});
    EXPECT_TRUE(zeros.merged);
    EXPECT_EQ(zeros.indices, (Indices{0, 0}));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is not equal to itself, so even identical NaN vertices stay apart.
    const WeldResult nans = Weld({Vector3f(nan, 0, 0), Vector3f(nan, 0, 0)}, {0, 1});
    EXPECT_FALSE(nans.merged);
    EXPECT_EQ(nans.remap, (Indices{0, 1}));
    EXPECT_EQ(nans.positions.size(), 2u);

    const WeldResult distinct = Weld({a, b, c}, {2, 1, 0});
    EXPECT_FALSE(distinct.merged);
    EXPECT_EQ(distinct.remap, (Indices{0, 1, 2}));
    EXPECT_EQ(distinct.indices, (Indices{2, 1, 0}));

    const WeldResult nothing = Weld({}, {});
    EXPECT_FALSE(nothing.merged);
    EXPECT_TRUE(nothing.remap.empty());

    // Many vertices sharing buckets: a grid welded against itself shifted by one.
    std::vector<Vector3f> grid;
    for (int i = 0; i < 3000; ++i)
        grid.push_back(Vector3f(float(i % 50), float(i / 50), 0.5f));
    for (int i = 0; i < 3000; ++i)
        grid.push_back(grid[size_t(i)]);
    // The grid has 50 by 60 distinct points, and vertex 5999 is the copy of 2999.
    const WeldResult doubled = Weld(grid, {5999, 0});
    EXPECT_TRUE(doubled.merged);
    EXPECT_EQ(doubled.positions.size(), 3000u);
    EXPECT_EQ(doubled.indices, (Indices{2999, 0}));
}

TEST(WeldLimits, VertexCountsAndIndicesBeyondSixteenBitsAreRefused)
{
    ConsoleCapture console;
    // 16-bit indices reach 0 to 65535, so 65536 vertices are the most that fit. A refused call
    // must leave positions, indices and remap as they were, hence the old remap entry that is
    // still there afterwards.
    dynamic_array<Vector3f> many(65537, Vector3f(1, 1, 1));
    dynamic_array<uint16_t> indices;
    indices.push_back(7);
    dynamic_array<uint16_t> remap;
    remap.push_back(42);
    EXPECT_FALSE(WeldVertices(many, indices, remap));
    EXPECT_EQ(many.size(), 65537u);
    EXPECT_EQ(remap.size(), 1u);
    EXPECT_EQ(indices[0], 7);

    dynamic_array<Vector3f> three(3, Vector3f(1, 1, 1));
    indices[0] = 3;
    EXPECT_FALSE(WeldVertices(three, indices, remap));
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(indices[0], 3);
    EXPECT_EQ(remap.size(), 1u);
    EXPECT_NE(console.Text().find("WeldVertices: 65537 vertices cannot be remapped with 16-bit indices"), std::string::npos);
    EXPECT_NE(console.Text().find("WeldVertices: index 3 is not below the vertex count 3"), std::string::npos);

    // Exactly 65536 identical vertices still weld, into one.
    dynamic_array<Vector3f> limit(65536, Vector3f(2, 2, 2));
    // The highest possible index names the last vertex, which is merged into the first.
    indices[0] = 65535;
    EXPECT_TRUE(WeldVertices(limit, indices, remap));
    EXPECT_EQ(limit.size(), 1u);
    EXPECT_EQ(indices[0], 0);
}
} // namespace
