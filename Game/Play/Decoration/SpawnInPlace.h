#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Puts a copy of a prefab where the spawner stands: same parent, local position, rotation and
// scale.
struct SpawnInPlace : RadirEngine::MonoBehaviour
{
    RadirEngine::GameObject* prefab;

    void Start() { SpawnCopy(this, prefab); }
    // The placed copy of `original` at `spawner`'s place.
    static RadirEngine::GameObject* SpawnCopy(RadirEngine::Component* spawner, RadirEngine::GameObject* original);
};
RADIR_MANAGED_TYPE(SpawnInPlace);
} // namespace Game
