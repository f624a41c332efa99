#include "ScriptApi/ImmediateGUI/Layout/ScrollLayoutGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/Math/RectOffset.h"

namespace RadirEngine
{
namespace
{
// The view's minimum: the remembered one when an option gave it, else 32 once the content is
// larger than that.
void LimitToView(float& min, float& max, int32_t& stretch, float rememberedMin, float rememberedMax)
{
    if (min > ScrollLayoutGroup::kMinimumView || rememberedMin != 0.0f)
        min = rememberedMin != 0.0f ? rememberedMin : ScrollLayoutGroup::kMinimumView;
    if (rememberedMax != 0.0f)
    {
        max = rememberedMax;
        stretch = 0;
    }
}
} // namespace

void ScrollLayoutGroup::Construct()
{
    allowHorizontalScroll = true;
    allowVerticalScroll = true;
    LayoutGroup::Construct();
}

float ScrollLayoutGroup::HorizontalBarExtent()
{
    return horizontalScrollbarStyle->get_fixedHeight() + float(horizontalScrollbarStyle->get_margin()->get_top());
}

float ScrollLayoutGroup::VerticalBarExtent()
{
    return verticalScrollbarStyle->get_fixedWidth() + float(verticalScrollbarStyle->get_margin()->get_left());
}

void ScrollLayoutGroup::MeasureWidth()
{
    const float rememberedMin = minWidth;
    const float rememberedMax = maxWidth;
    if (allowHorizontalScroll)
        minWidth = maxWidth = 0.0f;
    LayoutGroup::MeasureWidth();
    calcMinWidth = minWidth;
    calcMaxWidth = maxWidth;
    if (allowHorizontalScroll)
        LimitToView(minWidth, maxWidth, stretchWidth, rememberedMin, rememberedMax);
}

void ScrollLayoutGroup::MeasureHeight()
{
    const float rememberedMin = minHeight;
    const float rememberedMax = maxHeight;
    if (allowVerticalScroll)
        minHeight = maxHeight = 0.0f;
    LayoutGroup::MeasureHeight();
    calcMinHeight = minHeight;
    calcMaxHeight = maxHeight;
    if (needsHorizontalScrollbar)
    {
        const float bar = HorizontalBarExtent();
        minHeight += bar;
        maxHeight += bar;
    }
    if (allowVerticalScroll)
        LimitToView(minHeight, maxHeight, stretchHeight, rememberedMin, rememberedMax);
}

void ScrollLayoutGroup::PlaceHorizontally(float x, float width)
{
    float view = width;
    if (needsVerticalScrollbar)
        view -= VerticalBarExtent();
    if (allowHorizontalScroll && view < calcMinWidth)
    {
        needsHorizontalScrollbar = true;
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
        LayoutGroup::PlaceHorizontally(x, calcMinWidth);
        rect.m_Width = width;
        clientWidth = calcMinWidth;
        return;
    }
    needsHorizontalScrollbar = false;
    if (allowHorizontalScroll)
    {
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
    }
    LayoutGroup::PlaceHorizontally(x, view);
    rect.m_Width = width;
    clientWidth = view;
}

void ScrollLayoutGroup::PlaceVertically(float y, float height)
{
    float view = height;
    if (needsHorizontalScrollbar)
        view -= HorizontalBarExtent();
    if (allowVerticalScroll && view < calcMinHeight)
    {
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
        {
            // The content overflows downwards: lay the width out again with room for a
            // vertical bar.
            const float width = rect.m_Width;
            clientWidth = rect.m_Width - verticalScrollbarStyle->get_fixedWidth()
                - float(verticalScrollbarStyle->get_margin()->get_left());
            if (clientWidth < calcMinWidth)
                clientWidth = calcMinWidth;
            ScrollLayoutGroup::PlaceHorizontally(rect.m_XMin, clientWidth);
            ScrollLayoutGroup::MeasureHeight();
            rect.m_Width = width;
        }
        const float keptMin = minHeight;
        const float keptMax = maxHeight;
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        LayoutGroup::PlaceVertically(y, calcMinHeight);
        minHeight = keptMin;
        maxHeight = keptMax;
        rect.m_Height = height;
        clientHeight = calcMinHeight;
        return;
    }
    if (allowVerticalScroll)
    {
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
    }
    LayoutGroup::PlaceVertically(y, view);
    rect.m_Height = height;
    clientHeight = view;
}

RADIR_MANAGED_CLASS(ScrollLayoutGroup, LayoutGroup, "RadirEngine", "ScrollLayoutGroup")
{
    RADIR_FIELD(calcMinWidth);
    RADIR_FIELD(calcMaxWidth);
    RADIR_FIELD(calcMinHeight);
    RADIR_FIELD(calcMaxHeight);
    RADIR_FIELD(clientWidth);
    RADIR_FIELD(clientHeight);
    RADIR_FIELD(allowHorizontalScroll);
    RADIR_FIELD(allowVerticalScroll);
    RADIR_FIELD(needsHorizontalScrollbar);
    RADIR_FIELD(needsVerticalScrollbar);
    RADIR_FIELD(horizontalScrollbarStyle);
    RADIR_FIELD(verticalScrollbarStyle);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(MeasureWidth).Override();
    RADIR_METHOD(MeasureHeight).Override();
    RADIR_METHOD(PlaceHorizontally).Override();
    RADIR_METHOD(PlaceVertically).Override();
}
} // namespace RadirEngine
