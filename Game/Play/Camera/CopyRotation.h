#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Gives its object the source's local rotation every frame.
struct CopyRotation : RadirEngine::MonoBehaviour
{
    RadirEngine::Transform* source;
    RadirEngine::Transform* ownTransform;

    void Update();
};
RADIR_MANAGED_TYPE(CopyRotation);
} // namespace Game
