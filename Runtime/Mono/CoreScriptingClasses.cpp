/*
 * Builds, hands out and frees the single record of engine script handles. The first
 * GetCoreScriptingClasses call fills it from the macro table and registers the build and clear
 * functions, through which the record can later be replaced or dropped. A reference to the record
 * must therefore not be held across a rebuild or clear.
 */
#include "Runtime/Mono/CoreScriptingClasses.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingClassLookup.h"

#include <new>

namespace
{
constexpr const char* kEngineAssembly = "RadirEngine.dll";

CoreScriptingClasses* s_CoreClasses = nullptr;
bool s_TableRegistered = false;

void ClearCoreScriptingClasses()
{
    if (s_CoreClasses == nullptr)
        return;
    // The record was made with placement new in labeled memory, so it is destroyed by hand and
    // freed under the same label.
    s_CoreClasses->~CoreScriptingClasses();
    FreeLabeled(s_CoreClasses, kMemScriptManager);
    s_CoreClasses = nullptr;
}

// A new record each time: published before its lookups, so a lookup that comes back here sees
// the record being filled.
void BuildCoreScriptingClasses()
{
    ClearCoreScriptingClasses();
    void* memory = MallocLabeled(
        sizeof(CoreScriptingClasses), alignof(CoreScriptingClasses), kMemScriptManager, 0, __FILE__, __LINE__);
    CoreScriptingClasses* record = new (memory) CoreScriptingClasses();
    s_CoreClasses = record;

#define RADIR_CORE_CLASS_LOOKUP(member, namespaze, name, optional)                                                     \
    record->member = (optional) ? FindScriptingClass(kEngineAssembly, namespaze, name)                                 \
                                : RequireScriptingClass(kEngineAssembly, namespaze, name);
#define RADIR_CORE_METHOD_LOOKUP(member, namespaze, klass, name, optional)                                             \
    record->member = (optional) ? FindScriptingMethodByNames(kEngineAssembly, namespaze, klass, name)                  \
                                : RequireScriptingMethod(kEngineAssembly, namespaze, klass, name);
    // Each row becomes one assignment; its optional flag picks the Find or the Require lookup.
    RADIR_CORE_SCRIPTING_CLASSES(RADIR_CORE_CLASS_LOOKUP, RADIR_CORE_METHOD_LOOKUP)
#undef RADIR_CORE_CLASS_LOOKUP
#undef RADIR_CORE_METHOD_LOOKUP
}
} // namespace

const CoreScriptingClasses& GetCoreScriptingClasses()
{
    // During a build this returns the partly filled record, which stops a nested call from
    // starting a second build.
    if (s_CoreClasses != nullptr)
        return *s_CoreClasses;
    BuildCoreScriptingClasses();
    // The flag outlives the record: after a clear, the next call builds again but doesn't register
    // again.
    if (!s_TableRegistered)
    {
        s_TableRegistered = true;
        RegisterManagedClassTable(&BuildCoreScriptingClasses, &ClearCoreScriptingClasses);
    }
    return *s_CoreClasses;
}

const CoreScriptingClasses* GetCoreScriptingClassesPtr()
{
    return s_CoreClasses;
}
