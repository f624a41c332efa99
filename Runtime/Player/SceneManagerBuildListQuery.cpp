/*
 * Answers the scene manager's questions about the build list from the build settings, through a
 * table of three functions.
 */
#include "Runtime/Player/SceneManagerBuildListQuery.h"

#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Player/BuildSettings.h"

namespace
{
// Build settings missing (a damaged "globalgamemanagers") read as an empty build list.
int SceneCount()
{
    // Looked up on each call, so settings loaded after the installation are still seen.
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? int(settings->scenes.size()) : 0;
}

CoreString ScenePathAt(int buildIndex)
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? settings->GetScenePathAt(buildIndex) : CoreString();
}

CoreString LevelName(int buildIndex)
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? settings->GetLevelName(buildIndex) : CoreString();
}

// Needs static lifetime because the scene manager is given its address, not a copy.
const SceneBuildListQuery kBuildListQuery = {&SceneCount, &ScenePathAt, &LevelName};
} // namespace

void InstallSceneManagerBuildListQuery()
{
    SetSceneBuildListQuery(&kBuildListQuery);
}
