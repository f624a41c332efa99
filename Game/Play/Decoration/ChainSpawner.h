#pragma once

#include "Game/Play/Motion/BehaviourToggleGroup.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Places a hanging chain where it stands and hangs it from `target`, shown while
// `visibilitySource` is on.
struct ChainSpawner : RadirEngine::MonoBehaviour
{
    RadirEngine::GameObject* prefab;
    RadirEngine::Transform* target;
    BehaviourToggleGroup* visibilitySource;

    void Start();
};
RADIR_MANAGED_TYPE(ChainSpawner);
} // namespace Game
