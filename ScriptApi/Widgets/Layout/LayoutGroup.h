#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/DrivenTransformTracker.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

#include <cstdint>

namespace RadirEngine
{
struct RectTransform;
}

namespace RadirEngine::UI
{
// The base of the layout groups: padding, child alignment, the children that take part, the
// totals the group reports as its own sizes, and the placement of the content block and of one
// child on one axis. Alignment = row * 3 + column (rows upper, middle, lower; columns left,
// centre, right). The children and totals are valid from a group's calculation to its set step.
struct LayoutGroup : ComponentBase
{
    // The child properties a group drives: anchored position, anchors and size delta.
    static constexpr int32_t kDrivenChildProperties = 16134;

    RectOffset* m_Padding;
    int32_t m_ChildAlignment;
    RectTransform* m_Rect;
    DrivenTransformTracker m_Tracker;
    Vector2 m_TotalMinSize;
    Vector2 m_TotalPreferredSize;
    Vector2 m_TotalFlexibleSize;
    managed::List<RectTransform*>* m_RectChildren;

    void Construct();

    RectOffset* GetPadding() { return m_Padding; }
    void SetPadding(RectOffset* value);
    int32_t GetChildAlignment() { return m_ChildAlignment; }
    void SetChildAlignment(int32_t value);
    RectTransform* GetOwnRect();
    managed::List<RectTransform*>* GetChildren() { return m_RectChildren; }

    // The size-source view: the totals, priority 0.
    void CalculateInputHorizontal() { CollectChildren(); }
    void CalculateInputVertical();
    void SetLayoutHorizontal();
    void SetLayoutVertical();
    float MinWidth() { return GetTotalMin(0); }
    float PreferredWidth() { return GetTotalPreferred(0); }
    float FlexibleWidth() { return GetTotalFlexible(0); }
    float MinHeight() { return GetTotalMin(1); }
    float PreferredHeight() { return GetTotalPreferred(1); }
    float FlexibleHeight() { return GetTotalFlexible(1); }
    int32_t Priority() { return 0; }

    // The base horizontal calculation: the active rect children that no ignorable component
    // leaves out, in child order.
    void CollectChildren();
    void SetLayoutTotals(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    float GetTotalMin(int32_t axis) { return axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y; }
    float GetTotalPreferred(int32_t axis) { return axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y; }
    float GetTotalFlexible(int32_t axis) { return axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y; }
    // Where a content block of the required size (padding excluded) starts, measured from the
    // left edge on axis 0 and from the top edge on axis 1.
    float GetStartOffset(int32_t axis, float requiredWithoutPadding);
    // The same within an own size already read, for loops that read it once.
    float StartOffsetWithin(int32_t axis, float requiredWithoutPadding, float ownSize);
    // Anchors the child to the left (axis 0) or top (axis 1) edge at `position`, `size` long.
    void PlaceChild(RectTransform* child, int32_t axis, float position, float size);
    // A group whose parent has no layout group, enabled or not.
    bool IsRootGroup();
    void MarkDirty();

    void OnEnable();
    void OnDisable();
    void OnDidApplyAnimationProperties();
    void OnRectTransformDimensionsChange();
    void OnTransformChildrenChanged();

    // Padding size along the axis.
    float PaddingAlong(int32_t axis)
    {
        return float(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    }
    // The own rect's size along the axis.
    float OwnSize(int32_t axis);
};
RADIR_MANAGED_TYPE(LayoutGroup);
} // namespace RadirEngine::UI
