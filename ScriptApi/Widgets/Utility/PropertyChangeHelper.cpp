/*
 * Compares a stored reference with a new one for the property setters, and describes the helper as
 * abstract and sealed, which is how .NET represents a static class.
 */
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace RadirEngine::UI
{
bool PropertyChangeHelper::ReferenceEquals(managed::Object* stored, managed::Object* value)
{
    // StoreReferenceIfChanged has already ruled out a null stored reference, but the new value can
    // still be null here.
    if (managed::IsInstanceOf(stored, managed::ClassOf<RadirEngine::Object>()))
        return static_cast<RadirEngine::Object*>(stored)->Equals(value);
    return stored == value;
}

RADIR_MANAGED_CLASS(PropertyChangeHelper, managed::Object, "RadirEngine.UI", "PropertyChangeHelper")
{
    builder.Abstract().Sealed();
}
} // namespace RadirEngine::UI
