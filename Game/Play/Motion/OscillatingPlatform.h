#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// Moves a body along `offset` and swings its rotation by `angleAmplitude`, as a cosine of the
// runner's distance from the start or, with `followRunner` off, of the level time.
struct OscillatingPlatform : RadirEngine::MonoBehaviour
{
    RadirEngine::Vector3 offset;
    float angleAmplitude;
    float frequency;
    float phase;
    bool followRunner;
    RadirEngine::Rigidbody2D* body2D;
    RadirEngine::Rigidbody2D* runnerBody;
    RadirEngine::Vector3 startPosition;
    float startAngle;

    void Construct();
    void Start();
    void FixedUpdate();
};
RADIR_MANAGED_TYPE(OscillatingPlatform);
} // namespace Game
