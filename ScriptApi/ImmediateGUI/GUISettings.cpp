/*
 * Holds the text cursor and selection settings with their defaults and registers them as
 * serializable fields. A negative cursor flash speed stands for "not set" and makes the getter ask
 * the engine instead.
 */
#include "ScriptApi/ImmediateGUI/GUISettings.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

namespace RadirEngine
{
void GUISettings::Construct()
{
    m_DoubleClickSelectsWord = true;
    m_TripleClickSelectsLine = true;
    m_CursorColor = {1.0f, 1.0f, 1.0f, 1.0f};
    // Any negative value would do; it selects the engine's speed in get_cursorFlashSpeed.
    m_CursorFlashSpeed = -1.0f;
    m_SelectionColor = {0.5f, 0.5f, 1.0f, 1.0f};
}

// A stored 0 counts as set and is returned as it is; -1 leads to the engine's value, and so does
// NaN, which fails the comparison.
float GUISettings::get_cursorFlashSpeed()
{
    return m_CursorFlashSpeed >= 0.0f ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed();
}

float GUISettings::Internal_GetCursorFlashSpeed()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.GUISettings::Internal_GetCursorFlashSpeed()")();
}

RADIR_MANAGED_CLASS(GUISettings, managed::Object, "RadirEngine", "GUISettings")
{
    builder.Sealed();
    builder.Serializable();
    // The registered names differ from the C++ members, so renaming a member leaves the name seen
    // by the runtime unchanged.
    builder.AddField("selectWordOnDoubleClick", &GUISettings::m_DoubleClickSelectsWord)
        .Private()
        .Attribute<SerializeField>();
    builder.AddField("selectLineOnTripleClick", &GUISettings::m_TripleClickSelectsLine)
        .Private()
        .Attribute<SerializeField>();
    builder.AddField("cursorColor", &GUISettings::m_CursorColor).Private().Attribute<SerializeField>();
    builder.AddField("cursorFlashSpeed", &GUISettings::m_CursorFlashSpeed).Private().Attribute<SerializeField>();
    builder.AddField("selectionColor", &GUISettings::m_SelectionColor).Private().Attribute<SerializeField>();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_cursorColor);
    RADIR_METHOD(set_cursorColor);
    RADIR_METHOD(get_cursorFlashSpeed);
    RADIR_METHOD(set_cursorFlashSpeed);
    RADIR_METHOD(get_selectionColor);
    RADIR_METHOD(set_selectionColor);
    RADIR_METHOD(Internal_GetCursorFlashSpeed).Private();
}
} // namespace RadirEngine
