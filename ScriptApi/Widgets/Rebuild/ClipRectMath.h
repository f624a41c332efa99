#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Math/Rect.h"

namespace RadirEngine::UI
{
// The rectangle nested rect masks clip to. The masks hand in their canvas-space rects, outermost
// or innermost first: intersection does not care.
struct ClipRectMath : managed::Object
{
    // The overlap of a and b; (0, 0, 0, 0) when they are apart. Rects that only touch overlap
    // with a width or height of 0.
    static Rect IntersectRects(Rect a, Rect b);
    // The overlap of every rect; valid only when it has an area. With none: not valid.
    static Rect FindClipRect(managed::List<Rect>* maskRects, bool& valid);
};
RADIR_MANAGED_TYPE(ClipRectMath);
} // namespace RadirEngine::UI
