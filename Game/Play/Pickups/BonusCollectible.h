#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Particles/ParticleSystemEmitParams.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// A goal pickup of the second kind: collected once, it sets its animator's collection trigger
// and stays until its animation calls `DestroySelf`.
struct BonusCollectible : RadirEngine::MonoBehaviour
{
    static constexpr const char* kCollectTrigger = "Collect";

    using Handler = RadirEngine::Events::EventAction<>;

    RadirEngine::Animator* animator;
    RadirEngine::ParticleSystem* particles;
    bool collected;
    RadirEngine::ParticleSystemEmitParams burst;
    Handler* Collected;

    void add_Collected(Handler* handler);
    void remove_Collected(Handler* handler);
    bool IsCollected() const { return collected; }
    void DestroySelf();

    void Awake();
    void Start();
    void OnTriggerEnter2D(RadirEngine::Collider2D* other);
};
RADIR_MANAGED_TYPE(BonusCollectible);
} // namespace Game
