#pragma once

#include "Game/Play/Motion/SpeedBoost.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace Game
{
// One particle at the target each time a speed boost ends.
struct BoostEndBurst : RadirEngine::MonoBehaviour
{
    SpeedBoost* boost;
    RadirEngine::ParticleSystem* particles;
    RadirEngine::Transform* target;
    float startSize;
    float startLifetime;
    RadirEngine::Color startColour;
    RadirEngine::ParticleSystemEmitParams emitParams;

    void Construct();
    void Start();
    void OnBoostEnded();
};
RADIR_MANAGED_TYPE(BoostEndBurst);
} // namespace Game
