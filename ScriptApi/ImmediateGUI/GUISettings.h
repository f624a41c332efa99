#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Color.h"

namespace RadirEngine
{
// A skin's text-editing settings: the click flags are asset data only; the caret and selection
// drawing reads the colours and the flash speed.
struct GUISettings : managed::Object
{
    bool m_DoubleClickSelectsWord;
    bool m_TripleClickSelectsLine;
    Color m_CursorColor;
    float m_CursorFlashSpeed;
    Color m_SelectionColor;

    void Construct();
    Color get_cursorColor() { return m_CursorColor; }
    void set_cursorColor(Color value) { m_CursorColor = value; }
    // Negative asks the platform.
    float get_cursorFlashSpeed();
    void set_cursorFlashSpeed(float value) { m_CursorFlashSpeed = value; }
    Color get_selectionColor() { return m_SelectionColor; }
    void set_selectionColor(Color value) { m_SelectionColor = value; }
    static float Internal_GetCursorFlashSpeed();
};
RADIR_MANAGED_TYPE(GUISettings);
} // namespace RadirEngine
