#include "ScriptApi/Core/Transform.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(Transform, Component, "RadirEngine", "Transform") { }
} // namespace RadirEngine
