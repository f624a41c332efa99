#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine
{
struct ParticleSystem;

// The visitor of a particle-system tree walk: called with each system, true stops the walk.
struct ParticleSystemIteratorDelegate : managed::Object
{
    using Function = bool (*)(managed::Object* target, ParticleSystem* system);
    void* function;
    managed::Object* target;

    bool Invoke(ParticleSystem* system) { return reinterpret_cast<Function>(function)(target, system); }
    static ParticleSystemIteratorDelegate* Create(Function function, managed::Object* target);
};
RADIR_MANAGED_TYPE(ParticleSystemIteratorDelegate);
} // namespace RadirEngine
