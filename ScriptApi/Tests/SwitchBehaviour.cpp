/*
 * Supplies the registry definitions for the SwitchBehaviour class used by these tests.
 */
#include "ScriptApi/Tests/SwitchBehaviour.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

namespace ScriptApiTests
{
RADIR_IMPLEMENT_OBJECT_CLASS(SwitchBehaviour)
} // namespace ScriptApiTests
