/*
 * Ties a graphic to the two kinds of mask above it. Stencil masks act through the material: a
 * change sets m_RecalculateStencil and marks the material dirty, and ModifyRenderMaterial later
 * works out the depth and supplies a stencil material. Rect clip masks act through registration:
 * UpdateClipParent keeps the graphic listed with its current RectClipMask, while Cull and
 * SetClipRect turn a clip rect into state on the canvas renderer. Enabling, disabling and
 * hierarchy changes refresh both paths.
 */
#include "ScriptApi/Widgets/Graphics/ClippedGraphic.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Graphics/HitFilter.h"
#include "ScriptApi/Widgets/Masking/Mask.h"
#include "ScriptApi/Widgets/Masking/MaskHelpers.h"
#include "ScriptApi/Widgets/Masking/MaskTargets.h"
#include "ScriptApi/Widgets/Masking/RectClipMask.h"
#include "ScriptApi/Widgets/Masking/StencilMaterials.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

CullChangedEvent* CullChangedEvent::New()
{
    auto* event = Events::AllocateObject<CullChangedEvent>();
    event->Construct();
    return event;
}

void ClippedGraphic::Construct()
{
    // Starts true so that the first ModifyRenderMaterial computes the depth instead of trusting a
    // value that was never worked out.
    m_RecalculateStencil = true;
    m_Maskable = true;
    m_CullStateChanged = CullChangedEvent::New();
    m_Recalculate = true;
    // Allocated once and reused as scratch space by GetRootCanvasRect, which needs exactly four
    // corners.
    m_Corners = managed::ArrayOf<Vector3>::New(4);
    Graphic::Construct();
}

void ClippedGraphic::SetMaskable(bool value)
{
    if (value == m_Maskable)
        return;
    m_Maskable = value;
    m_RecalculateStencil = true;
    MarkMaterialDirtyOf(this);
}

bool ClippedGraphic::HasMaskOnObject()
{
    return Object::op_Implicit(GetComponent<Mask>());
}

// Recomputes the cached depth only when flagged, so whatever changes the masks above must set
// m_RecalculateStencil as well as mark the material dirty.
Material* ClippedGraphic::ModifyRenderMaterial(Material* baseMaterial)
{
    if (m_RecalculateStencil)
    {
        Transform* sortRoot = MaskHelpers::FindRootSortOverrideCanvas(get_transform());
        // Depth 0 means no stencil test, so a graphic that is not maskable falls through to the
        // base material.
        m_StencilValue = m_Maskable ? MaskHelpers::GetStencilDepth(get_transform(), sortRoot) : 0;
        m_RecalculateStencil = false;
    }
    // A graphic that carries a mask draws with the mask's material: the mask modifies after it.
    if (m_StencilValue > 0 && !HasMaskOnObject())
    {
        // Sets one bit for each level of masking: depth 1 gives 1, depth 2 gives 3 and depth 3
        // gives 7.
        const int32_t bits = (1 << m_StencilValue) - 1;
        Material* material = StencilMaterials::Request(baseMaterial, bits, 0, 3, 15, bits, 0);
        // The new material is requested before the old one is released, so if both calls concern
        // the same material it is not given up in between. The old one can be null, as it is after
        // OnDisable, so Release has to accept null.
        StencilMaterials::Release(m_MaskMaterial);
        m_MaskMaterial = material;
        return m_MaskMaterial;
    }
    return baseMaterial;
}

void ClippedGraphic::Cull(Rect clipRect, bool validRect)
{
    // A renderer that has not moved keeps its current cull state, and the rect work below is
    // skipped.
    if (!RequireCanvasRenderer()->get_hasMoved())
        return;
    // An invalid clip rect culls the graphic outright, and the short circuit means the rect is
    // then not read.
    const bool cull = !validRect || !clipRect.IntersectsInverse(GetRootCanvasRect(), true);
    UpdateCull(cull);
}

void ClippedGraphic::UpdateCull(bool cull)
{
    CanvasRenderer* renderer = RequireCanvasRenderer();
    // The old state must be read before set_cull overwrites it, or no change would ever be seen.
    // Listeners and the vertex rebuild are then reached only on a real change.
    const bool changed = renderer->get_cull() != cull;
    renderer->set_cull(cull);
    if (!changed)
        return;
    m_CullStateChanged->Fire(cull);
    MarkVerticesDirtyOf(this);
}

void ClippedGraphic::SetClipRect(Rect clipRect, bool validRect)
{
    // An invalid rect switches clipping off here, whereas Cull treats the same input as a reason
    // to hide the graphic.
    if (validRect)
        RequireCanvasRenderer()->EnableRectClipping(clipRect);
    else
        RequireCanvasRenderer()->DisableRectClipping();
}

Rect ClippedGraphic::GetRootCanvasRect()
{
    // Overwrites the shared m_Corners with world positions, which the loop below converts in place
    // to canvas space. Without a canvas they stay in world space.
    GetRectTransform()->GetWorldCorners(m_Corners);
    Vector3* corners = m_Corners->Data();
    Canvas* canvas = GetCanvas();
    if (Object::op_Implicit(canvas))
    {
        Transform* canvasTransform = canvas->get_transform();
        for (int32_t i = 0; i < 4; ++i)
            corners[i] = canvasTransform->InverseTransformPoint(corners[i]);
    }
    Rect rect;
    // Corners 0 and 2 are diagonal opposites, so their difference is the size: (10, 20) and (110,
    // 50) give x 10, y 20, width 100 and height 30.
    rect.Construct(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    return rect;
}

void ClippedGraphic::UpdateClipParent()
{
    // The parent is null when the graphic is not maskable or not active, so this one function both
    // attaches and detaches.
    RectClipMask* newParent
        = m_Maskable && IsActiveComponent(this) ? MaskHelpers::GetRectMaskForClippable(this) : nullptr;
    if (newParent != m_ParentClipMask && m_ParentClipMask != nullptr)
    {
        m_ParentClipMask->RemoveClipTarget(this);
        // Clears any culling the old mask applied; having left its targets, the graphic could
        // otherwise stay hidden.
        UpdateCull(false);
    }
    // Runs even when the parent is unchanged, so AddClipTarget can receive the same graphic
    // repeatedly.
    if (newParent != nullptr)
        newParent->AddClipTarget(this);
    m_ParentClipMask = newParent;
}

void ClippedGraphic::RecalculateMasking()
{
    // Only flags the work; the depth is computed when the material is next modified.
    m_RecalculateStencil = true;
    MarkMaterialDirtyOf(this);
}

void ClippedGraphic::OnEnable()
{
    Graphic::OnEnable();
    m_RecalculateStencil = true;
    UpdateClipParent();
    MarkMaterialDirtyOf(this);
    // A mask on this same object affects the stencil state of others, so they are told when it
    // comes and goes; OnDisable does the same.
    if (HasMaskOnObject())
        MaskHelpers::NotifyStencilStateChanged(this);
}

void ClippedGraphic::OnDisable()
{
    Graphic::OnDisable();
    m_RecalculateStencil = true;
    MarkMaterialDirtyOf(this);
    // Detaches from the clip mask provided IsActiveComponent already reports false at this point.
    UpdateClipParent();
    StencilMaterials::Release(m_MaskMaterial);
    // Cleared so that the next ModifyRenderMaterial after re-enabling does not release the same
    // material twice.
    m_MaskMaterial = nullptr;
    if (HasMaskOnObject())
        MaskHelpers::NotifyStencilStateChanged(this);
}

void ClippedGraphic::RecalculateAfterHierarchyChange()
{
    // Nothing is lost by skipping an inactive graphic, because OnEnable repeats all of these
    // steps.
    if (!get_isActiveAndEnabled())
        return;
    m_RecalculateStencil = true;
    UpdateClipParent();
    MarkMaterialDirtyOf(this);
}

void ClippedGraphic::OnTransformParentChanged()
{
    Graphic::OnTransformParentChanged();
    RecalculateAfterHierarchyChange();
}

void ClippedGraphic::OnCanvasHierarchyChanged()
{
    Graphic::OnCanvasHierarchyChanged();
    RecalculateAfterHierarchyChange();
}

RADIR_MANAGED_CLASS(CullChangedEvent, Events::SerializableEvent<bool>, kWidgetsNamespace, "CullChangedEvent")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(ClippedGraphic, Graphic, kWidgetsNamespace, "ClippedGraphic")
{
    builder.Abstract();
    builder.AddInterface<RenderMaterialModifier>();
    builder.AddInterface<IStencilMaskable>();
    builder.AddInterface<IRectClipTarget>();
    RADIR_FIELD(m_RecalculateStencil).Family().NotSerialized();
    RADIR_FIELD(m_MaskMaterial).Family().NotSerialized();
    RADIR_FIELD(m_ParentClipMask).Private().NotSerialized();
    // Not serialized, so a value set through SetMaskable is not saved and a newly constructed
    // graphic starts out maskable.
    RADIR_FIELD(m_Maskable).Private().NotSerialized();
    RADIR_FIELD(m_IncludeForMasking).Family().NotSerialized();
    // The one field here that is serialized, which keeps the listeners set up on the event with
    // the graphic.
    RADIR_FIELD(m_CullStateChanged).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Recalculate).Family().NotSerialized();
    RADIR_FIELD(m_StencilValue).Family().NotSerialized();
    RADIR_FIELD(m_Corners).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetCullStateChanged);
    RADIR_METHOD(SetCullStateChanged);
    RADIR_METHOD(GetMaskable);
    RADIR_METHOD(SetMaskable);
    RADIR_METHOD(ModifyRenderMaterial).Virtual();
    RADIR_METHOD(Cull).Virtual();
    RADIR_METHOD(SetClipRect).Virtual();
    RADIR_METHOD(UpdateCull).Private();
    RADIR_METHOD(GetRootCanvasRect).Private();
    RADIR_METHOD(UpdateClipParent).Private();
    RADIR_METHOD(RecalculateClipping).Virtual();
    RADIR_METHOD(RecalculateMasking).Virtual();
    RADIR_METHOD(ParentMaskStateChanged).Virtual();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnTransformParentChanged).Family().Override();
    RADIR_METHOD(OnCanvasHierarchyChanged).Family().Override();
}
} // namespace RadirEngine::UI
