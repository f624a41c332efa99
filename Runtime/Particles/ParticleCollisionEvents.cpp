/*
 * Keeps collision events in two arrays, one being filled while the other is read for messages. Add
 * and Sort work on the current array, and Swap then turns it into the previous one that Dispatch
 * reads. Sort therefore has to run before Swap, or an object's events may lie apart and bring it
 * several messages.
 */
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
    // Doubles the capacity when full, going 0, 1, 2, 4, so that adding stays cheap on average.
    if (events.size() == events.capacity())
        events.reserve(std::max<size_t>(events.size() * 2, 1));
    events.push_back(event);
}

void ParticleCollisionEvents::Swap()
{
    // After the flip, the newly current array still holds the events of the update before last,
    // which are dropped here.
    m_Current = 1 - m_Current;
    m_Events[m_Current].clear_dealloc();
}

void ParticleCollisionEvents::Sort()
{
    dynamic_array<ParticleCollisionEvent>& events = m_Events[m_Current];
    std::sort(events.begin(), events.end(),
        [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) { return a.otherId < b.otherId; });
}

namespace
{
// Accepts the id of a game object or of a component, whose game object is then returned. Gives
// null for an id that finds nothing or an object of another kind.
Radir::GameObject* GameObjectOf(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr)
        return nullptr;
    if (object->QueryClassID() == Radir::GameObject::kClassID)
        return static_cast<Radir::GameObject*>(object);
    if (Object::IsDerivedFromClassID(object->QueryClassID(), Radir::Component::kClassID))
        return static_cast<Radir::Component*>(object)->GetGameObjectPtr();
    return nullptr;
}
} // namespace

void ParticleCollisionEvents::Dispatch(Radir::GameObject& system) const
{
    if (Previous().empty())
        return;
    // Handlers may destroy this system, its game object or the other objects: the events are
    // copied first and every object is looked up again before each message.
    dynamic_array<ParticleCollisionEvent> events(kMemTempAlloc);
    events.assign(Previous().begin(), Previous().end());
    const int32_t systemID = system.GetInstanceID();
    int32_t last = -1;
    for (const ParticleCollisionEvent& event : events)
    {
        // Compares with the last object found only, which is enough because equal ids are
        // neighbours after Sort.
        if (event.otherId == last)
            continue;
        Radir::GameObject* otherObject = GameObjectOf(event.otherId);
        // A lookup that fails is tried again by the next event of the same object.
        if (otherObject == nullptr)
            continue;
        last = event.otherId;
        Radir::GameObject* systemObject = GameObjectOf(systemID);
        if (systemObject == nullptr)
            return;
        MessageArgument towardSystem = MessageArgument::Pointer(kParticleCollision.parameterType, otherObject);
        systemObject->DispatchMessage(kParticleCollision, towardSystem);
        // The first message may have destroyed either object, so both pointers are stale until
        // looked up again from their ids.
        otherObject = GameObjectOf(event.otherId);
        systemObject = GameObjectOf(systemID);
        if (otherObject == nullptr || systemObject == nullptr)
            continue;
        MessageArgument towardOther = MessageArgument::Pointer(kParticleCollision.parameterType, systemObject);
        otherObject->DispatchMessage(kParticleCollision, towardOther);
    }
}
