/*
 * Forwards script property reads and writes to the native canvas and canvas group through free
 * functions that keep no state of their own. A call with an object converts it to a native
 * reference, then makes one native call, so validation and side effects stay in the native
 * classes. Camera and material results go back through their managed wrappers. Several canvas
 * getters answer for the root canvas or an effective value, so a read need not match what this
 * canvas stores. The registration function at the end ties each function to its script-side name
 * and must run before scripts use them.
 */
#include "Runtime/Canvas/CanvasBindingCalls.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

namespace
{
// The pointer is dereferenced unchecked, which relies on the conversion raising for a null or
// destroyed object instead of returning null.
UI::Canvas& SelfCanvas(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<UI::Canvas>(self);
}

UI::CanvasGroup& SelfGroup(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<UI::CanvasGroup>(self);
}

// A nested canvas reports its root's mode. A CameraPlane (1) root whose camera does not resolve
// reads as Overlay (0), so the result can differ from the stored setting.
int32_t CanvasGetRenderMode(ScriptingObjectPtr self)
{
    return SelfCanvas(self).GetRootRenderMode();
}

// True only without a parent canvas: a nested canvas that overrides sorting is a sorting root, yet
// still reads false here.
bool CanvasGetIsRootCanvas(ScriptingObjectPtr self)
{
    return SelfCanvas(self).IsRootCanvas();
}

ScriptingObjectPtr CanvasGetWorldCamera(ScriptingObjectPtr self)
{
    return GetManagedWrapper(SelfCanvas(self).GetWorldCamera());
}

float CanvasGetScaleFactor(ScriptingObjectPtr self)
{
    return SelfCanvas(self).GetScaleFactor();
}

void CanvasSetScaleFactor(ScriptingObjectPtr self, float value)
{
    SelfCanvas(self).SetScaleFactor(value);
}

float CanvasGetReferencePixelsPerUnit(ScriptingObjectPtr self)
{
    return SelfCanvas(self).GetReferencePixelsPerUnit();
}

void CanvasSetReferencePixelsPerUnit(ScriptingObjectPtr self, float value)
{
    SelfCanvas(self).SetReferencePixelsPerUnit(value);
}

// Reads the effective setting, not the stored m_PixelPerfect flag.
bool CanvasGetPixelPerfect(ScriptingObjectPtr self)
{
    return SelfCanvas(self).GetEffectivePixelPerfect();
}

int32_t CanvasGetRenderOrder(ScriptingObjectPtr self)
{
    return SelfCanvas(self).GetRenderOrder();
}

// This is the canvas's own stored flag, unlike the render mode, which comes from the root.
bool CanvasGetOverrideSorting(ScriptingObjectPtr self)
{
    return SelfCanvas(self).GetOverrideSorting();
}

// Managed booleans arrive as a byte: any non-zero value is true.
void CanvasSetOverrideSorting(ScriptingObjectPtr self, uint8_t value)
{
    SelfCanvas(self).SetOverrideSorting(value != 0);
}

int32_t CanvasGetSortingOrder(ScriptingObjectPtr self)
{
    return SelfCanvas(self).GetSortingOrder();
}

// Scripts pass 32 bits but the canvas stores the order in 16, so fitting the value is left to the
// native setter. Writing 40000 cannot read back as 40000, since the getter returns at most 32767.
void CanvasSetSortingOrder(ScriptingObjectPtr self, int32_t value)
{
    SelfCanvas(self).SetSortingOrder(value);
}

// The layer's ID, which is separate from the 16-bit layer value the canvas also keeps.
int32_t CanvasGetSortingLayerID(ScriptingObjectPtr self)
{
    return SelfCanvas(self).GetSortingLayerID();
}

void CanvasSetSortingLayerID(ScriptingObjectPtr self, int32_t value)
{
    SelfCanvas(self).SetSortingLayerID(value);
}

// Static on the script side: there is no object to convert, so the null check of the other calls
// does not apply.
ScriptingObjectPtr CanvasGetDefaultCanvasMaterial()
{
    return GetManagedWrapper(UI::GetDefaultCanvasMaterial());
}

float CanvasGroupGetAlpha(ScriptingObjectPtr self)
{
    return SelfGroup(self).GetAlpha();
}

void CanvasGroupSetAlpha(ScriptingObjectPtr self, float value)
{
    SelfGroup(self).SetAlpha(value);
}

bool CanvasGroupGetInteractable(ScriptingObjectPtr self)
{
    return SelfGroup(self).GetInteractable();
}

// The parameter is a byte compared with zero because a C++ bool holding a byte such as 2 has no
// defined meaning.
void CanvasGroupSetInteractable(ScriptingObjectPtr self, uint8_t value)
{
    SelfGroup(self).SetInteractable(value != 0);
}

bool CanvasGroupGetBlocksRaycasts(ScriptingObjectPtr self)
{
    return SelfGroup(self).GetBlocksRaycasts();
}

void CanvasGroupSetBlocksRaycasts(ScriptingObjectPtr self, uint8_t value)
{
    SelfGroup(self).SetBlocksRaycasts(value != 0);
}

bool CanvasGroupGetIgnoreParentGroups(ScriptingObjectPtr self)
{
    return SelfGroup(self).GetIgnoreParentGroups();
}
} // namespace

void RegisterCanvasBindingCalls()
{
    // A function above is reachable from scripts only through a row here, and its name has to
    // match the script declaration exactly. The array is static, so its entries outlive this call.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Canvas::get_renderMode", CanvasGetRenderMode),
        RADIR_ENGINE_CALL("Canvas::get_isRootCanvas", CanvasGetIsRootCanvas),
        RADIR_ENGINE_CALL("Canvas::get_worldCamera", CanvasGetWorldCamera),
        RADIR_ENGINE_CALL("Canvas::get_scaleFactor", CanvasGetScaleFactor),
        RADIR_ENGINE_CALL("Canvas::set_scaleFactor", CanvasSetScaleFactor),
        RADIR_ENGINE_CALL("Canvas::get_referencePixelsPerUnit", CanvasGetReferencePixelsPerUnit),
        RADIR_ENGINE_CALL("Canvas::set_referencePixelsPerUnit", CanvasSetReferencePixelsPerUnit),
        RADIR_ENGINE_CALL("Canvas::get_pixelPerfect", CanvasGetPixelPerfect),
        RADIR_ENGINE_CALL("Canvas::get_renderOrder", CanvasGetRenderOrder),
        RADIR_ENGINE_CALL("Canvas::get_overrideSorting", CanvasGetOverrideSorting),
        RADIR_ENGINE_CALL("Canvas::set_overrideSorting", CanvasSetOverrideSorting),
        RADIR_ENGINE_CALL("Canvas::get_sortingOrder", CanvasGetSortingOrder),
        RADIR_ENGINE_CALL("Canvas::set_sortingOrder", CanvasSetSortingOrder),
        RADIR_ENGINE_CALL("Canvas::get_sortingLayerID", CanvasGetSortingLayerID),
        RADIR_ENGINE_CALL("Canvas::set_sortingLayerID", CanvasSetSortingLayerID),
        RADIR_ENGINE_CALL("Canvas::GetDefaultCanvasMaterial", CanvasGetDefaultCanvasMaterial),
        RADIR_ENGINE_CALL("CanvasGroup::get_alpha", CanvasGroupGetAlpha),
        RADIR_ENGINE_CALL("CanvasGroup::set_alpha", CanvasGroupSetAlpha),
        RADIR_ENGINE_CALL("CanvasGroup::get_interactable", CanvasGroupGetInteractable),
        RADIR_ENGINE_CALL("CanvasGroup::set_interactable", CanvasGroupSetInteractable),
        RADIR_ENGINE_CALL("CanvasGroup::get_blocksRaycasts", CanvasGroupGetBlocksRaycasts),
        RADIR_ENGINE_CALL("CanvasGroup::set_blocksRaycasts", CanvasGroupSetBlocksRaycasts),
        RADIR_ENGINE_CALL("CanvasGroup::get_ignoreParentGroups", CanvasGroupGetIgnoreParentGroups),
    };
    ScriptingAddInternalCalls(calls);
}
