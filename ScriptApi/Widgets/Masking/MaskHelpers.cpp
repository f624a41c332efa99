/*
 * Walks the transform tree for both kinds of mask: downwards to tell components that a mask
 * changed, upwards to find canvases, count stencil nesting and collect rect masks. The downward
 * calls share ForEachBelow, which picks components by interface and leaves the reaction to each of
 * them. The upward searches remember nothing between calls, so a caller that keeps a result must
 * ask again after the hierarchy changes.
 */
#include "ScriptApi/Widgets/Masking/MaskHelpers.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Widgets/Graphics/ClippedGraphic.h"
#include "ScriptApi/Widgets/Masking/Mask.h"
#include "ScriptApi/Widgets/Masking/MaskTargets.h"
#include "ScriptApi/Widgets/Masking/RectClipMask.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{

namespace
{
// The call receives a plain Component and may cast it to the interface only because kind was
// tested first. skipOwnObject compares game objects, so the mask's siblings on its own object are
// left out too, not just the mask.
template<class Call> void ForEachBelow(Component* mask, const managed::Class* kind, bool skipOwnObject, Call call)
{
    BorrowedList<Component*> components;
    mask->GetComponentsInChildren<Component>(false, components.list);
    GameObject* own = mask->get_gameObject();
    for (int32_t i = 0; i < components.list->get_Count(); ++i)
    {
        Component* component = components.list->get_Item(i);
        // The object test comes first, so a null entry never reaches the type test.
        if (!RadirEngine::Object::op_Implicit(component) || !managed::IsInstanceOf(component, kind))
            continue;
        if (skipOwnObject && RadirEngine::Object::SameEngineObject(component->get_gameObject(), own))
            continue;
        call(component);
    }
}
} // namespace

void MaskHelpers::NotifyStencilStateChanged(Component* mask)
{
    ForEachBelow(mask, managed::ClassOf<IStencilMaskable>(), true,
        [](Component* c) { IStencilMaskable::RecalculateMaskingOf(c); });
}

void MaskHelpers::Notify2DMaskStateChanged(Component* mask)
{
    ForEachBelow(mask, managed::ClassOf<IRectClipTarget>(), false,
        [](Component* c) { IRectClipTarget::RecalculateClippingOf(c); });
}

Transform* MaskHelpers::FindRootSortOverrideCanvas(Transform* start)
{
    BorrowedList<Canvas*> canvases;
    start->GetComponentsInParent<Canvas>(false, canvases.list);
    Canvas* stop = nullptr;
    // Without a canvas that overrides sorting the loop runs out and stop keeps the last entry, the
    // outermost canvas; with no canvas at all it stays null.
    for (int32_t i = 0; i < canvases.list->get_Count(); ++i)
    {
        stop = canvases.list->get_Item(i);
        if (stop->get_overrideSorting())
            break;
    }
    return stop != nullptr ? stop->get_transform() : nullptr;
}

// With canvas > A (mask) > B (mask) > graphic and stopAfter at the canvas, the graphic gets 2, B
// gets 1 and A gets 0.
int32_t MaskHelpers::GetStencilDepth(Transform* transform, Transform* stopAfter)
{
    int32_t depth = 0;
    if (transform == stopAfter)
        return depth;
    BorrowedList<Mask*> masks;
    for (Transform* t = transform->get_parent(); t != nullptr; t = t->get_parent())
    {
        t->GetComponents<Mask>(masks.list);
        for (int32_t i = 0; i < masks.list->get_Count(); ++i)
        {
            Mask* mask = masks.list->get_Item(i);
            if (RadirEngine::Object::op_Implicit(mask) && ComponentBase::IsActiveComponent(mask)
                && RadirEngine::Object::op_Implicit(mask->GetGraphic())
                && ComponentBase::IsActiveComponent(mask->GetGraphic()))
            {
                ++depth;
                // A second mask on the same object must not add another level.
                break;
            }
        }
        // Tested after the count, so a mask on stopAfter itself is included. If stopAfter is null
        // or no ancestor, the walk ends at the root.
        if (t == stopAfter)
            break;
    }
    return depth;
}

// The engine's search also returns disabled components: a mask that is off must neither keep its
// graphics (they would stay cut to its last rectangle) nor narrow the rectangle of the ones below.
RectClipMask* MaskHelpers::GetRectMaskForClippable(ClippedGraphic* target)
{
    BorrowedList<RectClipMask*> masks;
    target->GetRectTransform()->GetComponentsInParent<RectClipMask>(false, masks.list);
    for (int32_t i = 0; i < masks.list->get_Count(); ++i)
        if (ComponentBase::IsActiveComponent(masks.list->get_Item(i)))
            return masks.list->get_Item(i);
    return nullptr;
}

void MaskHelpers::GetRectMasksForClip(RectClipMask* mask, managed::List<RectClipMask*>* masks)
{
    masks->Clear();
    mask->get_transform()->GetComponentsInParent<RectClipMask>(false, masks);
    // Backwards, because RemoveAt shifts the later entries down and a forward loop would skip one.
    for (int32_t i = masks->get_Count() - 1; i >= 0; --i)
        if (!ComponentBase::IsActiveComponent(masks->get_Item(i)))
            masks->RemoveAt(i);
}

RADIR_MANAGED_CLASS(MaskHelpers, managed::Object, kWidgetsNamespace, "MaskHelpers")
{
    builder.Abstract().Sealed();
    RADIR_METHOD(NotifyStencilStateChanged);
    RADIR_METHOD(Notify2DMaskStateChanged);
    RADIR_METHOD(FindRootSortOverrideCanvas);
    RADIR_METHOD(GetStencilDepth);
    RADIR_METHOD(GetRectMaskForClippable);
    RADIR_METHOD(GetRectMasksForClip);
}
} // namespace RadirEngine::UI
