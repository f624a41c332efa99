/*
 * Forwards clip changes to the engine's native stack, where a Pop undoes the latest Push, so
 * callers must keep the two paired.
 */
#include "ScriptApi/ImmediateGUI/GUIClip.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void GUIClip::Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
{
    // The structs go by address, as the signature's & marks require; they are this call's own
    // copies.
    RADIR_INTERNAL_CALL(void (*)(Rect*, Vector2*, Vector2*, bool),
        "RadirEngine.GUIClip::INTERNAL_CALL_Push(RadirEngine.Rect&,RadirEngine.Vector2&,RadirEngine.Vector2&,"
        "System.Boolean)")
    (&screenRect, &scrollOffset, &renderOffset, resetOffset);
}

void GUIClip::Pop()
{
    RADIR_INTERNAL_CALL(void (*)(), "RadirEngine.GUIClip::Pop()")();
}

RADIR_MANAGED_CLASS(GUIClip, managed::Object, "RadirEngine", "GUIClip")
{
    builder.Sealed();
    RADIR_METHOD(Push);
    RADIR_METHOD(Pop);
}
} // namespace RadirEngine
