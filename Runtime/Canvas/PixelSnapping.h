#pragma once

#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

class Transform;

namespace UI
{
class Canvas;
class RectTransform;

// Snapping of UI geometry to the pixel grid of a screen-space canvas. Both give their input back
// without a canvas, for a world canvas, a root scale factor of 0, or a canvas without a rect
// transform.
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas);
// A null rect transform gives the empty rectangle at the origin.
Rectf PixelAdjustRect(UI::RectTransform* rectTransform, Canvas* canvas);

// What the ancestors of `element` below `stop` (exclusive; none: up to the top) add through
// their own sub-pixel positions at scale `scale`, in the element's units. An ancestor's share is
// rounded with floor(v + 0.4999), so an exact half rounds down where the final snap rounds up.
Vector3f AncestorSnapOffset(const Transform& element, const Transform* stop, float scale);

// Installs the two snaps behind the script API's rect-transform utility.
void InstallPixelSnapping();
} // namespace UI
