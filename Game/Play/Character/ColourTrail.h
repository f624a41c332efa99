#pragma once

#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/JumpController.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Rendering/Material.h"

#include <cstdint>

namespace Game
{
// A continuous particle trail in the colour of the runner's mode, one kind on the ground and one
// in the air after a jump, fading toward a fast colour with speed. Particles are spread evenly in
// time along the path of each fixed step; the remainder of the spacing carries to the next step.
struct ColourTrail : RadirEngine::MonoBehaviour
{
    enum TrailState : int32_t
    {
        kNone = 0,
        kAirMode1 = 1,
        kAirMode2 = 2,
        kGroundMode1 = 3,
        kGroundMode2 = 4,
    };
    static constexpr float kGroundDegrees = 45.0f;
    static constexpr float kMinGroundSpeed = 1.5f;
    static constexpr float kAirLifetime = 0.6f;

    RadirEngine::ParticleSystem* airEmitter;
    RadirEngine::ParticleSystem* groundEmitter;
    RadirEngine::Rigidbody2D* body2D;
    RadirEngine::Transform* emitPoint;
    ContactTracker* contacts;
    JumpController* jumps;
    RunnerColourMode* colourMode;
    float groundInterval;
    float airInterval;
    RadirEngine::Material* mode2Material;
    RadirEngine::Material* mode1Material;
    float speedOffset;
    float speedScale;
    RadirEngine::Color fastColour;
    int32_t trailState;
    RadirEngine::Vector2 lastPosition;
    RadirEngine::Color mode2Colour;
    RadirEngine::Color mode1Colour;
    float groundAccumulator;
    float airAccumulator;
    RadirEngine::ParticleSystemEmitParams airParams;
    RadirEngine::ParticleSystemEmitParams groundParams;

    void Construct();
    void Start();
    void FixedUpdate();

private:
    int32_t ChooseState(float dt);
    // Emits while the accumulator is below dt, one particle per interval; returns what carries over.
    float EmitAlong(float accumulator, float interval, float dt, bool ground, RadirEngine::Vector2 position,
        RadirEngine::Vector2 velocity, RadirEngine::Vector3 offset);
};
RADIR_MANAGED_TYPE(ColourTrail);
} // namespace Game
