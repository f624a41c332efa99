/*
 * Feeds hand-made trigger pairs, contact pairs and joint breaks into the physics scene's queues
 * and checks which messages the colliders and joints hear. A test queues its events, runs Frame so
 * that a step delivers them, then takes the messages and empties the list, so that the next check
 * starts from nothing. That list is shared by all test colliders and by the test joints that serve
 * as extra receivers. Trigger pairs are remembered from step to step: a pair with a receiver for
 * stay is among the manager's stay pairs, and one without is quiet.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"
#include "Runtime/Physics3D/Tests/TestJoint.h"

namespace
{
constexpr uint32_t kStayInterest = 0x200;

// "receiver message" for each message heard, in order; a trigger message adds its argument's
// game object.
std::vector<std::string> Heard()
{
    std::vector<std::string> lines;
    for (const HeardMessage& heard : TestCollider::Heard())
    {
        std::string line = heard.receiver + " " + heard.message;
        if (heard.collider != nullptr)
            line += " " + std::string(heard.collider->GetGameObject().GetName());
        lines.push_back(line);
    }
    // Taking the messages empties the shared list, so a second call with no step in between
    // returns nothing.
    TestCollider::Heard().clear();
    return lines;
}

// Status 4 makes the pair enter and 16 makes it exit. The flags stay 0 except where a test reports
// a removed shape, which it does with 2. Nothing is heard until the next Frame.
void QueueTrigger(Collider& trigger, Collider& other, uint32_t status, uint8_t flags = 0)
{
    GetPhysicsScene()->queueTriggerPair({trigger.m_Shape, other.m_Shape, status, flags});
}

using Lines = std::vector<std::string>;

class ContactReportTest : public Physics3DTest
{
protected:
    // A body with a test collider; the trigger goes in front of the box.
    TestCollider& BodyWithCollider(const char* name, uint32_t interest = 0)
    {
        Radir::GameObject& gameObject = MakeGameObject(name);
        // Without gravity a body keeps the velocity a test gives it, so a relative velocity can be
        // compared exactly.
        AddBody(gameObject).m_UseGravity = 0;
        return AddCollider(gameObject, interest);
    }

    // The pair entered in one step, its messages taken.
    void Enter(TestCollider& trigger, TestCollider& other)
    {
        QueueTrigger(trigger, other, 4);
        Frame(0.02);
        Heard();
    }

    // A box inside a trigger with no script hearing "OnTriggerStay": their pair is quiet.
    TestCollider& BoxInQuietPair()
    {
        TestCollider& trigger = BodyWithCollider("trigger");
        TestCollider& box = BodyWithCollider("box");
        QueueTrigger(trigger, box, 4);
        Frame(0.02);
        // Two enter messages but no stay pair: the manager knows the pair and does not walk it for
        // stay. Both promotion tests start from this state.
        EXPECT_EQ(Heard().size(), 2u);
        EXPECT_TRUE(Manager().GetStayPairs().empty());
        return box;
    }
};
} // namespace

TEST_F(ContactReportTest, TriggerStayIsSentEveryStepOnlyWhenAScriptHearsIt)
{
    // Both rounds run against the same manager, so the empty pair lists checked at the end of the
    // first round are also the starting point of the second.
    for (uint32_t boxInterest : {kStayInterest, 0u})
    {
        SCOPED_TRACE(boxInterest);
        TestCollider& trigger = BodyWithCollider("trigger");
        TestCollider& box = BodyWithCollider("box", boxInterest);
        // Only the box ever asks for stay, yet both sides are expected to hear it: interest on one
        // side is enough for the whole pair.
        const Lines stay
            = boxInterest != 0 ? Lines {"trigger OnTriggerStay box", "box OnTriggerStay trigger"} : Lines {};
        QueueTrigger(trigger, box, 4);
        Frame(0.02);
        // The stay walk follows the new pairs within the step.
        Lines expected {"trigger OnTriggerEnter box", "box OnTriggerEnter trigger"};
        expected.insert(expected.end(), stay.begin(), stay.end());
        EXPECT_EQ(Heard(), expected);
        // A frame of 0.04 covers two steps of 0.02, so the two stay lines are expected twice, four
        // in all, or none when nobody listens.
        Frame(0.04);
        expected = stay;
        expected.insert(expected.end(), stay.begin(), stay.end());
        EXPECT_EQ(Heard(), expected);
        // The pair leaves in the very step that reports the exit, so that step must not send a
        // last stay for it.
        QueueTrigger(trigger, box, 16);
        Frame(0.02);
        EXPECT_EQ(Heard(), (Lines {"trigger OnTriggerExit box", "box OnTriggerExit trigger"})) << "and no stay";
        Frame(0.02);
        EXPECT_EQ(Heard(), Lines {});
        EXPECT_TRUE(Manager().GetStayPairs().empty());
        // In the round with interest 0 the pair lived among the quiet ones, so an empty stay list
        // alone would not show that it was forgotten.
        EXPECT_TRUE(Manager().GetQuietPairs().empty());
    }
}

TEST_F(ContactReportTest, AScriptThatStartsHearingStayPromotesTheQuietPair)
{
    TestCollider& box = BoxInQuietPair();
    auto& listener = *static_cast<TestJoint*>(
        Object::CreateByClassID(TestJoint::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The interest is set before attaching, so the game object gains its stay receiver at the
    // moment the component joins it.
    listener.interest = kStayInterest;
    box.GetGameObject().AttachComponent(listener);
    // No new trigger report is queued here: the stay lines can come only from the pair the manager
    // already remembered.
    Frame(0.02);
    // The box's game object has two receivers now: its collider and the listener.
    EXPECT_EQ(Heard(), (Lines {"trigger OnTriggerStay box", "box OnTriggerStay trigger", "box OnTriggerStay trigger"}));
}

// The mask also reaches the body with a new actor and with each collider joining it, not only
// when a script's interest changes.
TEST_F(ContactReportTest, TheBodysMessageMaskWithStayPromotesItsQuietPairs)
{
    TestCollider& box = BoxInQuietPair();
    // The mask goes straight to the body, with no script involved and no Frame afterwards, so the
    // pair has to move to the stay list within this call.
    box.GetAttachedRigidbody()->SupportedMessagesChanged(kStayInterest);
    EXPECT_EQ(Manager().GetStayPairs().size(), 1u);
}

TEST_F(ContactReportTest, RemovedShapesEndOnlyKnownPairsAndDeactivatedBodiesForgetTheirs)
{
    TestCollider& trigger = BodyWithCollider("trigger");
    TestCollider& box = BodyWithCollider("box", kStayInterest);
    TestCollider& stranger = BodyWithCollider("stranger", kStayInterest);
    Enter(trigger, box);
    // The stranger never entered the trigger, so its removal report finds no pair to end and must
    // stay silent, while the same report for the box gives the two exit lines.
    QueueTrigger(trigger, stranger, 16, 2);
    QueueTrigger(trigger, box, 16, 2);
    Frame(0.02);
    EXPECT_EQ(Heard(), (Lines {"trigger OnTriggerExit box", "box OnTriggerExit trigger"}));

    // The removal above ended the pair, so it has to enter again. This time no exit is queued:
    // deactivating the body alone must drop the pair.
    Enter(trigger, box);
    box.GetGameObject().SetActive(false);
    Frame(0.02);
    EXPECT_EQ(Heard(), Lines {}) << "no stay and no exit for a deactivated body";
    EXPECT_TRUE(Manager().GetStayPairs().empty());
}

// Trigger pairs keep raw collider pointers across steps: a destroyed collider must leave them.
TEST_F(ContactReportTest, ADestroyedColliderLeavesItsTriggerPairs)
{
    TestCollider& trigger = BodyWithCollider("trigger");
    TestCollider& box = BodyWithCollider("box", kStayInterest);
    Enter(trigger, box);
    // From here on the box reference is dangling, so the checks use only the manager and the
    // message list.
    DestroyObjectWithChecks(&box, true);
    // The box had asked for stay, so a pair left behind would speak up, or follow a stale pointer,
    // in either of these two steps.
    Frame(0.04);
    EXPECT_EQ(Heard(), Lines {});
    EXPECT_TRUE(Manager().GetStayPairs().empty());
}

TEST_F(ContactReportTest, ASingleSceneLoadEndsTheTriggerPairsOfBodiesThatOutliveIt)
{
    TestCollider& trigger = BodyWithCollider("trigger");
    TestCollider& box = BodyWithCollider("box", kStayInterest);
    Enter(trigger, box);
    physx::PxScene* kept = GetPhysicsScene();
    // The two bodies are still in the scene, so it is kept and not replaced. The pairs therefore
    // do not vanish with an old scene and have to be dropped by the reset itself, without exit
    // messages.
    PhysicsManager::ResetSceneAfterUnload();
    ASSERT_EQ(GetPhysicsScene(), kept) << "the bodies keep the scene";
    EXPECT_TRUE(Manager().GetStayPairs().empty());
    Frame(0.02);
    EXPECT_EQ(Heard(), Lines {});
}

TEST_F(ContactReportTest, TouchFoundAndLostInOneStepEntersFirstEachSideInTurn)
{
    TestCollider& first = BodyWithCollider("first");
    TestCollider& second = BodyWithCollider("second");
    Rigidbody& body0 = *first.GetAttachedRigidbody();
    Rigidbody& body1 = *second.GetAttachedRigidbody();
    // The bodies move along different axes, so the check can tell the order of the subtraction:
    // (1, 0, 0) minus (0, 2, 0) is (1, -2, 0), first body minus second.
    body0.GetActor()->setLinearVelocity(physx::PxVec3(1.0f, 0.0f, 0.0f));
    body1.GetActor()->setLinearVelocity(physx::PxVec3(0.0f, 2.0f, 0.0f));
    // Twenty points are more than a record keeps. It must stop at 16, and since each point has an
    // impulse of 1 along y, the total of 16 shows that only the kept points are summed.
    std::vector<physx::PxContactPairPoint> points(20);
    for (size_t i = 0; i < points.size(); ++i)
    {
        points[i].position = physx::PxVec3(float(i), 0.0f, 0.0f);
        points[i].normal = physx::PxVec3(0.0f, 1.0f, 0.0f);
        points[i].impulse = physx::PxVec3(0.0f, 1.0f, 0.0f);
    }
    physx::PxContactPairHeader header;
    header.actors[0] = body0.GetActor();
    header.actors[1] = body1.GetActor();
    physx::PxContactPair pair;
    pair.shapes[0] = first.m_Shape;
    pair.shapes[1] = second.m_Shape;
    // The pair points into the vector, which therefore has to live until the Frame below has
    // delivered the report.
    pair.contactStream = points.data();
    pair.contactCount = 20;
    // Both bits in one report, found and lost together, must give an enter and an exit, with both
    // sides entering before either exits.
    pair.events = 4 | 16;
    pair.flags = physx::PxContactPair::kHasImpulses;
    GetPhysicsScene()->queueContactPair(header, pair);

    // A static can be used inside the lambda without a capture. Each call overwrites it, so the
    // checks below see the record of the last one.
    static ContactPairRecord seen;
    TestCollider::onCollision = [](const ContactPairRecord& record) { seen = record; };
    Frame(0.02);
    EXPECT_EQ(Heard(),
        (Lines {
            "first OnCollisionEnter", "second OnCollisionEnter", "first OnCollisionExit", "second OnCollisionExit"}));
    EXPECT_EQ(seen.pointCount, 16);
    EXPECT_EQ(seen.totalImpulse, Vector3f(0.0f, 16.0f, 0.0f));
    // Velocities as the kit had them when it reported: gravity is off for both.
    EXPECT_EQ(seen.relativeVelocity, Vector3f(1.0f, -2.0f, 0.0f));
    EXPECT_EQ(seen.body0, &body0);
    EXPECT_EQ(seen.collider1, &second);
    // The record holds pointers to this test's bodies and colliders, and the static outlives them,
    // so it is emptied here.
    seen = {};
}

TEST_F(ContactReportTest, ReportsAboutRemovedActorsOrShapesProduceNothing)
{
    TestCollider& first = BodyWithCollider("first");
    TestCollider& second = BodyWithCollider("second");
    physx::PxContactPairHeader header;
    // Only the first actor is filled in. The last part of the test reads the side left out as a
    // static one.
    header.actors[0] = first.GetAttachedRigidbody()->GetActor();
    physx::PxContactPair pair;
    pair.shapes[0] = first.m_Shape;
    pair.shapes[1] = second.m_Shape;
    pair.events = 4;
    // Each round sets one removal bit, 1 or 2, in either the header or the pair. All four reports
    // go through a single step, so a message from any of them fails the check.
    for (auto [headerFlags, pairFlags] : {std::pair {1, 0}, {2, 0}, {0, 1}, {0, 2}})
    {
        header.flags = uint16_t(headerFlags);
        pair.flags = uint16_t(pairFlags);
        GetPhysicsScene()->queueContactPair(header, pair);
    }
    Frame(0.02);
    EXPECT_EQ(Heard(), Lines {});
    // A static side: the message goes to the collider's own game object.
    header.flags = 0;
    pair.flags = 0;
    // The same pair with its flags back at 0 is heard, which shows that the silence above came
    // from the flags and not from the way the pair was built.
    GetPhysicsScene()->queueContactPair(header, pair);
    Frame(0.02);
    EXPECT_EQ(Heard(), (Lines {"first OnCollisionEnter", "second OnCollisionEnter"}));
}

TEST_F(ContactReportTest, ABrokenJointHearsItsForceAndIsDestroyedInTheStep)
{
    for (bool active : {true, false})
    {
        SCOPED_TRACE(active);
        Radir::GameObject& gameObject = MakeGameObject("hinge");
        auto& joint = *static_cast<TestJoint*>(
            Object::CreateByClassID(TestJoint::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AttachComponent(joint);
        // The message carries the length of the first vector: the square root of 9 + 16 is 5. The
        // second vector adds nothing to it.
        joint.GetKitJoint()->setConstraintForce(physx::PxVec3(3.0f, 4.0f, 0.0f), physx::PxVec3(1.0f, 0.0f, 0.0f));
        // The ID is read beforehand because the joint is gone after the step; looking the ID up
        // then shows this without touching the object.
        const InstanceID id = joint.GetInstanceID();
        GetPhysicsScene()->queueConstraintBreak({joint.GetKitJoint(), 0});
        // An inactive joint hears nothing but is still destroyed.
        if (!active)
            gameObject.SetActive(false);
        Frame(0.02);
        // This takes a copy, since clearing the shared list would also empty a reference to it.
        // The Heard helper does not fit here because its lines leave out the force.
        const std::vector<HeardMessage> heard = TestCollider::Heard();
        TestCollider::Heard().clear();
        if (active)
        {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].message, "OnJointBreak");
            EXPECT_FLOAT_EQ(heard[0].force, 5.0f);
        }
        else
            EXPECT_TRUE(heard.empty());
        EXPECT_EQ(Object::IDToPointer(id), nullptr);
    }
}
