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

RADIR_MANAGED_CLASS(ScriptableObject, Object, "RadirEngine", "ScriptableObject")
{
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Internal_CreateScriptableObject).Private();
}

RADIR_MANAGED_CLASS(StateMachineBehaviour, ScriptableObject, "RadirEngine", "StateMachineBehaviour")
{
    builder.Abstract();
}
} // namespace RadirEngine
