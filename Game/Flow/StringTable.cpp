/*
 * Describes the string table to the scripting runtime: its array of texts and the accessor pair
 * for it.
 */
#include "Game/Flow/StringTable.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
RADIR_MANAGED_CLASS(StringTable, RadirEngine::ScriptableObject, kGameNamespace, "StringTable")
{
    RADIR_FIELD(entries);
    RADIR_METHOD(get_Entries);
    RADIR_METHOD(set_Entries);
}
} // namespace Game
