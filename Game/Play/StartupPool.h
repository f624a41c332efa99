#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Core/GameObject.h"

#include <cstdint>

namespace Game
{
// A pool the scene prepares in advance: `size` copies of `prefab`.
struct StartupPool : managed::Object
{
    int32_t size;
    RadirEngine::GameObject* prefab;
};
RADIR_MANAGED_TYPE(StartupPool);
} // namespace Game
