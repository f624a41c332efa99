#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Adds a scene when the scene it sits in was opened without a level layout, so that a part of a
// level can be started on its own during development.
struct SceneBootstrap : RadirEngine::MonoBehaviour
{
    managed::String* sceneToAdd;

    void Start();
};
RADIR_MANAGED_TYPE(SceneBootstrap);

} // namespace Game
