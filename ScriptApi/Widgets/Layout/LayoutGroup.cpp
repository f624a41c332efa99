/*
 * Gives concrete layout groups their shared state and arithmetic: which children take part, what
 * the group reports as its size, and where content goes. The horizontal calculation collects the
 * children, a derived class stores totals per axis with SetLayoutTotals, and its set steps turn
 * them into positions with GetStartOffset and PlaceChild. The order matters, since each step reads
 * what the one before left in the child list and the totals. Changes to the settings, the children
 * or a root group's rect queue a new layout through LayoutRebuildEntry.
 */
#include "ScriptApi/Widgets/Layout/LayoutGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Layout/LayoutComponentCache.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <cmath>

namespace RadirEngine::UI
{
void LayoutGroup::Construct()
{
    // Layout steps read the padding and fill the child list without a null test, so both are made
    // here.
    m_Padding = managed::New<RectOffset>();
    m_TotalMinSize = {};
    m_TotalPreferredSize = {};
    m_TotalFlexibleSize = {};
    m_RectChildren = managed::List<RectTransform*>::New();
    ComponentBase::Construct();
    if (m_Padding == nullptr)
        m_Padding = managed::New<RectOffset>();
}

// Editing the offsets inside the object that GetPadding returns does not pass through here, so it
// does not reach this MarkDirty.
void LayoutGroup::SetPadding(RectOffset* value)
{
    if (PropertyChangeHelper::StoreReferenceIfChanged(m_Padding, value))
        MarkDirty();
}

void LayoutGroup::SetChildAlignment(int32_t value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_ChildAlignment, value))
        MarkDirty();
}

RectTransform* LayoutGroup::GetOwnRect()
{
    // The rect is looked up on first use and kept; the test also fails for a destroyed object,
    // which is then looked up again.
    if (!RadirEngine::Object::op_Implicit(m_Rect))
        m_Rect = AsType<RectTransform>(get_transform());
    return m_Rect;
}

// The vertical calculation and both set steps have no shared behaviour: a derived class must
// supply all three, and reaching a body here raises.
void LayoutGroup::CalculateInputVertical()
{
    managed::RaiseMissingMethod("CalculateInputVertical");
}
void LayoutGroup::SetLayoutHorizontal()
{
    managed::RaiseMissingMethod("SetLayoutHorizontal");
}
void LayoutGroup::SetLayoutVertical()
{
    managed::RaiseMissingMethod("SetLayoutVertical");
}

void LayoutGroup::CollectChildren()
{
    // The list object is reused from one layout to the next, so a caller that holds the result of
    // GetChildren sees it change here.
    m_RectChildren->Clear();
    RectTransform* own = GetOwnRect();
    const int32_t count = own->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        // A child with a plain transform comes out as null and is skipped, as is an inactive one.
        auto* child = AsType<RectTransform>(own->GetChild(i));
        if (child == nullptr || !child->IsGameObjectActiveInHierarchy())
            continue;
        // Disabled components count too: a disabled element with its flag set still leaves out.
        const LayoutComponentCache::Matches ignorables(child, managed::ClassOf<ILayoutIgnorable>());
        // One ignorable that answers false is enough to keep the child. With answers true, then
        // false, take becomes false, then true, and the child is added; with a single true it is
        // left out.
        bool take = ignorables.Count() == 0;
        for (int32_t k = 0; k < ignorables.Count() && !take; ++k)
            take = !LayoutCalls::IgnoreLayout(ignorables.Get(k));
        if (take)
            m_RectChildren->Add(child);
    }
    // Drops the driven marks of the last layout. PlaceChild adds them again for the children it
    // places, so a child that has left the list does not stay marked.
    m_Tracker.Clear();
}

// Axis 0 writes the x parts and any other value the y parts, so the totals of one axis survive the
// calculation of the other.
void LayoutGroup::SetLayoutTotals(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    if (axis == 0)
    {
        m_TotalMinSize.x = totalMin;
        m_TotalPreferredSize.x = totalPreferred;
        m_TotalFlexibleSize.x = totalFlexible;
    }
    else
    {
        m_TotalMinSize.y = totalMin;
        m_TotalPreferredSize.y = totalPreferred;
        m_TotalFlexibleSize.y = totalFlexible;
    }
}

float LayoutGroup::OwnSize(int32_t axis)
{
    Rect rect = GetOwnRect()->get_rect();
    const float size = axis == 0 ? rect.GetWidth() : rect.GetHeight();
    // A NaN size would spread through the surplus into the position of every child placed from it.
    return std::isnan(size) ? 0.0f : size;
}

float LayoutGroup::GetStartOffset(int32_t axis, float requiredWithoutPadding)
{
    return StartOffsetWithin(axis, requiredWithoutPadding, OwnSize(axis));
}

float LayoutGroup::StartOffsetWithin(int32_t axis, float requiredWithoutPadding, float ownSize)
{
    const float required = requiredWithoutPadding + PaddingAlong(axis);
    const float surplus = ownSize - required;
    // Alignment 5 is row 1, column 2, so the factor is 1 on axis 0 and 0.5 on axis 1. With an own
    // width of 200, content of 100 and padding 10 left and 20 right, the surplus is 70 and the
    // block starts at 80, ending 20 short of the right edge. A negative surplus is not clamped: at
    // factor 0 the content runs over the far edge, at factor 1 over the near one.
    const float factor = float(axis == 0 ? m_ChildAlignment % 3 : m_ChildAlignment / 3) * 0.5f;
    return float(axis == 0 ? m_Padding->get_left() : m_Padding->get_top()) + surplus * factor;
}

void LayoutGroup::PlaceChild(RectTransform* child, int32_t axis, float position, float size)
{
    if (!RadirEngine::Object::op_Implicit(child))
        return;
    // The child is marked as driven by this group before its values are written.
    m_Tracker.Add(this, child, kDrivenChildProperties);
    // Edge 0 is the left one and edge 2 the top one.
    child->SetInsetAndSize(axis == 0 ? 0 : 2, position, size);
}

bool LayoutGroup::IsRootGroup()
{
    Transform* parent = get_transform()->get_parent();
    if (parent == nullptr)
        return true;
    // Counts matches whether enabled or not, unlike MarkForRebuild, which climbs through enabled
    // groups alone. A disabled group on the parent therefore still makes this one nested.
    return LayoutComponentCache::Matches(parent, managed::ClassOf<ILayoutGroupDriver>()).Count() == 0;
}

void LayoutGroup::MarkDirty()
{
    if (IsActiveComponent(this))
        LayoutRebuildEntry::MarkForRebuild(GetOwnRect());
}

void LayoutGroup::OnEnable()
{
    ComponentBase::OnEnable();
    MarkDirty();
}

// Without the activity test: the layout around a group that goes away is rebuilt.
void LayoutGroup::OnDisable()
{
    m_Tracker.Clear();
    // Still before the base call; the search starts at the own rect and climbs to the layout that
    // has to close the gap.
    LayoutRebuildEntry::MarkForRebuild(GetOwnRect());
    ComponentBase::OnDisable();
}

void LayoutGroup::OnDidApplyAnimationProperties()
{
    MarkDirty();
}

// A nested group's size comes from its parent's layout and must not start another one.
void LayoutGroup::OnRectTransformDimensionsChange()
{
    if (IsRootGroup())
        MarkDirty();
}

void LayoutGroup::OnTransformChildrenChanged()
{
    MarkDirty();
}

RADIR_MANAGED_CLASS(LayoutGroup, ComponentBase, kWidgetsNamespace, "LayoutGroup")
{
    builder.Abstract();
    builder.AddInterface<ILayoutSizeSource>();
    // The group interface brings the general driver interface with it, so searches for either kind
    // find a group.
    builder.AddInterface<ILayoutGroupDriver>();
    RADIR_FIELD(m_Padding).Family().Attribute<SerializeField>();
    // Data saved under the older field name still loads into this one.
    RADIR_FIELD(m_ChildAlignment).Family().Attribute<SerializeField>().FormerlySerializedAs("m_Alignment");
    // From here on the fields are working state, found or computed again at run time, so none of
    // it is saved.
    RADIR_FIELD(m_Rect).Private().NotSerialized();
    RADIR_FIELD(m_Tracker).Family().NotSerialized();
    RADIR_FIELD(m_TotalMinSize).Private().NotSerialized();
    RADIR_FIELD(m_TotalPreferredSize).Private().NotSerialized();
    RADIR_FIELD(m_TotalFlexibleSize).Private().NotSerialized();
    RADIR_FIELD(m_RectChildren).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetPadding);
    RADIR_METHOD(SetPadding);
    RADIR_METHOD(GetChildAlignment);
    RADIR_METHOD(SetChildAlignment);
    RADIR_METHOD(GetOwnRect).Family();
    RADIR_METHOD(GetChildren).Family();
    // Virtual with a body, unlike the three below: an override that does not call CollectChildren
    // works on the child list of an earlier layout.
    RADIR_METHOD(CalculateInputHorizontal).Virtual();
    RADIR_METHOD(CalculateInputVertical).Abstract();
    RADIR_METHOD(SetLayoutHorizontal).Abstract();
    RADIR_METHOD(SetLayoutVertical).Abstract();
    RADIR_METHOD(MinWidth).Virtual();
    RADIR_METHOD(PreferredWidth).Virtual();
    RADIR_METHOD(FlexibleWidth).Virtual();
    RADIR_METHOD(MinHeight).Virtual();
    RADIR_METHOD(PreferredHeight).Virtual();
    RADIR_METHOD(FlexibleHeight).Virtual();
    RADIR_METHOD(Priority).Virtual();
    RADIR_METHOD(CollectChildren).Family();
    RADIR_METHOD(SetLayoutTotals).Family();
    RADIR_METHOD(GetTotalMin).Family();
    RADIR_METHOD(GetTotalPreferred).Family();
    RADIR_METHOD(GetTotalFlexible).Family();
    RADIR_METHOD(GetStartOffset).Family();
    RADIR_METHOD(PlaceChild).Family();
    RADIR_METHOD(IsRootGroup);
    RADIR_METHOD(MarkDirty).Family();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnDidApplyAnimationProperties).Family().Override();
    RADIR_METHOD(OnRectTransformDimensionsChange).Family().Override();
    RADIR_METHOD(OnTransformChildrenChanged).Family();
}
} // namespace RadirEngine::UI
