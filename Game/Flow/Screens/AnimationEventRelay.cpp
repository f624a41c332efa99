/*
 * Turns two animation event entry points into one event that other code subscribes to.
 */
#include "Game/Flow/Screens/AnimationEventRelay.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void AnimationEventRelay::OnAnimationEvent()
{
    // With no subscriber the field is null and the event is dropped.
    if (Fired != nullptr)
        Fired->Invoke();
}

void AnimationEventRelay::OnSecondAnimationEvent()
{
    // Forwards to the first handler, so subscribers cannot tell which of the two fired.
    OnAnimationEvent();
}

void AnimationEventRelay::add_Fired(Handler* handler)
{
    // The combined handler is a result, not a change in place, so it must be stored back.
    Fired = CombinedHandler(Fired, handler, true);
}

void AnimationEventRelay::remove_Fired(Handler* handler)
{
    Fired = CombinedHandler(Fired, handler, false);
}

RADIR_MANAGED_CLASS(AnimationEventRelay, RadirEngine::MonoBehaviour, kGameNamespace, "AnimationEventRelay")
{
    RADIR_FIELD(Fired).Private();
    RADIR_METHOD(OnAnimationEvent);
    RADIR_METHOD(OnSecondAnimationEvent);
    RADIR_METHOD(add_Fired);
    RADIR_METHOD(remove_Fired);
}
} // namespace Game
