/*
 * Forwards a projector's far clip distance from scripts to the engine through an internal call,
 * and registers the sealed class with that one setter.
 */
#include "ScriptApi/Rendering/Projector.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void Projector::set_farClipPlane(float value)
{
    RADIR_INTERNAL_CALL(void (*)(Projector*, float), "RadirEngine.Projector::set_farClipPlane(System.Single)")
    (this, value);
}

RADIR_MANAGED_CLASS(Projector, Behaviour, "RadirEngine", "Projector")
{
    builder.Sealed();
    RADIR_METHOD(set_farClipPlane);
}
} // namespace RadirEngine
