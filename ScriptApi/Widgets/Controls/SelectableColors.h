#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Color.h"

#include <cstdint>

namespace RadirEngine::UI
{
// The tints of an interactive control by state, the scale applied to the chosen tint and the
// cross-fade time between tints. A value record: controls copy it out, change it and store it
// back through their colour-block setter, which stores only a block that is not Equals.
struct SelectableColors
{
    Color m_NormalColor;
    Color m_HighlightedColor;
    Color m_PressedColor;
    Color m_DisabledColor;
    float m_ColorScale; // the inspector offers 1 to 5
    float m_FadeDuration; // seconds

    Color GetNormal() { return m_NormalColor; }
    void SetNormal(Color value) { m_NormalColor = value; }
    Color GetHighlighted() { return m_HighlightedColor; }
    void SetHighlighted(Color value) { m_HighlightedColor = value; }
    Color GetPressed() { return m_PressedColor; }
    void SetPressed(Color value) { m_PressedColor = value; }
    Color GetDisabled() { return m_DisabledColor; }
    void SetDisabled(Color value) { m_DisabledColor = value; }
    float GetColorScale() { return m_ColorScale; }
    void SetColorScale(float value) { m_ColorScale = value; }
    float GetFadeDuration() { return m_FadeDuration; }
    void SetFadeDuration(float value) { m_FadeDuration = value; }

    static SelectableColors GetDefault();
    // Colours by the engine's colour equality (nearly equal counts), scale and fade exactly.
    bool Equals(SelectableColors other);
    // False for anything that is not a colour block.
    bool EqualsObject(managed::Object* other);
    int32_t GetHashCode();
    static bool op_Equality(SelectableColors a, SelectableColors b) { return a.Equals(b); }
    static bool op_Inequality(SelectableColors a, SelectableColors b) { return !a.Equals(b); }
};
static_assert(sizeof(SelectableColors) == 72);
RADIR_MANAGED_TYPE(SelectableColors);
} // namespace RadirEngine::UI
