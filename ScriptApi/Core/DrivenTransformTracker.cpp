/*
 * Registers a value type whose two methods scripts can call without effect; no state links them.
 */
#include "ScriptApi/Core/DrivenTransformTracker.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/RectTransform.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(DrivenTransformTracker, "RadirEngine", "DrivenTransformTracker")
{
    RADIR_METHOD(Add);
    RADIR_METHOD(Clear);
}
} // namespace RadirEngine
