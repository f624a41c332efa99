#include "Runtime/Mono/ScriptComponentHooks.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"

namespace
{
const MonoBehaviour* AsScriptComponent(const Radir::Component& component)
{
    return component.GetClassID() == MonoBehaviour::kClassID ? static_cast<const MonoBehaviour*>(&component)
                                                              : nullptr;
}

ScriptingClassPtr ComponentScriptClass(const Radir::Component& component)
{
    const MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour != nullptr ? behaviour->GetClass() : nullptr;
}

CoreString ComponentScriptClassName(const Radir::Component& component)
{
    const MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour != nullptr ? behaviour->GetScriptClassName() : CoreString();
}

CoreString ComponentScriptFullName(const Radir::Component& component)
{
    const MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour != nullptr ? behaviour->GetScriptFullName() : CoreString();
}

bool ComponentIsDestroying(const Radir::Component& component)
{
    const MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour != nullptr && behaviour->IsDestroying();
}

ScriptingClassPtr ScriptClassByName(const char* className)
{
    MonoScript* script = FindMonoScriptByClassName(className);
    return script != nullptr ? script->GetClass() : nullptr;
}

// A new component of a class without script asset gets one made for it.
void SetComponentScript(Radir::Component& component, ScriptingClassPtr klass)
{
    if (component.GetClassID() != MonoBehaviour::kClassID)
        return;
    if (FindMonoScriptByClass(klass) == nullptr)
        CreateMonoScriptForClass(klass);
    static_cast<MonoBehaviour&>(component).SetClass(klass);
}

bool CheckScriptRequirements(Radir::GameObject&, ScriptingClassPtr, ComponentRequests&, ComponentRequests&, CoreString*)
{
    return true;
}
} // namespace

void InstallScriptComponentHooks()
{
    static const ComponentScriptHooks hooks = {
        &ComponentScriptClass,
        &ComponentScriptClassName,
        &ComponentScriptFullName,
        &ComponentIsDestroying,
        &ScriptClassByName,
        &SetComponentScript,
        &CheckScriptRequirements,
    };
    SetComponentScriptHooks(&hooks);
    InstallScriptMessageReceiver();
}
