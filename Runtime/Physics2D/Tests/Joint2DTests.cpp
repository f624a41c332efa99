/*
 * Checks how hinge and spring components become solver joints, when they refuse to, and how they
 * break. Tests add a joint to a small body with gravity off, then read the solver joint behind it,
 * the logged warnings or the heard messages. Joint fields are set in the callback given to Add, so
 * they are in place when the solver joint is made; later changes go through setters, Recreate or
 * disabling and enabling. Tests where a joint breaks keep its instance ID, because the object
 * itself is gone afterwards.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Joints/HingeJoint2D.h"
#include "Runtime/Physics2D/Joints/SpringJoint2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2DistanceJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RevoluteJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

#include <cmath>
#include <limits>

namespace
{
// An infinite threshold can never be exceeded, which is how a joint is marked as unbreakable.
constexpr float kNoBreak = std::numeric_limits<float>::infinity();

class Joint2DTest : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        Settings().m_Gravity = Vector2f(0.0f, 0.0f);
        Settings().SetWorldGravity();
    }

    // The box is only 0.2 wide, so bodies placed one or more units apart do not touch and the
    // joint alone acts on them.
    Rigidbody2D& Body(const char* name, const Vector3f& position)
    {
        Radir::GameObject& object = MakeGameObject(name, position);
        Rigidbody2D& body = Add<Rigidbody2D>(object);
        Add<BoxCollider2D>(object, [](BoxCollider2D& box) { box.m_Size = Vector2f(0.2f, 0.2f); });
        return body;
    }

    // The cast is unchecked and holds only for hinges, whose solver joint is a revolute one. A
    // joint that was not made stays null through the cast.
    static b2RevoluteJoint* Revolute(Joint2D& joint) { return static_cast<b2RevoluteJoint*>(joint.GetJoint()); }

    // Walks the manager's list of breakable joints and compares owners by address. The list ends
    // at its End node, not at null.
    bool IsBreakable(Joint2D& joint) const
    {
        const List<Joint2D>& joints = GetPhysics2DManager()->GetBreakableJoints();
        for (const ListNode<Joint2D>* node = joints.First(); node != joints.End(); node = node->GetNext())
        {
            if (node->GetOwner() == &joint)
                return true;
        }
        return false;
    }

    // Counts messages that contain the text, each at most once, so a warning that was logged twice
    // gives 2.
    int CountLogged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& message : Messages())
            count += message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

// A hinge stored by an older version: the collide flag under its old name, no auto-configure.
struct HingeVersion3
{
    static const char* GetTypeString() { return "HingeJoint2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version goes first, since it tells the reader that the fields after it follow the
        // older layout.
        transfer.SetVersion(3);
        transfer.Transfer(collideConnected, "m_CollideConnected");
        transfer.Align();
        transfer.Transfer(autoConfigure, "m_AutoConfigureConnectedAnchor");
        transfer.Align();
    }
    // Both flags are stored as true on purpose: the first must arrive in the hinge, while the
    // second must be turned off despite its stored value.
    bool collideConnected = true;
    bool autoConfigure = true;
};
} // namespace

TEST_F(Joint2DTest, HingeLimitsAndMotorReachTheSolverInRadians)
{
    Rigidbody2D& body = Body("door", Vector3f(0.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = Add<HingeJoint2D>(body.GetGameObject(), [](HingeJoint2D& h)
        {
            h.m_UseLimits = 1;
            // The limits are given in reverse order. The solver must still get the lower one
            // first: -30 degrees times pi / 180 is -0.5236, and 30 degrees is 0.5236.
            h.m_AngleLimits.m_LowerAngle = 30.0f;
            h.m_AngleLimits.m_UpperAngle = -30.0f;
            h.m_UseMotor = 1;
            h.m_Motor.m_MotorSpeed = 90.0f;
        });
    b2RevoluteJoint* joint = Revolute(hinge);
    ASSERT_NE(joint, nullptr);
    EXPECT_NEAR(joint->m_lowerAngle, -0.5236f, 1e-4f);
    EXPECT_NEAR(joint->m_upperAngle, 0.5236f, 1e-4f);
    EXPECT_EQ(hinge.m_AngleLimits.m_LowerAngle, 30.0f) << "the stored fields keep the given order";
    // 90 degrees per second is pi / 2 radians per second. The torque checked next was not set
    // above, so 10000 is the hinge's default.
    EXPECT_NEAR(joint->m_motorSpeed, 1.5707963f, 1e-6f);
    EXPECT_EQ(joint->m_maxMotorTorque, 10000.0f);
    EXPECT_EQ(joint->GetBodyB(), GetGroundBody()) << "no connected rigid body: the ground";
}

TEST_F(Joint2DTest, AHingeOnTheGroundPinsItsWorldAnchor)
{
    Rigidbody2D& body = Body("pendulum", Vector3f(2.0f, 3.0f, 0.0f));
    HingeJoint2D& hinge
        = Add<HingeJoint2D>(body.GetGameObject(), [](HingeJoint2D& h) { h.m_Anchor = Vector2f(0.0f, 1.0f); });
    // The connected anchor is filled in from the body's own anchor: position (2, 3) plus local (0,
    // 1) is (2, 4) in the world.
    EXPECT_EQ(hinge.m_ConnectedAnchor.x, 2.0f);
    EXPECT_EQ(hinge.m_ConnectedAnchor.y, 4.0f);
    Settings().m_Gravity = Vector2f(0.0f, -9.81f);
    Settings().SetWorldGravity();
    body.SetVelocity(Vector2f(3.0f, 0.0f));
    Step(30);
    const b2Vec2 anchor = Revolute(hinge)->GetAnchorA();
    // The pin may drift by no more than 0.02 while the body swings for 30 steps.
    EXPECT_NEAR(anchor.x, 2.0f, 0.02f);
    EXPECT_NEAR(anchor.y, 4.0f, 0.02f);
    EXPECT_GT(std::fabs(body.GetRotation()), 1.0f) << "it swings about the pin";
}

TEST_F(Joint2DTest, AJointThatConnectsABodyToItselfOrHasNoBodyWarnsAndMakesNone)
{
    Rigidbody2D& body = Body("self", Vector3f(0.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = Add<HingeJoint2D>(body.GetGameObject(), [&body](HingeJoint2D& h) { h.m_ConnectedRigidBody = &body; });
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    EXPECT_EQ(CountLogged("Cannot create 2D joint on 'self' as it connects to itself.\n"), 1);

    // Without a Rigidbody2D there is nothing to hold: one warning, however often it is rebuilt.
    Radir::GameObject& bare = MakeGameObject("bare");
    SpringJoint2D& spring = Add<SpringJoint2D>(bare);
    // Disabling and enabling makes the spring try again to create its joint, which must not log
    // the warning a second time.
    spring.SetEnabled(false);
    spring.SetEnabled(true);
    EXPECT_EQ(spring.GetJoint(), nullptr);
    EXPECT_EQ(CountLogged("Cannot create 2D joint on 'bare' as it has no Rigidbody2D.\n"), 1);
}

TEST_F(Joint2DTest, SpringMeasuresItsDistanceAndClampsItsSettings)
{
    struct Case
    {
        float apart;
        float distance;
    };
    float height = 10.0f;
    // The second pair is closer than the smallest distance allowed, so its measured 0.001 is
    // raised to 0.005.
    for (const Case& c : {Case {3.0f, 3.0f}, Case {0.001f, 0.005f}})
    {
        // Each pair gets a height of its own, 20 and then 30, to keep it clear of the others.
        height += 10.0f;
        Rigidbody2D& a = Body("a", Vector3f(0.0f, height, 0.0f));
        Rigidbody2D& b = Body("b", Vector3f(c.apart, height, 0.0f));
        SpringJoint2D& spring = Add<SpringJoint2D>(a.GetGameObject(), [&b](SpringJoint2D& s) { s.m_ConnectedRigidBody = &b; });
        EXPECT_NEAR(spring.m_Distance, c.distance, 1e-5f) << c.apart;
        EXPECT_EQ(spring.m_AutoConfigureConnectedAnchor, 0) << "a new spring does not configure its connected anchor";
    }

    Rigidbody2D& a = Body("a", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& b = Body("b", Vector3f(2.0f, 0.0f, 0.0f));
    SpringJoint2D& spring = Add<SpringJoint2D>(a.GetGameObject(), [&b](SpringJoint2D& s) { s.m_ConnectedRigidBody = &b; });
    // All three values lie outside their ranges: distance 0 rises to 0.005, damping 2 drops to 1
    // and frequency -1 rises to 0.
    spring.SetDistance(0.0f);
    spring.SetDampingRatio(2.0f);
    spring.SetFrequency(-1.0f);
    EXPECT_EQ(spring.m_Distance, 0.005f);
    EXPECT_EQ(spring.m_DampingRatio, 1.0f);
    EXPECT_EQ(spring.m_Frequency, 0.0f);
    const auto* joint = static_cast<const b2DistanceJoint*>(spring.GetJoint());
    ASSERT_NE(joint, nullptr);
    // The live solver joint has to carry the clamped values too, not just the component's fields.
    EXPECT_EQ(joint->m_length, 0.005f);
    EXPECT_EQ(joint->m_frequencyHz, 0.0f);
}

TEST_F(Joint2DTest, BreakThresholdsDecideTheBreakableList)
{
    Rigidbody2D& body = Body("a", Vector3f(0.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = Add<HingeJoint2D>(body.GetGameObject(), [](HingeJoint2D& h) { h.m_BreakForce = 10.0f; });
    EXPECT_TRUE(IsBreakable(hinge));
    hinge.m_BreakForce = kNoBreak;
    // The field is written directly, so the joint has to be made again before the list is checked.
    // Leaving the list also shows that the default break torque does not count as breakable.
    hinge.Recreate(false);
    EXPECT_FALSE(IsBreakable(hinge));
}

TEST_F(Joint2DTest, AnOverloadedJointBreaksWithAMessageAndIsDestroyed)
{
    Rigidbody2D& body = Body("heavy", Vector3f(0.0f, 0.0f, 0.0f));
    const InstanceID id = Add<HingeJoint2D>(body.GetGameObject(), [](HingeJoint2D& h) { h.m_BreakForce = 1.0f; }).GetInstanceID();
    // Stopping a body at speed 50 takes far more than the break force of 1, so a single step is
    // enough.
    body.SetVelocity(Vector2f(50.0f, 0.0f));
    Step();
    ASSERT_EQ(HeardNames(), (std::vector<std::string> {"heavy:OnJointBreak2D"}));
    EXPECT_EQ(Heard()[0].other, "heavy") << "the joint is the argument";
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
}

// The solver's reaction torque is signed; a reverse twist strains the joint as much as a forward
// one, so the break compares the torque's size (where a signed compare would never break it).
TEST_F(Joint2DTest, ABreakTorqueIsExceededByATwistInEitherDirection)
{
    float height = 0.0f;
    for (const float spin : {40.0f, -40.0f})
    {
        height += 10.0f;
        Rigidbody2D& body = Body("wheel", Vector3f(0.0f, height, 0.0f));
        HingeJoint2D& hinge = Add<HingeJoint2D>(body.GetGameObject(), [](HingeJoint2D& h)
            {
                h.m_UseLimits = 1;
                // Equal limits lock the angle at 0, so the hinge must resist the whole spin, and
                // its reaction torque exceeds 5 in either direction.
                h.m_AngleLimits.m_LowerAngle = 0.0f;
                h.m_AngleLimits.m_UpperAngle = 0.0f;
                h.m_BreakTorque = 5.0f;
            });
        const InstanceID id = hinge.GetInstanceID();
        body.GetBody()->SetAngularVelocity(spin);
        // Drops the messages of the previous spin, so each round expects exactly one break.
        Heard().clear();
        Step();
        EXPECT_EQ(HeardNames(), (std::vector<std::string> {"wheel:OnJointBreak2D"})) << spin;
        EXPECT_EQ(Object::IDToPointer(id), nullptr) << spin;
    }
}

TEST_F(Joint2DTest, DisablingAHingeKeepsItsAngleAndReaddingItMeasuresAnew)
{
    Rigidbody2D& a = Body("a", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& b = Body("b", Vector3f(1.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = Add<HingeJoint2D>(a.GetGameObject(), [&b](HingeJoint2D& h) { h.m_ConnectedRigidBody = &b; });
    EXPECT_NEAR(Revolute(hinge)->GetReferenceAngle(), 0.0f, 1e-6f);
    // Turns the second body by 0.5 radians behind the hinge's back. Measuring again on enable
    // would give 0.5, so the 0 below proves that the earlier angle was kept.
    b.GetBody()->SetTransform(b.GetBody()->GetPosition(), 0.5f);
    hinge.SetEnabled(false);
    hinge.SetEnabled(true);
    EXPECT_NEAR(Revolute(hinge)->GetReferenceAngle(), 0.0f, 1e-6f) << "the saved angle";

    DestroyObjectWithChecks(&hinge, true);
    HingeJoint2D& again = Add<HingeJoint2D>(a.GetGameObject(), [&b](HingeJoint2D& h) { h.m_ConnectedRigidBody = &b; });
    // A new hinge has no saved angle and measures the bodies as they are now: 0.5 - 0 = 0.5.
    EXPECT_NEAR(Revolute(again)->GetReferenceAngle(), 0.5f, 1e-6f);
}

TEST_F(Joint2DTest, OlderDataReadsTheCollideFlagAndTurnsAutoConfigureOff)
{
    Radir::GameObject& object = MakeGameObject("old");
    HingeJoint2D& hinge = Add<HingeJoint2D>(object);
    // Cleared first, so the 1 checked below can only come from the stored data.
    hinge.m_EnableCollision = 0;
    HingeVersion3 stored;
    ReadStoredLayout(hinge, stored);
    EXPECT_EQ(hinge.m_EnableCollision, 1);
    EXPECT_EQ(hinge.m_AutoConfigureConnectedAnchor, 0);
}

TEST_F(Joint2DTest, ReactionsAreZeroWithoutATimeStep)
{
    Rigidbody2D& body = Body("a", Vector3f(0.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = Add<HingeJoint2D>(body.GetGameObject());
    body.SetVelocity(Vector2f(5.0f, 0.0f));
    // A step has to run first, so that the joint has an impulse to report.
    Step();
    // The solver turns impulses into forces by multiplying with the inverse time step, so a step
    // of 0 needs its own answer. The last check shows that the joint really is under load.
    EXPECT_EQ(hinge.GetReactionForce(0.0f).x, 0.0f);
    EXPECT_EQ(hinge.GetReactionTorque(0.0f), 0.0f);
    EXPECT_NE(hinge.GetReactionForce(0.02f).x, 0.0f);
}
