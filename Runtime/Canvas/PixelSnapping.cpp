/*
 * Rounds UI points and rectangles to whole pixels of a screen-space canvas. Both public snaps take
 * the same path: PrepareSnapSpace checks the canvas and builds the matrices, AncestorSnapOffset
 * sums the parents' rounding shifts, and SnapPoint rounds in canvas space and maps back to element
 * space. The SnapSpace lives on the caller's stack for one call, so nothing is cached between
 * calls.
 */
#include "Runtime/Canvas/PixelSnapping.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Mono/RectTransformUtilityCalls.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/RectTransform.h"

#include <cmath>

namespace UI
{
namespace
{
// The element's space carried into the canvas rect's space, and back.
struct SnapSpace
{
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    float scale = 1.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    // Ends the ancestor walk, so the canvas's own position adds no shift.
    const Transform* canvasTransform = nullptr;
};

// Fills `space` only when it returns true; after false it still holds its defaults, and callers
// return their input instead.
bool PrepareSnapSpace(const Transform& element, Canvas* canvas, SnapSpace& space)
{
    // A zero scale must be refused here because SnapPoint and AncestorSnapOffset both divide by
    // it.
    if (canvas == nullptr || canvas->GetRootRenderMode() == World || canvas->GetScaleFactor() == 0.0f)
        return false;
    Radir::GameObject* gameObject = canvas->GetGameObjectPtr();
    auto* canvasRect = gameObject != nullptr
        ? static_cast<UI::RectTransform*>(gameObject->GetComponentExactClass(UI::RectTransform::kClassID))
        : nullptr;
    if (canvasRect == nullptr)
        return false;
    space.scale = canvas->GetScaleFactor();
    const Rectf rect = canvasRect->GetRect();
    space.originX = rect.x;
    space.originY = rect.y;
    space.canvasTransform = canvasRect;
    MultiplyMatrices4x4(canvasRect->GetWorldToLocalMatrix(), element.GetLocalToWorldMatrix(), space.toCanvas);
    // A singular matrix leaves zeros, which carry every point to the origin.
    InvertMatrixGeneral(space.toCanvas, space.fromCanvas);
    return true;
}

Vector3f MultiplyPointWithDivide(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // With w near zero the division would give infinities or NaN; an all-zero inverse from
    // PrepareSnapSpace also ends here.
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return m.MultiplyPoint3(p) / w;
}

Vector3f SnapPoint(const SnapSpace& space, const Vector3f& point)
{
    const Vector3f c = MultiplyPointWithDivide(space.toCanvas, point);
    const float k = space.scale;
    // Adding 0.5 before floor sends halves up. With scale 2 and origin 0, 10.3 becomes 20.6,
    // rounds to 21 and returns as 10.5; z is not rounded.
    const Vector3f snapped((std::floor(k * c.x - space.originX + 0.5f) + space.originX) / k,
        (std::floor(k * c.y - space.originY + 0.5f) + space.originY) / k, c.z);
    return MultiplyPointWithDivide(space.fromCanvas, snapped);
}

Vector2f SnapPointHook(const Vector2f& point, Transform* element, Object* canvas)
{
    return PixelAdjustPoint(point, element, Object::DynamicCast<Canvas>(canvas));
}

Rectf SnapRectHook(UI::RectTransform* rectTransform, Object* canvas)
{
    return PixelAdjustRect(rectTransform, Object::DynamicCast<Canvas>(canvas));
}
} // namespace

Vector3f AncestorSnapOffset(const Transform& element, const Transform* stop, float scale)
{
    Vector3f offset(0.0f, 0.0f, 0.0f);
    // Starts at the parent, so the element's own position is left to the final snap.
    for (const Transform* ancestor = element.GetParent(); ancestor != nullptr && ancestor != stop;
         ancestor = ancestor->GetParent())
    {
        const float a = ancestor->GetLocalPosition().x * scale;
        const float b = ancestor->GetLocalPosition().y * scale;
        // At scale 2 a local x of 10.3 gives a = 20.6, rounded to 21: a shift of 0.4 pixels, or
        // 0.2 units after the division below.
        offset.x += std::floor(a + 0.4999f) - a;
        offset.y += std::floor(b + 0.4999f) - b;
    }
    return Vector3f(offset.x / scale, offset.y / scale, 0.0f);
}

Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas)
{
    SnapSpace space;
    if (element == nullptr || !PrepareSnapSpace(*element, canvas, space))
        return point;
    const Vector3f offset = AncestorSnapOffset(*element, space.canvasTransform, space.scale);
    // The ancestor shift goes in before rounding and is not taken out again, so the result
    // includes it.
    const Vector3f snapped = SnapPoint(space, Vector3f(point.x + offset.x, point.y + offset.y, offset.z));
    return Vector2f(snapped.x, snapped.y);
}

Rectf PixelAdjustRect(UI::RectTransform* rectTransform, Canvas* canvas)
{
    if (rectTransform == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const Rectf rect = rectTransform->GetRect();
    SnapSpace space;
    if (!PrepareSnapSpace(*rectTransform, canvas, space))
        return rect;
    const Vector3f offset = AncestorSnapOffset(*rectTransform, space.canvasTransform, space.scale);
    auto snap = [&](float x, float y) { return SnapPoint(space, Vector3f(x + offset.x, y + offset.y, offset.z)); };
    // Each edge is snapped through its midpoint, and the size comes from the snapped edges. At
    // scale 1 with no other offsets, x 0.4 and width 10.2 give edges 0 and 11, so width 11.
    const Vector3f left = snap(rect.x, rect.y + rect.height * 0.5f);
    const Vector3f bottom = snap(rect.x + rect.width * 0.5f, rect.y);
    const Vector3f right = snap(rect.x + rect.width, rect.y + rect.height * 0.5f);
    const Vector3f top = snap(rect.x + rect.width * 0.5f, rect.y + rect.height);
    return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}

void InstallPixelSnapping()
{
    // The hooks have internal linkage; this call is what makes them reachable from outside.
    SetCanvasPixelSnapping(&SnapPointHook, &SnapRectHook);
}
} // namespace UI
