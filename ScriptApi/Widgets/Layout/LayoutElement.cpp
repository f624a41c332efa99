/*
 * Holds the size overrides of one game object and has the layout run again when they change. A
 * setter stores its value and, if it differed, goes through MarkDirty to LayoutRebuildEntry, which
 * looks for the layout the object belongs to. The component places nothing itself: a later layout
 * run reads the fields back through the size-source and ignorable interfaces registered at the
 * end. Enabling, disabling, a change of parent and applied animation mark the layout too, without
 * comparing values.
 */
#include "ScriptApi/Widgets/Layout/LayoutElement.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void LayoutElement::Construct()
{
    m_MinWidth = m_MinHeight = -1.0f;
    m_PreferredWidth = m_PreferredHeight = -1.0f;
    m_FlexibleWidth = m_FlexibleHeight = -1.0f;
    ComponentBase::Construct();
}

// Assigning the value already held queues nothing, so a script may set it every frame without
// causing relayouts. The size setters below follow the same rule.
void LayoutElement::set_ignoreLayout(bool value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_IgnoreLayout, value))
        MarkDirty();
}
void LayoutElement::set_minWidth(float value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_MinWidth, value))
        MarkDirty();
}
void LayoutElement::set_minHeight(float value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_MinHeight, value))
        MarkDirty();
}
void LayoutElement::set_preferredWidth(float value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_PreferredWidth, value))
        MarkDirty();
}
void LayoutElement::set_preferredHeight(float value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_PreferredHeight, value))
        MarkDirty();
}
void LayoutElement::set_flexibleWidth(float value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_FlexibleWidth, value))
        MarkDirty();
}
void LayoutElement::set_flexibleHeight(float value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_FlexibleHeight, value))
        MarkDirty();
}

void LayoutElement::MarkDirty()
{
    // An inactive element adds nothing to a layout, so its setters just store; OnEnable marks the
    // layout once it comes back.
    if (!IsActiveComponent(this))
        return;
    // A plain transform gives null here, which MarkForRebuild ignores.
    LayoutRebuildEntry::MarkForRebuild(AsType<RectTransform>(get_transform()));
}

void LayoutElement::OnEnable()
{
    ComponentBase::OnEnable();
    MarkDirty();
}
void LayoutElement::OnDisable()
{
    MarkDirty();
    ComponentBase::OnDisable();
}
// The object still hangs under its old parent, so the search upwards finds the layout it is about
// to leave. OnTransformParentChanged does the same for the one it has joined; without both, one of
// the two would keep a stale arrangement.
void LayoutElement::OnBeforeTransformParentChanged()
{
    MarkDirty();
}
void LayoutElement::OnTransformParentChanged()
{
    MarkDirty();
}
void LayoutElement::OnDidApplyAnimationProperties()
{
    MarkDirty();
}

RADIR_MANAGED_CLASS(LayoutElement, ComponentBase, kWidgetsNamespace, "LayoutElement")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Layout/Layout Element">);
    builder.AddInterface<ILayoutSizeSource>();
    // The element is a size source and an ignorable but no layout driver. On an object with no
    // driver of its own and no enabled group on its parent, MarkForRebuild therefore queues
    // nothing.
    builder.AddInterface<ILayoutIgnorable>();
    RADIR_FIELD(m_IgnoreLayout).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_MinWidth).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_MinHeight).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_PreferredWidth).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_PreferredHeight).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_FlexibleWidth).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_FlexibleHeight).Private().Attribute<SerializeField>();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(get_ignoreLayout);
    RADIR_METHOD(set_ignoreLayout);
    RADIR_METHOD(get_minWidth);
    RADIR_METHOD(set_minWidth);
    RADIR_METHOD(get_minHeight);
    RADIR_METHOD(set_minHeight);
    RADIR_METHOD(get_preferredWidth);
    RADIR_METHOD(set_preferredWidth);
    RADIR_METHOD(get_preferredHeight);
    RADIR_METHOD(set_preferredHeight);
    RADIR_METHOD(get_flexibleWidth);
    RADIR_METHOD(set_flexibleWidth);
    RADIR_METHOD(get_flexibleHeight);
    RADIR_METHOD(set_flexibleHeight);
    // These are the slots that LayoutCalls reaches by virtual call. The two calculations are empty
    // because the sizes are stored, not computed.
    RADIR_METHOD(CalculateInputHorizontal).Virtual();
    RADIR_METHOD(CalculateInputVertical).Virtual();
    RADIR_METHOD(MinWidth).Virtual();
    RADIR_METHOD(PreferredWidth).Virtual();
    RADIR_METHOD(FlexibleWidth).Virtual();
    RADIR_METHOD(MinHeight).Virtual();
    RADIR_METHOD(PreferredHeight).Virtual();
    RADIR_METHOD(FlexibleHeight).Virtual();
    RADIR_METHOD(Priority).Virtual();
    RADIR_METHOD(IgnoreLayout).Virtual();
    RADIR_METHOD(MarkDirty).Family();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnBeforeTransformParentChanged).Family().Override();
    RADIR_METHOD(OnTransformParentChanged).Family().Override();
    RADIR_METHOD(OnDidApplyAnimationProperties).Family().Override();
}
} // namespace RadirEngine::UI
