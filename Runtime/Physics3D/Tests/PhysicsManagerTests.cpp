/*
 * Tests the physics manager's defaults, its loading of stored data and its layer table, and then
 * how body poses reach Transforms. The loading tests send small stand-alone layouts through
 * ReadStoredLayout into the fixture's manager and look at the resulting fields and log entries.
 * The pose tests advance time with Frame and compare Transforms with the actors. A whole step
 * moves the simulation, while a half step runs the interpolation hook alone.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>

namespace
{
// The current layout with chosen values.
struct StoredManager
{
    // The layout carries the type name of the real manager, since its data is read into one.
    static const char* GetTypeString() { return "PhysicsManager"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(bounce, "m_BounceThreshold");
        transfer.Transfer(sleep, "m_SleepThreshold");
        transfer.Transfer(offset, "m_DefaultContactOffset");
        transfer.Transfer(iterations, "m_SolverIterationCount");
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
    float bounce = 3.0f;
    float sleep = 0.25f;
    float offset = 0.02f;
    int32_t iterations = 6;
    dynamic_array<uint32_t> matrix = dynamic_array<uint32_t>(kMemTempAlloc);
};

// Version 1: the misspelt bounce threshold and the query flag under its ray-cast name.
struct StoredManagerVersion1
{
    static const char* GetTypeString() { return "PhysicsManager"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        // The misspelling is the stored name and must stay, or the field would no longer match the
        // old data.
        transfer.Transfer(bounce, "m_BounceTreshold");
        transfer.Transfer(raycastsHitTriggers, "m_RaycastsHitTriggers");
        // A bool takes one byte, so the stream is padded after it.
        transfer.Align();
    }
    float bounce = 5.0f;
    bool raycastsHitTriggers = false;
};

// Returns a reference to one static vector that the next call overwrites. Copy the result to keep
// it, and do not use two calls in one expression, since both would refer to the later value.
const Vector3f& Position(const Radir::GameObject& object)
{
    static Vector3f position;
    position = object.GetTransform()->GetPosition();
    return position;
}
} // namespace

TEST_F(Physics3DTest, NewManagerHasTheDefaults)
{
    PhysicsManager& manager = Manager();
    EXPECT_EQ(manager.m_Gravity, Vector3f(0.0f, -9.81f, 0.0f));
    EXPECT_FLOAT_EQ(manager.m_SleepThreshold, 0.005f);
    EXPECT_FLOAT_EQ(manager.m_DefaultContactOffset, 0.01f);
    EXPECT_FLOAT_EQ(manager.m_BounceThreshold, 2.0f);
    EXPECT_EQ(manager.m_SolverIterationCount, 6);
    EXPECT_EQ(manager.m_QueriesHitTriggers, 1);
    EXPECT_EQ(manager.m_EnableAdaptiveForce, 0);
    ASSERT_EQ(manager.m_LayerCollisionMatrix.size(), 32u);
    for (uint32_t row : manager.m_LayerCollisionMatrix)
        EXPECT_EQ(row, 0xFFFFFFFFu);
    // The engine registers no concrete collider; this program registers its test collider and
    // the capsule and sphere colliders.
    EXPECT_EQ(manager.GetColliderClasses().size(), 3u);

    manager.m_LayerCollisionMatrix[3] = 0;
    // SetUp has already reset this manager once, so this is a second reset with all 32 rows in
    // place. The cleared row stays cleared.
    manager.Reset();
    EXPECT_EQ(manager.m_LayerCollisionMatrix[3], 0u) << "reset keeps existing rows";
}

TEST_F(Physics3DTest, LoadingClampsIterationsAndRefusesAContactOffsetOfZeroOrLess)
{
    // Pairs of stored and expected counts. Values below 1 rise to 1, 1000 falls to 100, and 100
    // and 7 pass unchanged, which puts the limits at 1 and 100 inclusive.
    const std::pair<int32_t, int32_t> iterations[] = {{0, 1}, {-4, 1}, {1000, 100}, {100, 100}, {7, 7}};
    for (auto [stored, expected] : iterations)
    {
        StoredManager data;
        data.matrix.resize_initialized(32, 0xFFFFFFFFu);
        data.iterations = stored;
        ReadStoredLayout(Manager(), data);
        EXPECT_EQ(Manager().m_SolverIterationCount, expected) << stored;
    }
    EXPECT_FLOAT_EQ(Manager().m_SleepThreshold, 0.25f);
    EXPECT_FLOAT_EQ(Manager().m_BounceThreshold, 3.0f);
    // Clamping is silent, unlike the refused contact offset below, which logs.
    EXPECT_TRUE(Entries().empty());

    StoredManager bad;
    // The offset left in place is the 0.02 loaded by the loop above, not the default 0.01, so a
    // refusal keeps the current value and does not reset it.
    bad.offset = -1.0f;
    // Two rows are stored and the load adds the other 30 with all bits set. Row 31 is one of
    // those, so the pair (31, 31) is not ignored.
    bad.matrix.push_back(0x5u);
    bad.matrix.push_back(0x6u);
    ReadStoredLayout(Manager(), bad);
    EXPECT_FLOAT_EQ(Manager().m_DefaultContactOffset, 0.02f) << "the value before stays";
    EXPECT_EQ(CountLogged("The default contact offset must be greater than zero"), 1);
    ASSERT_EQ(Manager().m_LayerCollisionMatrix.size(), 32u) << "a short matrix is completed";
    EXPECT_EQ(Manager().m_LayerCollisionMatrix[1], 0x6u);
    EXPECT_EQ(Manager().m_LayerCollisionMatrix[31], 0xFFFFFFFFu);
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(31, 31));
}

TEST_F(Physics3DTest, VersionOneNamesAreRead)
{
    StoredManagerVersion1 old;
    ReadStoredLayout(Manager(), old);
    EXPECT_EQ(Manager().m_QueriesHitTriggers, 0);
    EXPECT_FLOAT_EQ(Manager().m_BounceThreshold, 5.0f);
    EXPECT_FLOAT_EQ(Manager().m_SleepThreshold, 0.005f) << "absent fields keep their values";
}

TEST_F(Physics3DTest, LayerTestReadsOnlyTheFirstRowAndRejectsLayersOutOfRange)
{
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(3, 5));
    // Clears bit 5 of row 3 and leaves bit 3 of row 5 set. The pair (3, 5) is then ignored while
    // (5, 3) is not, so the table need not be symmetric and the order of the arguments matters.
    Manager().m_LayerCollisionMatrix[3] &= ~(1u << 5);
    EXPECT_TRUE(Manager().GetIgnoreLayerCollision(3, 5));
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(5, 3));
    EXPECT_TRUE(Entries().empty());
    // One value just past each end of the range, each in a different argument. A bad layer answers
    // false, as for layers that do collide, and the log entry is the only sign of it.
    for (auto [a, b] : {std::pair {32, 0}, std::pair {0, -1}})
    {
        Entries().clear();
        EXPECT_FALSE(Manager().GetIgnoreLayerCollision(a, b));
        EXPECT_EQ(CountLogged("layer numbers must be between 0 and 31"), 1) << a << "," << b;
    }
}

TEST_F(Physics3DTest, FallingBodyTransformFollowsItsActorAfterEveryStep)
{
    Radir::GameObject& object = MakeGameObject("faller", Vector3f(1.0f, 10.0f, 2.0f));
    Rigidbody& body = AddBody(object);
    ASSERT_NE(body.GetActor(), nullptr);
    ASSERT_TRUE(body.IsInScene());
    for (int frame = 0; frame < 5; ++frame)
    {
        EXPECT_EQ(Frame(0.02), 1);
        const physx::PxTransform pose = body.GetActor()->getGlobalPose();
        // Compared exactly, because the Transform should take the actor's position as it is.
        EXPECT_EQ(Position(object), Vector3f(pose.p.x, pose.p.y, pose.p.z)) << frame;
    }
    EXPECT_LT(Position(object).y, 10.0f);
    // Five steps of 0.02 make 0.1 seconds of falling, so the speed should be about -0.981.
    EXPECT_NEAR(body.GetVelocity().y, -9.81f * 0.1f, 1e-4f);

    // A sleeping body is not written back: its Transform keeps what it showed.
    const Vector3f shown = Position(object);
    body.GetActor()->putToSleep();
    // The false keeps the move from waking the actor. An awake body would be written back and its
    // Transform would jump to y = 50.
    body.GetActor()->setGlobalPose(physx::PxTransform(physx::PxVec3(0.0f, 50.0f, 0.0f), physx::PxQuat()), false);
    Frame(0.02);
    EXPECT_EQ(Position(object), shown);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(Physics3DTest, DeepBodyLogsAndIsWrittenBackLast)
{
    Radir::GameObject* parent = &MakeGameObject("level 0");
    // Each object becomes the parent of the next, so the last one has 70 ancestors. Only the first
    // has no parent and is listed for destruction in TearDown.
    for (int depth = 1; depth <= 70; ++depth)
        parent = &MakeGameObject("nested", Vector3f(0.0f, 0.0f, 0.0f), parent->GetTransform());
    Rigidbody& deep = AddBody(*parent);
    EXPECT_EQ(
        CountLogged("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"), 1);
    Radir::GameObject& shallow
        = MakeGameObject("shallow", Vector3f(0.0f, 0.0f, 0.0f), MakeGameObject("root").GetTransform());
    Rigidbody& body = AddBody(shallow);
    // A bucket is numbered by the count of ancestors, with 63 taking anything deeper. The body at
    // depth 70 lands there, and the one under a single root is in bucket 1.
    EXPECT_EQ(Manager().GetDepthBucket(63).First()->GetOwner(), &deep);
    EXPECT_EQ(Manager().GetDepthBucket(1).First()->GetOwner(), &body);
}

TEST_F(Physics3DTest, InterpolationShowsTheMidpointAndExtrapolationAdvancesByTheVelocity)
{
    Manager().m_Gravity = Vector3f(0.0f, 0.0f, 0.0f);
    // SetUp ran this with the default gravity, so it runs again after the field has changed.
    Manager().OnAfterLoad(kAwakeDefault);
    Radir::GameObject& a = MakeGameObject("interpolated");
    Radir::GameObject& b = MakeGameObject("extrapolated");
    Rigidbody& interpolated = AddBody(a, 1);
    Rigidbody& extrapolated = AddBody(b, 2);
    for (Rigidbody* body : {&interpolated, &extrapolated})
    {
        // Without angular drag the spin stays at 1 radian per second, which the angle check at the
        // end relies on.
        body->SetAngularDrag(0.0f);
        body->SetVelocity(Vector3f(2.0f, 0.0f, 0.0f));
        body->SetAngularVelocity(Vector3f(0.0f, 0.0f, 1.0f));
    }
    // Two steps are run so that the node has a real previous position and its reset mark is gone.
    // At 2 units per second the two positions lie 0.04 apart.
    Frame(0.02);
    Frame(0.02);
    EXPECT_EQ(interpolated.GetInterpolationNode()->reset, 0);
    const Vector3f before = interpolated.GetInterpolationNode()->previousPosition;
    const Vector3f after = interpolated.GetPosition();
    EXPECT_GT(after.x, before.x);

    // Half a step later: no fixed step runs, the interpolation hook does.
    EXPECT_EQ(Frame(0.01), 0);
    // About 0.01, half a fixed step. The interpolated body is then shown 0.02 behind its actor and
    // the extrapolated one 0.02 ahead.
    const float t = float(Time().GetCurTime()) - float(Time().GetFixedTime());
    EXPECT_NEAR(Position(a).x, (before.x + after.x) * 0.5f, 1e-5f);
    EXPECT_NEAR(Position(b).x, extrapolated.GetPosition().x + 2.0f * t, 1e-5f);
    const Quaternionf turned = b.GetTransform()->GetRotation();
    const Quaternionf actor = extrapolated.GetRotation();
    // For a turn about z alone the angle is 2 * atan2(z, w). The difference between the Transform
    // and the actor should be about 0.01 radian.
    const float angle = 2.0f * std::atan2(turned.z, turned.w) - 2.0f * std::atan2(actor.z, actor.w);
    EXPECT_NEAR(angle, t * 1.0f, 1e-4f) << "turned by the angular velocity over t";
}

TEST_F(Physics3DTest, InterpolatedKinematicBodyTakesNoTargetFromItsOwnInterpolation)
{
    Radir::GameObject& object = MakeGameObject("carried");
    Rigidbody& body = AddBody(object, 1);
    body.SetIsKinematic(true);
    body.SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    Frame(0.02);
    Frame(0.02);
    // Cleared so that a flag found set at the end can only come from the half step below.
    body.m_KinematicTargetFlags = 0;
    physx::PxTransform target;
    ASSERT_FALSE(body.GetActor()->getKinematicTarget(target));
    // The body has settled at x = 2, where interpolation would have nothing to move. With a
    // previous position of 0, half a step shows it near x = 1.
    body.GetInterpolationNode()->previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Frame(0.01), 0);
    EXPECT_LT(Position(object).x, 2.0f) << "the interpolation moved the Transform";
    // The interpolation's own write to the Transform must not count as a request to move the body.
    // Otherwise a kinematic body would be pulled back towards the delayed position it shows.
    EXPECT_FALSE(body.GetActor()->getKinematicTarget(target));
    EXPECT_EQ(body.m_KinematicTargetFlags, 0);
}
