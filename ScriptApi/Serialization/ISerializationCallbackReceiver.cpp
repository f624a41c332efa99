/*
 * Describes to the runtime an interface of two serialization hooks that carry no behaviour of
 * their own.
 */
#include "ScriptApi/Serialization/ISerializationCallbackReceiver.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
// Left empty because both are registered as abstract below.
void ISerializationCallbackReceiver::OnBeforeSerialize() { }
void ISerializationCallbackReceiver::OnAfterDeserialize() { }

RADIR_MANAGED_INTERFACE(ISerializationCallbackReceiver, "RadirEngine", "ISerializationCallbackReceiver")
{
    RADIR_METHOD(OnBeforeSerialize).Abstract();
    RADIR_METHOD(OnAfterDeserialize).Abstract();
}
} // namespace RadirEngine
