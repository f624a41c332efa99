#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace Game
{
// Which goal intro to show and the level scene to load after it, handed to the intro scene
// (class-wide). The intro scene's component carries a test mode for trying the scene on its own.
struct IntroRequest : LazySingletonBehaviour<IntroRequest>
{
    static constexpr int32_t kFirstGoalIntro = 1;
    static constexpr int32_t kAllGoalsIntro = 2;
    static constexpr const char* kTestModeWarning
        = "IntroRequest: the test mode is set; the intro shows its test panel and loads no level.";

    static inline int32_t introMode = 0;
    static inline managed::String* levelScene = nullptr;

    int32_t testMode;

    void Awake();

    static void Set(int32_t mode, managed::String* scene);
    static int32_t get_IntroMode() { return introMode; }
    static managed::String* get_LevelScene() { return levelScene; }
};
RADIR_MANAGED_TYPE(IntroRequest);
} // namespace Game
