/*
 * Stores the level choice in statics, so it outlives the components of the scene that made it. Set
 * keeps the indices as given, without a range check.
 */
#include "Game/Flow/LevelPlayRequest.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void LevelPlayRequest::Set(int32_t worldIndex, int32_t levelIndex)
{
    world = worldIndex;
    level = levelIndex;
}

RADIR_MANAGED_CLASS(LevelPlayRequest, LazySingletonBehaviour<LevelPlayRequest>, kGameNamespace, "LevelPlayRequest")
{
    RADIR_STATIC_FIELD(world).Private();
    RADIR_STATIC_FIELD(level).Private();
    RADIR_METHOD(Set);
    RADIR_METHOD(World);
    RADIR_METHOD(Level);
}
} // namespace Game
