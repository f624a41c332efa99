/*
 * Registers a sealed exception type that adds no data; its constructor leaves the base fields as
 * they are.
 */
#include "ScriptApi/ImmediateGUI/GUIAbortException.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
void GUIAbortException::Construct() { }

RADIR_MANAGED_CLASS(GUIAbortException, managed::Exception, "RadirEngine", "GUIAbortException")
{
    builder.Sealed();
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine
