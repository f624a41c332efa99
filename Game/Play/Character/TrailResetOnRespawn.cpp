/*
 * A respawn event starts a coroutine that waits for the end of the frame and then resets the trail
 * strip. TrailResetWait is its hand-written enumerator: its state goes from 0 (not started) to 1
 * (waiting) to 2 (done).
 */
#include "Game/Play/Character/TrailResetOnRespawn.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
void TrailResetOnRespawn::Start()
{
    SceneSetup::Require(trail, this, "trail");
    if (SceneSetup::Require(runner, this, "runner"))
        runner->add_Respawned(HandlerOf<RunnerController::Handler>(this, "OnRespawned", 0));
}

void TrailResetOnRespawn::OnRespawned()
{
    ResetAtFrameEnd();
}

void TrailResetOnRespawn::ResetAtFrameEnd()
{
    auto* wait = managed::New<TrailResetWait>();
    wait->owner = this;
    // StartCoroutine runs up to the first wait at once, so the owner has to be set before this
    // call.
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(wait));
}

bool TrailResetWait::MoveNext()
{
    if (owner == nullptr || state > 1)
        return false;
    // The first call moves to state 1 and yields; the second moves to state 2 and goes on to the
    // reset. Later calls stop at the check above.
    if (state++ == 0)
        return true;
    // Checked after the wait, because the trail may have been destroyed in the meantime.
    if (SceneSetup::IsLive(owner->trail))
        owner->trail->Reset();
    return false;
}

managed::Object* TrailResetWait::get_Current()
{
    return state == 1 ? managed::New<RadirEngine::WaitForEndOfFrame>() : nullptr;
}

void TrailResetWait::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A trail reset wait cannot be restarted.");
}

RADIR_MANAGED_CLASS(TrailResetOnRespawn, RadirEngine::MonoBehaviour, kGameNamespace, "TrailResetOnRespawn")
{
    RADIR_FIELD(trail);
    RADIR_FIELD(runner);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnRespawned).Private();
    RADIR_METHOD(ResetAtFrameEnd);
}

RADIR_MANAGED_CLASS(TrailResetWait, managed::Object, kGameNamespace, "TrailResetWait")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(state).Private();
}
} // namespace Game
