#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace Game
{
// Which goal intro to show and the level scene to load after it, handed to the intro scene
// (class-wide).
struct IntroRequest : managed::Object
{
    static constexpr int32_t kFirstGoalIntro = 1;
    static constexpr int32_t kAllGoalsIntro = 2;

    static inline int32_t introMode = 0;
    static inline managed::String* levelScene = nullptr;

    static void Set(int32_t mode, managed::String* scene);
    static int32_t get_IntroMode() { return introMode; }
    static managed::String* get_LevelScene() { return levelScene; }
};
RADIR_MANAGED_TYPE(IntroRequest);
} // namespace Game
