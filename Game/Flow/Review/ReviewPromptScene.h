#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Platform/ScriptingRuntime/String.h"

namespace Game
{
// Marks the review prompt's scene and holds, for the whole run, the scene to go back to after it.
struct ReviewPromptScene : LazySingletonBehaviour<ReviewPromptScene>
{
    static inline managed::String* returnScene = nullptr;

    static managed::String* get_ReturnScene() { return returnScene; }
    static void set_ReturnScene(managed::String* value) { returnScene = value; }
};
RADIR_MANAGED_TYPE(ReviewPromptScene);
} // namespace Game
