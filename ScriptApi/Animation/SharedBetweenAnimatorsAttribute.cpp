/*
 * Registers a marker attribute that carries no data and, being sealed, cannot be derived from.
 */
#include "ScriptApi/Animation/SharedBetweenAnimatorsAttribute.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(SharedBetweenAnimatorsAttribute, managed::Attribute, "RadirEngine", "SharedBetweenAnimatorsAttribute")
{
    builder.Sealed();
}
} // namespace RadirEngine
