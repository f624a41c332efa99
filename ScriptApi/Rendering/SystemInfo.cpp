/*
 * Answers a static query for the NPOTSupport value by asking the engine on each call, and
 * registers that enum together with the sealed class holding the getter.
 */
#include "ScriptApi/Rendering/SystemInfo.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
NPOTSupport SystemInfo::get_npotSupport()
{
    return RADIR_INTERNAL_CALL(NPOTSupport(*)(), "RadirEngine.SystemInfo::get_npotSupport()")();
}

RADIR_MANAGED_ENUM(NPOTSupport, "RadirEngine", "NPOTSupport")

RADIR_MANAGED_CLASS(SystemInfo, managed::Object, "RadirEngine", "SystemInfo")
{
    builder.Sealed();
    RADIR_METHOD(get_npotSupport);
}
} // namespace RadirEngine
