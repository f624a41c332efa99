#pragma once

#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Particles/ParticleSystemEmissionModule.h"
#include "ScriptApi/Particles/ParticleSystemEmitParams.h"
#include "ScriptApi/Particles/ParticleSystemIteratorDelegate.h"

#include <cstdint>

namespace RadirEngine
{
struct Transform;

// The particle system component as scripts drive it: play (with the systems below it), emit,
// switch emission. The simulation is native (the particle module's engine calls; one that is not
// registered raises System.MissingMethodException on use); the tree walk is here.
struct ParticleSystem : Component
{
    // Made on the first PlayTree and kept: plays its argument and never stops the walk.
    static inline ParticleSystemIteratorDelegate* s_PlayDelegate = nullptr;
    // Made on the first IsAlive and kept: stops the walk at the first live system.
    static inline ParticleSystemIteratorDelegate* s_IsAliveDelegate = nullptr;

    ParticleSystemEmissionModule GetEmission() { return ParticleSystemEmissionModule {this}; }
    void PlayAll() { PlayTree(true); }
    void PlayTree(bool withChildren);
    // Whether the system (with the systems below it) still has live particles or is playing.
    bool IsAlive() { return IsAlive(true); }
    bool IsAlive(bool withChildren);
    void Emit(int32_t count) { INTERNAL_CALL_Emit(this, count); }
    void Emit(ParticleSystemEmitParams emitParams, int32_t count) { Internal_Emit(emitParams, count); }

    // Calls f on this system, then (with recurse) on the systems below it; both always run. True
    // when a call of f returned true.
    bool ForEachInTree(bool recurse, ParticleSystemIteratorDelegate* f);
    // Calls f on each child's particle system, depth first, and stops at the first true. A child
    // without a live particle system hides its whole subtree.
    static bool ForEachBelow(Transform* transform, ParticleSystemIteratorDelegate* f);

    static bool Internal_Play(ParticleSystem* self);
    static bool Internal_IsAlive(ParticleSystem* self);
    static void INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count);
    void Internal_Emit(ParticleSystemEmitParams& emitParams, int32_t count);
};
RADIR_MANAGED_TYPE(ParticleSystem);
} // namespace RadirEngine
