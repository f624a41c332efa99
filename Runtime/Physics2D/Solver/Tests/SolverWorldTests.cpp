#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Common/b2StackAllocator.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2ContactSolver.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2DistanceJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RevoluteJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2WheelJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr float kWorldTestStep = 1.0f / 60.0f;

// Takes half extents, so (0.5, 0.5) gives a box of side 1 and, at density 1, mass 1.
b2PolygonShape WorldTestBox(float hx, float hy)
{
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2PolygonShape box;
    box.Set(corners, 4);
    return box;
}

// Stands in for the component that owns a dynamic body.
class TestBodyOwner : public b2BodyOwner
{
public:
    float GetMass() const override { return mass; }
    bool UsesAutoMass() const override { return autoMass; }
    void SetMassFromSolver(float m) override { mass = m; }
    // The value is written in either case; the result tells the body whether to use it.
    // GetExplicitInertia follows the same pattern.
    bool GetExplicitCenterOfMass(b2Vec2* c) const override
    {
        *c = explicitCenter;
        return hasExplicitCenter;
    }
    bool GetExplicitInertia(float* i) const override
    {
        *i = explicitInertia;
        return hasExplicitInertia;
    }
    // Counts the calls, so a test can see that the body told its owner about a change.
    void RefreshConstraints(bool) override { ++refreshes; }

    float mass = 1.0f;
    bool autoMass = false;
    bool hasExplicitCenter = false;
    b2Vec2 explicitCenter = b2Vec2(0.0f, 0.0f);
    bool hasExplicitInertia = false;
    float explicitInertia = 0.0f;
    int refreshes = 0;
};

// Records the contact events in order.
class RecordingListener : public b2ContactListener
{
public:
    void BeginContact(b2Contact*) override { events.push_back('B'); }
    void EndContact(b2Contact*) override { events.push_back('E'); }
    void PreSolve(b2Contact*, const b2Manifold*) override { events.push_back('P'); }
    void PostSolve(b2Contact*, const b2ContactImpulse*) override { events.push_back('S'); }

    // The comparison adds 1 for each match, so the result is the number of events of that letter.
    int Count(char event) const
    {
        int n = 0;
        for (char e : events)
            n += e == event;
        return n;
    }

    // One letter per callback: B begin, E end, P pre-solve, S post-solve. Tests clear it to count
    // a single step.
    std::vector<char> events;
};

class SolverWorldTest : public ::testing::Test
{
protected:
    SolverWorldTest() : world(std::make_unique<b2World>(b2Vec2(0.0f, -10.0f))) {}

    b2Body* AddGround()
    {
        b2BodyDef def;
        b2Body* ground = world->CreateBody(&def);
        const b2PolygonShape box = WorldTestBox(20.0f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = 0.6f;
        ground->CreateFixture(&fixture);
        // The box has half height 0.5, so moving its centre to -0.5 puts the top surface at y = 0.
        // A default box rests on it with its centre at y = 0.5.
        ground->SetTransform(b2Vec2(0.0f, -0.5f), 0.0f);
        return ground;
    }

    // The default box has side 1 and mass 1, so under the default gravity it weighs 10. Several
    // force checks rest on these numbers.
    b2Body* AddBox(b2BodyType type, float x, float y, float half = 0.5f, bool sensor = false)
    {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        b2Body* body = world->CreateBody(&def);
        const b2PolygonShape box = WorldTestBox(half, half);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        fixture.friction = 0.6f;
        fixture.isSensor = sensor;
        body->CreateFixture(&fixture);
        return body;
    }

    void StepFor(float seconds)
    {
        // Rounding keeps a quotient just below a whole number from losing a step; 2 s gives 120
        // steps.
        const int steps = static_cast<int>(std::lround(seconds / kWorldTestStep));
        for (int i = 0; i < steps; ++i)
            world->Step(kWorldTestStep, 8, 3);
    }

    std::unique_ptr<b2World> world;
};
} // namespace

TEST_F(SolverWorldTest, ABoxDroppedOnGroundComesToRestAndSleepsAfterTheTimeToSleep)
{
    AddGround();
    b2Body* box = AddBox(b2_dynamicBody, 0.0f, 2.0f);

    int restingSteps = 0;
    int step = 0;
    // The limit of 600 steps is 10 s, so a box that stays awake fails the assertion after the loop
    // instead of hanging the test.
    for (; step < 600 && box->IsAwake(); ++step)
    {
        world->Step(kWorldTestStep, 8, 3);
        // The limits repeat the default sleep tolerances and are compared squared, so the box's
        // two speeds need no square root or sign handling.
        const bool slow = box->GetLinearVelocity().LengthSquared() <= 0.01f * 0.01f &&
            box->GetAngularVelocity() * box->GetAngularVelocity() <= 0.034906588f * 0.034906588f;
        // Counts steps in a row: a single fast step starts the count again, just as it restarts
        // the wait for sleep.
        restingSteps = slow ? restingSteps + 1 : 0;
    }
    ASSERT_FALSE(box->IsAwake()) << "still awake after 10 s";
    // Half a second below both tolerances at 60 Hz.
    EXPECT_GE(restingSteps, 30);
    // Half a second is 30 steps, and one more is allowed because a sum of rounded 1/60 values can
    // end just short of 0.5.
    EXPECT_LE(restingSteps, 31);
    // Resting on the ground, sunk no deeper than the slop allows.
    EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.02f);
    // Falling asleep sets the velocity to zero, so an exact comparison is right here.
    EXPECT_EQ(box->GetLinearVelocity().LengthSquared(), 0.0f);

    // Asleep, it costs nothing and does not move.
    const b2Vec2 rest = box->GetPosition();
    StepFor(1.0f);
    EXPECT_EQ(box->GetPosition(), rest);
}

TEST_F(SolverWorldTest, OneBodyThatMayNotSleepKeepsItsIslandAwake)
{
    AddGround();
    b2Body* lower = AddBox(b2_dynamicBody, 0.0f, 0.5f);
    b2Body* upper = AddBox(b2_dynamicBody, 0.0f, 1.5f);
    // Touching bodies form one island and sleep together or not at all, so this one setting also
    // keeps the lower box awake. Three seconds is far more than the half second sleep needs.
    upper->SetSleepingAllowed(false);
    StepFor(3.0f);
    EXPECT_TRUE(lower->IsAwake());
    EXPECT_TRUE(upper->IsAwake());
}

// A world whose bodies all sleep skips its contact walks; what a sleeping world must still do in
// a step: filter flagged contacts, and once an ended touch or a new pair wakes bodies, go on with
// them (the islands after an ended touch, the sensor refresh after a new pair).
TEST_F(SolverWorldTest, AStepOfAWorldWhereEverythingSleepsStillFiltersAndWakes)
{
    struct Case
    {
        const char* name;
        // Applied after the bodies have been put to sleep and before the step under test. The
        // lambdas capture nothing, so they convert to this plain function pointer.
        void (*change)(b2World& world, b2Body* lower, b2Body* upper, b2Body* visitor);
        int contacts;
        int begins;
        int ends;
        // Tells whether the woken upper box also goes through the island solve of the same step.
        bool solvedThisStep;
    };
    const Case cases[] = {
        {"refiltered fixture",
            [](b2World&, b2Body*, b2Body* upper, b2Body*)
            {
                upper->GetFixtureList()->m_filter.maskBits = 0;
                // Changing the filter data alone leaves the existing contact as it is; this call
                // marks it to be filtered again in the next step.
                upper->GetFixtureList()->Refilter();
            },
            0, 0, 1, true},
        {"joint forbidding the pair",
            [](b2World& world, b2Body* lower, b2Body* upper, b2Body*)
            {
                b2DistanceJointDef jd;
                jd.bodyA = lower;
                jd.bodyB = upper;
                jd.collideConnected = false;
                // Equals the distance between the two boxes, so the joint has nothing to correct
                // and just its effect on the contact matters.
                jd.length = 0.9f;
                world.CreateJoint(&jd);
            },
            0, 0, 1, true},
        // Pairs with the upper box (waking both, after this step's islands) and overlaps the
        // sensor, which begins this step.
        {"teleported onto a box and a sensor",
            [](b2World&, b2Body*, b2Body*, b2Body* visitor) { visitor->SetTransform(b2Vec2(0.0f, 1.8f), 0.0f); }, 3, 1,
            0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts without gravity so that the boxes do not fall while the first contact is being
        // set up.
        world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        RecordingListener listener;
        world->SetContactListener(&listener);
        b2Body* lower = AddBox(b2_dynamicBody, 0.0f, 0.0f);
        b2Body* upper = AddBox(b2_dynamicBody, 0.0f, 0.9f);
        AddBox(b2_staticBody, 0.0f, 2.7f, 0.5f, true);
        b2Body* visitor = AddBox(b2_dynamicBody, 10.0f, 0.0f);
        world->Step(kWorldTestStep, 8, 3);
        world->Step(kWorldTestStep, 8, 3);
        ASSERT_EQ(world->GetContactCount(), 1);
        ASSERT_EQ(listener.Count('B'), 1);
        // Forces sleep directly instead of waiting half a second for it.
        for (b2Body* body : {lower, upper, visitor})
            body->SetAwake(false);
        // From here on the counts cover just the step under test.
        listener.events.clear();
        // Switched on once the bodies sleep, as a probe: a box that is solved in the next step
        // gains a downward velocity, and one that is woken later does not.
        world->SetGravity(b2Vec2(0.0f, -10.0f));

        c.change(*world, lower, upper, visitor);
        world->Step(kWorldTestStep, 8, 3);
        // After the teleport there are three contacts: lower with upper, visitor (y from 1.3 to
        // 2.3) with upper (0.4 to 1.4), and visitor with the sensor (2.2 to 3.2). The begin event
        // comes from the sensor; the one for the boxes is still due.
        EXPECT_EQ(world->GetContactCount(), c.contacts);
        EXPECT_EQ(listener.Count('B'), c.begins);
        EXPECT_EQ(listener.Count('E'), c.ends);
        // An ended touch and a new pair both wake their bodies.
        EXPECT_TRUE(upper->IsAwake());
        EXPECT_EQ(upper->GetLinearVelocity().y < 0.0f, c.solvedThisStep);
    }
}

TEST_F(SolverWorldTest, DampingAndTheStepSpeedLimitScaleVelocities)
{
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* damped = AddBox(b2_dynamicBody, 0.0f, 0.0f);
    damped->m_linearDamping = 1.0f;
    damped->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
    // Damping divides the velocity by 1 + step * damping, here 1 + 0.02 * 1 = 1.02, once for each
    // step.
    world->Step(0.02f, 8, 3);
    EXPECT_FLOAT_EQ(damped->GetLinearVelocity().x, 5.0f / 1.02f);
    world->Step(0.02f, 8, 3);
    EXPECT_FLOAT_EQ(damped->GetLinearVelocity().x, 5.0f / 1.02f / 1.02f);

    // Faster than the maximum translation per step: slowed to exactly that, and stored so.
    b2Body* fast = AddBox(b2_dynamicBody, 100.0f, 0.0f);
    // At this speed a step of 0.01 would cover 200 units, twice the limit of 100, so the speed is
    // cut to 100 / 0.01 = 10000.
    fast->SetLinearVelocity(b2Vec2(0.0f, 20000.0f));
    world->Step(0.01f, 8, 3);
    EXPECT_FLOAT_EQ(fast->GetLinearVelocity().y, 100.0f / 0.01f);
    EXPECT_NEAR(fast->GetPosition().y, 100.0f, 1e-3f);
}

TEST_F(SolverWorldTest, ContactsMixFrictionByGeometricMeanAndTakeTheLargerRestitution)
{
    struct Case
    {
        float frictionA, frictionB, restitutionA, restitutionB;
        float friction, restitution;
    };
    // First row: sqrt(0.3 * 0.6) = 0.42426 and max(0.1, 0.9) = 0.9. In the second row a single
    // frictionless side makes the product, and so the mix, zero.
    const Case cases[] = {
        {0.3f, 0.6f, 0.1f, 0.9f, 0.42426407f, 0.9f},
        {0.0f, 0.8f, 0.5f, 0.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        // A new world for each row, so the head of the contact list is the pair just made.
        b2World local(b2Vec2(0.0f, 0.0f));
        b2BodyDef defA;
        defA.type = b2_dynamicBody;
        b2Body* a = local.CreateBody(&defA);
        b2BodyDef defB = defA;
        defB.position.Set(0.5f, 0.0f);
        b2Body* b = local.CreateBody(&defB);
        const b2PolygonShape box = WorldTestBox(0.5f, 0.5f);
        b2FixtureDef fa;
        fa.shape = &box;
        fa.friction = c.frictionA;
        fa.restitution = c.restitutionA;
        a->CreateFixture(&fa);
        b2FixtureDef fb = fa;
        fb.friction = c.frictionB;
        fb.restitution = c.restitutionB;
        b->CreateFixture(&fb);
        local.Step(kWorldTestStep, 8, 3);
        ASSERT_EQ(local.GetContactCount(), 1);
        EXPECT_FLOAT_EQ(local.GetContactList()->GetFriction(), c.friction);
        EXPECT_FLOAT_EQ(local.GetContactList()->GetRestitution(), c.restitution);
    }
}

TEST_F(SolverWorldTest, ASensorReportsBeginAndEndButNeverSolves)
{
    RecordingListener listener;
    world->SetContactListener(&listener);
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    // The sensor reaches 1 to each side and the mover 0.5, so they overlap while the mover's
    // centre is within 1.5 of the origin.
    b2Body* sensor = AddBox(b2_staticBody, 0.0f, 0.0f, 1.0f, true);
    b2Body* mover = AddBox(b2_dynamicBody, -3.0f, 0.0f);
    mover->SetLinearVelocity(b2Vec2(6.0f, 0.0f));

    // The mover travels 12 units, from -3 to 9, and so enters and leaves the sensor once within
    // the run.
    StepFor(2.0f);
    EXPECT_EQ(listener.Count('B'), 1);
    EXPECT_EQ(listener.Count('E'), 1);
    EXPECT_EQ(listener.Count('P'), 0);
    EXPECT_EQ(listener.Count('S'), 0);
    // The mover passed straight through.
    EXPECT_NEAR(mover->GetLinearVelocity().x, 6.0f, 1e-4f);
    (void)sensor;
}

TEST_F(SolverWorldTest, ASensorReportsBeginInTheStepTheBodyArrives)
{
    RecordingListener listener;
    world->SetContactListener(&listener);
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    AddBox(b2_staticBody, 0.0f, 0.0f, 1.0f, true);
    // The mover's right side is at -1.1 and the sensor starts at -1. The gap of 0.1 is small
    // enough for the enlarged broad-phase boxes to overlap, so a contact exists before the shapes
    // touch.
    b2Body* mover = AddBox(b2_dynamicBody, -1.6f, 0.0f);
    world->Step(kWorldTestStep, 8, 3); // the pair exists, apart
    ASSERT_EQ(world->GetContactCount(), 1);
    EXPECT_EQ(listener.Count('B'), 0);

    // Moves 0.5 into the sensor within this step: the refresh after the solve reports it.
    mover->SetLinearVelocity(b2Vec2(0.5f / kWorldTestStep, 0.0f));
    // The mover ends with its right side at -0.6, inside the sensor. The contact update at the
    // start of this step still saw them apart, so the event has to come from a later check.
    world->Step(kWorldTestStep, 8, 3);
    EXPECT_EQ(listener.Count('B'), 1);
}

TEST_F(SolverWorldTest, AZeroStepUpdatesContactsAndClearsForcesButMovesNothing)
{
    RecordingListener listener;
    world->SetContactListener(&listener);
    AddGround();
    // Sunk 0.01 into the ground, so the contact touches without any movement.
    b2Body* box = AddBox(b2_dynamicBody, 0.0f, 0.49f);
    box->ApplyForceToCenter(b2Vec2(50.0f, 0.0f));
    const b2Vec2 start = box->GetPosition();

    // With a step of 0 the contact update and its callbacks still run, but neither the force of 50
    // nor gravity may change the velocity.
    world->Step(0.0f, 8, 3);
    EXPECT_EQ(listener.Count('B'), 1);
    EXPECT_EQ(listener.Count('P'), 1);
    EXPECT_EQ(box->GetPosition(), start);
    EXPECT_EQ(box->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(box->m_force, b2Vec2(0.0f, 0.0f));
    // No step with a length has run yet, so there is no rate to report.
    EXPECT_EQ(world->GetInverseTimeStep(), 0.0f);

    world->Step(0.02f, 8, 3);
    EXPECT_FLOAT_EQ(world->GetInverseTimeStep(), 50.0f);
    // A zero step has no inverse, so the 50 from the last real step (1 / 0.02) must be kept.
    world->Step(0.0f, 8, 3);
    EXPECT_FLOAT_EQ(world->GetInverseTimeStep(), 50.0f);
}

TEST_F(SolverWorldTest, OnlyBulletsStopAtAThinWallsTimeOfImpact)
{
    // The same scene runs twice with just the bullet flag changed, so a different outcome must
    // come from that flag.
    for (const bool bullet : {false, true})
    {
        SCOPED_TRACE(bullet ? "bullet" : "not a bullet");
        b2World local(b2Vec2(0.0f, 0.0f));
        b2BodyDef wallDef;
        b2Body* wall = local.CreateBody(&wallDef);
        const b2PolygonShape wallShape = WorldTestBox(0.05f, 5.0f);
        b2FixtureDef wallFixture;
        wallFixture.shape = &wallShape;
        wall->CreateFixture(&wallFixture);

        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(-2.0f, 0.0f);
        def.bullet = bullet;
        b2Body* body = local.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.1f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        body->CreateFixture(&fixture);
        // 4 units per step: from -2 to +2 in one step, never overlapping the wall at a step end.
        body->SetLinearVelocity(b2Vec2(4.0f / kWorldTestStep, 0.0f));

        // Three steps take an unhindered body from -2 to 10. The bullet has to stay on the near
        // side of the wall for the whole run, not just for the first impact.
        for (int i = 0; i < 3; ++i)
            local.Step(kWorldTestStep, 8, 3);
        if (bullet)
            EXPECT_LT(body->GetPosition().x, 0.0f);
        else
            EXPECT_GT(body->GetPosition().x, 2.0f);
    }
}

TEST_F(SolverWorldTest, BodiesPairUnlessBothStaticOrAJointForbidsIt)
{
    b2Body* ground = AddBox(b2_staticBody, 0.0f, 0.0f);
    AddBox(b2_staticBody, 0.5f, 0.0f);
    // Its square overlaps both static boxes, which also overlap each other, so three pairs are
    // possible and two are allowed.
    b2Body* kinematic = AddBox(b2_kinematicBody, 0.0f, 0.5f);
    world->Step(kWorldTestStep, 8, 3);
    // Kinematic against each static body; never static against static.
    EXPECT_EQ(world->GetContactCount(), 2);

    // Spans y from 0.9 to 1.9 and so meets just the first kinematic box, which ends at 1.0. Two
    // kinematic bodies do make a pair here.
    b2Body* kinematic2 = AddBox(b2_kinematicBody, 0.0f, 1.4f);
    world->Step(kWorldTestStep, 8, 3);
    EXPECT_EQ(world->GetContactCount(), 3);

    // A joint without collideConnected removes the pair at the next update.
    b2DistanceJointDef jd;
    jd.bodyA = kinematic;
    jd.bodyB = kinematic2;
    jd.collideConnected = false;
    jd.length = 0.5f;
    b2Joint* joint = world->CreateJoint(&jd);
    ASSERT_NE(joint, nullptr);
    // The answer changes as soon as the joint exists, but the contact itself stays until the next
    // step filters it.
    EXPECT_FALSE(kinematic2->ShouldCollide(kinematic));
    world->Step(kWorldTestStep, 8, 3);
    EXPECT_EQ(world->GetContactCount(), 2);
    // Two static bodies are refused whatever their shapes do; the ground stands in for both sides.
    EXPECT_FALSE(ground->ShouldCollide(ground));
}

TEST_F(SolverWorldTest, TeleportedBodiesPairOneStepLater)
{
    RecordingListener listener;
    world->SetContactListener(&listener);
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    AddBox(b2_staticBody, 0.0f, 0.0f);
    b2Body* mover = AddBox(b2_dynamicBody, 10.0f, 0.0f);
    world->Step(kWorldTestStep, 8, 3);
    EXPECT_EQ(world->GetContactCount(), 0);

    mover->SetTransform(b2Vec2(0.5f, 0.0f), 0.0f);
    world->Step(kWorldTestStep, 8, 3);
    // Found at the end of this step's solve, first updated by the next.
    EXPECT_EQ(world->GetContactCount(), 1);
    // Contacts are updated at the start of a step and new pairs are sought at its end, so a pair
    // found now has not yet been tested for touching.
    EXPECT_EQ(listener.Count('B'), 0);
    world->Step(kWorldTestStep, 8, 3);
    EXPECT_EQ(listener.Count('B'), 1);
}

TEST_F(SolverWorldTest, CallbacksCannotChangeTheLockedWorld)
{
    class DestroyingListener : public b2ContactListener
    {
    public:
        void BeginContact(b2Contact* contact) override
        {
            b2Body* body = contact->GetFixtureB()->GetBody();
            // The callback runs in the middle of a step, while the world is locked, so this has to
            // be ignored. The body is used again below and must still exist.
            world->DestroyBody(body);
            b2BodyDef def;
            created = world->CreateBody(&def);
            // The size does not matter, since no fixture should come of it.
            const b2PolygonShape box = WorldTestBox(1.0f, 1.0f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1.0f;
            createdFixture = body->CreateFixture(&fixture);
            ++begins;
        }
        b2World* world = nullptr;
        // Starts with a value that is not null, so the null found after the step shows that the
        // call was made and refused. The pointer is compared, not dereferenced; createdFixture
        // works the same way.
        b2Body* created = reinterpret_cast<b2Body*>(1);
        b2Fixture* createdFixture = reinterpret_cast<b2Fixture*>(1);
        int begins = 0;
    } listener;
    listener.world = world.get();
    world->SetContactListener(&listener);
    AddGround();
    AddBox(b2_dynamicBody, 0.0f, 0.45f);
    world->Step(kWorldTestStep, 8, 3);
    ASSERT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.created, nullptr);
    EXPECT_EQ(listener.createdFixture, nullptr);
    // The ground and the box: nothing was added or removed from inside the callback.
    EXPECT_EQ(world->GetBodyCount(), 2);
    // The lock has to be released once the step ends, or later changes would be refused as well.
    EXPECT_FALSE(world->IsLocked());
}

TEST_F(SolverWorldTest, DestroyingABodyRemovesJointsThenContacts)
{
    RecordingListener listener;
    world->SetContactListener(&listener);
    AddGround();
    b2Body* box = AddBox(b2_dynamicBody, 0.0f, 0.49f);
    b2Body* other = AddBox(b2_dynamicBody, 5.0f, 0.49f);
    b2DistanceJointDef jd;
    jd.bodyA = box;
    jd.bodyB = other;
    jd.length = 5.0f;
    world->CreateJoint(&jd);
    // Long enough for both boxes to settle and sleep, so the wake-up checked after the destruction
    // is a real change.
    StepFor(2.0f);
    ASSERT_FALSE(other->IsAwake());
    // One begin for each box with the ground; the boxes are 5 apart and do not touch each other.
    ASSERT_EQ(listener.Count('B'), 2);

    world->DestroyBody(box);
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_EQ(other->GetJointList(), nullptr);
    // Removing the joint wakes the body at its other end, because what held it may be gone.
    EXPECT_TRUE(other->IsAwake());
    // Destroying a touching body reports the end of its contact. The other box's contact with the
    // ground is untouched, which leaves a count of 1.
    EXPECT_EQ(listener.Count('E'), 1);
    EXPECT_EQ(world->GetContactCount(), 1);
    EXPECT_EQ(world->GetBodyCount(), 2);
}

TEST_F(SolverWorldTest, NotANumberInputNeverCrashesTheStep)
{
    AddGround();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    b2Body* a = AddBox(b2_dynamicBody, 0.0f, 0.5f);
    b2Body* b = AddBox(b2_dynamicBody, 0.2f, 1.5f);
    b2Body* c = AddBox(b2_dynamicBody, 3.0f, 0.5f);
    b2Body* d = AddBox(b2_dynamicBody, 6.0f, 0.5f);
    // Sends this body through the time-of-impact code as well, and it starts on top of a, so the
    // bad values can meet in a contact.
    b->SetBullet(true);
    // Each body gets its bad value by a different route: linear velocity, force, transform and
    // angular velocity.
    a->SetLinearVelocity(b2Vec2(nan, 1.0f));
    b->ApplyForceToCenter(b2Vec2(inf, -inf));
    c->SetTransform(b2Vec2(nan, nan), nan);
    d->SetAngularVelocity(inf);
    // Getting through these 30 steps is the actual test; the count below is just a loose bound of
    // the ground and four boxes.
    StepFor(0.5f);
    EXPECT_LE(world->GetBodyCount(), 5);
}

TEST_F(SolverWorldTest, RayCastCallbacksStopOrKeepTheClosestHit)
{
    for (int i = 0; i < 3; ++i)
        AddBox(b2_staticBody, 2.0f + 3.0f * i, 0.0f);

    class Caster : public b2RayCastCallback
    {
    public:
        explicit Caster(bool stop) : stopAtFirst(stop) {}
        float ReportFixture(b2Fixture*, const b2Vec2& point, const b2Vec2&, float fraction) override
        {
            ++hits;
            closest = point;
            // The returned value steers the cast: 0 ends it at once, while the hit's own fraction
            // shortens the ray to that point. Later reports can then just be nearer, so the last
            // one stored is the closest, whatever the order of visiting.
            return stopAtFirst ? 0.0f : fraction;
        }
        bool stopAtFirst;
        int hits = 0;
        b2Vec2 closest = b2Vec2(0.0f, 0.0f);
    };

    Caster first(true);
    world->RayCast(&first, b2Vec2(0.0f, 0.0f), b2Vec2(20.0f, 0.0f));
    EXPECT_EQ(first.hits, 1);

    Caster closest(false);
    world->RayCast(&closest, b2Vec2(0.0f, 0.0f), b2Vec2(20.0f, 0.0f));
    // The boxes are centred at 2, 5 and 8, so the nearest face is at 2 - 0.5 = 1.5.
    EXPECT_NEAR(closest.closest.x, 1.5f, 1e-5f);

    class Query : public b2QueryCallback
    {
    public:
        bool ReportFixture(b2Fixture*) override
        {
            ++found;
            // Returning true asks for further fixtures; false would end the query after the first.
            return true;
        }
        int found = 0;
    } query;
    b2AABB box;
    box.lowerBound.Set(1.0f, -1.0f);
    // The area runs to x = 6, so it covers the boxes at 2 and 5 but not the one that starts at
    // 7.5.
    box.upperBound.Set(6.0f, 1.0f);
    world->QueryAABB(&query, box);
    EXPECT_EQ(query.found, 2);
}

TEST_F(SolverWorldTest, TheOwnersMassIsTheBodysMassAndDensitiesShapeTheInertia)
{
    TestBodyOwner owner;
    owner.mass = 2.0f;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.owner = &owner;
    b2Body* body = world->CreateBody(&def);
    const b2PolygonShape box = WorldTestBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    // Creating the fixture recomputes the mass. The box alone would weigh 1, but the owner's 2
    // wins.
    b2Fixture* f = body->CreateFixture(&fixture);
    EXPECT_FLOAT_EQ(body->GetMass(), 2.0f);
    // A unit box of mass 2 about its centre: 2 (1 + 1) / 12.
    EXPECT_NEAR(body->GetInertia(), 2.0f * 2.0f / 12.0f, 1e-6f);
    EXPECT_GE(owner.refreshes, 1);

    // Doubling the density changes nothing.
    f->m_density = 2.0f;
    // The density was written straight to the field, so the mass data must be recomputed by hand.
    // The density cancels out when the inertia is scaled to the owner's mass.
    body->ResetMassData();
    EXPECT_FLOAT_EQ(body->GetMass(), 2.0f);
    EXPECT_NEAR(body->GetInertia(), 2.0f * 2.0f / 12.0f, 1e-6f);

    // Automatic mass takes the fixtures' mass, clamped, and writes it back.
    owner.autoMass = true;
    struct Case
    {
        float density, mass;
    };
    // The area is 1, so the density equals the unclamped mass: 3 passes through, 1e-7 is raised to
    // 0.0001 and 1e9 is cut to 1000000.
    for (const Case& c : {Case {3.0f, 3.0f}, Case {1e-7f, 0.0001f}, Case {1e9f, 1000000.0f}})
    {
        f->m_density = c.density;
        body->ResetMassData();
        EXPECT_FLOAT_EQ(body->GetMass(), c.mass) << c.density;
        EXPECT_FLOAT_EQ(owner.mass, c.mass) << c.density;
    }

    // Fixed rotation: no inertia at all.
    owner.autoMass = false;
    // The automatic cases wrote their last value, 1000000, into the owner, so the mass has to be
    // set again.
    owner.mass = 2.0f;
    body->SetFixedRotation(true);
    EXPECT_EQ(body->GetInertia(), 0.0f);
    // A zero inverse inertia means that no torque can turn the body.
    EXPECT_EQ(body->m_invI, 0.0f);
    body->SetFixedRotation(false);

    // Explicit centre and inertia win.
    owner.hasExplicitCenter = true;
    owner.explicitCenter.Set(0.25f, 0.0f);
    owner.hasExplicitInertia = true;
    owner.explicitInertia = 7.0f;
    // The owner's fields were changed without the body knowing, so it has to ask again.
    body->ResetMassData();
    EXPECT_EQ(body->GetLocalCenter(), b2Vec2(0.25f, 0.0f));
    // The 7 is reported as given, with nothing added for the centre moved to 0.25.
    EXPECT_FLOAT_EQ(body->GetInertia(), 7.0f);
}

TEST_F(SolverWorldTest, MassResetFallsBackToUnitInertiaWithoutUsableFixtures)
{
    struct Case
    {
        const char* name;
        b2Vec2 centre;
        float radius;
        bool sensor;
    };
    // Neither row offers a usable inertia. Sensors add no mass, and for the tiny circle the offset
    // term of 1000^2 per unit mass swallows the disc's own r^2 / 2 = 5e-9 in single precision.
    const Case cases[] = {
        {"sensor only", {0.0f, 0.0f}, 0.5f, true},
        // Far off the origin the central inertia cancels to 0 in float: not inverted.
        {"tiny circle far away", {1000.0f, 0.0f}, 0.0001f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestBodyOwner owner;
        owner.mass = 3.0f;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.owner = &owner;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_p = c.centre;
        circle.m_radius = c.radius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.isSensor = c.sensor;
        body->CreateFixture(&fixture);
        body->ResetMassData();
        EXPECT_FLOAT_EQ(body->GetMass(), 3.0f);
        EXPECT_FLOAT_EQ(body->GetInertia(), 1.0f);
        // Inverting a zero inertia would give infinity, so the fallback of 1 must also reach the
        // inverse.
        EXPECT_TRUE(std::isfinite(body->m_invI));
        EXPECT_GT(body->m_invI, 0.0f);
    }
}

TEST_F(SolverWorldTest, ARevoluteJointHoldsItsPinAndEqualLimitsHoldTheAngle)
{
    b2Body* ground = AddBox(b2_staticBody, 0.0f, 10.0f, 0.1f);
    b2Body* arm = AddBox(b2_dynamicBody, 2.0f, 10.0f, 0.2f);
    b2RevoluteJointDef jd;
    jd.bodyA = ground;
    jd.bodyB = arm;
    jd.localAnchorA.Set(0.0f, 0.0f);
    // The point 2 to the left of the arm's centre is (0, 10), the centre of the ground body, so
    // the pin starts closed and the arm hangs out sideways.
    jd.localAnchorB.Set(-2.0f, 0.0f);
    b2RevoluteJoint* pin = static_cast<b2RevoluteJoint*>(world->CreateJoint(&jd));
    StepFor(2.0f);
    EXPECT_LT(b2Distance(pin->GetAnchorA(), pin->GetAnchorB()), 0.01f);
    EXPECT_LT(arm->GetPosition().y, 10.0f); // it swings

    // A second scene 10 units higher, clear of the first arm, which is still swinging.
    b2Body* arm2 = AddBox(b2_dynamicBody, 2.0f, 20.0f, 0.2f);
    b2Body* ground2 = AddBox(b2_staticBody, 0.0f, 20.0f, 0.1f);
    jd.bodyA = ground2;
    jd.bodyB = arm2;
    jd.enableLimit = true;
    jd.lowerAngle = 0.0f;
    // The limits are 0.01 rad apart, which leaves the arm almost no room to turn; without them it
    // would swing down like the first one.
    jd.upperAngle = 0.01f;
    world->CreateJoint(&jd);
    StepFor(2.0f);
    EXPECT_NEAR(arm2->GetAngle(), 0.0f, 0.02f);
}

TEST_F(SolverWorldTest, DistanceJointsAreRigidRodsOrSprings)
{
    b2Body* anchor = AddBox(b2_staticBody, 0.0f, 10.0f, 0.1f);
    b2Body* rodEnd = AddBox(b2_dynamicBody, 3.0f, 10.0f, 0.2f);
    b2DistanceJointDef rod;
    rod.bodyA = anchor;
    rod.bodyB = rodEnd;
    // Matches the starting distance. No frequency is set, which makes the joint a rigid rod, so
    // the box swings on a circle of radius 3.
    rod.length = 3.0f;
    world->CreateJoint(&rod);

    b2Body* springAnchor = AddBox(b2_staticBody, 20.0f, 10.0f, 0.1f);
    b2Body* springEnd = AddBox(b2_dynamicBody, 20.0f, 7.0f, 0.2f);
    b2DistanceJointDef spring;
    spring.bodyA = springAnchor;
    spring.bodyB = springEnd;
    spring.length = 3.0f;
    // A frequency above 0 turns the rod into a spring. At 1 Hz a body under gravity 10 settles
    // about 10 / (2 pi)^2 = 0.25 below the rest length, well past the 0.05 checked later.
    spring.frequencyHz = 1.0f;
    spring.dampingRatio = 0.5f;
    world->CreateJoint(&spring);

    StepFor(1.0f);
    EXPECT_NEAR(b2Distance(anchor->GetPosition(), rodEnd->GetPosition()), 3.0f, 0.01f);
    // The spring stretches under gravity.
    EXPECT_GT(b2Distance(springAnchor->GetPosition(), springEnd->GetPosition()), 3.05f);
}

TEST_F(SolverWorldTest, AFreezeWheelJointHoldsOneAxisWithoutWarmStarting)
{
    b2Body* ground = AddBox(b2_staticBody, 0.0f, -10.0f, 0.1f);
    b2Body* body = AddBox(b2_dynamicBody, 0.0f, 5.0f);
    // Axis (1, 0): the body may slide along x, its y is held.
    b2WheelJointDef jd;
    // Derives the local anchors and the local axis from a world point and a world direction, so
    // both bodies must already be in place.
    jd.Initialize(ground, body, body->GetWorldCenter(), b2Vec2(1.0f, 0.0f));
    jd.collideConnected = true;
    jd.frequencyHz = 0.0f;
    jd.dampingRatio = 0.7f;
    b2WheelJoint* freeze = static_cast<b2WheelJoint*>(world->CreateJoint(&jd));
    // Forces are cleared after a step, so this acts for one step: the box of mass 1 gains 30 / 60
    // = 0.5 units/s and then coasts about half a unit.
    body->ApplyForceToCenter(b2Vec2(30.0f, 0.0f));
    StepFor(1.0f);
    EXPECT_NEAR(body->GetPosition().y, 5.0f, 0.01f);
    EXPECT_GT(body->GetPosition().x, 0.2f);
    // No spring: nothing along the free axis.
    const b2Vec2 force = freeze->GetReactionForce(60.0f);
    EXPECT_NEAR(force.x, 0.0f, 1e-4f);
    // The argument is the inverse step, which turns the impulse of one step into a force. What the
    // joint carries is the box's weight, 1 * 10.
    EXPECT_NEAR(force.y, 10.0f, 0.5f);

    // Each step starts from no accumulated impulse; with a motor the impulses carry over.
    ground->m_islandIndex = 0;
    // The joint finds its bodies in the position and velocity arrays through these indices. The
    // island sets them in a normal step, so they are set here by hand.
    body->m_islandIndex = 1;
    for (const bool motor : {false, true})
    {
        SCOPED_TRACE(motor ? "motor" : "freeze");
        freeze->m_enableMotor = motor;
        // A left-over impulse from an imagined earlier step, which is either applied again or
        // thrown away.
        freeze->m_impulse = 5.0f;
        b2Position positions[2] = {{ground->GetWorldCenter(), 0.0f}, {body->GetWorldCenter(), 0.0f}};
        b2Velocity velocities[2] = {{b2Vec2(0.0f, 0.0f), 0.0f}, {b2Vec2(0.0f, 0.0f), 0.0f}};
        b2SolverData data;
        // Warm starting is on and the step ratio is 1, so a dropped impulse is the joint's own
        // choice and a kept one stays exactly 5.
        data.step = b2TimeStep {kWorldTestStep, 60.0f, 1.0f, 8, 3, true};
        data.positions = positions;
        data.velocities = velocities;
        freeze->InitVelocityConstraints(data);
        if (motor)
        {
            EXPECT_FLOAT_EQ(freeze->m_impulse, 5.0f);
            // The kept impulse acts along the held direction, y, so the body's velocity changes
            // before any solving.
            EXPECT_NE(velocities[1].v.y, 0.0f);
        }
        else
        {
            EXPECT_EQ(freeze->m_impulse, 0.0f);
            EXPECT_EQ(velocities[1].v, b2Vec2(0.0f, 0.0f));
        }
    }
}

TEST_F(SolverWorldTest, BadlyConditionedTwoPointManifoldsAreSolvedAsOnePoint)
{
    struct Case
    {
        float halfWidth;
        int solvedPoints;
    };
    // A sliver 0.004 wide: its two contact points almost coincide and K is nearly singular.
    for (const Case& c : {Case {0.5f, 2}, Case {0.002f, 1}})
    {
        SCOPED_TRACE(c.halfWidth);
        b2World local(b2Vec2(0.0f, -10.0f));
        b2BodyDef groundDef;
        b2Body* ground = local.CreateBody(&groundDef);
        const b2PolygonShape groundBox = WorldTestBox(5.0f, 0.5f);
        b2FixtureDef groundFixture;
        groundFixture.shape = &groundBox;
        ground->CreateFixture(&groundFixture);

        b2BodyDef def;
        def.type = b2_dynamicBody;
        // The bottom of the box is at 0.995 - 0.5 = 0.495, just 0.005 inside the ground, whose top
        // is at 0.5.
        def.position.Set(0.0f, 0.995f);
        b2Body* body = local.CreateBody(&def);
        const b2PolygonShape box = WorldTestBox(c.halfWidth, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        body->CreateFixture(&fixture);
        // A zero step builds the contact and its manifold without moving anything, so the
        // hand-made arrays below match the manifold.
        local.Step(0.0f, 8, 3);
        ASSERT_EQ(local.GetContactCount(), 1);
        b2Contact* contact = local.GetContactList();
        // Both shapes really have two contact points, so a lower count later is the solver's
        // decision.
        ASSERT_EQ(contact->GetManifold()->pointCount, 2);

        ground->m_islandIndex = 0;
        body->m_islandIndex = 1;
        b2Position positions[2] = {{ground->GetWorldCenter(), 0.0f}, {body->GetWorldCenter(), 0.0f}};
        // Slot 1 is the box, moving down at 1 unit/s towards the ground in slot 0.
        b2Velocity velocities[2] = {{b2Vec2(0.0f, 0.0f), 0.0f}, {b2Vec2(0.0f, -1.0f), 0.0f}};
        auto allocator = std::make_unique<b2StackAllocator>();
        b2ContactSolverDef solverDef;
        // Warm starting is off, so the result depends just on the single solve below.
        solverDef.step = b2TimeStep {kWorldTestStep, 60.0f, 1.0f, 8, 3, false};
        solverDef.contacts = &contact;
        solverDef.count = 1;
        solverDef.positions = positions;
        solverDef.velocities = velocities;
        solverDef.allocator = allocator.get();
        {
            // The inner scope ends the solver, which takes its arrays from the stack allocator,
            // while that allocator and the contact are still alive.
            b2ContactSolver solver(&solverDef);
            solver.InitializeVelocityConstraints();
            // The point is dropped from the solver's own constraint, depending on the width: 1
            // wide keeps both, 0.004 wide keeps one.
            EXPECT_EQ(solver.m_velocityConstraints[0].pointCount, c.solvedPoints);
            solver.SolveVelocityConstraints();
            // Either way the approach is stopped.
            EXPECT_NEAR(velocities[1].v.y, 0.0f, 1e-4f);
        }
        // The contact's manifold must keep both points, because the reduction belongs to the
        // solver's copy.
        EXPECT_EQ(contact->GetManifold()->pointCount, 2);
    }
}
