/*
 * Checks how touching colliders turn into enter, stay and exit messages for both game objects of a
 * pair. A test places objects, steps the world and compares the heard messages, clearing them
 * between phases so each check sees just its own phase. Where the moment of the report matters,
 * the test steps the solver world itself and then calls ReportCollisions once. Two tests look past
 * the message names at the managed Collision2D: one catches it with a ContactProbe, the other
 * builds it from a copied contact record.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DWake.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Physics2D/ScriptBindings/ManagedCollision2D.h"
#include "Runtime/Physics2D/Tests/ContactProbeScript.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Names = std::vector<std::string>;

int CountOf(const Names& names, const std::string& name)
{
    return int(std::count(names.begin(), names.end(), name));
}

// Two boxes without gravity, A moving right into B; B's velocity makes them part again later.
class ContactReport : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        // Changing the setting is not enough by itself: SetWorldGravity follows each change of
        // m_Gravity in these tests to bring it into the solver world.
        Settings().m_Gravity = Vector2f(0.0f, 0.0f);
        Settings().SetWorldGravity();
    }

    // Puts the rigid body on before the collider, so the body is already there when the collider
    // is added. The default box is one unit wide, so two of them 0.99 apart overlap by 0.01 and
    // touch from the start.
    Rigidbody2D& Box(const char* name, const Vector3f& position, bool trigger = false)
    {
        Radir::GameObject& object = MakeGameObject(name, position);
        Rigidbody2D& body = Add<Rigidbody2D>(object);
        Add<BoxCollider2D>(object, [trigger](BoxCollider2D& box) { box.m_IsTrigger = trigger ? 1 : 0; });
        return body;
    }
};
} // namespace

TEST_F(ContactReport, BoxesThatMeetAndStayGetEnterStayPerStepAndOneExitOncePerGameObject)
{
    Rigidbody2D& a = Box("A", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& b = Box("B", Vector3f(0.99f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(HeardNames(), (Names {"A:OnCollisionEnter2D", "B:OnCollisionEnter2D"}))
        << "a collider on its rigid body's game object is not a target of its own";
    Heard().clear();
    // Two steps with two listeners give four stays, A before B within each step.
    Step(2);
    EXPECT_EQ(HeardNames(), (Names {"A:OnCollisionStay2D", "B:OnCollisionStay2D", "A:OnCollisionStay2D",
                                "B:OnCollisionStay2D"}));

    Heard().clear();
    // Opposite speeds pull the boxes apart. Single names are counted instead of comparing the
    // whole list, so a stay heard before the exit would not fail the test.
    a.SetVelocity(Vector2f(-20.0f, 0.0f));
    b.SetVelocity(Vector2f(20.0f, 0.0f));
    Step(3);
    const Names names = HeardNames();
    EXPECT_EQ(CountOf(names, "A:OnCollisionExit2D"), 1);
    EXPECT_EQ(CountOf(names, "B:OnCollisionExit2D"), 1);
    EXPECT_EQ(CountOf(names, "A:OnCollisionEnter2D"), 0);
    // Once the exit has been sent, the listener must have dropped the pair's record; a leftover
    // would show up here as a count of 1.
    EXPECT_EQ(GetCollisionListener2D()->GetRecordCount(), 0u);
}

TEST_F(ContactReport, TouchAndLeaveBeforeAReportGivesEnterThenExit)
{
    // World steps without reports between them: a teleported body pairs one step later, touches
    // in the next and leaves in the one after.
    Radir::GameObject& wall = MakeGameObject("Wall", Vector3f(0.0f, 0.0f, 0.0f));
    Add<BoxCollider2D>(wall, [](BoxCollider2D& box) { box.m_Size = Vector2f(0.2f, 4.0f); });
    Radir::GameObject& shot = MakeGameObject("Shot", Vector3f(-5.0f, 0.0f, 0.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(shot);
    Add<CircleCollider2D>(shot, [](CircleCollider2D& circle) { circle.m_Radius = 0.1f; });
    // One ordinary step with the shot far from the wall comes first, and its messages are cleared,
    // so the counts below start from an untouched pair.
    Step();
    Heard().clear();
    b2World& world = *GetWorld();
    CollisionListener2D& listener = *GetCollisionListener2D();
    // Teleports the shot and stops it, so that it is still at the given x when the next step looks
    // for contacts.
    auto placeShot = [&](float x)
    {
        shot.GetTransform()->SetPosition(Vector3f(x, 0.0f, 0.0f));
        body.SetVelocity(Vector2f(0.0f, 0.0f));
    };
    placeShot(0.0f);
    world.Step(0.02f, 8, 3);
    world.Step(0.02f, 8, 3);
    // The touch has begun but has not been reported yet. Moving the shot away now makes the next
    // step end it, which leaves both changes to the single report below.
    placeShot(-5.0f);
    world.Step(0.02f, 8, 3);
    listener.ReportCollisions();
    // Two game objects times one enter and one exit make four. The size is asserted because the
    // loop below indexes up to 3.
    ASSERT_EQ(Heard().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Heard()[i].message, i < 2 ? "OnCollisionEnter2D" : "OnCollisionExit2D") << i;
    EXPECT_NE(Heard()[0].target, Heard()[1].target) << "both game objects, once each";

    // A contact that ends and begins again before the report is an enter, not exit and enter.
    placeShot(0.0f);
    // Builds a touching contact again and reports it, so the leave and return that follow act on a
    // pair the listener already knows.
    world.Step(0.02f, 8, 3);
    world.Step(0.02f, 8, 3);
    listener.ReportCollisions();
    Heard().clear();
    // One step away ends the contact and two steps back begin it again, all before one report. Two
    // messages are expected, one enter for each game object.
    placeShot(-5.0f);
    world.Step(0.02f, 8, 3);
    placeShot(0.0f);
    world.Step(0.02f, 8, 3);
    world.Step(0.02f, 8, 3);
    listener.ReportCollisions();
    ASSERT_EQ(Heard().size(), 2u);
    for (const HeardMessage2D& heard : Heard())
        EXPECT_EQ(heard.message, "OnCollisionEnter2D");
}

TEST_F(ContactReport, ATriggerHandsEachSideTheOtherCollider)
{
    Box("A", Vector3f(0.0f, 0.0f, 0.0f));
    // Centred at 0.5, the zone covers half of box A, and being a trigger it yields trigger
    // messages in place of collision ones.
    Box("Zone", Vector3f(0.5f, 0.0f, 0.0f), true);
    Step();
    ASSERT_EQ(Heard().size(), 2u);
    for (const HeardMessage2D& heard : Heard())
    {
        EXPECT_EQ(heard.message, "OnTriggerEnter2D");
        // The argument is the opposite collider: A hears "Zone", and Zone hears "A".
        EXPECT_EQ(heard.other, heard.target == "A" ? "Zone" : "A");
    }
    Heard().clear();
    Step();
    EXPECT_EQ(HeardNames(), (Names {"A:OnTriggerStay2D", "Zone:OnTriggerStay2D"}));
}

TEST_F(ContactReport, CollisionOnTheLowerBoxPointsDownFromTheUpperOne)
{
    Radir::GameObject& lower = MakeGameObject("A", Vector3f(0.0f, 0.0f, 0.0f));
    Add<Rigidbody2D>(lower);
    Add<BoxCollider2D>(lower);
    // Only the lower object carries a probe, so both the log and s_LastCollision describe the
    // collision from its side, and the log holds one entry although two objects touch.
    ContactProbe& probe = AddProbe(lower);
    (void)probe;
    Radir::GameObject& upper = MakeGameObject("B", Vector3f(0.0f, 0.99f, 0.0f));
    Add<Rigidbody2D>(upper);
    Add<BoxCollider2D>(upper);
    Step();
    ASSERT_EQ(ContactProbe::Log(), (Names {"A:OnCollisionEnter2D"}));
    RadirEngine::Collision2D* collision = ContactProbe::s_LastCollision;
    ASSERT_NE(collision, nullptr);
    ASSERT_GE(collision->m_Contacts->GetLength(), 1u);
    const RadirEngine::ContactPoint2D& contact = collision->m_Contacts->Data()[0];
    EXPECT_NEAR(contact.m_Normal.x, 0.0f, 1e-5f);
    // Seen from the lower box, the normal runs from the upper box towards the receiver, hence y =
    // -1.
    EXPECT_NEAR(contact.m_Normal.y, -1.0f, 1e-5f);
    Collider2D* upperCollider = static_cast<Collider2D*>(upper.GetComponentExactClass(BoxCollider2D::kClassID));
    Collider2D* lowerCollider = static_cast<Collider2D*>(lower.GetComponentExactClass(BoxCollider2D::kClassID));
    // In a contact point, m_Collider is the collider that was hit and m_OtherCollider is the
    // receiver's own. The void casts compare plain addresses, since the wrapper and the script
    // field have different static types.
    EXPECT_EQ(static_cast<void*>(contact.m_Collider), static_cast<void*>(GetManagedWrapper(upperCollider)));
    EXPECT_EQ(static_cast<void*>(contact.m_OtherCollider), static_cast<void*>(GetManagedWrapper(lowerCollider)));
    EXPECT_EQ(static_cast<void*>(collision->m_Collider), static_cast<void*>(GetManagedWrapper(upperCollider)));
    EXPECT_EQ(static_cast<void*>(collision->m_Rigidbody),
        static_cast<void*>(GetManagedWrapper(upper.GetComponentExactClass(Rigidbody2D::kClassID))));
}

TEST_F(ContactReport, RestingBodiesGetNoStayWhileAsleepAndADisabledColliderNoExit)
{
    Settings().m_Gravity = Vector2f(0.0f, -9.81f);
    Settings().SetWorldGravity();
    Radir::GameObject& ground = MakeGameObject("Ground", Vector3f(0.0f, -0.5f, 0.0f));
    // The ground is 1 high and centred at -0.5, so its top is at y = 0, where the crate's
    // underside also starts. The crate rests at once instead of falling.
    Add<BoxCollider2D>(ground, [](BoxCollider2D& box) { box.m_Size = Vector2f(20.0f, 1.0f); });
    Rigidbody2D& crate = Box("Crate", Vector3f(0.0f, 0.5f, 0.0f));
    Step(80);
    ASSERT_TRUE(crate.IsSleeping());
    Heard().clear();
    Step(3);
    EXPECT_TRUE(Heard().empty()) << "no stay while every rigid body of the pair sleeps";

    // Waking the crate alone is enough for the pair to be reported again, with one stay for the
    // one step.
    WakeBody2D(*crate.GetBody());
    Step();
    EXPECT_EQ(CountOf(HeardNames(), "Crate:OnCollisionStay2D"), 1);

    Heard().clear();
    static_cast<Collider2D*>(ground.GetComponentExactClass(BoxCollider2D::kClassID))->SetEnabled(false);
    Step(2);
    EXPECT_TRUE(Heard().empty()) << "a disabled collider ends its contacts without exit messages";
}

// A rebuilt collider's records wait for its new fixtures: still touching, the pair stays without a
// new enter; moved apart, it exits once.
TEST_F(ContactReport, ARebuiltColliderThatKeepsTouchingStaysAndOneThatLeavesExitsOnce)
{
    Settings().m_Gravity = Vector2f(0.0f, -9.81f);
    Settings().SetWorldGravity();
    Radir::GameObject& ground = MakeGameObject("Ground", Vector3f(0.0f, -0.5f, 0.0f));
    Add<BoxCollider2D>(ground, [](BoxCollider2D& box) { box.m_Size = Vector2f(20.0f, 1.0f); });
    // At 0.49 the crate's underside is at -0.01, so it overlaps the ground and the enter comes
    // within the first steps.
    Box("Crate", Vector3f(0.0f, 0.49f, 0.0f));
    Step(5);
    ASSERT_EQ(CountOf(HeardNames(), "Crate:OnCollisionEnter2D"), 1);

    Heard().clear();
    // A shift of 0.1 rebuilds the ground's collider, yet it still spans -9.9 to 10.1 under the
    // crate. The pair must go on with a stay and not start over with an enter.
    ground.GetTransform()->SetPosition(Vector3f(0.1f, -0.5f, 0.0f));
    Step();
    Names names = HeardNames();
    // Sorting takes the order of the two receivers out of the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names {"Crate:OnCollisionStay2D", "Ground:OnCollisionStay2D"}));

    Heard().clear();
    ground.GetTransform()->SetPosition(Vector3f(0.0f, -50.0f, 0.0f));
    // Two steps are run so that a second exit, if one were sent, would show up in the list.
    Step(2);
    names = HeardNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names {"Crate:OnCollisionExit2D", "Ground:OnCollisionExit2D"}));
}

TEST_F(ContactReport, ChangeStopsCallbacksSkipsTheRestOfARecordsSends)
{
    Radir::GameObject& a = MakeGameObject("A", Vector3f(0.0f, 0.0f, 0.0f));
    Add<Rigidbody2D>(a);
    Add<BoxCollider2D>(a);
    Radir::GameObject& b = MakeGameObject("B", Vector3f(0.99f, 0.0f, 0.0f));
    Add<Rigidbody2D>(b);
    Collider2D& colliderB = Add<BoxCollider2D>(b);
    Step();
    Heard().clear();

    // The first send of the record's stay disables B's collider: its pending copy dies.
    for (const bool stops : {true, false})
    {
        Settings().m_ChangeStopsCallbacks = stops ? 1 : 0;
        // The hook of the previous round left B's collider disabled. Enabling it and stepping once
        // restores the touching pair, and the clear drops those messages so that the next step
        // counts only stays.
        colliderB.SetEnabled(true);
        Step();
        Heard().clear();
        HeardHook() = [&colliderB] { colliderB.SetEnabled(false); };
        Step();
        // The hook is removed before the next round, whose first step must not disable the
        // collider, and before colliderB, which it holds by reference, goes out of scope.
        HeardHook() = nullptr;
        EXPECT_EQ(Heard().size(), stops ? 1u : 2u) << "change stops callbacks " << stops;
    }
}

TEST_F(ContactReport, EachSideSeesTheOtherAsTheCollisionAndTheMirroredVelocity)
{
    Rigidbody2D& a = Box("A", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& b = Box("B", Vector3f(0.99f, 0.0f, 0.0f));
    a.SetVelocity(Vector2f(1.0f, 0.0f));
    Step();
    Collider2D* colliderA = static_cast<Collider2D*>(a.GetGameObject().GetComponentExactClass(BoxCollider2D::kClassID));
    Collider2D* colliderB = static_cast<Collider2D*>(b.GetGameObject().GetComponentExactClass(BoxCollider2D::kClassID));
    const ContactRecord2D* stored = GetCollisionListener2D()->FindRecord(colliderA, colliderB);
    ASSERT_NE(stored, nullptr);
    // Works on a copy, so setting the velocity and the flipped flag leaves the listener's own
    // record alone.
    ContactRecord2D record = *stored;
    record.relativeVelocity = Vector2f(2.0f, 1.0f);
    for (const uint8_t flipped : {uint8_t(0), uint8_t(1)})
    {
        record.flipped = flipped;
        auto* collision = static_cast<RadirEngine::Collision2D*>(static_cast<void*>(BuildManagedCollision2D(record)));
        ASSERT_NE(collision, nullptr);
        Collider2D* seen = flipped ? record.colliderB : record.colliderA;
        EXPECT_EQ(static_cast<void*>(collision->m_Collider), static_cast<void*>(GetManagedWrapper(seen)));
        // The stored x of 2 is handed over as it is for flipped 0 and negated to -2 for flipped 1,
        // since each side sees the other move in the opposite direction.
        EXPECT_EQ(collision->m_RelativeVelocity.x, flipped ? -2.0f : 2.0f);
        EXPECT_EQ(collision->m_Contacts->GetLength(), uint32_t(record.pointCount));
        EXPECT_EQ(collision->m_Enabled, record.enabled);
    }
}
