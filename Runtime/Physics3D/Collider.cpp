#include "Runtime/Physics3D/Collider.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics3D/PhysicsManager.h"

#include <algorithm>

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider)

namespace
{
void ColliderLayersChanged(Object* receiver, int, MessageArgument&)
{
    static_cast<Collider*>(receiver)->OnLayersChanged();
}

void ColliderForceRecreate(Object* receiver, int, MessageArgument&)
{
    static_cast<Collider*>(receiver)->ForceRecreate();
}

// The dispatch table is fixed after start-up: the manager's switch is a flag read here.
void ColliderTransformChanged(Object* receiver, int, MessageArgument& argument)
{
    const PhysicsManager* manager = GetPhysicsManager();
    if (manager != nullptr && !manager->IsTransformSyncEnabled())
        return;
    static_cast<Collider*>(receiver)->TransformChanged(argument.value.intValue);
}
} // namespace

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
{
}

Collider::~Collider() = default;

// Trigger pairs live across steps and reports until their delivery: none may keep pointing here.
void Collider::CleanupBeforeDestroy()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->ForgetCollider(*this);
    Super::CleanupBeforeDestroy();
}

void Collider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kLayersChanged, &ColliderLayersChanged, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kForceRecreateCollider, &ColliderForceRecreate, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kTransformChanged, &ColliderTransformChanged, kMessageParameterInt);
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    if (m_Shape == nullptr || m_Shape->getActor() == nullptr
        || m_Shape->getActor()->getType() != physx::PxActorType::kRigidDynamic)
        return nullptr;
    return static_cast<Rigidbody*>(m_Shape->getActor()->userData);
}

void Collider::WriteAddress(const Collider* collider, uint32_t& low, uint32_t& high)
{
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(collider));
    low = uint32_t(address);
    high = uint32_t(address >> 32);
}

Collider* Collider::ReadAddress(uint32_t low, uint32_t high)
{
    return reinterpret_cast<Collider*>(uintptr_t((uint64_t(high) << 32) | low));
}

void Collider::OnLayersChanged()
{
    if (m_Shape == nullptr || GetGameObjectPtr() == nullptr)
        return;
    physx::PxFilterData simulation = m_Shape->getSimulationFilterData();
    physx::PxFilterData query = m_Shape->getQueryFilterData();
    const uint32_t word0 = (simulation.word0 & ~0xFFu) | GetGameObject().GetLayer();
    for (physx::PxFilterData* data : {&simulation, &query})
    {
        data->word0 = word0;
        WriteAddress(this, data->word1, data->word3);
    }
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
}

void Collider::ForceRecreate()
{
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy() && m_Enabled != 0)
        CreateShape(nullptr);
}

void Collider::RecreateOnActor(Rigidbody& body)
{
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy() && m_Enabled != 0)
        CreateShape(&body);
}

bool Collider::IgnoresCollider(const Collider* other) const
{
    auto it = std::lower_bound(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), other);
    return it != m_IgnoredColliders.end() && *it == other;
}

void Collider::IgnoreCollider(const Collider* other)
{
    auto it = std::lower_bound(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), other);
    if (it == m_IgnoredColliders.end() || *it != other)
        m_IgnoredColliders.insert(it, other);
}
