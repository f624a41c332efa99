#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Eases its object toward the target plus `offset`: each frame it closes the share frame time x
// `speed` of the gap (all of it once that reaches 1); an axis whose snap flag is set jumps to the
// goal. With `useLocal` it moves its local position, else its world position.
struct SmoothFollow : RadirEngine::MonoBehaviour
{
    static constexpr float kDefaultSpeed = 2.0f;

    RadirEngine::GameObject* target;
    float speed;
    RadirEngine::Vector3 offset;
    bool snapX;
    bool snapY;
    bool snapZ;
    bool useLocal;
    RadirEngine::Transform* targetTransform;
    RadirEngine::Transform* ownTransform;

    void Construct();
    void Start();
    void Update();

private:
    RadirEngine::Vector3 Goal();
    RadirEngine::Vector3 Position();
    void SetPosition(RadirEngine::Vector3 position);
};
RADIR_MANAGED_TYPE(SmoothFollow);
} // namespace Game
