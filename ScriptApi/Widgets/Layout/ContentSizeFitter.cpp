/*
 * Resizes the object's own rect to the size its layout sources report, on each axis whose fit mode
 * asks for it. Setters, enabling and dimension changes go through SetDirty, which marks the rect
 * for a layout rebuild instead of resizing at once. The sizing happens in SetLayoutHorizontal and
 * SetLayoutVertical, which share FitAxis and one tracker of driven properties. The horizontal step
 * must run first, because it clears that tracker for both.
 */
#include "ScriptApi/Widgets/Layout/ContentSizeFitter.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Layout/LayoutSizeQuery.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
RectTransform* ContentSizeFitter::GetOwnRect()
{
    // Fetched on first use and again whenever the cached reference no longer tests as a live
    // object, so callers should come through here and not read m_Rect.
    if (!RadirEngine::Object::op_Implicit(m_Rect))
        m_Rect = AsType<RectTransform>(get_transform());
    return m_Rect;
}

void ContentSizeFitter::SetHorizontalFit(FitMode value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_HorizontalFit, value))
        SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_VerticalFit, value))
        SetDirty();
}

void ContentSizeFitter::SetDirty()
{
    // Changes made while inactive mark nothing; OnEnable calls SetDirty, so they are picked up
    // then.
    if (IsActiveComponent(this))
        LayoutRebuildEntry::MarkForRebuild(GetOwnRect());
}

void ContentSizeFitter::OnEnable()
{
    ComponentBase::OnEnable();
    SetDirty();
}

// Unconditionally: the layout around the object settles again without the fitter.
void ContentSizeFitter::OnDisable()
{
    m_Tracker.Clear();
    LayoutRebuildEntry::MarkForRebuild(GetOwnRect());
    ComponentBase::OnDisable();
}

void ContentSizeFitter::OnRectTransformDimensionsChange()
{
    SetDirty();
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    // Cleared once, ahead of both axes. Clearing in SetLayoutVertical as well would drop the entry
    // just added for the width.
    m_Tracker.Clear();
    FitAxis(0);
}

void ContentSizeFitter::SetLayoutVertical()
{
    FitAxis(1);
}

void ContentSizeFitter::FitAxis(int32_t axis)
{
    RectTransform* rect = GetOwnRect();
    const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (mode == FitMode::None)
    {
        // An axis without a fit still registers the rect, but with no driven properties, and its
        // size is left as it is.
        m_Tracker.Add(this, rect, 0);
        return;
    }
    m_Tracker.Add(this, rect, axis == 0 ? kDrivenSizeDeltaX : kDrivenSizeDeltaY);
    // Any mode other than None and Minimum takes the preferred size.
    const float size = mode == FitMode::Minimum ? LayoutSizeQuery::GetMinSize(rect, axis)
                                                : LayoutSizeQuery::GetPreferredSize(rect, axis);
    rect->SetSizeAlongAxis(axis, size);
}

RADIR_MANAGED_ENUM(FitMode, kWidgetsNamespace, "FitMode")

RADIR_MANAGED_CLASS(ContentSizeFitter, ComponentBase, kWidgetsNamespace, "ContentSizeFitter")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Layout/Content Size Fitter", 141>);
    builder.AddInterface<ILayoutSelfDriver>();
    RADIR_FIELD(m_HorizontalFit).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_VerticalFit).Family().Attribute<SerializeField>();
    // Not stored, since GetOwnRect can fetch it again.
    RADIR_FIELD(m_Rect).Private().NotSerialized();
    RADIR_FIELD(m_Tracker).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetHorizontalFit);
    RADIR_METHOD(SetHorizontalFit);
    RADIR_METHOD(GetVerticalFit);
    RADIR_METHOD(SetVerticalFit);
    RADIR_METHOD(SetLayoutHorizontal).Virtual();
    RADIR_METHOD(SetLayoutVertical).Virtual();
    RADIR_METHOD(SetDirty).Family();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnRectTransformDimensionsChange).Family().Override();
}
} // namespace RadirEngine::UI
