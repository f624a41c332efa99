/*
 * Checks the dynamic tree on its own and then the broad phase, which reports pairs of overlapping
 * proxies. Small collector structs serve as the callbacks: they record what a query, ray cast or
 * pair update reports, and the tests compare that with hand-worked values or a brute-force search.
 * Stored boxes are larger than the ones passed in, so expected overlaps are worked out from these
 * fat boxes. The broad phase tests also depend on call order, because creating, moving or touching
 * a proxy queues it and UpdatePairs empties that queue.
 */
#include "Runtime/Physics2D/Solver/Collision/b2BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace
{
b2AABB MakeBox(float x0, float y0, float x1, float y1)
{
    b2AABB box;
    box.lowerBound.Set(x0, y0);
    box.upperBound.Set(x1, y1);
    return box;
}

// Proxy user data are indices into the test's own table, stored as pointers.
void* Tag(intptr_t index)
{
    // The shift by one keeps index 0 distinct from a null pointer; Untag takes it off again, so
    // null user data would read back as -1.
    return reinterpret_cast<void*>(index + 1);
}
intptr_t Untag(void* userData)
{
    return reinterpret_cast<intptr_t>(userData) - 1;
}

// Receives the user data of both proxies, not their ids, so the recorded pairs are test indices in
// the order the broad phase passed them.
struct PairCollector
{
    std::vector<std::pair<intptr_t, intptr_t>> pairs;
    void AddPair(void* a, void* b) { pairs.emplace_back(Untag(a), Untag(b)); }
};

struct QueryCollector
{
    std::vector<int32_t> ids;
    // The count of ids is never -1, so by default the query runs to its end; a value of 1 returns
    // false on the first hit.
    int32_t stopAfter = -1;
    bool QueryCallback(int32_t id)
    {
        ids.push_back(id);
        return static_cast<int32_t>(ids.size()) != stopAfter;
    }
};

// Checks parent links, heights, fat boxes and free nodes against the definitions; returns the
// number of leaves below id.
int CheckSubtree(const b2DynamicTree& tree, int32_t id, int32_t parent)
{
    // The checks are EXPECT, not ASSERT, because a fatal gtest assertion needs a function
    // returning void; after a failure the walk goes on and can report further broken nodes.
    const b2TreeNode& node = tree.GetNode(id);
    EXPECT_EQ(node.parent, parent);
    if (node.IsLeaf())
    {
        EXPECT_EQ(node.height, 0);
        return 1;
    }
    const b2TreeNode& child1 = tree.GetNode(node.child1);
    const b2TreeNode& child2 = tree.GetNode(node.child2);
    EXPECT_EQ(node.height, 1 + std::max(child1.height, child2.height));
    EXPECT_LE(std::abs(child1.height - child2.height), 1) << "node " << id << " is out of balance";
    EXPECT_TRUE(node.aabb.Contains(child1.aabb));
    EXPECT_TRUE(node.aabb.Contains(child2.aabb));
    return CheckSubtree(tree, node.child1, id) + CheckSubtree(tree, node.child2, id);
}
} // namespace

TEST(b2DynamicTreeTests, TheNinthProxyDoublesTheNodeCapacityAndKeepsEveryId)
{
    b2DynamicTree tree;
    std::vector<int32_t> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(tree.CreateProxy(MakeBox(3.0f * i, 0.0f, 3.0f * i + 1.0f, 1.0f), Tag(i)));
    // A tree with n leaves has n - 1 inner nodes: 8 + 7 = 15, which still fits in 16. The ninth
    // proxy needs a leaf and a parent, 17 in all, and forces the growth.
    EXPECT_EQ(tree.GetNodeCount(), 15);
    EXPECT_EQ(tree.GetNodeCapacity(), 16);

    ids.push_back(tree.CreateProxy(MakeBox(24.0f, 0.0f, 25.0f, 1.0f), Tag(8)));
    EXPECT_EQ(tree.GetNodeCount(), 17);
    EXPECT_EQ(tree.GetNodeCapacity(), 32);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(Untag(tree.GetUserData(ids[i])), i);
        // Fat boxes extend 0.1 past the given box on each side, so box 2, starting at x = 6, is
        // stored from 5.9. Reading it after the growth shows that node contents survived it.
        EXPECT_FLOAT_EQ(tree.GetFatAABB(ids[i]).lowerBound.x, 3.0f * i - 0.1f);
    }
    EXPECT_EQ(CheckSubtree(tree, tree.GetRoot(), b2NullNode), 9);
}

TEST(b2DynamicTreeTests, RandomInsertionsMovesAndRemovalsKeepTheTreeSoundAndQueriesExact)
{
    // The fixed seed gives the same boxes on every run of a build, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::uniform_real_distribution<float> size(0.1f, 3.0f);
    b2DynamicTree tree;
    std::vector<int32_t> ids;
    for (int i = 0; i < 400; ++i)
    {
        const float x = coordinate(random), y = coordinate(random);
        ids.push_back(tree.CreateProxy(MakeBox(x, y, x + size(random), y + size(random)), Tag(i)));
    }
    for (int i = 0; i < 400; i += 3)
    {
        const float x = coordinate(random), y = coordinate(random);
        tree.MoveProxy(ids[i], MakeBox(x, y, x + 1.0f, y + 1.0f), b2Vec2(0.5f, -0.5f));
    }
    // Removes indices 1, 5, ..., 397, which is 100 proxies, some of them just moved. The null id
    // makes the later loops skip them.
    for (int i = 1; i < 400; i += 4)
    {
        tree.DestroyProxy(ids[i]);
        ids[i] = b2NullNode;
    }

    int leaves = 0;
    for (int32_t id : ids)
        leaves += id != b2NullNode;
    EXPECT_EQ(CheckSubtree(tree, tree.GetRoot(), b2NullNode), leaves);
    // 300 leaves need at least 9 levels, since 2^8 = 256 is too few; the limit allows twice that.
    EXPECT_LE(tree.GetHeight(), 2 * 9);

    for (int q = 0; q < 50; ++q)
    {
        const float x = coordinate(random), y = coordinate(random);
        const b2AABB box = MakeBox(x, y, x + 8.0f, y + 8.0f);
        QueryCollector found;
        tree.Query(&found, box);
        // The brute-force answer tests the fat boxes, as the tree does; tight boxes would miss
        // proxies that the query rightly reports. Both lists are sorted because the query returns
        // ids in tree order.
        std::vector<int32_t> expected;
        for (int32_t id : ids)
        {
            if (id != b2NullNode && b2TestOverlap(tree.GetFatAABB(id), box))
                expected.push_back(id);
        }
        std::sort(found.ids.begin(), found.ids.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(found.ids, expected);
    }
}

TEST(b2DynamicTreeTests, MovesWithinTheFatBoxLeaveTheTreeAloneAndOthersGrowAlongTheMotion)
{
    b2DynamicTree tree;
    const int32_t id = tree.CreateProxy(MakeBox(0.0f, 0.0f, 1.0f, 1.0f), nullptr);
    // The fat box spans -0.1 to 1.1 on both axes. The new box reaches down to exactly y = -0.1, so
    // a shared border still counts as inside.
    EXPECT_FALSE(tree.MoveProxy(id, MakeBox(0.05f, -0.1f, 1.05f, 0.9f), b2Vec2(0.05f, -0.1f)));

    EXPECT_TRUE(tree.MoveProxy(id, MakeBox(0.5f, -0.5f, 1.5f, 0.5f), b2Vec2(0.5f, -0.5f)));
    const b2AABB& fat = tree.GetFatAABB(id);
    EXPECT_FLOAT_EQ(fat.lowerBound.x, 0.4f);
    // The margin gives 1.5 + 0.1 = 1.6, then twice the displacement, 2 * 0.5, is added on the side
    // the box moves towards. The trailing side gets the margin alone; in y the motion is negative,
    // so the lower bound grows instead.
    EXPECT_FLOAT_EQ(fat.upperBound.x, 1.6f + 1.0f);
    EXPECT_FLOAT_EQ(fat.lowerBound.y, -0.6f - 1.0f);
    EXPECT_FLOAT_EQ(fat.upperBound.y, 0.6f);
}

TEST(b2DynamicTreeTests, QueriesVisitTheSecondChildFirstReportTouchingBoxesAndStopOnFalse)
{
    b2DynamicTree tree;
    const int32_t first = tree.CreateProxy(MakeBox(0.0f, 0.0f, 1.0f, 1.0f), nullptr);
    const int32_t second = tree.CreateProxy(MakeBox(2.0f, 0.0f, 3.0f, 1.0f), nullptr);

    QueryCollector all;
    tree.Query(&all, MakeBox(-5.0f, -5.0f, 5.0f, 5.0f));
    EXPECT_EQ(all.ids, (std::vector<int32_t> {second, first}));

    QueryCollector stopped;
    stopped.stopAfter = 1;
    tree.Query(&stopped, MakeBox(-5.0f, -5.0f, 5.0f, 5.0f));
    EXPECT_EQ(stopped.ids, (std::vector<int32_t> {second}));

    // The first fat box ends at x = 1.1: a box starting there touches it.
    QueryCollector touching;
    // The second fat box starts at x = 1.9, beyond this query's end at 1.2, so only the first can
    // be found.
    tree.Query(&touching, MakeBox(1.1f, 0.0f, 1.2f, 0.5f));
    EXPECT_EQ(touching.ids, (std::vector<int32_t> {first}));
}

TEST(b2DynamicTreeTests, RayCastCallbacksStopOrClipTheRay)
{
    b2DynamicTree tree;
    // Three boxes along the x axis at 2, 5 and 8.
    for (int i = 0; i < 3; ++i)
        tree.CreateProxy(MakeBox(2.0f + 3.0f * i, -0.5f, 3.0f + 3.0f * i, 0.5f), Tag(i));
    // Off the ray's line: never reached.
    tree.CreateProxy(MakeBox(4.0f, 5.0f, 5.0f, 6.0f), Tag(3));

    struct Caster
    {
        const b2DynamicTree* tree;
        float answer; // -1: answer the box's own entry fraction
        std::vector<intptr_t> reached;
        float RayCastCallback(const b2RayCastInput& input, int32_t id)
        {
            reached.push_back(Untag(tree->GetUserData(id)));
            if (answer >= 0.0f)
                return answer;
            // Valid only for a ray along x that starts left of the boxes. The fat boxes begin at
            // 1.9, 4.9 and 7.9, so on this ray the answers are 0.19, 0.49 and 0.79.
            const float entry = (tree->GetFatAABB(id).lowerBound.x - input.p1.x) / (input.p2.x - input.p1.x);
            return entry;
        }
    };
    const b2RayCastInput input {b2Vec2(0.0f, 0.0f), b2Vec2(10.0f, 0.0f), 1.0f};

    Caster stopAtOnce {&tree, 0.0f, {}};
    tree.RayCast(&stopAtOnce, input);
    EXPECT_EQ(stopAtOnce.reached.size(), 1u);

    // A negative answer leaves the ray as it was: every box on the line is reached.
    struct Ignorer
    {
        std::vector<int32_t> reached;
        float RayCastCallback(const b2RayCastInput&, int32_t id)
        {
            reached.push_back(id);
            return -1.0f;
        }
    } ignorer;
    tree.RayCast(&ignorer, input);
    EXPECT_EQ(ignorer.reached.size(), 3u);

    // Clipping to each hit's fraction: once the nearest box is reported no farther box is.
    Caster clipping {&tree, -1.0f, {}};
    tree.RayCast(&clipping, input);
    ASSERT_FALSE(clipping.reached.empty());
    const intptr_t last = clipping.reached.back();
    // The visiting order is left open: 2, 1, 0 passes and so does 0 alone. After box 1 clips the
    // ray at 0.49 it ends at x = 4.9, short of box 2, so each later report must have a smaller
    // index.
    EXPECT_EQ(last, 0);
    for (size_t i = 1; i < clipping.reached.size(); ++i)
        EXPECT_LT(clipping.reached[i], clipping.reached[i - 1]);
}

TEST(b2BroadPhaseTests, PairsAreReportedOnceSmallerIdFirstAndNeverWithThemselves)
{
    b2BroadPhase broadPhase;
    const int32_t a = broadPhase.CreateProxy(MakeBox(0.0f, 0.0f, 1.0f, 1.0f), Tag(0));
    const int32_t b = broadPhase.CreateProxy(MakeBox(0.5f, 0.5f, 1.5f, 1.5f), Tag(1));
    broadPhase.CreateProxy(MakeBox(10.0f, 10.0f, 11.0f, 11.0f), Tag(2));
    // Creation alone queues a proxy, so the first update searches for all three.
    EXPECT_EQ(broadPhase.GetMoveCount(), 3);

    PairCollector collector;
    broadPhase.UpdatePairs(&collector);
    ASSERT_EQ(collector.pairs.size(), 1u);
    EXPECT_LT(a, b);
    EXPECT_EQ(collector.pairs[0], std::make_pair(intptr_t {0}, intptr_t {1}));
    EXPECT_EQ(broadPhase.GetMoveCount(), 0);
    EXPECT_TRUE(broadPhase.TestOverlap(a, b));

    // Nothing moved: no pairs. A touch searches again.
    PairCollector quiet;
    broadPhase.UpdatePairs(&quiet);
    EXPECT_TRUE(quiet.pairs.empty());
    // Only b is queued, yet its pair with a is reported again: an update does not leave out pairs
    // that earlier updates reported.
    broadPhase.TouchProxy(b);
    PairCollector touched;
    broadPhase.UpdatePairs(&touched);
    EXPECT_EQ(touched.pairs.size(), 1u);
}

TEST(b2BroadPhaseTests, SmallMovesAreNotBufferedAndAProxyDestroyedAfterMovingGivesNoPair)
{
    b2BroadPhase broadPhase;
    const int32_t a = broadPhase.CreateProxy(MakeBox(0.0f, 0.0f, 1.0f, 1.0f), Tag(0));
    const int32_t b = broadPhase.CreateProxy(MakeBox(5.0f, 0.0f, 6.0f, 1.0f), Tag(1));
    PairCollector initial;
    // Empties the queue filled by the two creations, so the move counts below reflect the moves
    // alone.
    broadPhase.UpdatePairs(&initial);
    EXPECT_TRUE(initial.pairs.empty());

    broadPhase.MoveProxy(a, MakeBox(0.05f, 0.0f, 1.05f, 1.0f), b2Vec2(0.05f, 0.0f));
    EXPECT_EQ(broadPhase.GetMoveCount(), 0);

    // b moves onto a, then goes away before the update.
    broadPhase.MoveProxy(b, MakeBox(0.5f, 0.0f, 1.5f, 1.0f), b2Vec2(-4.5f, 0.0f));
    EXPECT_EQ(broadPhase.GetMoveCount(), 1);
    // While alive, b would have paired with a, as their fat boxes now overlap. Destroying it must
    // also cancel its queued move, or the update would search for a proxy that no longer exists.
    broadPhase.DestroyProxy(b);
    EXPECT_EQ(broadPhase.GetProxyCount(), 1);
    PairCollector collector;
    broadPhase.UpdatePairs(&collector);
    EXPECT_TRUE(collector.pairs.empty());
}

TEST(b2BroadPhaseTests, ManyMovedProxiesGrowTheBuffersAndEachOverlapIsReportedOnce)
{
    b2BroadPhase broadPhase;
    // A row of 40 boxes each overlapping its neighbours: 39 pairs, each found by both of its
    // (moved) proxies.
    for (int i = 0; i < 40; ++i)
        broadPhase.CreateProxy(MakeBox(1.0f * i, 0.0f, 1.0f * i + 1.5f, 1.0f), Tag(i));
    PairCollector collector;
    broadPhase.UpdatePairs(&collector);
    // Fat box i spans i - 0.1 to i + 1.6 and box i + 2 starts at i + 1.9, so the margin adds no
    // pairs beyond direct neighbours.
    ASSERT_EQ(collector.pairs.size(), 39u);
    // The strict comparison checks two things at once: pairs come in ascending order, (0,1) before
    // (1,2), and no pair appears twice.
    for (size_t i = 1; i < collector.pairs.size(); ++i)
        EXPECT_LT(collector.pairs[i - 1], collector.pairs[i]);
}
