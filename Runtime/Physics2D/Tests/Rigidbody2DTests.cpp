/*
 * Checks Rigidbody2D through the Physics2DTest fixture, comparing three views of a body: the
 * component's fields and getters, the solver body behind GetBody(), and the Transform that physics
 * writes to. Tests build objects with MakeGameObject and Add, then drive them with Frame where
 * time matters or Step where only the physics step does. They cover falling and sleeping, mass,
 * moves, interpolation, constraints, stored data, removal and root motion. Many checks read the
 * body straight after a call, with no step between, because the call itself must take effect at
 * once.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

#include <cmath>

namespace
{
// Writes a stored body that has version 1 and a single field. GetTypeString gives the same type
// name as the real component, and Align pads after the bool, so ReadStoredLayout can feed this
// layout to a current Rigidbody2D.
struct RigidbodyVersion1
{
    static const char* GetTypeString() { return "Rigidbody2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(fixedAngle, "m_FixedAngle");
        transfer.Align();
    }
    bool fixedAngle = true;
};
} // namespace

TEST_F(Physics2DTest, BoxFallsOntoStaticGroundComesToRestAndKeepsItsDepth)
{
    // The ground has a collider but no rigidbody, so it does not move. Its box is 1 high and
    // centred on the origin, which puts its top at y = 0.5.
    Radir::GameObject& ground = MakeGameObject("ground");
    Add<BoxCollider2D>(ground, [](BoxCollider2D& box) { box.m_Size = Vector2f(10.0f, 1.0f); });
    Radir::GameObject& crate = MakeGameObject("crate", Vector3f(0.0f, 3.0f, 5.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(crate);
    Add<BoxCollider2D>(crate);

    // One fixed step from rest gives -9.81 * 0.02 = -0.1962 for the vertical velocity.
    Frame(double(0.02f));
    EXPECT_NEAR(body.GetVelocity().y, -9.81f * 0.02f, 1e-4f) << "one step of the default gravity";
    EXPECT_LT(crate.GetTransform()->GetPosition().y, 3.0f);

    // At most 200 steps, or 4 s. The fall of about 2 units takes some 0.64 s, which leaves the
    // rest for settling and falling asleep.
    for (int i = 0; i < 200 && !body.IsSleeping(); ++i)
        Frame(double(0.02f));
    EXPECT_TRUE(body.IsSleeping());
    const Vector3f rest = crate.GetTransform()->GetPosition();
    // The ground's top at 0.5 plus half of the crate's unit box gives 1.0. Depth is compared
    // exactly below, because 2D physics must leave z as it was.
    EXPECT_NEAR(rest.y, 1.0f, 0.03f) << "on top of the ground, within the skins";
    EXPECT_NEAR(rest.x, 0.0f, 1e-3f);
    EXPECT_EQ(rest.z, 5.0f);
}

TEST_F(Physics2DTest, SetMassIsRefusedUnderAutomaticMass)
{
    Radir::GameObject& object = MakeGameObject("mass");
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    Add<BoxCollider2D>(object);
    body.SetMass(4.0f);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 4.0f);
    EXPECT_TRUE(Messages().empty());

    // The refused call must change neither the stored mass nor the solver's, so both still show
    // the 4 set before automatic mass was turned on.
    body.SetUseAutoMass(true);
    body.SetMass(9.0f);
    EXPECT_TRUE(Logged("Mass cannot be set on the rigid-body when it is using auto-mass."));
    EXPECT_FLOAT_EQ(body.m_Mass, 4.0f);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 4.0f);
}

TEST_F(Physics2DTest, VersionOneFixedAngleSetsTheRotationFreeze)
{
    Radir::GameObject& object = MakeGameObject("old");
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    // A position freeze is set first to show that the old flag touches only the rotation bit. The
    // second read starts from the result of the first, so it also proves that false clears the bit
    // and keeps the X freeze.
    body.m_Constraints = Rigidbody2D::kFreezePositionX;
    RigidbodyVersion1 old;
    ReadStoredLayout(body, old);
    EXPECT_EQ(body.m_Constraints, Rigidbody2D::kFreezePositionX | Rigidbody2D::kFreezeRotation);
    old.fixedAngle = false;
    ReadStoredLayout(body, old);
    EXPECT_EQ(body.m_Constraints, Rigidbody2D::kFreezePositionX);
}

TEST_F(Physics2DTest, MovesTakeTheShortestTurnAndGiveTheVelocityBackAfterTheStep)
{
    Settings().m_Gravity = Vector2f(0.0f, 0.0f);
    Settings().SetWorldGravity();
    Radir::GameObject& object = MakeGameObject("mover");
    // Transform rotations are built from radians, while MoveRotation and GetRotation work in
    // degrees. The pose is set before the body is added, so the body starts at 170 degrees.
    object.GetTransform()->SetRotation(RotationAboutZ(170.0f * kPhysics2DDegToRad));
    Rigidbody2D& body = Add<Rigidbody2D>(object, [](Rigidbody2D& b) { b.m_AngularDrag = 0.0f; });
    Add<BoxCollider2D>(object);
    body.SetVelocity(Vector2f(1.0f, 0.0f));

    // From 170 to -170 is -340 degrees, or +20 the short way, so the body must turn 20 degrees in
    // one 0.02 s step. The angle is not wrapped afterwards: it ends at 170 + 20 = 190.
    body.MoveRotation(-170.0f);
    EXPECT_NEAR(body.GetBody()->GetAngularVelocity() * 0.02f * kPhysics2DRadToDeg, 20.0f, 1e-2f);
    // Half a unit in 0.02 s needs a solver velocity of 25. Setting the velocity while the move is
    // pending replaces only the saved value, so 3, and not the earlier 1, comes back after the
    // step.
    body.MovePosition(Vector2f(0.5f, 0.0f));
    body.SetVelocity(Vector2f(3.0f, 0.0f));
    EXPECT_EQ(body.GetVelocity().x, 3.0f) << "a pending move shows the saved velocity";
    EXPECT_NEAR(body.GetBody()->GetLinearVelocity().x, 25.0f, 1e-3f);

    Step();
    EXPECT_NEAR(body.GetPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(body.GetRotation(), 190.0f, 1e-2f);
    EXPECT_FLOAT_EQ(body.GetBody()->GetLinearVelocity().x, 3.0f);
    EXPECT_FLOAT_EQ(body.GetBody()->GetAngularVelocity(), 0.0f);
}

// With a valid start pose, an interpolating body takes a script's write within 0.0001 of the pose
// physics last wrote as its own pose; a larger move, or a turn, teleports it.
TEST_F(Physics2DTest, InterpolatingBodiesIgnoreScriptWritesNearTheirWrittenPose)
{
    Radir::GameObject& object = MakeGameObject("glider", Vector3f(1.0f, 2.0f, 0.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(object, [](Rigidbody2D& b)
    {
        b.m_GravityScale = 0.0f;
        b.m_Interpolate = Rigidbody2D::kInterpolate;
    });
    // The steps give the body a valid start pose, without which the tolerance does not apply;
    // hence the ASSERT. Gravity is off, so the body stays at y = 2.
    Step(2);
    ASSERT_TRUE(body.IsStartPoseValid());
    Transform& transform = *object.GetTransform();
    struct Case
    {
        const char* name;
        float dx;
        float turn;
        bool teleports;
    };
    // The cases run on one body and build on each other. The first leaves the Transform 0.00005
    // off the body, so the second ends up 0.00105 away and teleports. The turned case comes last
    // because the others expect an angle of 0.
    for (const Case& c : {Case {"within the tolerance", 0.00005f, 0.0f, false}, Case {"beyond it", 0.001f, 0.0f, true},
             Case {"within it, turned", 0.00005f, 0.5f, true}})
    {
        const float before = body.GetPosition().x;
        const float x = transform.GetPosition().x + c.dx;
        transform.SetPosition(Vector3f(x, 2.0f, 0.0f));
        // In the turned case the position write alone is within the tolerance. The turn then makes
        // the body take the whole pose, so its x must match the Transform's too.
        if (c.turn != 0.0f)
            transform.SetRotation(RotationAboutZ(c.turn));
        EXPECT_EQ(body.GetPosition().x, c.teleports ? x : before) << c.name;
        EXPECT_NEAR(body.GetBody()->GetAngle(), c.turn, 1e-6f) << c.name;
    }
}

TEST_F(Physics2DTest, FixedRotationAndKinematicBodiesIgnoreWhatCannotMoveThem)
{
    Radir::GameObject& fixed = MakeGameObject("fixed");
    Rigidbody2D& fixedBody = Add<Rigidbody2D>(fixed, [](Rigidbody2D& b) { b.m_Constraints = Rigidbody2D::kFreezeRotation; });
    fixedBody.MoveRotation(45.0f);
    EXPECT_EQ(fixedBody.GetBody()->GetAngularVelocity(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(fixedBody.GetBody()->m_angularDamping, fixedBody.m_AngularDrag)
        << "the drag comes back after the move although the velocity cannot";

    Radir::GameObject& moving = MakeGameObject("moving", Vector3f(5.0f, 0.0f, 0.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(moving);
    Add<BoxCollider2D>(moving);
    body.SetVelocity(Vector2f(2.0f, 1.0f));
    body.SetIsKinematic(true);
    EXPECT_EQ(body.GetBody()->GetType(), b2_kinematicBody);
    EXPECT_EQ(body.GetVelocity().x, 0.0f) << "switching to kinematic stops the body";
    // The second argument selects an impulse, which changes velocity at once, so no step is
    // needed. On a dynamic body of mass 1 this would show as 100.
    body.AddForce(Vector2f(100.0f, 0.0f), 1);
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
    body.SetIsKinematic(false);
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
    body.AddForce(Vector2f(2.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 2.0f) << "an impulse on a body of mass 1";
}

TEST_F(Physics2DTest, FrozenPositionHoldsTheBodyWhileItTurns)
{
    Radir::GameObject& object = MakeGameObject("held", Vector3f(2.0f, 4.0f, 0.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(
        object, [](Rigidbody2D& b) { b.m_Constraints = Rigidbody2D::kFreezePositionX | Rigidbody2D::kFreezePositionY; });
    Add<BoxCollider2D>(object);
    body.UpdateConstraints(false);
    body.GetBody()->SetAngularVelocity(1.0f);
    // 25 steps are 0.5 s, in which default gravity would drop a free body by about 1.2 units. At 1
    // rad/s it turns nearly half a radian, well past the 0.1 asked for.
    Step(25);
    EXPECT_NEAR(body.GetPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(body.GetPosition().y, 4.0f, 1e-3f);
    EXPECT_GT(std::fabs(body.GetBody()->GetAngle()), 0.1f);

    // Joints still anchored at (2, 4) would pull the body back during these steps, so staying at
    // (-3, 1) shows that the anchors moved.
    object.GetTransform()->SetPosition(Vector3f(-3.0f, 1.0f, 0.0f));
    Step(25);
    EXPECT_NEAR(body.GetPosition().x, -3.0f, 1e-3f) << "a teleport re-anchors the holding joints";
    EXPECT_NEAR(body.GetPosition().y, 1.0f, 1e-3f);
}

TEST_F(Physics2DTest, GravityScaleWakesOnlyWhenGravityMattersAgain)
{
    Radir::GameObject& object = MakeGameObject("sleeper");
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    // Going to 0 leaves a sleeping body nothing to react to, so it sleeps on. Going from 0 to 2
    // brings gravity back, and the body has to wake to fall.
    body.Sleep();
    body.SetGravityScale(0.0f);
    EXPECT_TRUE(body.IsSleeping());
    body.SetGravityScale(2.0f);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(Physics2DTest, RigidbodyChecksClampStoredValues)
{
    Radir::GameObject& object = MakeGameObject("checks");
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    // Written straight to the fields, as stored data would be. Numbers are held to a bound, so
    // -5e6 becomes -1000000, while the three unknown modes 3, 7 and 2 become 0, 1 and 0. Add runs
    // the same check on configured components.
    body.m_Mass = 0.0f;
    body.m_LinearDrag = -1.0f;
    body.m_GravityScale = -5e6f;
    body.m_Interpolate = 3;
    body.m_SleepingMode = 7;
    body.m_CollisionDetection = 2;
    body.CheckConsistency();
    EXPECT_EQ(body.m_Mass, 0.0001f);
    EXPECT_EQ(body.m_LinearDrag, 0.0f);
    EXPECT_EQ(body.m_GravityScale, -1000000.0f);
    EXPECT_EQ(body.m_Interpolate, 0);
    EXPECT_EQ(body.m_SleepingMode, 1);
    EXPECT_EQ(body.m_CollisionDetection, 0);
}

TEST_F(Physics2DTest, RemovingTheRigidbodyMovesItsCollidersToTheGround)
{
    Radir::GameObject& object = MakeGameObject("owner", Vector3f(1.0f, 2.0f, 0.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    ASSERT_EQ(box.GetBody(), body.GetBody());
    // The count must fall by exactly one: the collider joins the existing ground body and gets no
    // body of its own.
    const int bodies = GetWorld()->GetBodyCount();
    body.Deactivate(Radir::kWillDestroySingleComponentDeactivate);
    EXPECT_EQ(GetWorld()->GetBodyCount(), bodies - 1);
    EXPECT_EQ(box.GetBody(), GetGroundBody());
}

TEST_F(Physics2DTest, AnAnimatorsRootMotionMovesDynamicBodiesByVelocityAndPlacesKinematicOnes)
{
    Settings().m_Gravity = Vector2f(0.0f, 0.0f);
    // Gives the time manager a frame of 0.02 s, which turns the 0.1 delta into a velocity of 0.1 /
    // 0.02 = 5 for the dynamic body. The kinematic one is placed at 0.1 directly and keeps zero
    // velocity.
    Frame(0.02);
    const struct
    {
        bool kinematic;
        Vector2f velocity;
        Vector2f position;
    } cases[] = {{false, {5.0f, 0.0f}, {0.0f, 0.0f}}, {true, {0.0f, 0.0f}, {0.1f, 0.0f}}};
    for (const auto& c : cases)
    {
        Radir::GameObject& object = MakeGameObject(c.kinematic ? "kinematic" : "dynamic");
        Rigidbody2D& body = Add<Rigidbody2D>(object, [&](Rigidbody2D& b) { b.m_IsKinematic = c.kinematic; });
        AnimatorMoveBuiltinMessage record {Vector3f(0.1f, 0.0f, 0.0f), Quaternionf(), 1.0f, 0};
        MessageArgument argument = MessageArgument::Pointer(kMessageParameterRootMotion, &record);
        object.DispatchMessage(kAnimatorMoveBuiltin, argument);
        EXPECT_EQ(record.handled, 1) << c.kinematic;
        EXPECT_NEAR(body.GetVelocity().x, c.velocity.x, 1e-4f) << "delta over the frame's 0.02 s";
        EXPECT_NEAR(body.GetPosition().x, c.position.x, 1e-5f) << c.kinematic;
        // A record already handled is left alone.
        record.deltaPosition = Vector3f(7.0f, 0.0f, 0.0f);
        object.DispatchMessage(kAnimatorMoveBuiltin, argument);
        EXPECT_NEAR(body.GetPosition().x, c.position.x, 1e-5f) << c.kinematic;
    }
}
