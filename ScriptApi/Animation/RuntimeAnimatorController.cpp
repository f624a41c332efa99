/*
 * Registers the controller class under Object, adding no fields or methods to it.
 */
#include "ScriptApi/Animation/RuntimeAnimatorController.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(RuntimeAnimatorController, Object, "RadirEngine", "RuntimeAnimatorController")
{
}
} // namespace RadirEngine
