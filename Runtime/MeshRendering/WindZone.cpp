/*
 * Links each wind zone into one shared list while it is registered, and derives its position and
 * direction from the game object's transform on every call, so nothing cached can go stale when
 * the object moves.
 */
#include "Runtime/MeshRendering/WindZone.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(WindZone)
RADIR_IMPLEMENT_RUN_TRANSFER(WindZone)

WindZone::WindZone(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

void WindZone::AddToManager()
{
    // The node is a member of the zone, and appending keeps the list in registration order.
    GetWindZoneList().push_back(m_ZoneNode);
}

void WindZone::RemoveFromManager()
{
    m_ZoneNode.RemoveFromList();
}

Vector3f WindZone::GetPosition() const
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f WindZone::GetForward() const
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalToWorldMatrix().GetAxisZ() : Vector3f(0.0f, 0.0f, 1.0f);
}

List<WindZone>& GetWindZoneList()
{
    // Constructed on the first call, so callers do not depend on the order of static
    // initialization.
    static List<WindZone> zones;
    return zones;
}
