#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/Behaviour.h"

#include <cstdint>

namespace RadirEngine
{
// A legacy screen-space GUI element, hit-tested through a camera's GUI layer.
struct GUIElement : Behaviour
{
};
RADIR_MANAGED_TYPE(GUIElement);

// The legacy on-screen text element: game scripts set its text, alignment and anchor.
struct GUIText : GUIElement
{
    void set_text(managed::String* text);
    void set_alignment(int32_t alignment);
    void set_anchor(int32_t anchor);
};
RADIR_MANAGED_TYPE(GUIText);
} // namespace RadirEngine
