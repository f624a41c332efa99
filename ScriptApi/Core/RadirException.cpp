#include "ScriptApi/Core/RadirException.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(RadirException, managed::SystemException, "RadirEngine", "RadirException") { }
} // namespace RadirEngine
