#pragma once

#include "Game/Flow/EventHandlers.h"
#include "Game/Play/Pickups/PickupSteps.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
// The rules the two goal-pickup counters share; C is the counter, P its pickup kind.
namespace GoalCounterSteps
{
// The value already in effect changes nothing, so shown pickups are not touched again.
template<class C> void SetHidden(C* counter, bool hide)
{
    if (hide == counter->hidden)
        return;
    PickupSteps::SetActiveAll(counter->pickups, !hide);
    counter->hidden = hide;
}

template<class C, class P> void Register(C* counter, P* pickup)
{
    if (!SceneSetup::IsLive(pickup))
        return;
    counter->pickups->Add(pickup);
    pickup->add_Collected(HandlerOf<typename P::Handler>(counter, "OnCollected", 0));
    if (counter->hidden)
        pickup->get_gameObject()->SetActive(false);
}

template<class C> void Count(C* counter)
{
    ++counter->collectedCount;
    if (counter->Changed != nullptr)
        counter->Changed->Invoke();
}
} // namespace GoalCounterSteps
} // namespace Game
