/*
 * Supplies the registry definitions for the ParticleSystem component used by these tests.
 */
#include "ScriptApi/Tests/StandInParticleSystem.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

namespace ScriptApiTests::stand_in
{
RADIR_IMPLEMENT_OBJECT_CLASS(ParticleSystem)
} // namespace ScriptApiTests::stand_in
