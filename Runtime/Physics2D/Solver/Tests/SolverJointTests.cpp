/*
 * Builds small scenes of boxes and joints in a real physics world, steps them at 60 Hz and
 * compares positions, angles and joint counts with values worked out by hand. The fixture gives
 * each test a fresh world and a static anchor body. A test adds boxes, fills in joint definitions,
 * lets the world create the joints and then runs it for some seconds. Motion is judged from the
 * bodies themselves, while the dump test reads captured standard output.
 */
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2DistanceJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2FrictionJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2GearJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2MotorJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2MouseJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2PrismaticJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2PulleyJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RevoluteJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RopeJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2WeldJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr float kJointTestStep = 1.0f / 60.0f;

// A world with gravity, a static anchor body at (0, 10) and dynamic unit boxes on request.
class SolverJointTest : public ::testing::Test
{
protected:
    SolverJointTest() : world(std::make_unique<b2World>(b2Vec2(0.0f, -10.0f)))
    {
        b2BodyDef def;
        // Local anchors on this body are offsets from (0, 10): a localAnchorA of (5, 0) means the
        // world point (5, 10). The type is left at the default, which is static.
        def.position.Set(0.0f, 10.0f);
        anchor = world->CreateBody(&def);
    }

    // The box is 0.5 on a side, so density 1 gives it a mass of 0.25, which the friction test
    // relies on.
    b2Body* AddJointTestBox(float x, float y)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        b2Body* body = world->CreateBody(&def);
        const b2Vec2 corners[4] = {{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}};
        b2PolygonShape box;
        box.Set(corners, 4);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        body->CreateFixture(&fixture);
        return body;
    }

    void StepJointsFor(float seconds)
    {
        // Rounds instead of truncating, so a quotient that lands just under a whole number does
        // not lose a step; 0.5 s gives 30 steps.
        const int steps = static_cast<int>(std::lround(seconds / kJointTestStep));
        for (int i = 0; i < steps; ++i)
            world->Step(kJointTestStep, 8, 3);
    }

    std::unique_ptr<b2World> world;
    // Owned by the world, so it must not be deleted or used after the world is gone.
    b2Body* anchor;
};
} // namespace

TEST_F(SolverJointTest, TheFactoryBuildsEveryKnownKindAndRefusesUnknownOnes)
{
    b2Body* a = AddJointTestBox(0.0f, 8.0f);
    b2Body* b = AddJointTestBox(2.0f, 8.0f);
    // The base definition carries no concrete joint kind, so the factory has nothing to build and
    // must return null.
    b2JointDef unknown;
    unknown.bodyA = a;
    unknown.bodyB = b;
    EXPECT_EQ(world->CreateJoint(&unknown), nullptr);

    b2RevoluteJointDef revolute;
    revolute.bodyA = anchor;
    revolute.bodyB = a;
    b2Joint* joint1 = world->CreateJoint(&revolute);
    b2PrismaticJointDef prismatic;
    prismatic.bodyA = anchor;
    prismatic.bodyB = b;
    b2Joint* joint2 = world->CreateJoint(&prismatic);
    // A gear couples two existing joints, so the revolute and the prismatic one have to be created
    // first.
    b2GearJointDef gear;
    gear.bodyA = a;
    gear.bodyB = b;
    gear.joint1 = joint1;
    gear.joint2 = joint2;

    b2DistanceJointDef distance;
    b2PulleyJointDef pulley;
    b2MouseJointDef mouse;
    b2WeldJointDef weld;
    b2FrictionJointDef friction;
    b2RopeJointDef rope;
    b2MotorJointDef motor;
    b2JointDef* defs[] = {&distance, &pulley, &mouse, &weld, &friction, &rope, &motor, &gear};
    for (b2JointDef* def : defs)
    {
        // The gear keeps the bodies set above, because they must be the ones its two joints move;
        // the other kinds all tie the anchor to a.
        if (def->type != e_gearJoint)
        {
            def->bodyA = anchor;
            def->bodyB = a;
        }
        b2Joint* joint = world->CreateJoint(def);
        ASSERT_NE(joint, nullptr) << def->type;
        EXPECT_EQ(joint->GetType(), def->type);
    }
    // Two joints made up front plus the eight in the array; the refused definition adds nothing.
    EXPECT_EQ(world->GetJointCount(), 10);
    // The joints pull against each other, so no position is checked; the 30 steps run the solving
    // code of all of them together.
    StepJointsFor(0.5f);
    // Takes nine joints along: the revolute, the seven between the anchor and a, and the gear
    // between a and b. The prismatic joint from the anchor to b is left.
    world->DestroyBody(a);
    EXPECT_EQ(world->GetJointCount(), 1);
}

TEST_F(SolverJointTest, WeldRopePrismaticAndPulleyHoldTheirConstraints)
{
    b2Body* welded = AddJointTestBox(1.0f, 10.0f);
    b2WeldJointDef weld;
    weld.bodyA = anchor;
    weld.bodyB = welded;
    // Both anchors name the world point (0.5, 10), so the weld starts without an error to correct.
    weld.localAnchorA.Set(0.5f, 0.0f);
    weld.localAnchorB.Set(-0.5f, 0.0f);
    world->CreateJoint(&weld);

    b2Body* hanging = AddJointTestBox(-3.0f, 10.0f);
    b2RopeJointDef rope;
    rope.bodyA = anchor;
    rope.bodyB = hanging;
    rope.localAnchorA.SetZero();
    rope.localAnchorB.SetZero();
    // The box starts 3 away, so the rope is slack at first. The box falls about 2.65 before the
    // rope tightens, which happens within the one second run.
    rope.maxLength = 4.0f;
    world->CreateJoint(&rope);

    b2Body* slider = AddJointTestBox(5.0f, 10.0f);
    b2PrismaticJointDef prismatic;
    prismatic.bodyA = anchor;
    prismatic.bodyB = slider;
    prismatic.localAnchorA.Set(5.0f, 0.0f);
    prismatic.localAxisA.Set(0.0f, 1.0f);
    prismatic.enableLimit = true;
    // Translation starts at 0 because the anchor point is the slider's own centre. Gravity pulls
    // it down to -2, so it should rest at y = 10 - 2 = 8.
    prismatic.lowerTranslation = -2.0f;
    prismatic.upperTranslation = 1.0f;
    world->CreateJoint(&prismatic);

    b2Body* left = AddJointTestBox(-10.0f, 5.0f);
    b2Body* right = AddJointTestBox(-6.0f, 4.0f);
    b2PulleyJointDef pulley;
    pulley.bodyA = left;
    pulley.bodyB = right;
    pulley.groundAnchorA.Set(-10.0f, 10.0f);
    pulley.groundAnchorB.Set(-6.0f, 10.0f);
    pulley.localAnchorA.SetZero();
    pulley.localAnchorB.SetZero();
    // The lengths match the start: 10 - 5 = 5 and 10 - 4 = 6. With ratio 1 their sum, 11, must
    // stay constant.
    pulley.lengthA = 5.0f;
    pulley.lengthB = 6.0f;
    pulley.ratio = 1.0f;
    world->CreateJoint(&pulley);
    // Unequal masses: the heavier side would fall freely without the rope.
    left->m_mass *= 2.0f;
    // Mass and inverse mass are stored separately and must change together: 0.25 becomes 0.5 and 4
    // becomes 2.
    left->m_invMass *= 0.5f;

    StepJointsFor(1.0f);
    EXPECT_NEAR(welded->GetPosition().x, 1.0f, 0.02f);
    EXPECT_NEAR(welded->GetPosition().y, 10.0f, 0.02f);
    EXPECT_NEAR(welded->GetAngle(), 0.0f, 0.02f);
    EXPECT_LE(b2Distance(anchor->GetPosition(), hanging->GetPosition()), 4.0f + 0.01f);
    EXPECT_NEAR(slider->GetPosition().x, 5.0f, 0.01f);
    EXPECT_NEAR(slider->GetPosition().y, 8.0f, 0.02f);
    EXPECT_NEAR(slider->GetAngle(), 0.0f, 0.01f);
    // Both boxes hang straight below their ground anchors, so the vertical distances are the rope
    // lengths.
    const float ropeLength = (10.0f - left->GetPosition().y) + (10.0f - right->GetPosition().y);
    EXPECT_NEAR(ropeLength, 11.0f, 0.02f);
}

TEST_F(SolverJointTest, GearMouseMotorAndFrictionDriveTheirBodies)
{
    world->SetGravity(b2Vec2(0.0f, 0.0f));

    // Two wheels pinned to the anchor, geared 2:1 (coordinate1 + 2 coordinate2 = constant).
    b2Body* wheel1 = AddJointTestBox(-2.0f, 10.0f);
    b2Body* wheel2 = AddJointTestBox(2.0f, 10.0f);
    b2RevoluteJointDef pin;
    pin.bodyA = anchor;
    pin.bodyB = wheel1;
    pin.localAnchorA.Set(-2.0f, 0.0f);
    b2Joint* pin1 = world->CreateJoint(&pin);
    // The definition is reused; just the second body and its place on the anchor change.
    pin.bodyB = wheel2;
    pin.localAnchorA.Set(2.0f, 0.0f);
    b2Joint* pin2 = world->CreateJoint(&pin);
    b2GearJointDef gear;
    gear.bodyA = wheel1;
    gear.bodyB = wheel2;
    gear.joint1 = pin1;
    gear.joint2 = pin2;
    gear.ratio = 2.0f;
    world->CreateJoint(&gear);
    // The gear has to share this spin. With equal inertias the wheels settle at 0.8 and -0.4
    // rad/s, and 0.8 + 2 * -0.4 = 0.
    wheel1->SetAngularVelocity(1.0f);

    b2Body* dragged = AddJointTestBox(10.0f, 0.0f);
    b2MouseJointDef mouse;
    mouse.bodyA = anchor;
    mouse.bodyB = dragged;
    // The target at creation fixes the grabbed point, here the box centre. The later SetTarget
    // then drags that centre to (12, 1).
    mouse.target.Set(10.0f, 0.0f);
    mouse.maxForce = 1000.0f;
    b2MouseJoint* grab = static_cast<b2MouseJoint*>(world->CreateJoint(&mouse));
    grab->SetTarget(b2Vec2(12.0f, 1.0f));

    b2Body* driven = AddJointTestBox(20.0f, 10.0f);
    b2MotorJointDef motor;
    motor.bodyA = anchor;
    motor.bodyB = driven;
    // The offset is measured from the anchor, and the box starts at 20, so the motor must push it
    // one unit to x = 21.
    motor.linearOffset.Set(21.0f, 0.0f);
    motor.maxForce = 1000.0f;
    motor.maxTorque = 1000.0f;
    world->CreateJoint(&motor);

    b2Body* braked = AddJointTestBox(30.0f, 10.0f);
    braked->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    b2FrictionJointDef friction;
    friction.bodyA = anchor;
    friction.bodyB = braked;
    friction.localAnchorA.Set(30.0f, 0.0f);
    friction.maxForce = 1.0f;
    world->CreateJoint(&friction);

    StepJointsFor(2.0f);
    EXPECT_NEAR(wheel1->GetAngle() + 2.0f * wheel2->GetAngle(), 0.0f, 0.02f);
    // Without this the gear check would also pass if neither wheel turned.
    EXPECT_GT(std::fabs(wheel1->GetAngle()), 0.1f);
    EXPECT_NEAR(dragged->GetPosition().x, 12.0f, 0.05f);
    EXPECT_NEAR(dragged->GetPosition().y, 1.0f, 0.05f);
    EXPECT_NEAR(driven->GetPosition().x, 21.0f, 0.05f);
    // Friction of force 1 on a body of mass 0.25 stops it from 1 unit/s in a quarter second.
    EXPECT_NEAR(braked->GetLinearVelocity().x, 0.0f, 1e-3f);
}

TEST_F(SolverJointTest, DumpWritesTheDefinitionLinesThroughTheSolverLog)
{
    b2Body* body = AddJointTestBox(1.0f, 10.0f);
    b2RevoluteJointDef revolute;
    revolute.bodyA = anchor;
    revolute.bodyB = body;
    // A value that binary floats hold exactly, so the printed digits can be compared as text.
    revolute.lowerAngle = -0.5f;
    b2Joint* joint = world->CreateJoint(&revolute);
    b2MouseJointDef mouseDef;
    mouseDef.bodyA = anchor;
    mouseDef.bodyB = body;
    b2Joint* mouse = world->CreateJoint(&mouseDef);

    // Standard output is captured around both dumps, since the solver log writes there.
    testing::internal::CaptureStdout();
    joint->Dump();
    mouse->Dump();
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.find("  b2RevoluteJointDef jd;\n"), 0u);
    EXPECT_NE(text.find("  jd.collideConnected = bool(0);\n"), std::string::npos);
    EXPECT_NE(text.find("  jd.lowerAngle = -5.000000000000000e-01f;\n"), std::string::npos);
    // Compares offsets in the text, so the order of the two lines is checked.
    EXPECT_LT(text.find("  jd.motorSpeed"), text.find("  jd.maxMotorTorque"));
    EXPECT_NE(text.find("  joints[0] = m_world->CreateJoint(&jd);\n"), std::string::npos);
    EXPECT_NE(text.find("Mouse joint dumping is not supported.\n"), std::string::npos);
}
