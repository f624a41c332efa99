#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

namespace Radir
{
class GameObject;
}

// One particle's collision, in world space, for the scripts' "OnParticleCollision".
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity; // before the bounce
    int32_t colliderId = 0;
    // The rigid body's instance id, or the collider's when it has none; events are grouped by it.
    int32_t otherId = 0;
};
static_assert(sizeof(ParticleCollisionEvent) == 44, "the script API reads the 44-byte event");

// The events of two updates: the current array collects the running update's events (on its
// job), the other holds the previous update's for dispatch on the main thread.
class ParticleCollisionEvents
{
public:
    void Init();
    void Free();
    void Add(const ParticleCollisionEvent& event);
    // Flips the arrays; the array that becomes current is emptied and its memory released.
    void Swap();
    // Sorts the current array by otherId, so that each object hears once per update.
    void Sort();
    // Sends "OnParticleCollision" for the dispatch array's events: to the system's game object
    // with the other object's game object, and back, once per other object.
    void Dispatch(Radir::GameObject& system) const;

    const dynamic_array<ParticleCollisionEvent>& Current() const { return m_Events[m_Current]; }
    const dynamic_array<ParticleCollisionEvent>& Previous() const { return m_Events[1 - m_Current]; }

private:
    dynamic_array<ParticleCollisionEvent> m_Events[2] = {dynamic_array<ParticleCollisionEvent>(kMemDynamicArray),
        dynamic_array<ParticleCollisionEvent>(kMemDynamicArray)};
    int32_t m_Current = 0;
};
