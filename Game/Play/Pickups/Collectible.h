#pragma once

#include "ScriptApi/Animation/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Particles/ParticleSystemEmitParams.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// A goal pickup of the first kind: collected the first time any collider enters its trigger,
// counted by `CollectibleCounter`, then destroyed 1.5 s later.
struct Collectible : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    RadirEngine::Animation* collectAnimation;
    RadirEngine::ParticleSystem* particles;
    bool collected;
    RadirEngine::Color burstColour;
    RadirEngine::ParticleSystemEmitParams burst;
    Handler* Collected;

    void Construct();
    void add_Collected(Handler* handler);
    void remove_Collected(Handler* handler);
    bool IsCollected() const { return collected; }

    void Awake();
    void Start();
    void OnTriggerEnter2D(RadirEngine::Collider2D* other);
};
RADIR_MANAGED_TYPE(Collectible);
} // namespace Game
