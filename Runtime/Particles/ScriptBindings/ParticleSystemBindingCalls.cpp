/*
 * Turns script calls on a particle system into calls on the native object. Each handler waits for
 * the particle jobs before it touches modules, run state or stores, so it never races an update
 * working on them. Most handlers share one helper that resolves, waits and dereferences; switching
 * emission takes its own path because it accepts a missing system. The handlers are local to the
 * file and reach the script runtime through a table that a registration callback hands over.
 */
#include "Runtime/Particles/ScriptBindings/ParticleSystemBindingCalls.h"

#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Particles/ParticleEmitParams.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"

namespace
{
// Every call waits for the particle jobs before it touches the system.
ParticleSystem& SyncedSystem(ScriptingObjectPtr self)
{
    auto* system = ScriptingObjectToNative<ParticleSystem>(self);
    SyncParticleJobs();
    return *system;
}

// A missing system is no error here.
void EmissionModuleSetEnabled(ScriptingObjectPtr self, bool enabled)
{
    // Tested before the wait, so a call on a missing system returns without syncing; SyncedSystem
    // would dereference the null.
    auto* system = static_cast<ParticleSystem*>(ScriptingObjectGetCachedPtr(self));
    if (system == nullptr)
        return;
    SyncParticleJobs();
    system->GetEmissionModule().enabled = enabled;
    // Set on every call, also when `enabled` keeps its old value.
    system->GetRunState().proceduralDisabled = true;
}

// False, so that the script side's walk over a system's tree visits every system.
bool ParticleSystemInternalPlay(ScriptingObjectPtr self)
{
    SyncedSystem(self).Play(true);
    return false;
}

// Playing (stopping included) or holding particles, paused ones too.
bool ParticleSystemInternalIsAlive(ScriptingObjectPtr self)
{
    // Particles still in the staging store count too, so a stopped system whose only particles
    // wait there is alive.
    ParticleSystem& system = SyncedSystem(self);
    return system.GetRunState().playing || system.GetParticles().Count() > 0
        || system.GetPendingParticles().Count() > 0;
}

void ParticleSystemEmit(ScriptingObjectPtr self, int32_t count)
{
    SyncedSystem(self).EmitFromModules(count);
}

void ParticleSystemEmitParams(ScriptingObjectPtr self, ParticleEmitParams* params, int32_t count)
{
    // The wait happens even for null `params`; then nothing is emitted.
    ParticleSystem& system = SyncedSystem(self);
    if (params != nullptr)
        system.EmitTemplates(*params, count);
}

void RegisterParticleSystemBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("ParticleSystem/EmissionModule::SetEnabled", EmissionModuleSetEnabled),
        RADIR_ENGINE_CALL("ParticleSystem::Internal_Play", ParticleSystemInternalPlay),
        RADIR_ENGINE_CALL("ParticleSystem::Internal_IsAlive", ParticleSystemInternalIsAlive),
        RADIR_ENGINE_CALL("ParticleSystem::INTERNAL_CALL_Emit", ParticleSystemEmit),
        RADIR_ENGINE_CALL("ParticleSystem::Internal_Emit", ParticleSystemEmitParams),
    };
    ScriptingAddInternalCalls(calls);
}
} // namespace

void AddParticleSystemBindingCalls()
{
    static bool s_Added = false;
    if (s_Added)
        return;
    // Set before the hand-over, so a later call returns above and the callback is handed over
    // once.
    s_Added = true;
    AddEngineInternalCallRegistration(&RegisterParticleSystemBindingCalls);
}
