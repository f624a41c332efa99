#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Play/Level/Checkpoint.h"

namespace Game
{
// The scene's current checkpoint: the one reached last, none until one is reached.
struct CheckpointTracker : LazySingletonBehaviour<CheckpointTracker>
{
    Checkpoint* current;

    Checkpoint* get_Current() { return current; }
    void set_Current(Checkpoint* value) { current = value; }
    void Track(Checkpoint* checkpoint);
};
RADIR_MANAGED_TYPE(CheckpointTracker);
} // namespace Game
