/*
 * Shows and hides a panel by setting an animator bool, and can switch its object off some time
 * after hiding. `SetShown` acts only on a change of state; each change cancels a pending
 * switch-off, and a hide may start a new one as a coroutine. The coroutine is a small enumerator
 * whose step counter tells waiting from deactivating.
 */
#include "Game/Flow/Panels/AnimatedPanel.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
void AnimatedPanel::Start()
{
    SceneSetup::Require(animator, this, "animator");
    shownHash = RadirEngine::Animator::StringToHash(managed::String::NewFromUTF8(kPanelShownBool));
    // Takes over the animator's own starting state, so the first `SetShown` compares against what
    // the animator holds.
    if (SceneSetup::IsLive(animator))
        shown = animator->GetBool(shownHash);
}

void AnimatedPanel::SetShown(bool value)
{
    if (value == shown)
        return;
    // An earlier hide may have switched the object off, and a coroutine cannot start on an
    // inactive object.
    get_gameObject()->SetActive(true);
    SceneSetup::Present(animator)->SetBool(shownHash, value);
    managed::String* routine = managed::String::NewFromUTF8(kDeactivateRoutine);
    // Stopping by name works because the routine is also started by name. Without it, a show 0.4 s
    // after a hide with a delay of 1 s would be undone 0.6 s later.
    StopCoroutine(routine);
    if (!value && deactivateWhenHidden)
        StartCoroutine(routine, managed::Box(hideDelay));
    shown = value;
}

managed::IEnumerator* AnimatedPanel::DeactivateAfter(float delay)
{
    auto* wait = managed::New<DelayedDeactivation>();
    wait->target = get_gameObject();
    wait->delay = delay;
    return reinterpret_cast<managed::IEnumerator*>(wait);
}

// The first call moves `step` to 1 and asks for the wait that `get_Current` supplies at that step.
// The second moves it to 2, switches the object off if it still exists, and ends the routine.
bool DelayedDeactivation::MoveNext()
{
    if (step++ == 0)
        return true;
    if (step == 2 && SceneSetup::IsLive(target))
        target->SetActive(false);
    return false;
}

managed::Object* DelayedDeactivation::get_Current()
{
    return step == 1 ? RadirEngine::WaitForSeconds::New(delay) : nullptr;
}

RADIR_MANAGED_CLASS(AnimatedPanel, RadirEngine::MonoBehaviour, kGameNamespace, "AnimatedPanel")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(deactivateWhenHidden);
    RADIR_FIELD(hideDelay);
    RADIR_FIELD(shown).Private();
    RADIR_FIELD(shownHash).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(SetShown);
    RADIR_METHOD(get_Shown);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(DeactivateAfter).Private();
}

RADIR_MANAGED_CLASS(DelayedDeactivation, managed::Object, kGameNamespace, "DelayedDeactivation")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(target).Private();
    RADIR_FIELD(delay).Private();
    RADIR_FIELD(step).Private();
}
} // namespace Game
