/*
 * Converts a rect transform's world corners into a canvas's local space and builds a rectangle
 * from two opposite corners. The two corner arrays are allocated once at construction and
 * overwritten by each call, so an instance serves one call at a time.
 */
#include "ScriptApi/Widgets/Masking/CanvasRectCalculator.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void CanvasRectCalculator::Construct()
{
    m_WorldCorners = managed::ArrayOf<Vector3>::New(4);
    m_CanvasCorners = managed::ArrayOf<Vector3>::New(4);
}

CanvasRectCalculator* CanvasRectCalculator::New()
{
    return managed::New<CanvasRectCalculator>();
}

Rect CanvasRectCalculator::GetCanvasRect(RectTransform* rectTransform, Canvas* canvas)
{
    rectTransform->GetWorldCorners(m_WorldCorners);
    Transform* canvasTransform = canvas->get_transform();
    Vector3* corners = m_CanvasCorners->Data();
    for (int32_t i = 0; i < 4; ++i)
        corners[i] = canvasTransform->InverseTransformPoint(m_WorldCorners->Data()[i]);
    Rect rect;
    // Corners 0 and 2 are diagonal opposites: (-50, -20) and (150, 80) give position (-50, -20)
    // and size 200 by 100. Depth is dropped.
    rect.Construct(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    return rect;
}

RADIR_MANAGED_CLASS(CanvasRectCalculator, managed::Object, kWidgetsNamespace, "CanvasRectCalculator")
{
    builder.Sealed();
    RADIR_FIELD(m_WorldCorners).Private();
    RADIR_FIELD(m_CanvasCorners).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetCanvasRect);
}
} // namespace RadirEngine::UI
