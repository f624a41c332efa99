/*
 * Maps screen points onto the plane of a UI rectangle and mirrors or transposes rect layouts.
 * ScreenPointToLocalPoint builds on ScreenPointToWorldPoint, which in turn casts the ray from
 * ScreenPointToRay; both converters zero their output first, so a false return leaves zero there.
 * The containment test and the pixel adjustments go straight to the engine. The two flips handle
 * the children before the rect itself and work through the rect's own getters and setters, so
 * nothing is cached between calls.
 */
#include "ScriptApi/Core/RectTransformUtility.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Binding/ScriptCast.h"

namespace RadirEngine
{
namespace
{
// The child as a rect transform, null for another kind of transform.
RectTransform* RectChild(RectTransform* rect, int32_t index)
{
    Transform* child = rect->GetChild(index);
    // The class must match exactly: a child of a type derived from RectTransform also gives null,
    // and the flips then skip it with its whole subtree.
    return child != nullptr && child->GetClass() == managed::ClassOf<RectTransform>() ? static_cast<RectTransform*>(child)
                                                                                        : nullptr;
}
} // namespace

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* camera)
{
    return RADIR_INTERNAL_CALL(bool (*)(RectTransform*, Vector2*, Camera*),
        "RadirEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(RadirEngine.RectTransform,"
        "RadirEngine.Vector2&,RadirEngine.Camera)")(rect, &screenPoint, camera);
}

Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas)
{
    Vector2 result {};
    RADIR_INTERNAL_CALL(void (*)(Vector2*, Transform*, Canvas*, Vector2*),
        "RadirEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(RadirEngine.Vector2&,RadirEngine.Transform,"
        "RadirEngine.Canvas,RadirEngine.Vector2&)")(&point, elementTransform, canvas, &result);
    return result;
}

Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    Rect result {};
    RADIR_INTERNAL_CALL(void (*)(RectTransform*, Canvas*, Rect*),
        "RadirEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect(RadirEngine.RectTransform,RadirEngine.Canvas,"
        "RadirEngine.Rect&)")(rectTransform, canvas, &result);
    return result;
}

Ray RectTransformUtility::ScreenPointToRay(Camera* camera, Vector2 screenPoint)
{
    if (RadirEngine::Object::op_Inequality(camera, nullptr))
        return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    // The pixel coordinates serve as world x and y here: screen point (200, 50) gives the origin
    // (200, 50, -100).
    Ray ray {};
    ray.Construct({screenPoint.x, screenPoint.y, -100.0f}, Vector3::ForwardVector());
    return ray;
}

bool RectTransformUtility::ScreenPointToWorldPoint(
    RectTransform* rect, Vector2 screenPoint, Camera* camera, Vector3* worldPoint)
{
    *worldPoint = Vector3::ZeroVector();
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    Plane plane {};
    // The plane passes through the rect's position, and its normal is the rect's own back axis. It
    // has no edges, so a point beside the rectangle still converts; RectangleContainsScreenPoint
    // is the test for being inside. With no camera and an unrotated rect at z = 0, the distance
    // comes out as 100.
    plane.Construct(Quaternion::op_MultiplyVector(rect->get_rotation(), Vector3::BackVector()), rect->get_position());
    float distance = 0.0f;
    if (!plane.Raycast(ray, &distance))
        return false;
    Ray hit = ray;
    *worldPoint = hit.PointAt(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPoint(
    RectTransform* rect, Vector2 screenPoint, Camera* camera, Vector2* localPoint)
{
    *localPoint = Vector2::ZeroVector();
    Vector3 world {};
    if (!ScreenPointToWorldPoint(rect, screenPoint, camera, &world))
        return false;
    // The hit lies on the rect's own plane, so local z is zero up to rounding and can be dropped.
    const Vector3 local = rect->InverseTransformPoint(world);
    *localPoint = {local.x, local.y};
    return true;
}

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive)
{
    if (RadirEngine::Object::op_Equality(rect, nullptr))
        return;
    if (recursive)
    {
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
        {
            // Children pass false because their positions and anchors must be mirrored too for the
            // subtree to come out as a mirror image.
            if (RectTransform* child = RectChild(rect, i))
                FlipLayoutOnAxis(child, axis, false, true);
        }
    }
    Vector2 pivot = rect->get_pivot();
    // A pivot of 0.25 becomes 0.75; the other axis keeps its value.
    pivot.set_Item(axis, 1.0f - pivot.get_Item(axis));
    rect->set_pivot(pivot);
    if (keepPositioning)
        return;
    Vector2 anchoredPosition = rect->get_anchoredPosition();
    anchoredPosition.set_Item(axis, -anchoredPosition.get_Item(axis));
    rect->set_anchoredPosition(anchoredPosition);
    Vector2 anchorMin = rect->get_anchorMin();
    Vector2 anchorMax = rect->get_anchorMax();
    // Both anchors are read before either is changed, because each new one comes from the opposite
    // old one. Anchors 0.1 and 0.4 become 0.6 and 0.9, so the minimum stays below the maximum.
    const float low = anchorMin.get_Item(axis);
    const float high = anchorMax.get_Item(axis);
    anchorMin.set_Item(axis, 1.0f - high);
    anchorMax.set_Item(axis, 1.0f - low);
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
}

void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
{
    if (RadirEngine::Object::op_Equality(rect, nullptr))
        return;
    if (recursive)
    {
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
        {
            if (RectTransform* child = RectChild(rect, i))
                FlipLayoutAxes(child, false, true);
        }
    }
    rect->set_pivot(SwapComponents(rect->get_pivot()));
    // The size is transposed even when positioning is kept: (100, 30) becomes (30, 100).
    // FlipLayoutOnAxis has no such step, since mirroring leaves a size unchanged.
    rect->set_sizeDelta(SwapComponents(rect->get_sizeDelta()));
    if (keepPositioning)
        return;
    rect->set_anchoredPosition(SwapComponents(rect->get_anchoredPosition()));
    rect->set_anchorMin(SwapComponents(rect->get_anchorMin()));
    rect->set_anchorMax(SwapComponents(rect->get_anchorMax()));
}

RADIR_MANAGED_CLASS(RectTransformUtility, managed::Object, "RadirEngine", "RectTransformUtility")
{
    builder.Sealed();
    RADIR_METHOD(RectangleContainsScreenPoint);
    RADIR_METHOD(PixelAdjustPoint);
    RADIR_METHOD(PixelAdjustRect);
    RADIR_METHOD(ScreenPointToRay);
    RADIR_METHOD(FlipLayoutOnAxis);
    RADIR_METHOD(FlipLayoutAxes);
    RADIR_METHOD(SwapComponents);
}
} // namespace RadirEngine
