/*
 * Looks up a control's state object by id and creates it on first use. The managed entry resolves
 * its type to a class, raising if that fails, then joins the header's template at
 * GetOrCreateOfClass, the one place that reads and fills the dictionary. That dictionary is made
 * on the first request.
 */
#include "ScriptApi/ImmediateGUI/ControlStateCache.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace RadirEngine
{
managed::Object* ControlStateCache::GetOrCreate(managed::SystemType* type, int32_t controlID)
{
    managed::Class* klass = managed::ClassFromSystemType(type);
    if (klass == nullptr)
        managed::RaiseArgumentNull("t");
    return GetOrCreateOfClass(klass, controlID);
}

managed::Object* ControlStateCache::GetOrCreateOfClass(managed::Class* klass, int32_t controlID)
{
    if (s_States == nullptr)
        s_States = managed::Dictionary<int32_t, managed::Object*>::New();
    managed::Object* state = nullptr;
    // The class must match exactly: a stored object of a derived class is a miss too.
    if (s_States->TryGetValue(controlID, state) && state != nullptr && state->GetClass() == klass)
        return state;
    state = managed::NewObject(klass);
    if (state == nullptr)
        managed::RaiseOutOfMemory();
    managed::Exception* exception = nullptr;
    managed::RunDefaultConstructor(state, &exception);
    if (exception != nullptr)
        managed::Raise(exception);
    // Stored only once the constructor has succeeded, so one that raises leaves the previous entry
    // in place.
    s_States->set_Item(controlID, state);
    return state;
}

RADIR_MANAGED_CLASS(ControlStateCache, managed::Object, "RadirEngine", "ControlStateCache")
{
    builder.Sealed();
    builder.AddStaticField("s_StateCache", &ControlStateCache::s_States).Private();
    RADIR_METHOD_AS("GetOrCreate",
        static_cast<managed::Object* (*)(managed::SystemType*, int32_t)>(&ControlStateCache::GetOrCreate));
}
} // namespace RadirEngine
