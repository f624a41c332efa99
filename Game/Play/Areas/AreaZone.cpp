/*
 * Starts an area with width and time scale 1, and on waking logs a note if its name is null or
 * empty.
 */
#include "Game/Play/Areas/AreaZone.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
// HintArea's Construct calls this too, so both kinds of area share these defaults.
void AreaZone::Construct()
{
    width = 1.0f;
    timeScale = 1.0f;
}

void AreaZone::Awake()
{
    if (areaName == nullptr || areaName->ToUTF8().empty())
        RadirEngine::ScriptLog::Info(managed::String::NewFromUTF8(kUnnamedNote));
}

RADIR_MANAGED_CLASS(AreaZone, RadirEngine::MonoBehaviour, kGameNamespace, "AreaZone")
{
    RADIR_FIELD(areaName);
    RADIR_FIELD(width);
    RADIR_FIELD(timeScale);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
}
} // namespace Game
