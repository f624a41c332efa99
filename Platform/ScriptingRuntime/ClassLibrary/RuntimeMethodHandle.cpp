/*
 * Registers the method handle as a script struct with its pointer as a private field.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeMethodHandle.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace managed
{
RADIR_MANAGED_STRUCT(RuntimeMethodHandle, "System", "RuntimeMethodHandle")
{
    builder.AddField("value", &RuntimeMethodHandle::value).Private();
}

} // namespace managed
