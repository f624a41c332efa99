#include "Runtime/Physics3D/Tests/TestCollider.h"

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics3D/PhysicsModule.h"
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

void RegisterTestColliderClass()
{
    RegisterClassCallbacks(TestCollider::kClassID, &TestCollider::RegisterClass);
}
} // namespace

TestCollider::~TestCollider()
{
    if (m_Shape != nullptr && GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->releaseShape(m_Shape);
}

void TestCollider::RegisterTestClass()
{
    AddProgramClassRegistration(&RegisterTestColliderClass);
}

void TestCollider::RegisterTestMessages()
{
    RegisterMessageCallback(kClassID, kDidVelocityChange, &HearVelocityChange, kMessageParameterVelocityChange);
}

void TestCollider::CreateShape(Rigidbody* /*excluded*/)
{
    ++created;
    auto* body = static_cast<Rigidbody*>(GetGameObject().GetComponentByClass(Rigidbody::kClassID));
    if (body == nullptr || body->GetActor() == nullptr || GetPhysicsSDK() == nullptr)
        return;
    if (m_Shape == nullptr)
        m_Shape = GetPhysicsSDK()->createShape();
    m_Shape->userData = this;
    physx::PxFilterData data;
    data.word0 = GetGameObject().GetLayer();
    data.word2 = shapeFlags;
    WriteAddress(this, data.word1, data.word3);
    m_Shape->setSimulationFilterData(data);
    m_Shape->setQueryFilterData(data);
    body->GetActor()->attachShape(*m_Shape);
}
