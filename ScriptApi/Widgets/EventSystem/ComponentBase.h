#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

namespace RadirEngine::UI
{
// The base of the UI components: the engine messages they may override, each doing nothing here,
// and the two liveness tests every UI component uses.
struct ComponentBase : MonoBehaviour
{
    void Construct() { MonoBehaviour::Construct(); }

    void Awake() { }
    void OnEnable() { }
    void Start() { }
    void OnDisable() { }
    void OnDestroy() { }
    void OnRectTransformDimensionsChange() { }
    void OnBeforeTransformParentChanged() { }
    void OnTransformParentChanged() { }
    void OnDidApplyAnimationProperties() { }
    void OnCanvasGroupChanged() { }
    void OnCanvasHierarchyChanged() { }

    // Active and enabled (overridable).
    bool IsActive();
    // A destroyed engine object: equal to none under the engine's equality.
    bool IsDestroyed() { return RadirEngine::Object::SameEngineObject(this, nullptr); }

    // The virtual form of IsActive, for callers holding any UI component.
    static bool IsActiveComponent(ComponentBase* component);
};
RADIR_MANAGED_TYPE(ComponentBase);
} // namespace RadirEngine::UI
