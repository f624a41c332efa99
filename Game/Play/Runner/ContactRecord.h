#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
// One object the runner touches: the latest report's first contact point and normal, and the
// object's tag as it was when the contact began. The point moves with the body: `offset` is where
// it lay from the body's position at that report.
struct ContactRecord : managed::Object
{
    RadirEngine::Vector2 normal;
    RadirEngine::Vector2 point;
    RadirEngine::Vector2 offset;
    managed::String* tag;
    RadirEngine::GameObject* gameObject;
};
RADIR_MANAGED_TYPE(ContactRecord);
} // namespace Game
