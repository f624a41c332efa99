#include "ScriptApi/Widgets/Rebuild/ClipRectMath.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>

namespace RadirEngine::UI
{
namespace
{
Rect MakeRect(float x, float y, float width, float height)
{
    Rect rect;
    rect.m_XMin = x;
    rect.m_YMin = y;
    rect.m_Width = width;
    rect.m_Height = height;
    return rect;
}
} // namespace

Rect ClipRectMath::IntersectRects(Rect a, Rect b)
{
    const float xMin = std::max(a.GetMinX(), b.GetMinX());
    const float xMax = std::min(a.GetMaxX(), b.GetMaxX());
    const float yMin = std::max(a.GetMinY(), b.GetMinY());
    const float yMax = std::min(a.GetMaxY(), b.GetMaxY());
    if (xMax >= xMin && yMax >= yMin)
        return MakeRect(xMin, yMin, xMax - xMin, yMax - yMin);
    return MakeRect(0, 0, 0, 0);
}

Rect ClipRectMath::FindClipRect(managed::List<Rect>* maskRects, bool& valid)
{
    valid = false;
    if (maskRects == nullptr || maskRects->get_Count() == 0)
        return MakeRect(0, 0, 0, 0);
    Rect clip = maskRects->get_Item(0);
    for (int32_t i = 0; i < maskRects->get_Count(); ++i)
        clip = IntersectRects(clip, maskRects->get_Item(i));
    // Also false for NaN extents.
    if (!(clip.GetWidth() > 0.0f && clip.GetHeight() > 0.0f))
        return MakeRect(0, 0, 0, 0);
    valid = true;
    return clip;
}

RADIR_MANAGED_CLASS(ClipRectMath, managed::Object, kWidgetsNamespace, "ClipRectMath")
{
    builder.Abstract().Sealed();
    RADIR_METHOD(IntersectRects);
    RADIR_METHOD(FindClipRect);
}
} // namespace RadirEngine::UI
