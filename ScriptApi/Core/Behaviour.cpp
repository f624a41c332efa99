/*
 * Forwards a component's on/off state to the engine. Nothing is stored on the script side, so each
 * read asks the engine again, and the function pointer type in each call must agree with the
 * signature in its string.
 */
#include "ScriptApi/Core/Behaviour.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
bool Behaviour::get_enabled()
{
    return RADIR_INTERNAL_CALL(bool (*)(Behaviour*), "RadirEngine.Behaviour::get_enabled()")(this);
}

void Behaviour::set_enabled(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(Behaviour*, bool), "RadirEngine.Behaviour::set_enabled(System.Boolean)")(this, value);
}

bool Behaviour::get_isActiveAndEnabled()
{
    return RADIR_INTERNAL_CALL(bool (*)(Behaviour*), "RadirEngine.Behaviour::get_isActiveAndEnabled()")(this);
}

RADIR_MANAGED_CLASS(Behaviour, Component, "RadirEngine", "Behaviour")
{
    RADIR_METHOD(get_enabled);
    RADIR_METHOD(set_enabled);
    RADIR_METHOD(get_isActiveAndEnabled);
}
} // namespace RadirEngine
