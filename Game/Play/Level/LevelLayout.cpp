/*
 * Holds the values a level scene is set up with and, at start, writes one log warning for each
 * test flag that is on.
 */
#include "Game/Play/Level/LevelLayout.h"

#include "Game/GameNames.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
void LevelLayout::Construct()
{
    startColourMode = 2;
}

// A scene left with a test flag on shows it in the log.
void LevelLayout::Start()
{
    // Each flag is paired with its own text, so a new flag needs just one more entry here. The
    // values are copied when the array is built, so a flag turned on later logs nothing.
    const std::pair<bool, const char*> flags[] = {{showAllGoalObjects, kShowAllGoalObjectsWarning},
        {hidePickups, kHidePickupsWarning}, {challengeAlwaysAvailable, kChallengeWarning}};
    for (const auto& [set, warning] : flags)
    {
        if (set)
            RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(warning), this);
    }
}

RADIR_MANAGED_CLASS(LevelLayout, LazySingletonBehaviour<LevelLayout>, kGameNamespace, "LevelLayout")
{
    RADIR_FIELD(showAllGoalObjects);
    RADIR_FIELD(hidePickups);
    RADIR_FIELD(challengeAlwaysAvailable);
    RADIR_FIELD(startColourMode);
    RADIR_FIELD(finishTrigger);
    RADIR_FIELD(startPoint);
    RADIR_FIELD(styleVariant);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
