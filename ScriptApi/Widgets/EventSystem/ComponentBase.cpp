/*
 * Gives UI components a shared activity test and registers the engine messages they can override.
 * Callers use IsActiveComponent, which dispatches to the component's own version of IsActive.
 */
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
bool ComponentBase::IsActive()
{
    return get_isActiveAndEnabled();
}

bool ComponentBase::IsActiveComponent(ComponentBase* component)
{
    // IsActive is not a C++ virtual, so a direct call through a ComponentBase pointer would run
    // the version above and miss an override in a derived class.
    return managed::CallVirtual<&ComponentBase::IsActive>(component);
}

RADIR_MANAGED_CLASS(ComponentBase, MonoBehaviour, kWidgetsNamespace, "ComponentBase")
{
    builder.Abstract();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(Awake).Family().Virtual();
    RADIR_METHOD(OnEnable).Family().Virtual();
    RADIR_METHOD(Start).Family().Virtual();
    RADIR_METHOD(OnDisable).Family().Virtual();
    RADIR_METHOD(OnDestroy).Family().Virtual();
    RADIR_METHOD(OnRectTransformDimensionsChange).Family().Virtual();
    RADIR_METHOD(OnBeforeTransformParentChanged).Family().Virtual();
    RADIR_METHOD(OnTransformParentChanged).Family().Virtual();
    RADIR_METHOD(OnDidApplyAnimationProperties).Family().Virtual();
    RADIR_METHOD(OnCanvasGroupChanged).Family().Virtual();
    RADIR_METHOD(OnCanvasHierarchyChanged).Family().Virtual();
    RADIR_METHOD(IsActive).Virtual();
    // Registered without Virtual here, unlike IsActive; Toggle registers a virtual one of its own.
    RADIR_METHOD(IsDestroyed);
}
} // namespace RadirEngine::UI
