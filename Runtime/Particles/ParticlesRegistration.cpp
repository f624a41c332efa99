/*
 * Hands the engine what it needs for particle systems: a function that registers the two component
 * classes, a function that hooks module creation and destruction into the module callbacks, and
 * the script binding calls. RegisterParticles passes the first two as function pointers instead of
 * calling them.
 */
#include "Runtime/Particles/ParticlesRegistration.h"

#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/ScriptBindings/ParticleSystemBindingCalls.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterParticlesClasses()
{
    RegisterClassCallbacks(ParticleSystem::kClassID, &ParticleSystem::RegisterClass, &InitializeParticleSystemClass,
        nullptr, &CleanupParticleSystemClass);
    RegisterClassCallbacks(ParticleSystemRenderer::kClassID, &ParticleSystemRenderer::RegisterClass,
        &ParticleSystemRenderer::InitializeClass);
}
// The empty callback still takes a place in the registered list, next to the initialize and
// cleanup entries.
void ParticlesModuleRegistered() { }

void RegisterParticlesModuleCallbacks()
{
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    callbacks.registered.Register(&ParticlesModuleRegistered);
    callbacks.initialize.Register(&CreateParticlesModule);
    callbacks.cleanup.Register(&DestroyParticlesModule);
}
} // namespace

void RegisterParticles()
{
    AddProgramClassRegistration(&RegisterParticlesClasses);
    AddProgramModuleRegistration(&RegisterParticlesModuleCallbacks);
    AddParticleSystemBindingCalls();
}
