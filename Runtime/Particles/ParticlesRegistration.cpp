#include "Runtime/Particles/ParticlesRegistration.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterParticlesClasses()
{
    RegisterClassCallbacks(ParticleSystem::kClassID, &ParticleSystem::RegisterClass, &InitializeParticleSystemClass,
        nullptr, &CleanupParticleSystemClass);
}
} // namespace

void RegisterParticles()
{
    AddProgramClassRegistration(&RegisterParticlesClasses);
}
