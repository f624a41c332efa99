#pragma once

#include "ScriptApi/Core/Component.h"

namespace RadirEngine
{
// The position, rotation and scale of a game object in the hierarchy. Declared here because
// every component reaches it; its members come with the transform API.
struct Transform : Component
{
};
RADIR_MANAGED_TYPE(Transform);
} // namespace RadirEngine
