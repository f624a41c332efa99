/*
 * Gives the two mask interfaces their callable side. Each interface method has a body that only
 * raises the missing-method error, while the static functions ending in Of dispatch through the
 * runtime to the target's own implementation. Masks and helpers hold their targets as plain
 * managed objects and go through those functions.
 */
#include "ScriptApi/Widgets/Masking/MaskTargets.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void IStencilMaskable::RecalculateMasking()
{
    managed::RaiseMissingMethod("RecalculateMasking");
}

// The cast is unchecked: target must implement the interface, which MaskHelpers ensures with its
// type test before calling.
void IStencilMaskable::RecalculateMaskingOf(managed::Object* target)
{
    managed::CallVirtual<&IStencilMaskable::RecalculateMasking>(static_cast<IStencilMaskable*>(target));
}

void IRectClipTarget::RecalculateClipping()
{
    managed::RaiseMissingMethod("RecalculateClipping");
}

RectTransform* IRectClipTarget::GetRectTransform()
{
    // No return follows, as the raise does not come back.
    managed::RaiseMissingMethod("GetRectTransform");
}

void IRectClipTarget::Cull(Rect, bool)
{
    managed::RaiseMissingMethod("Cull");
}

void IRectClipTarget::SetClipRect(Rect, bool)
{
    managed::RaiseMissingMethod("SetClipRect");
}

void IRectClipTarget::RecalculateClippingOf(managed::Object* target)
{
    managed::CallVirtual<&IRectClipTarget::RecalculateClipping>(static_cast<IRectClipTarget*>(target));
}

void IRectClipTarget::CullOf(managed::Object* target, Rect clipRect, bool validRect)
{
    managed::CallVirtual<&IRectClipTarget::Cull>(static_cast<IRectClipTarget*>(target), clipRect, validRect);
}

// Passing validRect as false tells the target that the rectangle is not to be used, as
// RectClipMask does when it lets a target go.
void IRectClipTarget::SetClipRectOf(managed::Object* target, Rect clipRect, bool validRect)
{
    managed::CallVirtual<&IRectClipTarget::SetClipRect>(static_cast<IRectClipTarget*>(target), clipRect, validRect);
}

RADIR_MANAGED_INTERFACE(IStencilMaskable, kWidgetsNamespace, "IStencilMaskable")
{
    // Abstract marks the slot as one that the implementing class fills.
    RADIR_METHOD(RecalculateMasking).Abstract();
}

RADIR_MANAGED_INTERFACE(IRectClipTarget, kWidgetsNamespace, "IRectClipTarget")
{
    RADIR_METHOD(RecalculateClipping).Abstract();
    RADIR_METHOD(GetRectTransform).Abstract();
    RADIR_METHOD(Cull).Abstract();
    RADIR_METHOD(SetClipRect).Abstract();
}
} // namespace RadirEngine::UI
