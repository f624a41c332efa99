/*
 * Implements a collider that records what the physics code does to it. Message handlers append
 * each trigger, collision and joint-break message to one log shared by all receivers, while
 * velocity changes go to the list of the collider that heard them. CreateShape puts a single shape
 * on the actor of the Rigidbody on the same game object and counts its calls. The log is static,
 * so entries stay from one test to the next until a test clears them.
 */
#include "Runtime/Physics3D/Tests/TestCollider.h"

#include "Runtime/Physics3D/ContactReports.h"
#include "Runtime/Physics3D/Tests/TestJoint.h"

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/ProgramModules.h"

RADIR_IMPLEMENT_OBJECT_CLASS(TestCollider)

namespace
{
void HearVelocityChange(Object* receiver, int, MessageArgument& argument)
{
    static_cast<TestCollider*>(receiver)->heardVelocities.push_back(
        *static_cast<Vector3f*>(argument.value.pointerValue));
}

// Starts a log entry with the fields common to all messages and returns it for the caller to
// complete. The reference lasts only until the next entry is added, as the vector may then move
// its contents. Casting to Component, not TestCollider, lets joints use it too.
HeardMessage& Hear(Object* receiver, const char* message)
{
    HeardMessage& heard = TestCollider::Heard().emplace_back();
    heard.receiver = static_cast<Radir::Component*>(receiver)->GetGameObject().GetName();
    heard.message = message;
    return heard;
}

// The message is a template argument because the handler must know which message it logs, so each
// message gets a handler of its own.
template<NativeMessage* message> void HearTrigger(Object* receiver, int, MessageArgument& argument)
{
    Hear(receiver, message->name).collider = static_cast<const Collider*>(argument.value.pointerValue);
}

template<NativeMessage* message> void HearCollision(Object* receiver, int, MessageArgument& argument)
{
    const auto& record = *static_cast<const ContactPairRecord*>(argument.value.pointerValue);
    HeardMessage& heard = Hear(receiver, message->name);
    heard.flipped = record.flipped;
    heard.pointCount = record.pointCount;
    // The record is handed on during the message itself, because the log keeps only its side and
    // point count. The entry is already complete when the hook runs.
    if (TestCollider::onCollision != nullptr)
        TestCollider::onCollision(record);
}

void HearJointBreak(Object* receiver, int, MessageArgument& argument)
{
    Hear(receiver, kJointBreak.name).force = argument.value.floatValue;
}

void RegisterTestColliderClass()
{
    RegisterClassCallbacks(TestCollider::kClassID, &TestCollider::RegisterClass);
}
} // namespace

void (*TestCollider::onCollision)(const ContactPairRecord& record) = nullptr;

std::vector<HeardMessage>& TestCollider::Heard()
{
    static std::vector<HeardMessage> heard;
    return heard;
}

void TestCollider::RegisterTestClass()
{
    AddProgramClassRegistration(&RegisterTestColliderClass);
}

void TestCollider::RegisterTestMessages()
{
    RegisterMessageCallback(kClassID, kDidVelocityChange, &HearVelocityChange, kMessageParameterVelocityChange);
    // Joints share these handlers, which touch nothing beyond the Component part of the receiver.
    // The velocity handler casts to TestCollider and so is registered for that class alone.
    for (int classID : {int(kClassID), int(TestJoint::kClassID)})
    {
        RegisterMessageCallback(classID, kTriggerEnter, &HearTrigger<&kTriggerEnter>, Collider::kClassID);
        RegisterMessageCallback(classID, kTriggerStay, &HearTrigger<&kTriggerStay>, Collider::kClassID);
        RegisterMessageCallback(classID, kTriggerExit, &HearTrigger<&kTriggerExit>, Collider::kClassID);
        RegisterMessageCallback(classID, kCollisionEnter, &HearCollision<&kCollisionEnter>, kMessageParameterCollision);
        RegisterMessageCallback(classID, kCollisionStay, &HearCollision<&kCollisionStay>, kMessageParameterCollision);
        RegisterMessageCallback(classID, kCollisionExit, &HearCollision<&kCollisionExit>, kMessageParameterCollision);
        RegisterMessageCallback(classID, kJointBreak, &HearJointBreak, kMessageParameterFloat);
    }
}

void TestCollider::CreateShape(Rigidbody* /*excluded*/)
{
    // Counted before the early return, so a test sees calls that built no shape as well.
    ++created;
    auto* body = static_cast<Rigidbody*>(GetGameObject().GetComponentByClass(Rigidbody::kClassID));
    if (body == nullptr || body->GetActor() == nullptr || GetPhysicsSDK() == nullptr)
        return;
    // An existing shape is reused, so repeated calls refresh its geometry and words instead of
    // creating a second one.
    if (m_Shape == nullptr)
        m_Shape = GetPhysicsSDK()->createShape();
    m_Shape->userData = this;
    m_Shape->setGeometry(geometry);
    physx::PxFilterData data;
    // Layer in word0, flags in word2, and the collider's address split over word1 and word3.
    // Simulation and queries get the same words.
    data.word0 = GetGameObject().GetLayer();
    data.word2 = shapeFlags;
    WriteAddress(this, data.word1, data.word3);
    m_Shape->setSimulationFilterData(data);
    m_Shape->setQueryFilterData(data);
    body->GetActor()->attachShape(*m_Shape);
}
