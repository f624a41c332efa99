/*
 * Writes a prop's current index to the script log, and registers the field, the counter and the
 * log call with the scripting runtime under their own names.
 */
#include "Game/Play/Decoration/SpawnedIndex.h"

#include "Game/GameNames.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <string>

namespace Game
{
void SpawnedIndex::LogIndex()
{
    const std::string line = kLogPrefix + std::to_string(index);
    RadirEngine::ScriptLog::Info(managed::String::NewFromUTF8(line.c_str()));
}

RADIR_MANAGED_CLASS(SpawnedIndex, RadirEngine::MonoBehaviour, kGameNamespace, "SpawnedIndex")
{
    RADIR_FIELD(index);
    RADIR_METHOD(CountUp);
    RADIR_METHOD(LogIndex);
}
} // namespace Game
