#pragma once

#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Physics/Ray.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Canvas.h"

namespace RadirEngine
{
// Maps screen points into UI rectangles and mirrors layouts.
struct RectTransformUtility : managed::Object
{
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* camera);
    static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
    static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);

    // Without a camera the ray starts at z = -100 and looks along +z.
    static Ray ScreenPointToRay(Camera* camera, Vector2 screenPoint);
    static bool ScreenPointToWorldPoint(RectTransform* rect, Vector2 screenPoint, Camera* camera, Vector3* worldPoint);
    static bool ScreenPointToLocalPoint(RectTransform* rect, Vector2 screenPoint, Camera* camera, Vector2* localPoint);
    // Children are flipped with keep positioning off, whatever the root asked.
    static void FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive);
    static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);
    static Vector2 SwapComponents(Vector2 v) { return {v.y, v.x}; }
};
RADIR_MANAGED_TYPE(RectTransformUtility);
} // namespace RadirEngine
