/*
 * Clips graphics by rectangle and keeps the result between passes. Graphics enter and leave
 * through AddClipTarget and RemoveClipTarget, and PerformClipping then intersects the rectangles
 * of the masks at and above this one, sends a changed result to the targets and culls them. The
 * set of masks is cached behind m_ShouldRecalculateClipRects, while their rectangles are measured
 * anew in every pass. Enabling registers the mask with ClipperSet and disabling removes it.
 */
#include "ScriptApi/Widgets/Masking/RectClipMask.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Widgets/Graphics/HitFilter.h"
#include "ScriptApi/Widgets/Masking/CanvasRectCalculator.h"
#include "ScriptApi/Widgets/Masking/MaskHelpers.h"
#include "ScriptApi/Widgets/Masking/MaskTargets.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"
#include "ScriptApi/Widgets/Rebuild/ClipRectMath.h"
#include "ScriptApi/Widgets/Rebuild/ClipperSet.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// The C++ types are unrelated, so this only relabels the same address; the runtime knows the link
// from AddInterface<Clipper> below. Register and Unregister must be given the same pointer.
Clipper* AsClipper(RectClipMask* mask)
{
    return reinterpret_cast<Clipper*>(mask);
}
} // namespace

void RectClipMask::Construct()
{
    // The lists are made once here and later only cleared or refilled, so the other methods use
    // them without a null test.
    m_VertexClipper = CanvasRectCalculator::New();
    m_ClipTargets = managed::List<managed::Object*>::New();
    m_Clippers = managed::List<RectClipMask*>::New();
    ComponentBase::Construct();
}

Rect RectClipMask::GetCanvasRect()
{
    BorrowedList<Canvas*> canvases;
    get_gameObject()->GetComponentsInParent<Canvas>(false, canvases.list);
    // Left open by design: a rect mask always sits under a canvas. Without one there is no
    // canvas space, so the mask clips nothing away (an empty, invalid rectangle).
    if (canvases.list->get_Count() == 0)
        return Rect {};
    // The parent search lists the nearest canvas first, so the last one is the outermost. Masks
    // under the same outermost canvas thus yield rectangles in one space, which makes them fit to
    // intersect.
    Canvas* outermost = canvases.list->get_Item(canvases.list->get_Count() - 1);
    return m_VertexClipper->GetCanvasRect(GetRectTransform(), outermost);
}

RectTransform* RectClipMask::GetRectTransform()
{
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

void RectClipMask::PerformClipping()
{
    if (m_ShouldRecalculateClipRects)
    {
        // Refills m_Clippers in place; the list includes this mask itself while it is active.
        MaskHelpers::GetRectMasksForClip(this, m_Clippers);
        m_ShouldRecalculateClipRects = false;
    }
    bool valid = true;
    Rect clip;
    {
        // The inner scope hands the borrowed list back before any target is called. For example,
        // masks spanning x 0 to 100 and x 50 to 200 leave 50 to 100.
        BorrowedList<Rect> rects;
        for (int32_t i = 0; i < m_Clippers->get_Count(); ++i)
            rects.list->Add(m_Clippers->get_Item(i)->GetCanvasRect());
        clip = ClipRectMath::FindClipRect(rects.list, valid);
    }
    // m_ForceClip makes an unchanged rectangle go out as well, since a target that has just joined
    // has not received it yet.
    if (Rect::op_Inequality(clip, m_LastClipRectCanvasSpace) || m_ForceClip)
    {
        for (int32_t i = 0; i < m_ClipTargets->get_Count(); ++i)
            IRectClipTarget::SetClipRectOf(m_ClipTargets->get_Item(i), clip, valid);
        m_LastClipRectCanvasSpace = clip;
        m_LastValidClipRect = valid;
    }
    // Culling runs even when the rectangle stayed the same, because a target may have moved in or
    // out of it.
    for (int32_t i = 0; i < m_ClipTargets->get_Count(); ++i)
        IRectClipTarget::CullOf(m_ClipTargets->get_Item(i), m_LastClipRectCanvasSpace, m_LastValidClipRect);
}

void RectClipMask::AddClipTarget(managed::Object* target)
{
    if (target == nullptr)
        return;
    // Adding a target twice keeps one entry, so a single removal is enough.
    if (!m_ClipTargets->Contains(target))
        m_ClipTargets->Add(target);
    m_ForceClip = true;
}

void RectClipMask::RemoveClipTarget(managed::Object* target)
{
    if (target == nullptr)
        return;
    // Resets the target first, or it would stay cut to this mask's last rectangle. This happens
    // even if the target is no longer in the list.
    IRectClipTarget::SetClipRectOf(target, Rect {}, false);
    m_ClipTargets->Remove(target);
    m_ForceClip = true;
}

bool RectClipMask::IsHitValid(Vector2 screenPoint, Camera* eventCamera)
{
    // A mask that is off must not block hits, so each point passes.
    if (!get_isActiveAndEnabled())
        return true;
    return RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, eventCamera);
}

void RectClipMask::OnEnable()
{
    m_ShouldRecalculateClipRects = true;
    ClipperSet::Register(AsClipper(this));
    // Notified last: the targets search for their nearest active mask again and may call back into
    // this one.
    MaskHelpers::Notify2DMaskStateChanged(this);
}

void RectClipMask::OnDisable()
{
    // Emptied before the notification; a RemoveClipTarget that arrives afterwards still resets its
    // target.
    m_ClipTargets->Clear();
    m_Clippers->Clear();
    ClipperSet::Unregister(AsClipper(this));
    MaskHelpers::Notify2DMaskStateChanged(this);
}

void RectClipMask::OnTransformParentChanged()
{
    // A new parent can mean other masks above, so the cached set is rebuilt in the next pass.
    m_ShouldRecalculateClipRects = true;
}

void RectClipMask::OnCanvasHierarchyChanged()
{
    m_ShouldRecalculateClipRects = true;
}

RADIR_MANAGED_CLASS(RectClipMask, ComponentBase, kWidgetsNamespace, "RectClipMask")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/2D Rect Mask">);
    builder.AddInterface<Clipper>();
    builder.AddInterface<HitFilter>();
    RADIR_FIELD(m_VertexClipper).Private().NotSerialized();
    RADIR_FIELD(m_RectTransform).Private().NotSerialized();
    RADIR_FIELD(m_ClipTargets).Private().NotSerialized();
    RADIR_FIELD(m_ShouldRecalculateClipRects).Private().NotSerialized();
    RADIR_FIELD(m_Clippers).Private().NotSerialized();
    RADIR_FIELD(m_LastClipRectCanvasSpace).Private().NotSerialized();
    RADIR_FIELD(m_LastValidClipRect).Private().NotSerialized();
    RADIR_FIELD(m_ForceClip).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetCanvasRect);
    RADIR_METHOD(GetRectTransform);
    // Virtual, as the script side reaches this method through an interface.
    RADIR_METHOD(PerformClipping).Virtual();
    RADIR_METHOD(AddClipTarget);
    RADIR_METHOD(RemoveClipTarget);
    RADIR_METHOD(IsHitValid).Virtual();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnTransformParentChanged).Family().Override();
    RADIR_METHOD(OnCanvasHierarchyChanged).Family().Override();
}
} // namespace RadirEngine::UI
