#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// The one animator bool every menu panel shows and hides by; the panel's animation does the rest.
inline constexpr const char* kPanelShownBool = "Shown";

// A menu panel shown and hidden through its animator, optionally switched off `hideDelay` seconds
// (game time) after hiding; showing it again before then keeps it on.
struct AnimatedPanel : RadirEngine::MonoBehaviour
{
    static constexpr const char* kDeactivateRoutine = "DeactivateAfter";

    RadirEngine::Animator* animator;
    bool deactivateWhenHidden;
    float hideDelay;
    bool shown;
    int32_t shownHash;

    void Construct() { hideDelay = 1.0f; }
    void SetShown(bool value);
    bool get_Shown() const { return shown; }

    void Start();
    managed::IEnumerator* DeactivateAfter(float delay);
};
RADIR_MANAGED_TYPE(AnimatedPanel);

// Waits its delay in game time, then switches its object off.
struct DelayedDeactivation : managed::Object
{
    RadirEngine::GameObject* target;
    float delay;
    int32_t step;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset() { step = 0; }
};
RADIR_MANAGED_TYPE(DelayedDeactivation);
} // namespace Game
