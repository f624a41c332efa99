#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace Game
{
// Throws pooled debris pieces of the colour mode's prefab off a surface: more and faster pieces
// the harder the impact, thrown away from the surface and along it with the impact's slide.
struct DebrisSpawner : RadirEngine::MonoBehaviour
{
    static constexpr float kCountOffset = 1.5f;
    static constexpr float kCountPerIntensity = 2.0f;
    static constexpr float kSpeedPerIntensity = 0.23f;
    static constexpr float kBaseSpeed = 0.4f;
    static constexpr float kDepthSpeed = 0.7f;
    static constexpr float kSpinDegrees = 360.0f;

    RadirEngine::GameObject* mode2Prefab;
    RadirEngine::GameObject* mode1Prefab;

    // How many pieces an impact of this intensity throws: none at 2 or less, 11 at 7.
    static int32_t PieceCount(float intensity);

    void Burst(int32_t mode, RadirEngine::Vector3 position, RadirEngine::Vector3 normal, float intensity,
        RadirEngine::Vector2 velocity);
};
RADIR_MANAGED_TYPE(DebrisSpawner);
} // namespace Game
