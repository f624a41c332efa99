#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/SceneManagerBuildListQuery.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

// The scene manager reads the build list of the build settings in the manager table.
TEST(SceneManagerBuildListQueryTests, ScenesResolveThroughTheBuildSettings)
{
    CreateRuntimeSceneManager();
    ScopedManager<BuildSettings> settings;
    for (const char* path :
        {"Assets/Menu.radir", "Assets/A.radir", "Assets/B.radir", "Assets/Scenes/Level2.radir", "Assets/C.radir"})
        settings->scenes.push_back(CoreString(path));
    settings->OnAfterLoad(kAwakeFromFileLoad);
    InstallSceneManagerBuildListQuery();
    SceneLocation location;

    // Before the build settings are in their slot, the build list reads as empty.
    EXPECT_FALSE(GetRuntimeSceneManager().ResolveSceneLocation("", 3, location));

    SetGameManager(kBuildSettingsSlot, settings.object);
    for (const auto& [name, buildIndex] : {std::pair {"Level2", -1}, {"scenes/level2", -1}, {"", 3}})
    {
        ASSERT_TRUE(GetRuntimeSceneManager().ResolveSceneLocation(name, buildIndex, location)) << name;
        EXPECT_EQ(std::string(location.scenePath.c_str()), "Assets/Scenes/Level2.radir");
        EXPECT_EQ(std::string(location.dataFileName.c_str()), "level3");
        EXPECT_EQ(std::string(location.sharedAssetsPath.c_str()), "sharedassets3.assets");
        EXPECT_EQ(location.buildIndex, 3);
    }
    EXPECT_FALSE(GetRuntimeSceneManager().ResolveSceneLocation("", 5, location));

    SetGameManager(kBuildSettingsSlot, nullptr);
    SetSceneBuildListQuery(nullptr);
}
