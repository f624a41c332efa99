#pragma once

#include "ScriptApi/Animation/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Particles/ParticleSystemEmitParams.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <cstdint>

namespace Game
{
// A speed pickup carrying a value (1 kick, 2 kick and timed boost), shown only while its
// counter's level reaches `requiredLevel`.
struct BoostPickup : RadirEngine::MonoBehaviour
{
    using ValueHandler = RadirEngine::Events::EventAction<int32_t>;

    RadirEngine::Animation* collectAnimation;
    int32_t requiredLevel;
    int32_t value;
    RadirEngine::ParticleSystem* particles;
    bool collected;
    RadirEngine::ParticleSystemEmitParams burst;
    ValueHandler* Collected;

    void Construct();
    void add_Collected(ValueHandler* handler);
    void remove_Collected(ValueHandler* handler);

    void Awake();
    void Start();
    void OnTriggerEnter2D(RadirEngine::Collider2D* other);
};
RADIR_MANAGED_TYPE(BoostPickup);
} // namespace Game
