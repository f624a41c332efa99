/*
 * Keeps a rect at a set width-to-height ratio by writing its size directly. Enabling the
 * component, changing a property and a change of the rect's dimensions all lead to UpdateRect,
 * which releases the driven properties, claims those the current mode needs and then sets the
 * size. The layout callbacks do nothing, so the result does not depend on a layout pass. Disabling
 * releases the properties and marks the rect for a layout rebuild.
 */
#include "ScriptApi/Widgets/Layout/RatioFitter.h"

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
void AspectRatioFitter::Construct()
{
    m_AspectRatio = 1.0f;
    ComponentBase::Construct();
}

RectTransform* AspectRatioFitter::GetOwnRect()
{
    // Looked up on first use, and again whenever the cached reference fails the engine's object
    // test.
    if (!RadirEngine::Object::op_Implicit(m_Rect))
        m_Rect = AsType<RectTransform>(get_transform());
    return m_Rect;
}

void AspectRatioFitter::SetAspectMode(AspectMode value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_AspectMode, value))
        SetDirty();
}

void AspectRatioFitter::SetAspectRatio(float value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_AspectRatio, value))
        SetDirty();
}

void AspectRatioFitter::OnEnable()
{
    ComponentBase::OnEnable();
    SetDirty();
}

void AspectRatioFitter::OnDisable()
{
    // The driven properties are released before the rebuild is queued, so the fitter no longer
    // claims them when it runs.
    m_Tracker.Clear();
    LayoutRebuildEntry::MarkForRebuild(GetOwnRect());
    ComponentBase::OnDisable();
}

void AspectRatioFitter::OnRectTransformDimensionsChange()
{
    UpdateRect();
}

// Size delta is what remains after the part of the parent spanned by the anchors. In a parent 400
// wide, a size of 300 gives -100 with anchors 0 to 1, but 300 when both anchors are at 0.5.
float AspectRatioFitter::SizeDeltaFor(float size, int32_t axis)
{
    RectTransform* rect = GetOwnRect();
    const Vector2 parent = rect->GetParentSize();
    const Vector2 anchorMin = rect->get_anchorMin();
    const Vector2 anchorMax = rect->get_anchorMax();
    return axis == 0 ? size - parent.x * (anchorMax.x - anchorMin.x) : size - parent.y * (anchorMax.y - anchorMin.y);
}

void AspectRatioFitter::UpdateRect()
{
    // A property set while inactive is stored without touching the rect; OnEnable applies it
    // later.
    if (!IsActiveComponent(this))
        return;
    // Cleared on every update, so a mode change does not keep the previous mode's properties
    // claimed.
    m_Tracker.Clear();
    RectTransform* rect = GetOwnRect();
    switch (m_AspectMode)
    {
    case AspectMode::WidthControlsHeight:
        m_Tracker.Add(this, rect, kDrivenSizeDeltaY);
        // Width 200 at ratio 2 gives height 100.
        rect->SetSizeAlongAxis(1, rect->get_rect().GetWidth() / m_AspectRatio);
        break;
    case AspectMode::HeightControlsWidth:
        m_Tracker.Add(this, rect, kDrivenSizeDeltaX);
        // Height 100 at ratio 2 gives width 200.
        rect->SetSizeAlongAxis(0, rect->get_rect().GetHeight() * m_AspectRatio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent:
    {
        m_Tracker.Add(this, rect, kDrivenFill);
        // The anchors must be set before SizeDeltaFor runs, because it reads them back from the
        // rect.
        rect->set_anchorMin({0.0f, 0.0f});
        rect->set_anchorMax({1.0f, 1.0f});
        rect->set_anchoredPosition({0.0f, 0.0f});
        // The side not computed below keeps a delta of 0, which under full-stretch anchors means
        // the parent's own size.
        Vector2 sizeDelta {0.0f, 0.0f};
        // For a 400 by 300 parent at ratio 1, 300 is less than 400: fit sets x to 300 - 400 = -100
        // for a 300 by 300 rect, and envelope sets y to 400 - 300 = 100 for a 400 by 400 one.
        const Vector2 parent = rect->GetParentSize();
        // Fit takes the parent's height when the ratio leaves room across; envelope the other way.
        if ((parent.y * m_AspectRatio < parent.x) == (m_AspectMode == AspectMode::FitInParent))
            sizeDelta.x = SizeDeltaFor(parent.y * m_AspectRatio, 0);
        else
            sizeDelta.y = SizeDeltaFor(parent.x / m_AspectRatio, 1);
        rect->set_sizeDelta(sizeDelta);
        break;
    }
    // None lands here: the size stays as it is and nothing is claimed.
    default:
        break;
    }
}

RADIR_MANAGED_ENUM(AspectMode, kWidgetsNamespace, "AspectMode")

RADIR_MANAGED_CLASS(AspectRatioFitter, ComponentBase, kWidgetsNamespace, "AspectRatioFitter")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Layout/Aspect Ratio Fitter">);
    builder.AddInterface<ILayoutSelfDriver>();
    RADIR_FIELD(m_AspectMode).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_AspectRatio).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Rect).Private().NotSerialized();
    RADIR_FIELD(m_Tracker).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetAspectMode);
    RADIR_METHOD(SetAspectMode);
    RADIR_METHOD(GetAspectRatio);
    RADIR_METHOD(SetAspectRatio);
    RADIR_METHOD(SetLayoutHorizontal).Virtual();
    RADIR_METHOD(SetLayoutVertical).Virtual();
    RADIR_METHOD(SetDirty).Family();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnRectTransformDimensionsChange).Family().Override();
}
} // namespace RadirEngine::UI
