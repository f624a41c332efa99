/*
 * Lays out children one after another along one axis and aligns them individually on the other.
 * ComputeAxisTotals gathers the children's minimum, preferred and flexible sizes into group
 * totals; PlaceChildrenOnAxis reads those totals back to divide the real size. The totals of an
 * axis must therefore be computed before its children are placed. Both take the stacking direction
 * as a flag, so rows and columns share the code.
 */
#include "ScriptApi/Widgets/Layout/AxisLayoutGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Layout/LayoutSizeQuery.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <cmath>

namespace RadirEngine::UI
{
namespace
{
// The low bound is tested first, so a value below it gives low even when high is smaller:
// Clamp(50, 60, 40) is 60.
float Clamp(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// Children placed ahead of the one being placed whose stored values are warmed: with thousands of
// children each one's have left the cache since the last pass.
constexpr int32_t kWarmAhead = 8;

// The last few children have nothing far enough ahead to warm, and the test keeps the index inside
// the list.
void WarmChild(managed::List<RectTransform*>* children, int32_t index, int32_t count)
{
    if (index + kWarmAhead < count)
        children->get_Item(index + kWarmAhead)->PrefetchLayoutValues();
}
} // namespace

// Both expand flags start on, so by default every child takes part in sharing out spare space.
void AxisLayoutGroup::Construct()
{
    m_ExpandChildWidth = true;
    m_ExpandChildHeight = true;
    LayoutGroup::Construct();
}

// Like the other setters, asks for a new layout only when the stored value really changes.
void AxisLayoutGroup::SetSpacing(float value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_Spacing, value))
        MarkDirty();
}
void AxisLayoutGroup::SetExpandChildWidth(bool value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_ExpandChildWidth, value))
        MarkDirty();
}
void AxisLayoutGroup::SetExpandChildHeight(bool value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_ExpandChildHeight, value))
        MarkDirty();
}

// A single NaN would spread through the totals to every child's position, so it counts as no
// spacing.
float AxisLayoutGroup::SafeSpacing()
{
    return std::isnan(m_Spacing) ? 0.0f : m_Spacing;
}

void AxisLayoutGroup::ChildSizes(RectTransform* child, int32_t axis, float& min, float& preferred, float& flexible)
{
    LayoutSizeQuery::GetAxisSizes(child, axis, min, preferred, flexible);
    // Expanding raises the flexible size to at least 1: a child with 0 gets an equal share, while
    // one that asks for 2 keeps its double share.
    if (axis == 0 ? m_ExpandChildWidth : m_ExpandChildHeight)
        flexible = std::max(flexible, 1.0f);
}

void AxisLayoutGroup::ComputeAxisTotals(int32_t axis, bool vertical)
{
    const float padding = PaddingAlong(axis);
    const float spacing = SafeSpacing();
    // Axis 0 is horizontal and 1 vertical. The flag is true when this axis is not the stacking
    // one: a column on axis 0, or a row on axis 1.
    const bool across = vertical ^ (axis == 1);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    const int32_t count = m_RectChildren->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        float min, preferred, flexible;
        ChildSizes(m_RectChildren->get_Item(i), axis, min, preferred, flexible);
        if (across)
        {
            // Across the stack the largest child decides; along it sizes add up. With padding 10,
            // spacing 5 and minimums 20 and 30, across gives 40 and along gives 10 + 25 + 35 - 5 =
            // 65.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        }
        else
        {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added spacing after every child, so the one after the last is taken off. An empty
    // group has none to remove.
    if (!across && count > 0)
    {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutTotals(totalMin, totalPreferred, totalFlexible, axis);
}

void AxisLayoutGroup::PlaceChildrenOnAxis(int32_t axis, bool vertical)
{
    const float size = OwnSize(axis);
    const bool across = vertical ^ (axis == 1);
    const int32_t count = m_RectChildren->get_Count();
    if (across)
    {
        const float inner = size - PaddingAlong(axis);
        for (int32_t i = 0; i < count; ++i)
        {
            WarmChild(m_RectChildren, i, count);
            RectTransform* child = m_RectChildren->get_Item(i);
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            // Own size 100 with padding 10 leaves 90: a flexible child gets 90, an inflexible one
            // preferring 40 gets 40, and one with minimum 120 gets 120 and overflows.
            const float space = Clamp(inner, min, flexible > 0.0f ? size : preferred);
            PlaceChild(child, axis, StartOffsetWithin(axis, space, size), space);
        }
        return;
    }

    const float spacing = SafeSpacing();
    const float totalMin = GetTotalMin(axis);
    const float totalPreferred = GetTotalPreferred(axis);
    const float totalFlexible = GetTotalFlexible(axis);
    float position = float(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
    // Without flexible children, the block at preferred sizes is aligned as a whole.
    if (totalFlexible == 0.0f && totalPreferred < size)
        position = GetStartOffset(axis, totalPreferred - PaddingAlong(axis));
    float t = 0.0f;
    // Position of the real size between minimum and preferred totals: 150 between 100 and 200
    // gives 0.5, so a child with 40 and 80 gets 60. Equal totals skip the division by zero.
    if (totalMin != totalPreferred)
        t = Clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    float share = 0.0f;
    // Space beyond the preferred total is split per flexible unit: size 260, total 200 and
    // flexible total 2 give 30 per unit.
    if (size > totalPreferred && totalFlexible > 0.0f)
        share = (size - totalPreferred) / totalFlexible;
    for (int32_t i = 0; i < count; ++i)
    {
        WarmChild(m_RectChildren, i, count);
        RectTransform* child = m_RectChildren->get_Item(i);
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        const float childSize = min + (preferred - min) * t + flexible * share;
        PlaceChild(child, axis, position, childSize);
        position += childSize + spacing;
    }
}

// Abstract, with the two layout methods visible to derived classes, which choose the stacking
// direction through the vertical argument.
RADIR_MANAGED_CLASS(AxisLayoutGroup, LayoutGroup, kWidgetsNamespace, "AxisLayoutGroup")
{
    builder.Abstract();
    RADIR_FIELD(m_Spacing).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_ExpandChildWidth).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_ExpandChildHeight).Family().Attribute<SerializeField>();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetSpacing);
    RADIR_METHOD(SetSpacing);
    RADIR_METHOD(GetExpandChildWidth);
    RADIR_METHOD(SetExpandChildWidth);
    RADIR_METHOD(GetExpandChildHeight);
    RADIR_METHOD(SetExpandChildHeight);
    RADIR_METHOD(ComputeAxisTotals).Family();
    RADIR_METHOD(PlaceChildrenOnAxis).Family();
}
} // namespace RadirEngine::UI
