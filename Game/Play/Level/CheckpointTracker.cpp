/*
 * Remembers the checkpoint reached last by subscribing its own setter to the Reached event of each
 * checkpoint passed to Track.
 */
#include "Game/Play/Level/CheckpointTracker.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void CheckpointTracker::Track(Checkpoint* checkpoint)
{
    // The setter is named by a string and its argument count, so renaming it means changing this
    // too.
    if (SceneSetup::IsLive(checkpoint))
        checkpoint->add_Reached(HandlerOf<Checkpoint::ReachedHandler>(this, "set_Current", 1));
}

RADIR_MANAGED_CLASS(CheckpointTracker, LazySingletonBehaviour<CheckpointTracker>, kGameNamespace, "CheckpointTracker")
{
    RADIR_FIELD(current).Private();
    RADIR_METHOD(get_Current);
    RADIR_METHOD(set_Current);
    RADIR_METHOD(Track);
}
} // namespace Game
