/*
 * Creates the native holder of a scriptable object, binds it to a script class and wakes it. The
 * class comes from a script name, a System.Type or an instance that a script has already
 * constructed. Each path checks its input first, then makes an empty holder, binds it, and
 * finishes in one shared step that checks for an instance before waking. Binding has to come
 * before that step, since it is what gives the holder its instance.
 */
#include "Runtime/Mono/ScriptableObjectCreation.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <cstring>

namespace
{
void LogCreationError(const char* format, const char* className)
{
    // The format must hold exactly one %s, which takes the class name.
    WriteLogEntry(FormatString(format, className).c_str(), 0, "", 0, kLogModeError, 0);
}

bool DerivesFromScriptableObject(ScriptingClassPtr klass)
{
    // While the base class isn't known the answer is false, so creation from a type is refused
    // rather than left unchecked.
    const ScriptingClassPtr base = GetCoreScriptingClasses().scriptableObject;
    return klass != nullptr && base != nullptr && ScriptingClassIsSubclassOf(klass, base);
}

MonoBehaviour* NewScriptableObjectHolder()
{
    return static_cast<MonoBehaviour*>(
        Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// A binding that made no instance leaves nothing behind.
ScriptingObjectPtr FinishCreation(MonoBehaviour* behaviour, bool resetAndAwake)
{
    // Checked before waking, so that no reset or Awake runs on a holder without a managed object.
    // The holder is destroyed here because the caller gets only null and couldn't release it.
    if (behaviour->GetInstance() == nullptr)
    {
        DestroyObjectNow(behaviour);
        return nullptr;
    }
    ResetAndAwakeObject(*behaviour, resetAndAwake);
    return behaviour->GetInstance();
}
} // namespace

ScriptingObjectPtr CreateScriptableObjectByName(const char* className)
{
    MonoScript* script = FindMonoScriptByClassName(className);
    if (script == nullptr)
    {
        LogCreationError("Instance of %s couldn't be created because there is no script with that name.", className);
        return nullptr;
    }
    // An unresolved class has no kind to judge yet: the compile message comes first.
    if (script->GetClass() == nullptr)
    {
        LogCreationError("Instance of %s couldn't be created. All script needs to successfully compile first!", className);
        return nullptr;
    }
    if (script->GetScriptType() != kScriptKindScriptableObject)
    {
        LogCreationError(
            "Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", className);
        return nullptr;
    }
    MonoBehaviour* behaviour = NewScriptableObjectHolder();
    if (behaviour == nullptr)
        return nullptr;
    // Binds through the script asset; the two other paths have only a class and use SetClass.
    behaviour->SetScript(PPtr<MonoScript>(script));
    return FinishCreation(behaviour, true);
}

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType, bool resetAndAwake)
{
    // A null klass covers both a missing type and a type without a class, so one silent exit
    // serves both.
    ScriptingClassPtr klass = systemType != nullptr ? ScriptingClassFromSystemType(systemType) : nullptr;
    if (klass == nullptr)
        return nullptr;
    // A behaviour class would bind as well, and make a behaviour without a game object.
    if (!DerivesFromScriptableObject(klass))
    {
        LogCreationError("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.",
            ScriptingClassGetName(klass));
        return nullptr;
    }
    MonoBehaviour* behaviour = NewScriptableObjectHolder();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetClass(klass);
    return FinishCreation(behaviour, resetAndAwake);
}

void BindScriptableObjectConstructedWithNew(ScriptingObjectPtr instance)
{
    // A non-zero id means a native object is already attached. An instance still under
    // construction may have id 0, so it needs the separate test, or it would get a second holder.
    if (instance == nullptr || ScriptingObjectGetInstanceID(instance) != 0 || IsScriptInstanceUnderEngineConstruction(instance))
        return;
    ScriptingClassPtr klass = ScriptingObjectGetClass(instance);
    const char* namespaze = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    // The dot is written only after a non-empty namespace: class Item in Game gives "Game.Item
    // must be instantiated ... instead of new Item.", and without a namespace it starts with "Item
    // must".
    WriteLogEntry(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                      namespaze, namespaze[0] != '\0' ? "." : "", name, name)
                      .c_str(),
        0, "", 0, kLogModeScriptWarning, 0);
    MonoBehaviour* behaviour = NewScriptableObjectHolder();
    if (behaviour == nullptr)
        return;
    // Passing the instance binds the holder to the object the script already has, rather than to
    // another one.
    behaviour->SetClass(klass, instance);
    // The result isn't needed, as the constructor's caller already holds the instance.
    FinishCreation(behaviour, true);
}
