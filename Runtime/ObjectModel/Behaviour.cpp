#include "Runtime/ObjectModel/Behaviour.h"

#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Behaviour)
RADIR_IMPLEMENT_RUN_TRANSFER(Behaviour)

Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode)
    : Radir::Component(label, mode)
{
}

Behaviour::~Behaviour() = default;

bool Behaviour::IsGameObjectActive() const
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Behaviour::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::Deactivate(Radir::DeactivateOperation /*operation*/)
{
    if (!m_IsAdded)
        return;
    m_IsAdded = 0;
    Radir::GameObject::NoteComponentChange();
    RemoveFromManager();
}

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    const bool target = active && m_Enabled != 0;
    if (target && !m_IsAdded)
    {
        m_IsAdded = 1;
        Radir::GameObject::NoteComponentChange();
        AddToManager();
    }
    else if (!target && m_IsAdded)
    {
        m_IsAdded = 0;
        Radir::GameObject::NoteComponentChange();
        RemoveFromManager();
    }
}

void Behaviour::InitializeClass()
{
    CreateBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    DestroyBehaviourManagers();
}
