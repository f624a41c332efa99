#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"

#include <cstdint>

namespace Game
{
// Carries the world and level to play from the menus into the level scene. The values are
// class-wide and outlive scene changes; a level scene opened before any request plays world 0,
// level 0. The component itself only marks a scene as a level scene.
struct LevelPlayRequest : LazySingletonBehaviour<LevelPlayRequest>
{
    static inline int32_t world = 0;
    static inline int32_t level = 0;

    static void Set(int32_t worldIndex, int32_t levelIndex);
    static int32_t World() { return world; }
    static int32_t Level() { return level; }
};
RADIR_MANAGED_TYPE(LevelPlayRequest);
} // namespace Game
