/*
 * Keeps the level's bonus pickups and their collected count as a lazily made singleton. The work
 * is done by the templates in `GoalCounterSteps`, to which each method passes this counter, so a
 * change there reaches other counters that use them.
 */
#include "Game/Play/Pickups/BonusCollectibleCounter.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Pickups/GoalCounterSteps.h"

namespace Game
{
void BonusCollectibleCounter::Construct()
{
    // Made in the constructor, so the list exists before the first pickup can call `Register`.
    pickups = managed::List<BonusCollectible*>::New();
}

void BonusCollectibleCounter::SetHidden(bool hide)
{
    GoalCounterSteps::SetHidden(this, hide);
}

void BonusCollectibleCounter::Register(BonusCollectible* pickup)
{
    GoalCounterSteps::Register(this, pickup);
}

// A pickup's `Collected` event carries no argument, so this can tell that one was collected but
// not which.
void BonusCollectibleCounter::OnCollected()
{
    GoalCounterSteps::Count(this);
}

void BonusCollectibleCounter::add_Changed(Handler* handler)
{
    Changed = CombinedHandler(Changed, handler, true);
}

void BonusCollectibleCounter::remove_Changed(Handler* handler)
{
    Changed = CombinedHandler(Changed, handler, false);
}

RADIR_MANAGED_CLASS(
    BonusCollectibleCounter, LazySingletonBehaviour<BonusCollectibleCounter>, kGameNamespace, "BonusCollectibleCounter")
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
