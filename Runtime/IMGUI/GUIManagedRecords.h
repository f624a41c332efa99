#pragma once

#include "Runtime/Mono/ScriptingBindings.h"

struct GUIStyle;

// The managed Event, GUIStyle and GUIStyleState objects are handle wrappers: the pointer to their
// native record is their first field.
template<class T> T* GetNativeRecord(ScriptingObjectPtr object)
{
    return object != nullptr ? static_cast<T*>(*ScriptingHandleSlot(object)) : nullptr;
}

inline GUIStyle* GetNativeStyle(ScriptingObjectPtr object)
{
    return GetNativeRecord<GUIStyle>(object);
}
