#pragma once

#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"

class Object;
class Transform;
namespace UI
{
class RectTransform;
}

// The internal calls of the script API's RectTransformUtility: whether a screen point lies on a
// rect transform's rectangle, and the pixel snapping of a point and of a rectangle to a canvas's
// grid. Object arguments that are null or destroyed count as absent; nothing raises.
void RegisterRectTransformUtilityCalls();

// The ray of a camera through a screen point, filled by the cameras when they exist; without it
// a camera argument counts as absent and the test is two-dimensional.
using CameraScreenPointRay = bool (*)(Object* camera, const Vector2f& screenPoint, Ray& ray);
void SetCameraScreenPointRay(CameraScreenPointRay ray);

// The canvas's pixel snapping, installed by the canvas library above. Without it both snaps give
// their input back, as they do for a missing canvas. `canvas` is the script argument's object,
// of any class (or null).
using CanvasPixelAdjustPoint = Vector2f (*)(const Vector2f& point, Transform* element, Object* canvas);
using CanvasPixelAdjustRect = Rectf (*)(UI::RectTransform* rectTransform, Object* canvas);
void SetCanvasPixelSnapping(CanvasPixelAdjustPoint adjustPoint, CanvasPixelAdjustRect adjustRect);
