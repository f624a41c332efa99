/*
 * Checks skeleton pose operations on tiny hand-built rigs: lookup by id, index maps, creating and
 * copying poses, and conversion between local and global space. The conversion tests run an
 * operation from a Rig's distinct local transforms and compare the result with one composed by
 * hand or reached through the other representation, xforms against matrices. Chain functions take
 * a start node and a stop node and work on the nodes between them, both included, so several tests
 * also look at what lies outside the chain.
 */
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace animrt::math;

// A rig of the given parents and ids, with a local pose of distinct transforms (uniform scales, so
// that xforms and matrices compose alike) and a global pose.
struct Rig
{
    // Holds the skeleton, its nodes and ids. It stands before `skeleton` because members are
    // initialised in declaration order and that initialiser already allocates from it.
    animrt::memory::ChainedAllocator blobs;
    TrackingAllocator allocator;
    Skeleton* skeleton = blob::NewRecord<Skeleton>(blobs);
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;

    Rig(std::vector<int32_t> parents, std::vector<uint32_t> ids)
    {
        // The parents set the node count, so `ids` must hold at least as many entries.
        const uint32_t n = uint32_t(parents.size());
        SkeletonNode* nodes = blob::NewElements<SkeletonNode>(blobs, n);
        uint32_t* stored = blob::NewElements<uint32_t>(blobs, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            nodes[i] = {parents[i], -1};
            stored[i] = ids[i];
        }
        skeleton->m_NodeCount = n;
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(stored);
        local = CreateSkeletonPose(*skeleton, allocator);
        global = CreateSkeletonPose(*skeleton, allocator);
        // Node 2, for example, gets translation (2, 1, -1, 0), scale 1.2 on x, y and z, and its
        // own tilt, so mixing up two nodes changes the result.
        for (uint32_t i = 0; i < n; ++i)
            local->m_X.Get()[i] = {float4(float(i), 1, -0.5f * float(i), 0), quatNormalize(float4(0.1f * float(i), 0.2f, -0.1f, 1)),
                float4(1, 1, 1, 1) + float(i) * float4(0.1f, 0.1f, 0.1f, 0)};
    }
    // The poses must be destroyed before the count is read. Poses that a test makes with an
    // allocator of its own are not covered by this check.
    ~Rig()
    {
        DestroySkeletonPose(local, allocator);
        DestroySkeletonPose(global, allocator);
        EXPECT_EQ(allocator.LiveCount(), 0u);
    }
    xform* Local() { return local->m_X.Get(); }
    xform* Global() { return global->m_X.Get(); }
};

// Translations get a looser tolerance than rotations and scales, as rounding from the rotated and
// scaled offsets adds up in them along a chain.
void ExpectXformNear(const xform& a, const xform& b, const char* what)
{
    ExpectFloat4Near(a.t, b.t, what, 1e-4f);
    ExpectFloat4Near(a.q, b.q, what, 1e-5f);
    ExpectFloat4Near(a.s, b.s, what, 1e-5f);
}

void ExpectMatrixNear(const SkeletonMatrix& a, const SkeletonMatrix& b, const char* what)
{
    for (int c = 0; c < 4; ++c)
        ExpectFloat4Near(a.m_Columns[c], b.m_Columns[c], what, 1e-4f);
}

TEST(SkeletonPose, NodesAreFoundByIdAndMapsInvertWithTheLaterSourceWinning)
{
    // With no nodes the search has nothing to visit and must answer -1.
    Rig empty({}, {});
    EXPECT_EQ(FindSkeletonNode(*empty.skeleton, 7), -1);
    Rig destination({-1, 0, 1, 1}, {10, 20, 30, 20});
    EXPECT_EQ(FindSkeletonNode(*destination.skeleton, 20), 1); // the first of two
    EXPECT_EQ(FindSkeletonNode(*destination.skeleton, 99), -1);

    // Source nodes 0 and 2 carry id 30, which is destination node 2, and id 99 exists nowhere in
    // the destination, hence the map {2, -1, 2}.
    Rig source({-1, 0, 0}, {30, 99, 30});
    int32_t map[3];
    BuildSkeletonIndexMap(map, *source.skeleton, *destination.skeleton);
    EXPECT_EQ(std::vector<int32_t>(map, map + 3), (std::vector<int32_t> {2, -1, 2}));
    // The fill of 7 shows that destination nodes without a source are written as -1 and not left
    // alone. Nodes 0 and 2 of the source both claim destination 2, and the later one stays.
    int32_t inverted[4] = {7, 7, 7, 7};
    InvertSkeletonIndexMap(inverted, map, *source.skeleton, *destination.skeleton);
    EXPECT_EQ(std::vector<int32_t>(inverted, inverted + 4), (std::vector<int32_t> {-1, -1, 2, -1}));
}

TEST(SkeletonPose, PosesAreCreatedCopiedAndScattered)
{
    TrackingAllocator allocator;
    // A pose of zero nodes is still an object that has to be destroyed, but its transform pointer
    // is null.
    SkeletonPose* none = CreateSkeletonPose(0u, allocator);
    EXPECT_EQ(none->m_Count, 0u);
    EXPECT_TRUE(none->m_X.IsNull());
    DestroySkeletonPose(none, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);

    SkeletonPose* ten = CreateSkeletonPose(10u, allocator);
    SkeletonPose* seven = CreateSkeletonPose(7u, allocator);
    EXPECT_EQ(ten->m_X.Get()[9], xform());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ten->m_X.Get()) % 16, 0u);
    // The value in slot i is i + 1, so a copied number tells which slot it came from.
    for (uint32_t i = 0; i < 10; ++i)
        ten->m_X.Get()[i].t.x = float(i + 1);
    // The counts differ, so the copy must stop at the destination's last slot, 6, which receives
    // 7.
    CopySkeletonPose(*ten, *seven);
    EXPECT_EQ(seven->m_X.Get()[6].t.x, 7.0f);
    // Source i goes to slot indices[i]: value 1 from slot 0 lands in slot 5, and value 2 from slot
    // 1 lands in slot 0.
    const int32_t indices[2] = {5, 0};
    ScatterSkeletonPose(*ten, *seven, 2, indices);
    EXPECT_EQ(seven->m_X.Get()[5].t.x, 1.0f);
    EXPECT_EQ(seven->m_X.Get()[0].t.x, 2.0f);

    SkeletonMatrixPose* matrices = CreateSkeletonMatrixPose(3u, allocator);
    // New matrices start as identity, with a translation column whose w is 0, not 1.
    EXPECT_EQ(matrices->m_X.Get()[2].m_Columns[0], float4(1, 0, 0, 0));
    EXPECT_EQ(matrices->m_X.Get()[2].m_Columns[3], float4(0, 0, 0, 0));
    // `indices + 1` is the list {0}, so source 0 is turned into a matrix at slot 0 and its x of 1
    // appears in the translation column.
    ScatterSkeletonMatrices(*ten, *matrices, 1, indices + 1);
    EXPECT_EQ(matrices->m_X.Get()[0].m_Columns[3].x, 1.0f);
    for (SkeletonPose* pose : {ten, seven})
        DestroySkeletonPose(pose, allocator);
    DestroySkeletonPose(matrices, allocator);
    // Destroying null is allowed. The cast picks the overload, since a bare nullptr would fit
    // neither pose type better.
    DestroySkeletonPose(static_cast<SkeletonPose*>(nullptr), allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(SkeletonPose, LocalAndGlobalPosesConvertBothWaysAsXformsAndMatrices)
{
    // 0 <- 1 <- 2 <- 3, and 4 on 1.
    Rig rig({-1, 0, 1, 2, 1}, {1, 2, 3, 4, 5});
    ComputeGlobalPose(*rig.skeleton, *rig.local, *rig.global);
    ExpectXformNear(rig.Global()[0], rig.Local()[0], "root copied");
    // Folds nodes 1, 2 and 3 onto the root by hand: the child's offset is scaled, then rotated,
    // then added to the parent's translation. Multiplying the scales like this matches matrix
    // composition because they are uniform.
    const xform expected = [&] {
        xform parent = rig.Local()[0];
        for (int i : {1, 2, 3})
        {
            const xform& child = rig.Local()[i];
            parent = {parent.t + quatRotate(parent.q, mul(parent.s, child.t)), quatNormalize(quatMul(parent.q, child.q)),
                mul(parent.s, child.s)};
        }
        return parent;
    }();
    ExpectXformNear(rig.Global()[3], expected, "leaf");

    // Matrices of the locals composed give the matrices of the globals.
    TrackingAllocator allocator;
    SkeletonMatrixPose* localMatrices = CreateSkeletonMatrixPose(*rig.skeleton, allocator);
    SkeletonMatrixPose* globalMatrices = CreateSkeletonMatrixPose(*rig.skeleton, allocator);
    SkeletonPoseToMatrices(*rig.local, *localMatrices);
    ComputeGlobalMatrixPose(*rig.skeleton, *localMatrices, *globalMatrices);
    for (uint32_t i = 0; i < 5; ++i)
        ExpectMatrixNear(globalMatrices->m_X.Get()[i], XformToMatrix(rig.Global()[i]), "matrix global");

    // And back: the local chain from the leaf up to node 1.
    SkeletonPose* back = CreateSkeletonPose(*rig.skeleton, allocator);
    // Node 1's local transform needs the global of node 0, which is read from the global pose
    // although node 0 itself is not written.
    ComputeLocalChain(*rig.skeleton, *rig.global, *back, 3, 1);
    for (int i : {1, 2, 3})
        ExpectXformNear(back->m_X.Get()[i], rig.Local()[i], "local chain");
    EXPECT_EQ(back->m_X.Get()[0], xform()); // above the stop node: untouched
    SkeletonMatrixPose* backMatrices = CreateSkeletonMatrixPose(*rig.skeleton, allocator);
    // This chain runs 4, 1, 0 and reaches the root, which has no parent to be relative to, so its
    // global matrix is its local one.
    ComputeLocalMatrixChain(*rig.skeleton, *globalMatrices, *backMatrices, 4, 0);
    ExpectMatrixNear(backMatrices->m_X.Get()[4], localMatrices->m_X.Get()[4], "local matrix");
    ExpectMatrixNear(backMatrices->m_X.Get()[0], globalMatrices->m_X.Get()[0], "root copied");

    SkeletonPose* rotations = CreateSkeletonPose(*rig.skeleton, allocator);
    ComputeGlobalRotations(*rig.skeleton, *rig.local, *rotations, 3, 0);
    ExpectFloat4Near(rotations->m_X.Get()[3].q, rig.Global()[3].q, "global rotation");
    // The translation is still the zero of a new pose, as this function writes rotations alone.
    EXPECT_EQ(rotations->m_X.Get()[3].t, float4());
    // Reuses the pose that now holds global rotations, so node 2, in the middle of the chain, must
    // be overwritten with its local one.
    ComputeLocalRotations(*rig.skeleton, *rig.global, *rotations, 3, 0);
    ExpectFloat4Near(rotations->m_X.Get()[2].q, rig.Local()[2].q, "local rotation");
    for (SkeletonPose* pose : {back, rotations})
        DestroySkeletonPose(pose, allocator);
    for (SkeletonMatrixPose* pose : {localMatrices, globalMatrices, backMatrices})
        DestroySkeletonPose(pose, allocator);
}

TEST(SkeletonPose, AChainStoppingAtItsNodeRecomputesOnlyThatNode)
{
    Rig rig({-1, 0, 1, 2}, {1, 2, 3, 4});
    // With no rotation and unit scale in the parent, node 2's global translation is a plain sum:
    // (9, 9, 9) + (2, 1, -1) = (11, 10, 8).
    const xform marker {float4(9, 9, 9, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1)};
    for (uint32_t i = 0; i < 4; ++i)
        rig.Global()[i] = marker;
    // Start and stop are the same node. Its parent's global is used as found, stale or not, and
    // child 3 is not refreshed, so callers must bring both up to date themselves.
    ComputeGlobalChain(*rig.skeleton, *rig.local, *rig.global, 2, 2);
    EXPECT_EQ(rig.Global()[1], marker);
    EXPECT_EQ(rig.Global()[3], marker);
    ExpectFloat4Near(rig.Global()[2].t, marker.t + rig.Local()[2].t, "from the parent's existing global");

    // A whole chain from the root.
    ComputeGlobalChain(*rig.skeleton, *rig.local, *rig.global, 3, 0);
    // Copied by value, because the whole-pose computation next writes into the same buffer.
    const xform leaf = rig.Global()[3];
    ComputeGlobalPose(*rig.skeleton, *rig.local, *rig.global);
    ExpectXformNear(leaf, rig.Global()[3], "chain equals whole pose");
}

TEST(SkeletonPose, ASingularParentMatrixInvertsAsIdentity)
{
    Rig rig({-1, 0}, {1, 2});
    TrackingAllocator allocator;
    SkeletonMatrixPose* global = CreateSkeletonMatrixPose(*rig.skeleton, allocator);
    SkeletonMatrixPose* local = CreateSkeletonMatrixPose(*rig.skeleton, allocator);
    SkeletonMatrix& parent = global->m_X.Get()[0];
    // A zero column makes the determinant zero, so this parent has no inverse to multiply with.
    parent.m_Columns[1] = float4(); // a zero scale column
    parent.m_Columns[3] = float4(1, 2, 3, 0);
    SkeletonMatrix& child = global->m_X.Get()[1];
    child = XformToMatrix(rig.Local()[1]);
    child.m_Columns[3] = float4(4, 4, 4, 0);
    // With identity standing in for the inverse, the child's axes pass through unchanged and the
    // translation is just a difference: (4, 4, 4) - (1, 2, 3) = (3, 2, 1).
    ComputeLocalMatrixChain(*rig.skeleton, *global, *local, 1, 1);
    const SkeletonMatrix& result = local->m_X.Get()[1];
    for (int c = 0; c < 3; ++c)
        ExpectFloat4Near(result.m_Columns[c], child.m_Columns[c], "the child's own columns");
    ExpectFloat4Near(result.m_Columns[3], float4(3, 2, 1, 0), "relative to the parent's translation");
    DestroySkeletonPose(global, allocator);
    DestroySkeletonPose(local, allocator);
}
} // namespace
