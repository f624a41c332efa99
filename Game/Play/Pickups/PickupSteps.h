#pragma once

#include "Game/Play/Pickups/PickupEffects.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Animation/Animation.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Particles/ParticleSystemEmitParams.h"

#include <cstdint>

namespace Game
{
// The steps the three pickup kinds and their counters share. A pickup's animation, animator and
// particle references may be missing (the scene's modules come later): each is checked before a
// call, and the pickup still counts.
namespace PickupSteps
{
inline constexpr RadirEngine::Color32 kBurstColour {255, 255, 255, 150};
inline constexpr float kDestroyDelay = 1.5f;

inline void PrepareBurst(
    RadirEngine::ParticleSystemEmitParams& burst, RadirEngine::Color32 colour, float size, float lifetime)
{
    burst.set_startColor(colour);
    burst.set_startSize(size);
    burst.set_startLifetime(lifetime);
}

inline RadirEngine::ParticleSystem* SharedParticles()
{
    PickupEffects* effects = PickupEffects::get_Instance();
    return SceneSetup::IsLive(effects) ? effects->Particles() : nullptr;
}

// The legacy collection animation, enabled and played from its default clip.
inline void PlayCollectAnimation(RadirEngine::Animation* animation)
{
    if (!SceneSetup::IsLive(animation))
        return;
    animation->set_enabled(true);
    animation->Play();
}

// One particle at the pickup's position.
inline void Burst(RadirEngine::ParticleSystem* particles, RadirEngine::ParticleSystemEmitParams& burst,
    RadirEngine::Component* pickup)
{
    if (!SceneSetup::IsLive(particles))
        return;
    burst.set_position(pickup->get_transform()->get_position());
    particles->Emit(burst, 1);
}

// At start: the shared particle system, and the pickup registered with its kind's counter.
template<class Counter, class P> void Place(P* pickup, const char* counterName)
{
    pickup->particles = SharedParticles();
    Counter* counter = Counter::get_Instance();
    if (SceneSetup::Require(counter, pickup, counterName))
        counter->Register(pickup);
}

// The collection steps of every kind: at most once, the pickup's own reaction (animation or
// animator trigger), one burst particle, the collected flag, then its event.
template<class P, class React, class Raise> bool Collect(P* pickup, React react, Raise raise)
{
    if (pickup->collected)
        return false;
    react();
    Burst(pickup->particles, pickup->burst, pickup);
    pickup->collected = true;
    raise();
    return true;
}

// The list's pickups shown or hidden in list order.
template<class P> void SetActiveAll(managed::List<P*>* pickups, bool active)
{
    for (int32_t i = 0; i < pickups->get_Count(); ++i)
    {
        P* pickup = pickups->get_Item(i);
        if (SceneSetup::IsLive(pickup))
            pickup->get_gameObject()->SetActive(active);
    }
}
} // namespace PickupSteps
} // namespace Game
