/*
 * Counts collected pickups and hides or shows them as a group, with the logic in the
 * GoalCounterSteps templates. Register lists a pickup and subscribes OnCollected, which raises the
 * count and then Changed. MarkAllCollected sets the count directly and does not raise Changed.
 */
#include "Game/Play/Pickups/CollectibleCounter.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Pickups/GoalCounterSteps.h"

namespace Game
{
void CollectibleCounter::Construct()
{
    pickups = managed::List<Collectible*>::New();
}

void CollectibleCounter::SetHidden(bool hide)
{
    GoalCounterSteps::SetHidden(this, hide);
}

void CollectibleCounter::Register(Collectible* pickup)
{
    // While the counter is hidden, a newcomer is deactivated at once, so late registration cannot
    // reveal it.
    GoalCounterSteps::Register(this, pickup);
}

void CollectibleCounter::OnCollected()
{
    // The count rises before Changed is raised: with three pickups, the handler for the third
    // already sees AllCollected return true.
    GoalCounterSteps::Count(this);
}

void CollectibleCounter::add_Changed(Handler* handler)
{
    Changed = CombinedHandler(Changed, handler, true);
}

void CollectibleCounter::remove_Changed(Handler* handler)
{
    Changed = CombinedHandler(Changed, handler, false);
}

RADIR_MANAGED_CLASS(
    CollectibleCounter, LazySingletonBehaviour<CollectibleCounter>, kGameNamespace, "CollectibleCounter")
{
    RADIR_FIELD(pickups).Private();
    RADIR_FIELD(collectedCount).Private();
    RADIR_FIELD(hidden).Private();
    RADIR_FIELD(Changed).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Total);
    RADIR_METHOD(CollectedCount);
    RADIR_METHOD(AllCollected);
    RADIR_METHOD(IsHidden);
    RADIR_METHOD(SetHidden);
    RADIR_METHOD(Register);
    RADIR_METHOD(MarkAllCollected);
    RADIR_METHOD(OnCollected).Private();
    RADIR_METHOD(add_Changed);
    RADIR_METHOD(remove_Changed);
}
} // namespace Game
