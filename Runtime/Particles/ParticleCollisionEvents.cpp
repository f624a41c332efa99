#include "Runtime/Particles/ParticleCollisionEvents.h"

#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/NativeMessages.h"

#include <algorithm>

void ParticleCollisionEvents::Init()
{
    Free();
    m_Current = 0;
}

void ParticleCollisionEvents::Free()
{
    for (dynamic_array<ParticleCollisionEvent>& events : m_Events)
    {
        events.clear_dealloc();
    }
}

void ParticleCollisionEvents::Add(const ParticleCollisionEvent& event)
{
    dynamic_array<ParticleCollisionEvent>& events = m_Events[m_Current];
    if (events.size() == events.capacity())
        events.reserve(std::max<size_t>(events.size() * 2, 1));
    events.push_back(event);
}

void ParticleCollisionEvents::Swap()
{
    m_Current = 1 - m_Current;
    m_Events[m_Current].clear_dealloc();
}

void ParticleCollisionEvents::Sort()
{
    dynamic_array<ParticleCollisionEvent>& events = m_Events[m_Current];
    std::sort(events.begin(), events.end(),
        [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) { return a.otherId < b.otherId; });
}

void ParticleCollisionEvents::Dispatch(Radir::GameObject& system) const
{
    int32_t last = -1;
    for (const ParticleCollisionEvent& event : Previous())
    {
        if (event.otherId == last)
            continue;
        Object* other = Object::IDToPointer(event.otherId);
        Radir::GameObject* otherObject = nullptr;
        if (other != nullptr && Object::IsDerivedFromClassID(other->QueryClassID(), Radir::Component::kClassID))
            otherObject = static_cast<Radir::Component*>(other)->GetGameObjectPtr();
        // A lookup that fails is tried again by the next event of the same object.
        if (otherObject == nullptr)
            continue;
        last = event.otherId;
        MessageArgument towardSystem = MessageArgument::Pointer(kParticleCollision.parameterType, otherObject);
        system.DispatchMessage(kParticleCollision, towardSystem);
        MessageArgument towardOther = MessageArgument::Pointer(kParticleCollision.parameterType, &system);
        otherObject->DispatchMessage(kParticleCollision, towardOther);
    }
}
