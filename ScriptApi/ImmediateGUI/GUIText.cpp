/*
 * Forwards the text, alignment and anchor of the legacy text element straight to native code,
 * keeping no copy on the managed side.
 */
#include "ScriptApi/ImmediateGUI/GUIText.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void GUIText::set_text(managed::String* text)
{
    RADIR_INTERNAL_CALL(void (*)(GUIText*, managed::String*), "RadirEngine.GUIText::set_text(System.String)")
    (this, text);
}

void GUIText::set_alignment(int32_t alignment)
{
    // The argument is a plain int32_t while the signature string names the managed enum, because
    // the string must match the managed declaration.
    RADIR_INTERNAL_CALL(void (*)(GUIText*, int32_t), "RadirEngine.GUIText::set_alignment(RadirEngine.TextAlignment)")
    (this, alignment);
}

void GUIText::set_anchor(int32_t anchor)
{
    RADIR_INTERNAL_CALL(void (*)(GUIText*, int32_t), "RadirEngine.GUIText::set_anchor(RadirEngine.TextAnchor)")
    (this, anchor);
}

// Adds no members, but has to be registered because GUIText names it as its base.
RADIR_MANAGED_CLASS(GUIElement, Behaviour, "RadirEngine", "GUIElement") { }

RADIR_MANAGED_CLASS(GUIText, GUIElement, "RadirEngine", "GUIText")
{
    builder.Sealed();
    RADIR_METHOD(set_text);
    RADIR_METHOD(set_alignment);
    RADIR_METHOD(set_anchor);
}
} // namespace RadirEngine
