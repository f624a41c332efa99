/*
 * Holds four trigger names as script strings, one for each visual state, behind plain getters and
 * setters. Construct fills in the defaults, and the setters then replace the pointers one at a
 * time.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine::UI
{
// The animator triggers a selectable control fires as its visual state changes.
struct AnimationTriggerNames : managed::Object
{
    // The setters store the pointer as given, null included, so a reader cannot count on a
    // non-null name after a script has set one.
    managed::String* m_NormalTrigger;
    managed::String* m_HighlightedTrigger;
    managed::String* m_PressedTrigger;
    managed::String* m_DisabledTrigger;

    void Construct();

    managed::String* get_normalTrigger() { return m_NormalTrigger; }
    void set_normalTrigger(managed::String* value) { m_NormalTrigger = value; }
    managed::String* get_highlightedTrigger() { return m_HighlightedTrigger; }
    void set_highlightedTrigger(managed::String* value) { m_HighlightedTrigger = value; }
    managed::String* get_pressedTrigger() { return m_PressedTrigger; }
    void set_pressedTrigger(managed::String* value) { m_PressedTrigger = value; }
    managed::String* get_disabledTrigger() { return m_DisabledTrigger; }
    void set_disabledTrigger(managed::String* value) { m_DisabledTrigger = value; }
};
RADIR_MANAGED_TYPE(AnimationTriggerNames);
} // namespace RadirEngine::UI
