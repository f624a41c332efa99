/*
 * Passes a canvas group's alpha and interaction switches between scripts and the engine. The
 * accessors keep no copy: each makes one internal call, looked up by its full managed signature,
 * so the value lives on the native side. The raycast filter is the exception, as it builds its
 * answer on get_blocksRaycasts. The block at the end binds the methods to the sealed script class.
 */
#include "ScriptApi/Rendering/CanvasGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Rendering/Camera.h"

namespace RadirEngine
{
float CanvasGroup::get_alpha()
{
    // The pointer type has to agree with the quoted signature, with the object itself as first
    // argument; the compiler cannot compare the two.
    return RADIR_INTERNAL_CALL(float (*)(CanvasGroup*), "RadirEngine.CanvasGroup::get_alpha()")(this);
}

void CanvasGroup::set_alpha(float value)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasGroup*, float), "RadirEngine.CanvasGroup::set_alpha(System.Single)")(this, value);
}

bool CanvasGroup::get_interactable()
{
    return RADIR_INTERNAL_CALL(bool (*)(CanvasGroup*), "RadirEngine.CanvasGroup::get_interactable()")(this);
}

void CanvasGroup::set_interactable(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasGroup*, bool), "RadirEngine.CanvasGroup::set_interactable(System.Boolean)")(
        this, value);
}

bool CanvasGroup::get_blocksRaycasts()
{
    return RADIR_INTERNAL_CALL(bool (*)(CanvasGroup*), "RadirEngine.CanvasGroup::get_blocksRaycasts()")(this);
}

void CanvasGroup::set_blocksRaycasts(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(CanvasGroup*, bool), "RadirEngine.CanvasGroup::set_blocksRaycasts(System.Boolean)")(
        this, value);
}

bool CanvasGroup::get_ignoreParentGroups()
{
    return RADIR_INTERNAL_CALL(bool (*)(CanvasGroup*), "RadirEngine.CanvasGroup::get_ignoreParentGroups()")(this);
}

bool CanvasGroup::IsRaycastLocationValid(Vector2 /*screenPoint*/, Camera* /*eventCamera*/)
{
    // Nothing is cached, so each query asks the engine for the current switch.
    return get_blocksRaycasts();
}

RADIR_MANAGED_CLASS(CanvasGroup, Behaviour, "RadirEngine", "CanvasGroup")
{
    builder.Sealed();
    RADIR_METHOD(get_alpha);
    RADIR_METHOD(set_alpha);
    RADIR_METHOD(get_interactable);
    RADIR_METHOD(set_interactable);
    RADIR_METHOD(get_blocksRaycasts);
    RADIR_METHOD(set_blocksRaycasts);
    // Bound for reading only, unlike the three properties above, which each have a setter too.
    RADIR_METHOD(get_ignoreParentGroups);
    RADIR_METHOD(IsRaycastLocationValid);
}
} // namespace RadirEngine
