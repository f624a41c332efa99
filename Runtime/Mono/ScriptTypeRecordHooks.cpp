/*
 * Fills a table of four functions through which serialization code can ask about script behaviours
 * without knowing MonoBehaviour. Each takes a plain Object and checks its type first, so objects
 * of other kinds get false, id 0 or no action.
 */
#include "Runtime/Mono/ScriptTypeRecordHooks.h"

#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialization/SerializedFile/ScriptTypeHooks.h"

#include <string>

namespace
{
bool ScriptOfBehaviour(Object& behaviour, InstanceID& script, Hash128& scriptID)
{
    auto* holder = Object::DynamicCast<MonoBehaviour>(&behaviour);
    if (holder == nullptr)
        return false;
    // Written before the asset is resolved: on a false answer the script id may already be set
    // while scriptID is untouched.
    script = holder->GetScript().GetInstanceID();
    const MonoScript* asset = Object::DynamicCast<MonoScript>(Object::IDToPointer(script));
    if (asset == nullptr)
        return false;
    scriptID = ComputeScriptTypeID(*asset);
    return true;
}

bool CurrentScriptLayout(Object& behaviour, InstanceID script, TypeTree& tree, TransferFlags flags)
{
    auto* holder = Object::DynamicCast<MonoBehaviour>(&behaviour);
    return holder != nullptr && holder->GenerateScriptLayout(script, tree, flags);
}

InstanceID ScriptReferenceOf(const Object& behaviour)
{
    // Comparing the class id exactly is enough for the unchecked cast.
    return behaviour.GetClassID() == MonoBehaviour::kClassID
        ? static_cast<const MonoBehaviour&>(behaviour).GetScript().GetInstanceID()
        : InstanceID(0);
}

void BehaviourProduced(Object& behaviour, InstanceID script, Object* scriptObject)
{
    // A scriptObject that isn't a MonoScript arrives as null, together with the id.
    if (auto* holder = Object::DynamicCast<MonoBehaviour>(&behaviour))
        holder->TakeProducedScript(script, Object::DynamicCast<MonoScript>(scriptObject));
}
} // namespace

void InstallScriptTypeRecordHooks()
{
    static const ScriptTypeHooks hooks
        = {&ScriptOfBehaviour, &CurrentScriptLayout, &ScriptReferenceOf, &BehaviourProduced};
    SetScriptTypeHooks(&hooks);
}
