/*
 * Answers three script calls about rect transforms: a hit test of a screen point, and the pixel
 * snapping of a point and of a rectangle. The hit test intersects a camera's ray with the
 * transformed corners, or compares x and y alone when no ray is to be had. Work that needs a
 * camera or a canvas goes through three function pointers, set by the two setters at the end. Each
 * call tests its pointer first, so the calls also work before anything is set.
 */
#include "Runtime/Mono/RectTransformUtilityCalls.h"

#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/RectTransform.h"

#include <cmath>

namespace
{
// Set by the cameras at start-up; main thread.
CameraScreenPointRay s_CameraScreenPointRay = nullptr;
CanvasPixelAdjustPoint s_CanvasPixelAdjustPoint = nullptr;
CanvasPixelAdjustRect s_CanvasPixelAdjustRect = nullptr;

// Null for a null or destroyed script object, and for an object of another class.
template<class T> T* NativeOrNull(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? Object::DynamicCast<T>(ScriptingObjectGetCachedPtr(wrapper)) : nullptr;
}

// Projects p onto the line through a and b, where t is the fraction of the way from a to b. For a
// = (0, 0), b = (10, 0), p = (4, 3): t = 40 / 100 = 0.4, the nearest point is (4, 0) and the
// distance 3.
float PointSegmentDistance(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    // Two corners coincide when the rectangle has no width or no height; the division below would
    // then be by zero.
    if (lengthSquared == 0.0f)
        return Magnitude(p - a);
    const float t = Dot(p - a, ab) / lengthSquared;
    if (t < 0.0f)
        return Magnitude(p - a);
    if (t > 1.0f)
        return Magnitude(p - b);
    return Magnitude(p - (a + ab * t));
}

// Even-odd over the quad's edges; a point on an edge counts as inside.
bool PointInQuadDistance(const Vector2f& p, const Vector2f (&c)[4])
{
    bool inside = false;
    const int edges[4][2] = {{1, 0}, {2, 1}, {3, 2}, {0, 3}};
    for (const auto& edge : edges)
    {
        const Vector2f& a = c[edge[0]];
        const Vector2f& b = c[edge[1]];
        // An edge counts when its ends lie on different sides of p.y. That skips horizontal edges,
        // so the divisor is not zero, and counts a shared corner consistently. For a square from
        // (0, 0) to (10, 10) and p = (5, 5), only the edge at x = 10 lies to the right: one
        // toggle, inside.
        if ((p.y < a.y) != (p.y < b.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    if (inside)
        return true;
    // The strict comparison above leaves out some border points, such as (10, 5) on that square,
    // so the distance to the nearest edge decides those.
    float nearest = PointSegmentDistance(p, c[0], c[1]);
    for (int i = 1; i < 4; ++i)
        nearest = std::fmin(nearest, PointSegmentDistance(p, c[i], c[(i + 1) % 4]));
    return nearest == 0.0f;
}

bool RectTransformUtilityRectangleContainsScreenPoint(
    ScriptingObjectPtr rectWrapper, const Vector2f* screenPoint, ScriptingObjectPtr cameraWrapper)
{
    UI::RectTransform* rectTransform = NativeOrNull<UI::RectTransform>(rectWrapper);
    if (rectTransform == nullptr)
        return false;
    const Rectf rect = rectTransform->GetRect();
    // The corners run round the rectangle in order. Both the two triangles and the edge pairs of
    // the flat test rely on that; swapping two of them would make the outline cross itself.
    const Vector3f corners[4] = {
        rectTransform->TransformPoint(Vector3f(rect.x, rect.y, 0.0f)),
        rectTransform->TransformPoint(Vector3f(rect.x, rect.y + rect.height, 0.0f)),
        rectTransform->TransformPoint(Vector3f(rect.x + rect.width, rect.y + rect.height, 0.0f)),
        rectTransform->TransformPoint(Vector3f(rect.x + rect.width, rect.y, 0.0f)),
    };
    Object* camera = cameraWrapper != nullptr ? ScriptingObjectGetCachedPtr(cameraWrapper) : nullptr;
    Ray ray;
    // The triangles 0-1-2 and 0-2-3 share a diagonal and together cover the rectangle. A camera
    // whose ray call returns false falls through to the flat test.
    if (camera != nullptr && s_CameraScreenPointRay != nullptr && s_CameraScreenPointRay(camera, *screenPoint, ray))
        return IntersectRayTriangle(ray, corners[0], corners[1], corners[2])
            || IntersectRayTriangle(ray, corners[0], corners[2], corners[3]);
    const Vector2f flat[4] = {Vector2f(corners[0].x, corners[0].y), Vector2f(corners[1].x, corners[1].y),
        Vector2f(corners[2].x, corners[2].y), Vector2f(corners[3].x, corners[3].y)};
    return PointInQuadDistance(*screenPoint, flat);
}

void RectTransformUtilityPixelAdjustPoint(
    const Vector2f* point, ScriptingObjectPtr elementWrapper, ScriptingObjectPtr canvasWrapper, Vector2f* result)
{
    // Either of these may be null and is passed on as such, so an installed function has to cope
    // with both.
    Transform* element = NativeOrNull<Transform>(elementWrapper);
    Object* canvas = canvasWrapper != nullptr ? ScriptingObjectGetCachedPtr(canvasWrapper) : nullptr;
    *result = s_CanvasPixelAdjustPoint != nullptr ? s_CanvasPixelAdjustPoint(*point, element, canvas) : *point;
}

void RectTransformUtilityPixelAdjustRect(ScriptingObjectPtr rectWrapper, ScriptingObjectPtr canvasWrapper, Rectf* result)
{
    UI::RectTransform* rectTransform = NativeOrNull<UI::RectTransform>(rectWrapper);
    Object* canvas = canvasWrapper != nullptr ? ScriptingObjectGetCachedPtr(canvasWrapper) : nullptr;
    // Without the function the rectangle comes back unsnapped, or as a default Rectf when there is
    // no rect transform.
    if (s_CanvasPixelAdjustRect != nullptr)
        *result = s_CanvasPixelAdjustRect(rectTransform, canvas);
    else
        *result = rectTransform != nullptr ? rectTransform->GetRect() : Rectf();
}
} // namespace

void RegisterRectTransformUtilityCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint", RectTransformUtilityPixelAdjustPoint),
        RADIR_ENGINE_CALL("RectTransformUtility::INTERNAL_CALL_PixelAdjustRect", RectTransformUtilityPixelAdjustRect),
        RADIR_ENGINE_CALL("RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
            RectTransformUtilityRectangleContainsScreenPoint),
    };
    ScriptingAddInternalCalls(calls);
}

void SetCameraScreenPointRay(CameraScreenPointRay ray)
{
    s_CameraScreenPointRay = ray;
}

// Replaces both functions together; null for either brings back its fallback.
void SetCanvasPixelSnapping(CanvasPixelAdjustPoint adjustPoint, CanvasPixelAdjustRect adjustRect)
{
    s_CanvasPixelAdjustPoint = adjustPoint;
    s_CanvasPixelAdjustRect = adjustRect;
}
