#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

namespace Game
{
// Passes an animation's events on to code that cannot sit on the animated object: both handlers
// raise `Fired`.
struct AnimationEventRelay : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    Handler* Fired;

    void OnAnimationEvent();
    void OnSecondAnimationEvent();
    void add_Fired(Handler* handler);
    void remove_Fired(Handler* handler);
};
RADIR_MANAGED_TYPE(AnimationEventRelay);
} // namespace Game
