#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// Swings a body back and forth along `offset` as a cosine of the runner's horizontal distance
// from the body's start, so the level moves with the runner rather than with time. The body is
// expected at the scene root: its start is a local position, its moves are world positions.
struct RunnerSyncedMover : RadirEngine::MonoBehaviour
{
    RadirEngine::Vector3 offset;
    float frequency;
    float phase;
    RadirEngine::Rigidbody2D* body2D;
    RadirEngine::Rigidbody2D* runnerBody;
    RadirEngine::Vector3 startPosition;

    void Construct();
    void Start();
    void FixedUpdate();

    // cos(distance x 2 pi x frequency + phase x pi), the swing's factor shared by the movers.
    static float Swing(float distance, float frequency, float phase);
};
RADIR_MANAGED_TYPE(RunnerSyncedMover);
} // namespace Game
