#pragma once

#include "Game/Flow/SingletonBehaviour.h"

#include <cstdint>

namespace Game
{
struct LevelDefinition;
struct LevelRecord;

// Starts a level from the menus: records it as the level to play, then changes to its scene, or
// to the goal intro scene first when an intro is due (each intro shows once; the seen flags reach
// the file with the next save).
struct LevelLauncher : SingletonBehaviour<LevelLauncher>
{
    static void LaunchLevel(int32_t world, int32_t level, float delay);

    // The intro rules of the goal intro screen.
    static bool IsFirstGoalIntroDue(bool seen, LevelDefinition* definition, LevelRecord* record);
    static bool IsAllGoalsIntroDue(bool seen, LevelDefinition* definition, LevelRecord* record);
};
RADIR_MANAGED_TYPE(LevelLauncher);
} // namespace Game
