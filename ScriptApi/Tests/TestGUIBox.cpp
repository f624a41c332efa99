/*
 * Supplies the registry definitions for the TestGUIBox element used by these tests.
 */
#include "ScriptApi/Tests/TestGUIBox.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

namespace ScriptApiTests
{
RADIR_IMPLEMENT_OBJECT_CLASS(TestGUIBox)
} // namespace ScriptApiTests
