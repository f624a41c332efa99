/*
 * Passes the emission switch on to the engine through an internal call and registers the module as
 * a struct nested in ParticleSystem. Both overloads share one script name: the public one forwards
 * the system held by the module to the private static one.
 */
#include "ScriptApi/Particles/ParticleSystemEmissionModule.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace RadirEngine
{
void ParticleSystemEmissionModule::SetEnabled(ParticleSystem* system, bool value)
{
    RADIR_INTERNAL_CALL(void (*)(ParticleSystem*, bool),
        "RadirEngine.ParticleSystem/EmissionModule::SetEnabled(RadirEngine.ParticleSystem,System.Boolean)")(system, value);
}

RADIR_MANAGED_STRUCT(ParticleSystemEmissionModule, "", "EmissionModule")
{
    using Self = ParticleSystemEmissionModule;
    builder.NestedIn<ParticleSystem>();
    RADIR_FIELD(m_ParticleSystem).Private();
    // The casts choose an overload, since the bare member name would be ambiguous.
    RADIR_METHOD_AS("SetEnabled", static_cast<void (Self::*)(bool)>(&Self::SetEnabled));
    RADIR_METHOD_AS("SetEnabled", static_cast<void (*)(ParticleSystem*, bool)>(&Self::SetEnabled)).Private();
}
} // namespace RadirEngine
