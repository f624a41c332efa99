#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

namespace RadirEngine
{
// What a scroll view keeps between events, per control id: where it is, what of its content is
// visible, and a wheel-scrolled position the caller has yet to receive.
struct ScrollViewRecord : managed::Object
{
    Rect position;
    Rect visibleRect;
    Rect viewRect;
    Vector2 scrollPosition;
    bool apply;

    void Construct() { }
};
RADIR_MANAGED_TYPE(ScrollViewRecord);
} // namespace RadirEngine
