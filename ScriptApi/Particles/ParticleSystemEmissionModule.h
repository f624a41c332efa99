#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

namespace RadirEngine
{
struct ParticleSystem;

// The emission settings of one particle system, reached through the system it holds; nothing
// else is cached, so a module outlives its system harmlessly.
struct ParticleSystemEmissionModule
{
    ParticleSystem* m_ParticleSystem;

    void SetEnabled(bool value) { SetEnabled(m_ParticleSystem, value); }
    // Does nothing for a missing system.
    static void SetEnabled(ParticleSystem* system, bool value);
};
RADIR_MANAGED_TYPE(ParticleSystemEmissionModule);
} // namespace RadirEngine
