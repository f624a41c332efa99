/*
 * Checks the pose of a transform: local setters, the messages they send, the cached world matrix,
 * and the getters that compute world values. Three kinds of write are compared. Plain setters
 * notify at once, deferred and silent ones leave changes pending, and FlushPendingTransformChanges
 * on an ancestor later sends those and drops stale matrices. Messages carry a bit mask: 1, 2 and 8
 * appear for position, rotation and scale, and 256 is added for a descendant that only hears
 * through its ancestor. World results are checked against matrices multiplied independently or
 * against poses simple enough to add by hand.
 */
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Base of both fixtures in use here. The three pointers stay null until MakeListeningChain runs,
// so a test that uses them has to call it first.
class TransformTest : public HierarchyTest
{
protected:
    // Root R, child C, grandchild G, each with a listening probe; nothing pending.
    void MakeListeningChain()
    {
        root = &MakeTransform("R");
        child = &MakeTransform("C", root);
        grandchild = &MakeTransform("G", child);
        // Probes are added once the whole chain stands, and the clear afterwards removes whatever
        // building it reported.
        for (Transform* t : {root, child, grandchild})
            AddProbe(t->GetGameObject());
        ClearEvents();
    }

    Transform* root = nullptr;
    Transform* child = nullptr;
    Transform* grandchild = nullptr;
};

// The tolerance is absolute and applies to each of the 16 elements, so it has to suit the size of
// the translations as well as the rotation part.
void ExpectNear(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

TEST_F(TransformTest, ScaleClassification)
{
    // A scale within a small tolerance of one is 0, an equal scale is 1 and an unequal one is 2.
    // An odd number of negative axes gives 6, even for (-2, -2, -2), whose axes are equal. With
    // two negative axes the mirrors cancel, so (-1, -2, 3) is 2. Zero on all axes still counts as
    // equal.
    const struct
    {
        Vector3f scale;
        int type;
    } cases[] = {
        {{1.00005f, 1, 1}, 0},
        {{1, 1, 1}, 0},
        {{2, 2, 2}, 1},
        {{-2, -2, -2}, 6},
        {{-1, -1, -1}, 6},
        {{1, 2, 3}, 2},
        {{-1, 2, 3}, 6},
        {{-1, -2, 3}, 2},
        {{0, 0, 0}, 1},
    };
    Transform& transform = MakeTransform("Scaled");
    for (const auto& c : cases)
    {
        transform.SetLocalScale(c.scale);
        EXPECT_EQ(transform.GetLocalTransformType(), c.type) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST_F(TransformTest, WorldTypeCountsMirrorsAlongTheChain)
{
    Transform& mirroredFather = MakeTransform("MirroredFather");
    mirroredFather.SetLocalScale(Vector3f(-1, 1, 1));
    Transform& mirroredChild = MakeTransform("MirroredChild", &mirroredFather);
    mirroredChild.SetLocalScale(Vector3f(-1, 1, 1));
    Matrix4x4f matrix;
    // The world type is put together from the local types along the chain, not measured from the
    // product: the two scales multiply to exactly one, yet the result stays non-uniform. Only the
    // mirror part cancels, turning 6 and 6 into 2.
    EXPECT_EQ(mirroredChild.CalculateTransformMatrix(matrix), kNonUniformScaleTransform) << "two mirrors cancel";
    EXPECT_EQ(mirroredFather.CalculateTransformMatrix(matrix), 6);

    Transform& uniformFather = MakeTransform("UniformFather");
    uniformFather.SetLocalScale(Vector3f(2, 2, 2));
    Transform& child = MakeTransform("Child", &uniformFather);
    child.SetLocalScale(Vector3f(-1, 1, 1));
    // The father contributes 1 and the child 6. Simply joining the bits would give 7, so the
    // uniform bit has to be dropped.
    EXPECT_EQ(child.CalculateTransformMatrix(matrix), 6) << "the uniform bit gives way to the non-uniform one";
    EXPECT_EQ(uniformFather.CalculateTransformMatrix(matrix), kUniformScaleTransform);
}

TEST_F(TransformTest, SettersNotifyTheTransformAndTellDescendantsThroughTheirAncestor)
{
    MakeListeningChain();
    root->SetLocalPosition(root->GetLocalPosition());
    EXPECT_EQ(EventsWith("OnTransformChanged"), "") << "an unchanged value sends nothing";

    root->SetLocalPosition(Vector3f(1, 0, 0));
    EXPECT_EQ(
        EventsWith("OnTransformChanged"), "R:OnTransformChanged:1 C:OnTransformChanged:257 G:OnTransformChanged:257");

    ClearEvents();
    // A scale setter reports 11, which is 8 + 2 + 1, and not just the 8 for scale. The grandchild
    // receives the same with 256 added, 267.
    child->SetLocalScale(Vector3f(2, 1, 1));
    EXPECT_EQ(EventsWith("OnTransformChanged"), "C:OnTransformChanged:11 G:OnTransformChanged:267");

    ClearEvents();
    // The input has length sqrt(2), so z becomes 0.7071 once normalised. The child reports 2, but
    // G gets 259, which is 256 + 2 + 1, because turning an ancestor also moves what hangs below
    // it.
    child->SetLocalRotation(Quaternionf(0, 0, 1, 1));
    EXPECT_EQ(EventsWith("OnTransformChanged"), "C:OnTransformChanged:2 G:OnTransformChanged:259");
    EXPECT_NEAR(child->GetLocalRotation().z, std::sqrt(0.5f), 1e-6f) << "normalised";

    // Re-normalising an already normalised rotation may move its last bit; the identity stays put.
    child->SetLocalRotation(Quaternionf::identity);
    ClearEvents();
    child->SetLocalTRS(child->GetLocalPosition(), Quaternionf::identity, child->GetLocalScale());
    EXPECT_EQ(EventsWith("OnTransformChanged"), "");
    // Setting all three together reports in coarse steps: a new position alone gives 3, so the
    // rotation bit is sent although the rotation is the same. Once the scale differs too, the
    // value is 11.
    child->SetLocalTRS(Vector3f(0, 5, 0), child->GetLocalRotation(), child->GetLocalScale());
    EXPECT_EQ(EventsWith("OnTransformChanged"), "C:OnTransformChanged:3 G:OnTransformChanged:259");
    ClearEvents();
    child->SetLocalTRS(Vector3f(0, 5, 0), child->GetLocalRotation(), Vector3f(3, 3, 3));
    EXPECT_EQ(EventsWith("OnTransformChanged"), "C:OnTransformChanged:11 G:OnTransformChanged:267");
    EXPECT_EQ(child->GetLocalTransformType(), kUniformScaleTransform);

    ClearEvents();
    child->Reset();
    EXPECT_EQ(EventsWith("OnTransformChanged"), "C:OnTransformChanged:11 G:OnTransformChanged:267");
    EXPECT_EQ(child->GetLocalScale(), Vector3f::one);
}

TEST_F(TransformTest, DeferredChangesAreSentOnceByAFlush)
{
    MakeListeningChain();
    // Two levels are changed before one flush from the root, so the flush has to merge a child's
    // own pending change with the one coming down from above.
    root->SetLocalPositionDeferred(Vector3f(0, 1, 0));
    child->SetLocalRotationDeferred(Quaternionf(0, 1, 0, 0));
    EXPECT_EQ(EventsWith("OnTransformChanged"), "");
    EXPECT_EQ(root->GetPendingChanges(), kPositionChanged);

    // C reports 3: its own rotation, 2, joined by 1 for the root's move, without the 256 since it
    // changed itself. G changed nothing and gets 256 + 3. Each hears once, although two levels
    // above G were written.
    root->FlushPendingTransformChanges();
    EXPECT_EQ(
        EventsWith("OnTransformChanged"), "R:OnTransformChanged:1 C:OnTransformChanged:3 G:OnTransformChanged:259");
    EXPECT_EQ(root->GetPendingChanges(), 0);
    EXPECT_EQ(child->GetPendingChanges(), 0);

    // Changes within a squared distance of 1e-10 are no changes; -q is the same rotation as q.
    child->SetLocalPositionDeferred(child->GetLocalPosition() + Vector3f(1e-6f, 0, 0));
    child->SetLocalRotationDeferred(-child->GetLocalRotation());
    // The offset of 5e-6 squares to 2.5e-11, still below the limit of 1e-10, and the position
    // offset of 1e-6 squares to 1e-12.
    child->SetLocalScaleDeferred(child->GetLocalScale() + Vector3f(0, 0, 5e-6f));
    EXPECT_EQ(child->GetPendingChanges(), 0);
    // The scale class is updated with the write itself; only the message waits for a flush.
    child->SetLocalScaleDeferred(Vector3f(1, 2, 1));
    EXPECT_EQ(child->GetPendingChanges(), kScaleChanged);
    EXPECT_EQ(child->GetLocalTransformType(), kNonUniformScaleTransform);
}

// A chain deeper than the matrix stack, with a pose per level that differs a little.
class DeepChainTest : public TransformTest
{
protected:
    // The poses depend on the level number alone, so two chains of equal depth have equal world
    // matrices. The remainders mix the cases: every sixth level has an unequal scale, the one
    // halfway between has an equal scale, and the others have none.
    std::vector<Transform*> MakeChain(int depth)
    {
        std::vector<Transform*> chain;
        for (int i = 0; i < depth; ++i)
        {
            Transform& t = MakeTransform("Link", chain.empty() ? nullptr : chain.back());
            t.SetLocalPosition(Vector3f(0.1f * float(i % 7), 0.5f, -0.05f * float(i % 3)));
            t.SetLocalRotation(AxisAngleToQuaternion(Normalize(Vector3f(1, float(i % 5), 2)), 0.05f * float(i % 4)));
            t.SetLocalScale(
                i % 6 == 0 ? Vector3f(1.01f, 1, 0.99f) : (i % 6 == 3 ? Vector3f(1.02f, 1.02f, 1.02f) : Vector3f::one));
            chain.push_back(&t);
        }
        return chain;
    }

    // The reference result, multiplied from the root down without touching any matrix cache. A
    // count of n covers levels 0 to n - 1, so the world matrix of level i needs i + 1.
    static Matrix4x4f ProductOfLocals(const std::vector<Transform*>& chain, size_t count)
    {
        Matrix4x4f product;
        product.SetIdentity();
        Matrix4x4f local;
        Matrix4x4f next;
        for (size_t i = 0; i < count; ++i)
        {
            local.SetTRS(chain[i]->GetLocalPosition(), chain[i]->GetLocalRotation(), chain[i]->GetLocalScale());
            // The product goes into a third matrix so that neither input is overwritten while it
            // is still being read.
            MultiplyMatrices4x4(product, local, next);
            product = next;
        }
        return product;
    }
};

TEST_F(DeepChainTest, WorldMatrixIsTheSameWhateverTheQueryOrder)
{
    const std::vector<Transform*> deepFirst = MakeChain(40);
    const std::vector<Transform*> middleFirst = MakeChain(40);
    const Matrix4x4f expected = ProductOfLocals(deepFirst, 40);

    // 40 dirty levels: the stack of 31 and the slow path for the rest.
    const Matrix4x4f a = deepFirst.back()->GetLocalToWorldMatrix();
    // Fills the caches of levels 0 to 19, leaving 20 dirty levels below. The leaf's query then
    // starts from a valid ancestor and fits the stack, where the first chain overflowed it.
    middleFirst[19]->GetLocalToWorldMatrix();
    const Matrix4x4f b = middleFirst.back()->GetLocalToWorldMatrix();
    ExpectNear(a, expected, 1e-4f);
    ExpectNear(b, expected, 1e-4f);
    for (size_t i = 0; i < deepFirst.size(); ++i)
    {
        // Asking only for level 19 and the leaf must have left a valid cache on every level
        // between and above.
        EXPECT_TRUE(middleFirst[i]->IsMatrixCacheValid()) << i;
        ExpectNear(deepFirst[i]->GetLocalToWorldMatrix(), ProductOfLocals(deepFirst, i + 1), 1e-4f);
    }
    EXPECT_EQ(deepFirst.back()->CalculateTransformMatrix(*const_cast<Matrix4x4f*>(&a)), kNonUniformScaleTransform);
}

TEST_F(DeepChainTest, MovingTheRootMovesEveryDescendant)
{
    const std::vector<Transform*> chain = MakeChain(40);
    std::vector<Vector3f> before;
    // Reading these matrices also fills the caches; without that, finding them invalid after the
    // move would prove nothing.
    for (Transform* t : chain)
        before.push_back(t->GetLocalToWorldMatrix().GetPosition());

    // The root has no father, so its position is in world space and a shift of 10 reaches every
    // level unchanged, whatever the rotations and scales below it.
    chain.front()->SetLocalPosition(chain.front()->GetLocalPosition() + Vector3f(10, 0, 0));
    // Has to run from the root down. A query validates the caches of the levels above, so starting
    // at the leaf would make the later checks for an invalid cache fail.
    for (size_t i = 0; i < chain.size(); ++i)
    {
        EXPECT_FALSE(chain[i]->IsMatrixCacheValid()) << i;
        const Vector3f moved = chain[i]->GetLocalToWorldMatrix().GetPosition();
        ExpectNear(moved, before[i] + Vector3f(10, 0, 0), 1e-3f);
        ExpectNear(moved, chain[i]->GetPosition(), 1e-3f);
    }
}

// An unchanged father's flush settles its animated leaves: a quiet one's stale matrix is dropped,
// a listening one still hears of its change.
TEST_F(TransformTest, AFlushFromAnUnchangedFatherSettlesItsChangedLeaves)
{
    Transform& father = MakeTransform("F");
    father.SetLocalPosition(Vector3f(1, 0, 0));
    Transform& quiet = MakeTransform("Q", &father);
    Transform& listening = MakeTransform("L", &father);
    AddProbe(listening.GetGameObject());
    father.FlushPendingTransformChanges();
    // Both matrices are cached here on purpose, so the silent writes that follow leave them stale.
    for (Transform* leaf : {&quiet, &listening})
        ExpectNear(leaf->GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 0, 0));
    ClearEvents();

    quiet.SetLocalPositionSilently(Vector3f(0, 2, 0));
    listening.SetLocalRotationSilently(Quaternionf(0, 0, 1, 0));
    listening.SetLocalPositionSilently(Vector3f(0, 0, 3));
    ASSERT_EQ(father.GetPendingChanges(), 0);
    // The father has nothing pending, so the flush must look at the children anyway. L's silent
    // rotation and position arrive as one message, 2 + 1. Q has no probe, so its cleared pending
    // bits and the new matrix are the only evidence that it was settled.
    father.FlushPendingTransformChanges();
    EXPECT_EQ(EventsWith("OnTransformChanged"), "L:OnTransformChanged:3");
    for (Transform* leaf : {&quiet, &listening})
        EXPECT_EQ(leaf->GetPendingChanges(), 0);
    ExpectNear(quiet.GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 2, 0));
    ExpectNear(listening.GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 0, 3));
}

// A caller that has just written the children skips asking for their lines; what the flush does
// must not depend on it.
TEST_F(TransformTest, AFlushWithWarmChildrenSettlesTheSameAsACold)
{
    for (const bool warm : {false, true})
    {
        SCOPED_TRACE(warm ? "warm" : "cold");
        // Each pass builds its own tree, so the second doesn't start from poses the first has
        // already settled.
        Transform& father = MakeTransform("F");
        Transform& quiet = MakeTransform("Q", &father);
        Transform& listening = MakeTransform("L", &father);
        Transform& inner = MakeTransform("I", &father);
        Transform& grandchild = MakeTransform("G", &inner);
        AddProbe(listening.GetGameObject());
        AddProbe(grandchild.GetGameObject());
        father.SetLocalPosition(Vector3f(1, 0, 0));
        father.FlushPendingTransformChanges(warm);
        ClearEvents();

        quiet.SetLocalPositionSilently(Vector3f(0, 2, 0));
        listening.SetLocalScaleSilently(Vector3f(2, 2, 2));
        grandchild.SetLocalPositionSilently(Vector3f(0, 0, 4));
        ASSERT_EQ(father.GetPendingChanges(), 0);
        father.FlushPendingTransformChanges(warm);
        // L reports 8, only the bit that was pending, where the notifying scale setter would send
        // 11. G is reached through I, which has no change of its own, so the flush can't stop at
        // an unchanged child.
        EXPECT_EQ(EventsWith("OnTransformChanged"), "L:OnTransformChanged:8 G:OnTransformChanged:1");
        for (Transform* t : {&quiet, &listening, &inner, &grandchild})
            EXPECT_EQ(t->GetPendingChanges(), 0);
        ExpectNear(quiet.GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 2, 0));
        ExpectNear(grandchild.GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 0, 4));
        ClearEvents();
    }
}

// A listener met part-way through a flush may give its father more children; the rest of the
// flush must walk the children as they are then, not an array that has since moved.
TEST_F(TransformTest, AFlushFollowsChildrenThatAListenerAdds)
{
    Transform& father = MakeTransform("F");
    Transform& listening = MakeTransform("L", &father);
    Transform& quiet = MakeTransform("Q", &father);
    // Stays false while the father is placed, because that move already reaches the listener and
    // would add the children too early.
    bool grow = false;
    AddProbe(listening.GetGameObject()).onTransformChanged = [&](ProbeComponent&)
    {
        // Enough to outgrow the array's storage.
        for (int i = 0; grow && i < 64; ++i)
            MakeTransform("A", &father);
    };
    father.SetLocalPosition(Vector3f(1, 0, 0));
    ClearEvents();

    grow = true;
    // L comes before Q in the child list, so the 64 additions happen while Q is still waiting to
    // be visited.
    listening.SetLocalPositionSilently(Vector3f(0, 1, 0));
    quiet.SetLocalPositionSilently(Vector3f(0, 3, 0));
    father.FlushPendingTransformChanges(true);
    EXPECT_EQ(EventsWith("OnTransformChanged"), "L:OnTransformChanged:1");
    // The first two children plus 64. A second call of the listener would have added another 64.
    EXPECT_EQ(father.GetChildrenCount(), 66);
    EXPECT_EQ(quiet.GetPendingChanges(), 0);
    ExpectNear(quiet.GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 3, 0));
}

TEST_F(TransformTest, PoseGettersWalkTheChainAndIgnoreTheMatrixCache)
{
    Transform& father = MakeTransform("Father");
    father.SetLocalPosition(Vector3f(1, 2, 3));
    Transform& child = MakeTransform("Child", &father);
    child.SetLocalPosition(Vector3f(0, 1, 0));
    const Matrix4x4f cached = child.GetLocalToWorldMatrix();

    // A deferred write leaves the cache as it was; the getters see the new pose at once.
    father.SetLocalPositionDeferred(Vector3f(5, 5, 5));
    ExpectNear(child.GetPosition(), Vector3f(5, 6, 5));
    // The matrix still gives the old (1, 3, 3), while the getter one line above adds the father's
    // new (5, 5, 5) to the child's (0, 1, 0). They agree again only after the flush.
    ExpectNear(child.GetLocalToWorldMatrix().GetPosition(), cached.GetPosition());
    father.FlushPendingTransformChanges();
    ExpectNear(child.GetLocalToWorldMatrix().GetPosition(), Vector3f(5, 6, 5));
}

TEST_F(TransformTest, WorldQueriesAgreeWithTheMatrices)
{
    Transform& father = MakeTransform("Father");
    father.SetLocalPosition(Vector3f(1, -2, 3));
    father.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.7f));
    // An unequal scale above a rotated child is the hard case: the combined matrix is skewed, so
    // the point functions are compared with the matrix itself rather than with a simple position,
    // rotation and scale.
    father.SetLocalScale(Vector3f(2, 3, 0.5f));
    Transform& child = MakeTransform("Child", &father);
    child.SetLocalPosition(Vector3f(0.5f, 1, -1));
    child.SetLocalRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), -0.3f));
    child.SetLocalScale(Vector3f(1.5f, 1.5f, 1.5f));

    const Matrix4x4f localToWorld = child.GetLocalToWorldMatrix();
    const Vector3f point(0.3f, -0.2f, 0.9f);
    ExpectNear(child.TransformPoint(point), localToWorld.MultiplyPoint3(point));
    ExpectNear(child.InverseTransformPoint(child.TransformPoint(point)), point);
    ExpectNear(child.GetWorldToLocalMatrix().MultiplyPoint3(localToWorld.MultiplyPoint3(point)), point);
    ExpectNear(child.GetPosition(), localToWorld.GetPosition());

    Vector3f position;
    Quaternionf rotation;
    child.GetPositionAndRotation(position, rotation);
    ExpectNear(position, child.GetPosition());
    ExpectNear(child.TransformDirection(Vector3f::zAxis), RotateVectorByQuat(child.GetRotation(), Vector3f::zAxis));
    ExpectNear(
        child.GetWorldToLocalMatrixNoScale().MultiplyPoint3(child.GetLocalToWorldMatrixNoScale().MultiplyPoint3(point)),
        point);

    // Moving in world space lands where asked, whatever the father does.
    child.SetPositionAndRotation(Vector3f(4, 4, 4), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.25f));
    ExpectNear(child.GetPosition(), Vector3f(4, 4, 4));
    const Quaternionf world = child.GetRotation();
    const Quaternionf wanted = AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.25f);
    EXPECT_NEAR(std::fabs(Dot(world, wanted)), 1.0f, 1e-5f);
    // Setting the position alone has to convert through the father's rotation and unequal scale as
    // well, so the target differs from the one before on every axis.
    child.SetPosition(Vector3f(-1, 0, 2));
    ExpectNear(child.GetPosition(), Vector3f(-1, 0, 2));
}

TEST_F(TransformTest, DegenerateScalesAndRotationsAreAbsorbed)
{
    Transform& flat = MakeTransform("Flat");
    // A scale of 0 has no inverse. The flat axis is answered with 0 instead of a division by zero,
    // and the others pass through, so y stays 4.
    flat.SetLocalScale(Vector3f(0, 1, 1));
    const Vector3f local = flat.InverseTransformPoint(Vector3f(3, 4, 5));
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 4.0f);
    EXPECT_TRUE(std::isfinite(flat.GetWorldToLocalMatrix()[0]));

    // Too short to be normalised in a meaningful way, so the setter stores the identity instead of
    // dividing by a length near zero.
    flat.SetLocalRotation(Quaternionf(0, 0, 0, 1e-7f));
    EXPECT_EQ(flat.GetLocalRotation(), Quaternionf::identity);
}

TEST_F(TransformTest, EulerAnglesAreCorrectedOnceIntoTheUsualRange)
{
    Transform& transform = MakeTransform("Euler");
    ExpectNear(transform.GetLocalEulerAngles(kOrderZXY), Vector3f::zero, 1e-6f);

    // A tiny negative angle is kept as it is, about -0.003 degrees, so noise around zero doesn't
    // jump to nearly 360.
    transform.SetLocalRotationRaw(AxisAngleToQuaternion(Vector3f::xAxis, -0.00005f));
    EXPECT_NEAR(transform.GetLocalEulerAngles(kOrderZXY).x, -0.00005f * 57.295776f, 1e-4f);
    // Large enough to be wrapped: -0.001 radians becomes 2 pi - 0.001, which is 6.2821855, or
    // about 359.94 degrees. The factor 57.295776 converts radians to degrees.
    transform.SetLocalRotationRaw(AxisAngleToQuaternion(Vector3f::xAxis, -0.001f));
    EXPECT_NEAR(transform.GetLocalEulerAngles(kOrderZXY).x, 6.2821855f * 57.295776f, 2e-3f);

    transform.SetLocalEulerAngles(Vector3f(10, 20, 30), kOrderZXY);
    ExpectNear(transform.GetLocalEulerAngles(kOrderZXY), Vector3f(10, 20, 30), 1e-3f);
}

TEST_F(TransformTest, WorldRotationAndScaleIsReproducedSilently)
{
    Transform& father = MakeTransform("Father");
    father.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f));
    father.SetLocalScale(Vector3f(2, 2, 2));
    Transform& child = MakeTransform("Child", &father);
    child.SetLocalScale(Vector3f(3, 1, 0.5f));
    // With an unrotated child under an equal scale of 2, the axes simply multiply: (3, 1, 0.5)
    // becomes (6, 2, 1).
    ExpectNear(child.GetLossyScale(), Vector3f(6, 2, 1));

    Matrix3x3f target;
    target.SetScale(Vector3f(4, 4, 4));
    ClearEvents();
    child.SetRotationSilently(Quaternionf::identity);
    child.SetWorldRotationAndScaleSilently(target);
    // The target scale of 4 divided by the father's 2. The target has no rotation, so the child
    // also has to undo the father's turn of 0.5 radians. The scale class follows the new scale,
    // from unequal to uniform.
    ExpectNear(child.GetLocalScale(), Vector3f(2, 2, 2));
    EXPECT_EQ(child.GetLocalTransformType(), kUniformScaleTransform);
    EXPECT_EQ(JoinedEvents(), "");
}
} // namespace
