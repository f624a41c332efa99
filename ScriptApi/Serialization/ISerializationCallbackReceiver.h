#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// Implemented by script classes that want a call before their fields are written and after
// they are read by the script-field serializer.
struct ISerializationCallbackReceiver : managed::Object
{
    void OnBeforeSerialize();
    void OnAfterDeserialize();
};
RADIR_MANAGED_TYPE(ISerializationCallbackReceiver);
} // namespace RadirEngine
