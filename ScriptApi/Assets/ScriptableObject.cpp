#include "ScriptApi/Assets/ScriptableObject.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void ScriptableObject::Construct()
{
    Internal_CreateScriptableObject(this);
}

void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    RADIR_INTERNAL_CALL(void (*)(ScriptableObject*),
        "RadirEngine.ScriptableObject::Internal_CreateScriptableObject(RadirEngine.ScriptableObject)")(self);
}

ScriptableObject* ScriptableObject::CreateInstance(managed::String* className)
{
    return RADIR_INTERNAL_CALL(ScriptableObject* (*)(managed::String*),
        "RadirEngine.ScriptableObject::CreateInstance(System.String)")(className);
}

ScriptableObject* ScriptableObject::CreateInstanceFromType(managed::SystemType* type)
{
    return RADIR_INTERNAL_CALL(ScriptableObject* (*)(managed::SystemType*),
        "RadirEngine.ScriptableObject::CreateInstanceFromType(System.Type)")(type);
}

RADIR_MANAGED_CLASS(ScriptableObject, Object, "RadirEngine", "ScriptableObject")
{
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Internal_CreateScriptableObject).Private();
    RADIR_METHOD_AS(
        "CreateInstance", static_cast<ScriptableObject* (*)(managed::String*)>(&ScriptableObject::CreateInstance));
    RADIR_METHOD_AS("CreateInstance", &ScriptableObject::CreateInstanceOfType);
    RADIR_METHOD(CreateInstanceFromType).Private();
}

RADIR_MANAGED_CLASS(StateMachineBehaviour, ScriptableObject, "RadirEngine", "StateMachineBehaviour")
{
    builder.Abstract();
}
} // namespace RadirEngine
