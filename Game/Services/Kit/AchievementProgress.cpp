/*
 * Creates achievement records, an identifier with a percentage, and registers their class with the
 * scripting runtime.
 */
#include "Game/Services/Kit/AchievementProgress.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game::Kit
{
AchievementProgress* AchievementProgress::New(managed::String* id, float percent)
{
    auto* progress = managed::New<AchievementProgress>();
    progress->identifier = id;
    progress->percentComplete = percent;
    return progress;
}

RADIR_MANAGED_CLASS(AchievementProgress, managed::Object, kGameNamespace, "AchievementProgress")
{
    // GameCenterCache holds an array of these and is itself written to a file, so this class has
    // to be serializable along with it.
    builder.Serializable();
    RADIR_FIELD(identifier).Private();
    RADIR_FIELD(percentComplete).Private();
    RADIR_METHOD(get_Identifier);
    RADIR_METHOD(set_Identifier);
    RADIR_METHOD(get_PercentComplete);
    RADIR_METHOD(set_PercentComplete);
}
} // namespace Game::Kit
