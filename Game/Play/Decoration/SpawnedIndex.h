#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// Which prefab of a scenery recycler a prop was made from. The count and the log line are for
// scene wiring and debugging only.
struct SpawnedIndex : RadirEngine::MonoBehaviour
{
    static constexpr const char* kLogPrefix = "Spawned index: ";

    int32_t index;

    void CountUp() { ++index; }
    void LogIndex();
};
RADIR_MANAGED_TYPE(SpawnedIndex);
} // namespace Game
