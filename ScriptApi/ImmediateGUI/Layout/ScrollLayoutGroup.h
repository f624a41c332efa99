#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"

namespace RadirEngine
{
// A group whose content may be larger than its view: it measures the content, asks only for a
// small view (32 points unless an option says otherwise), and after placing knows whether a
// scroll bar is needed and how large the scrolled client area is.
struct ScrollLayoutGroup : LayoutGroup
{
    static constexpr float kMinimumView = 32.0f;

    float calcMinWidth;
    float calcMaxWidth;
    float calcMinHeight;
    float calcMaxHeight;
    float clientWidth;
    float clientHeight;
    bool allowHorizontalScroll;
    bool allowVerticalScroll;
    bool needsHorizontalScrollbar;
    bool needsVerticalScrollbar;
    GUIStyle* horizontalScrollbarStyle;
    GUIStyle* verticalScrollbarStyle;

    void Construct();

    void MeasureWidth();
    void MeasureHeight();
    void PlaceHorizontally(float x, float width);
    void PlaceVertically(float y, float height);

private:
    float HorizontalBarExtent();
    float VerticalBarExtent();
};
RADIR_MANAGED_TYPE(ScrollLayoutGroup);
} // namespace RadirEngine
