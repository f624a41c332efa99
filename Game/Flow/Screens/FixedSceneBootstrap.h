#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Adds the level's fixed UI scene when the scene it sits in was opened without the level's scene
// references, so that a level scene can be started on its own during development.
struct FixedSceneBootstrap : RadirEngine::MonoBehaviour
{
    static constexpr const char* kSceneName = "LevelUi";

    void Start();
};
RADIR_MANAGED_TYPE(FixedSceneBootstrap);
} // namespace Game
