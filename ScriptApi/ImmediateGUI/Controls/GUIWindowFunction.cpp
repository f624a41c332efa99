/*
 * Runs a window callback through the runtime's delegate invocation and registers its type with
 * scripts as a sealed class nested in GUI.
 */
#include "ScriptApi/ImmediateGUI/Controls/GUIWindowFunction.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"

namespace RadirEngine
{
void GUIWindowFunction::Invoke(int32_t windowID)
{
    managed::InvokeDelegateWith(this, windowID);
}

RADIR_MANAGED_CLASS(GUIWindowFunction, managed::MulticastDelegate, "", "WindowFunction")
{
    builder.NestedIn<GUI>();
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}
} // namespace RadirEngine
