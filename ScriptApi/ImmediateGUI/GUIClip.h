#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

namespace RadirEngine
{
// Pushes and pops the GUI's clip rectangles (the stack is native).
struct GUIClip : managed::Object
{
    static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset);
    static void Pop();
};
RADIR_MANAGED_TYPE(GUIClip);
} // namespace RadirEngine
