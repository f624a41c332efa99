#pragma once

#include "Game/Play/Runner/JumpController.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace Game
{
// One particle of its own system's settings at each jump, where the position transform is.
struct JumpPuff : RadirEngine::MonoBehaviour
{
    JumpController* jumps;
    RadirEngine::Transform* position;
    RadirEngine::ParticleSystem* puff;

    void Start();
    void OnJumped(int32_t index);
};
RADIR_MANAGED_TYPE(JumpPuff);
} // namespace Game
