/*
 * Drives the 2D physics manager through whole steps and frames and checks what reaches the
 * Transforms and the solver bodies. A test builds its objects with the fixture's MakeGameObject
 * and Add, lets time pass with Step, Frame or the manager's own fixed update, and compares
 * Transform poses with the bodies behind them. World, manager and settings come from shared
 * accessors, so a new gravity setting is followed by SetWorldGravity or ResetEmptyPhysics2DWorld
 * to carry it into the world. The ignored-pair tests work on the set directly and need no step.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Player/PlayerLoopHooks.h"

#include <cmath>
#include <limits>

TEST_F(Physics2DTest, ContextPublishesTheManagerAndInstallsBothHooks)
{
    ASSERT_NE(GetPhysics2DManager(), nullptr);
    EXPECT_NE(GetPlayerLoopHooks().Physics2DFixedUpdate, nullptr);
    EXPECT_NE(GetPlayerLoopHooks().Physics2DInterpolation, nullptr);
    const dynamic_array<int>& colliders = GetPhysics2DManager()->GetColliderClassIDs();
    EXPECT_EQ(colliders.size(), 2u);

    // This test has made no body, so the hooks only have to run through and return.
    GetPlayerLoopHooks().Physics2DFixedUpdate();
    GetPlayerLoopHooks().Physics2DInterpolation();
}

TEST_F(Physics2DTest, InterpolationMovesFromTheStartPoseToTheStepPose)
{
    Radir::GameObject& object = MakeGameObject("smooth", Vector3f(0.0f, 10.0f, 2.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(object, [](Rigidbody2D& b) { b.m_Interpolate = Rigidbody2D::kInterpolate; });
    // double(0.02f) is the float widened, about 0.01999999955, and not the double 0.02. Swapping
    // the literals would shift the frame time against a step length held as a float.
    Frame(double(0.02f));
    Frame(double(0.02f));
    ASSERT_TRUE(body.IsStartPoseValid());
    const float start = body.GetStartPose().position.y;
    const float step = body.GetStepPose().position.y;
    // Without a real fall between the two poses, the midpoint check below would pass whatever the
    // blend factor was.
    ASSERT_LT(step, start);
    EXPECT_NEAR(object.GetTransform()->GetPosition().y, start, 1e-4f) << "t is 0 at the fixed time";

    // No new step is taken here: 0.01 s is half of a 0.02 s step, so t is 0.5 and the Transform
    // sits midway between the start pose and the step pose.
    Frame(double(0.01f), false);
    EXPECT_NEAR(object.GetTransform()->GetPosition().y, 0.5f * (start + step), 1e-4f);
    EXPECT_EQ(body.GetBody()->GetPosition().y, step) << "interpolation moves only the Transform";

    // The time since the last step is now 0.03 s, one and a half steps. Unclamped, t would be 1.5
    // and the Transform would overshoot the step pose.
    Frame(double(0.02f), false);
    EXPECT_NEAR(object.GetTransform()->GetPosition().y, step, 1e-5f) << "clamped to 1 a step or more later";
    EXPECT_EQ(object.GetTransform()->GetPosition().z, 2.0f);
}

TEST_F(Physics2DTest, ExtrapolationRunsAheadWithTheVelocity)
{
    // With gravity off, the velocity set below is the only cause of motion, so the expected lead
    // can be worked out by hand.
    Settings().m_Gravity = Vector2f(0.0f, 0.0f);
    Settings().SetWorldGravity();
    Radir::GameObject& object = MakeGameObject("ahead");
    Rigidbody2D& body = Add<Rigidbody2D>(object, [](Rigidbody2D& b) { b.m_Interpolate = Rigidbody2D::kExtrapolate; });
    body.SetVelocity(Vector2f(2.0f, 0.0f));
    Frame(double(0.02f));
    Frame(double(0.02f));
    const float step = body.GetStepPose().position.x;
    // 0.005 s at 2 units per second puts the Transform 0.01 ahead of the step pose. The step pose
    // is read before this frame because it is the base of the extrapolation.
    Frame(0.005, false);
    EXPECT_NEAR(object.GetTransform()->GetPosition().x, step + 0.01f, 1e-4f);
}

TEST_F(Physics2DTest, WriteBackTurnsAboutZAndKeepsTheTilt)
{
    Settings().m_Gravity = Vector2f(0.0f, 0.0f);
    Settings().SetWorldGravity();
    Radir::GameObject& object = MakeGameObject("tilted");
    const Quaternionf tilt(std::sin(0.25f), 0.0f, 0.0f, std::cos(0.25f)); // 0.5 rad about x
    object.GetTransform()->SetRotation(tilt);
    // Zero angular drag keeps the spin at the 10 rad/s set next, so one step gives a clear turn
    // about z on top of the tilt.
    Rigidbody2D& body = Add<Rigidbody2D>(object, [](Rigidbody2D& b) { b.m_AngularDrag = 0.0f; });
    body.GetBody()->SetAngularVelocity(10.0f);
    Step();
    const Quaternionf written = object.GetTransform()->GetRotation();
    EXPECT_NEAR(ZAngleOfRotation(written), body.GetBody()->GetAngle(), 1e-4f);
    // The turn about z stands on the left, so the tilt applies first and the result is then turned
    // about the world's z axis. The other order would turn about the tilted axis.
    const Quaternionf expected = RotationAboutZ(body.GetBody()->GetAngle()) * tilt;
    // q and -q are the same rotation, so the absolute value of the dot product is compared with 1.
    EXPECT_NEAR(std::fabs(Dot(written, expected)), 1.0f, 1e-5f);
}

TEST_F(Physics2DTest, NonFiniteBodyReappearsAtTheOriginAtRest)
{
    Radir::GameObject& object = MakeGameObject("lost", Vector3f(3.0f, 3.0f, 1.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    // Only x is made NaN, yet the position is expected to be reset as a whole. The object starts
    // at (3, 3), so zeros in the Transform cannot be left over from its creation.
    body.GetBody()->SetTransform(b2Vec2(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0.0f);
    body.GetBody()->SetLinearVelocity(b2Vec2(5.0f, 5.0f));
    Physics2DManager& manager = *GetPhysics2DManager();
    // The step itself keeps the NaN; the write-back repairs it.
    manager.Physics2DFixedUpdate();
    const Vector3f position = object.GetTransform()->GetPosition();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.y, 0.0f);
    // The depth belongs to the Transform and not to the 2D body, so it outlives the reset.
    EXPECT_EQ(position.z, 1.0f);
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
}

TEST_F(Physics2DTest, ParentsAreWrittenBeforeChildrenWhateverTheOrderOfCreation)
{
    Radir::GameObject& parent = MakeGameObject("parent");
    Radir::GameObject& child = MakeGameObject("child", Vector3f(0.0f, 1.0f, 0.0f), parent.GetTransform());
    // The child's body is added first on purpose. If writes followed creation order, a fall of d
    // would put the child at 1 - d, and the parent's write would then drag it on to 1 - 2d.
    Rigidbody2D& childBody = Add<Rigidbody2D>(child);
    Rigidbody2D& parentBody = Add<Rigidbody2D>(parent);
    Physics2DManager& manager = *GetPhysics2DManager();
    EXPECT_EQ(manager.GetDepthBucket(0).First()->GetOwner(), &parentBody);
    EXPECT_EQ(manager.GetDepthBucket(1).First()->GetOwner(), &childBody);
    // Buckets end at 63, so deeper Transforms share the last one.
    EXPECT_EQ(Physics2DManager::DepthBucketOf(200), 63);

    // Both fall alike; the child keeps its own pose because its write follows the parent's.
    Step(10);
    EXPECT_NEAR(child.GetTransform()->GetPosition().y - parent.GetTransform()->GetPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(child.GetTransform()->GetPosition().y, childBody.GetPosition().y, 1e-5f);
}

// A kinematic or sleeping child is moved by its parent's write-back and takes that pose into its
// body in the same step; a re-parented body is written from the bucket of its new depth.
TEST_F(Physics2DTest, KinematicAndSleepingChildrenFollowTheirParentsWriteInTheSameStep)
{
    Radir::GameObject& parent = MakeGameObject("parent", Vector3f(0.0f, 10.0f, 0.0f));
    Rigidbody2D& parentBody = Add<Rigidbody2D>(parent);
    Radir::GameObject& kinematic = MakeGameObject("kinematic", Vector3f(0.0f, 11.0f, 0.0f), parent.GetTransform());
    Rigidbody2D& kinematicBody = Add<Rigidbody2D>(kinematic, [](Rigidbody2D& b) { b.m_IsKinematic = 1; });
    Radir::GameObject& sleeper = MakeGameObject("sleeper", Vector3f(0.0f, 12.0f, 0.0f), parent.GetTransform());
    Rigidbody2D& sleeperBody = Add<Rigidbody2D>(sleeper);
    // Put to sleep before the first step, this body does not fall by itself. A change in its
    // height can only come from the parent.
    sleeperBody.Sleep();
    Step(5);
    const float parentY = parentBody.GetPosition().y;
    // If the parent had not fallen, the two offset checks below would hold even for children that
    // never followed.
    ASSERT_LT(parentY, 10.0f);
    EXPECT_NEAR(kinematicBody.GetPosition().y, parentY + 1.0f, 1e-5f);
    EXPECT_NEAR(sleeperBody.GetPosition().y, parentY + 2.0f, 1e-5f);

    Physics2DManager& manager = *GetPhysics2DManager();
    // Moving the kinematic object under the sleeper takes it from depth 1 to depth 2. Bucket 1
    // must then hold the sleeper alone, which is why its first node's successor is the list's end.
    kinematic.GetTransform()->SetParent(sleeper.GetTransform());
    EXPECT_EQ(manager.GetDepthBucket(1).First()->GetOwner(), &sleeperBody);
    EXPECT_EQ(manager.GetDepthBucket(1).First()->GetNext(), manager.GetDepthBucket(1).End());
    EXPECT_EQ(manager.GetDepthBucket(2).First()->GetOwner(), &kinematicBody);
}

TEST_F(Physics2DTest, SleepingBodiesAreNotWrittenAndScriptMovesTeleportThem)
{
    Radir::GameObject& object = MakeGameObject("sleeper", Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    body.Sleep();
    Step();
    EXPECT_EQ(object.GetTransform()->GetPosition().y, 5.0f);
    // No step runs between this move and the checks, so the body has to take the new pose from the
    // Transform change itself.
    object.GetTransform()->SetPosition(Vector3f(2.0f, 7.0f, 0.0f));
    EXPECT_EQ(body.GetPosition().x, 2.0f);
    EXPECT_EQ(body.GetPosition().y, 7.0f);
}

TEST_F(Physics2DTest, IgnoredPairsAreOrderedByInstanceIDAndForgottenWithTheirCollider)
{
    Radir::GameObject& object = MakeGameObject("pairs");
    BoxCollider2D& a = Add<BoxCollider2D>(object);
    BoxCollider2D& b = Add<BoxCollider2D>(object);
    BoxCollider2D& c = Add<BoxCollider2D>(object);
    Physics2DManager& manager = *GetPhysics2DManager();
    IgnoredColliderPairs& pairs = manager.GetIgnoredPairs();
    // Insert returns true only for a pair that is not in the set yet, so the swapped call below
    // returns false.
    EXPECT_TRUE(pairs.Insert(&b, &a));
    EXPECT_FALSE(pairs.Insert(&a, &b)) << "one pair whatever the order";
    EXPECT_TRUE(pairs.Insert(&a, &c));
    EXPECT_TRUE(manager.IsCollisionIgnored(&a, &b));
    EXPECT_TRUE(manager.IsCollisionIgnored(&c, &a));
    EXPECT_FALSE(manager.IsCollisionIgnored(&b, &c));
    EXPECT_FALSE(manager.IsCollisionIgnored(&a, &a));
    EXPECT_FALSE(manager.IsCollisionIgnored(&a, nullptr));

    // Both stored pairs, {a, b} and {a, c}, contain this collider, so deactivating it empties the
    // set. The object is still alive, so its address can be used for the lookup that follows.
    a.Deactivate(Radir::kWillDestroySingleComponentDeactivate);
    EXPECT_FALSE(manager.IsCollisionIgnored(&a, &b));
    EXPECT_EQ(pairs.size(), 0u);

    // The hash mixes both ids: swapping them lands elsewhere.
    EXPECT_NE(IgnoredColliderPairs::Hash(10, 20), IgnoredColliderPairs::Hash(20, 10));
}

TEST_F(Physics2DTest, ManyIgnoredPairsSurviveGrowthAndRemoval)
{
    Radir::GameObject& object = MakeGameObject("many");
    std::vector<BoxCollider2D*> colliders;
    for (int i = 0; i < 40; ++i)
        colliders.push_back(&Add<BoxCollider2D>(object));
    // A local set is used, so the manager's own pairs play no part in the counts.
    IgnoredColliderPairs pairs;
    for (int i = 1; i < 40; ++i)
        ASSERT_TRUE(pairs.Insert(colliders[0], colliders[size_t(i)]));
    // 39 pairs with collider 0 and 38 neighbouring pairs make 77. Erasing collider 0 must leave
    // just the 38 neighbours.
    for (int i = 1; i < 39; ++i)
        ASSERT_TRUE(pairs.Insert(colliders[size_t(i)], colliders[size_t(i + 1)]));
    EXPECT_EQ(pairs.size(), 77u);
    pairs.EraseCollider(colliders[0]);
    EXPECT_EQ(pairs.size(), 38u);
    // The arguments are swapped against the insertion, so this also checks that lookups ignore the
    // order after the removal.
    for (int i = 1; i < 39; ++i)
        EXPECT_TRUE(pairs.Contains(colliders[size_t(i + 1)], colliders[size_t(i)])) << i;
    EXPECT_FALSE(pairs.Contains(colliders[0], colliders[1]));
}

TEST_F(Physics2DTest, EmptyWorldIsMadeAnewWithTheSettingsGravity)
{
    Settings().m_Gravity = Vector2f(0.0f, -20.0f);
    // The world has no body here, so it may be replaced, and the new gravity arrives without
    // SetWorldGravity.
    ResetEmptyPhysics2DWorld();
    EXPECT_EQ(GetWorld()->GetGravity().y, -20.0f);

    Radir::GameObject& object = MakeGameObject("keeps");
    Add<Rigidbody2D>(object);
    // The pointer is kept to show that one body is enough to stop the replacement, which would
    // otherwise leave that body in a discarded world.
    b2World* world = GetWorld();
    Settings().m_Gravity = Vector2f(0.0f, -9.81f);
    ResetEmptyPhysics2DWorld();
    EXPECT_EQ(GetWorld(), world) << "a world with bodies stays";
}
