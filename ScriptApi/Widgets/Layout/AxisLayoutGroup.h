#pragma once

#include "ScriptApi/Widgets/Layout/LayoutGroup.h"

namespace RadirEngine::UI
{
// Lines children up along one axis: along it they share the length between their min and
// preferred sizes, then split any surplus by their flexible sizes; across it each child takes the
// inner size within its bounds and is aligned by the child alignment. The `vertical` flag of the
// two operations picks the stacking axis.
struct AxisLayoutGroup : LayoutGroup
{
    float m_Spacing;
    bool m_ExpandChildWidth;
    bool m_ExpandChildHeight;

    void Construct();

    float GetSpacing() { return m_Spacing; }
    void SetSpacing(float value);
    bool GetExpandChildWidth() { return m_ExpandChildWidth; }
    void SetExpandChildWidth(bool value);
    bool GetExpandChildHeight() { return m_ExpandChildHeight; }
    void SetExpandChildHeight(bool value);

    void ComputeAxisTotals(int32_t axis, bool vertical);
    void PlaceChildrenOnAxis(int32_t axis, bool vertical);

private:
    // A child's min, preferred and flexible sizes on the axis, the flexible one raised to 1 when
    // the axis expands its children.
    void ChildSizes(RectTransform* child, int32_t axis, float& min, float& preferred, float& flexible);
    // The spacing, with NaN read as 0 so that no position becomes NaN.
    float SafeSpacing();
};
RADIR_MANAGED_TYPE(AxisLayoutGroup);
} // namespace RadirEngine::UI
