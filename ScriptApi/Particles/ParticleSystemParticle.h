#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

namespace RadirEngine
{
// The factor from degrees to the radians a particle's rotation is stored in.
inline constexpr float kParticleDegreesToRadians = 0.017453292f;

// One particle as the native simulation stores it: 112 bytes, copied byte for byte.
struct ParticleSystemParticle
{
    Vector3 m_Position;
    Vector3 m_Velocity;
    Vector3 m_AnimatedVelocity;
    Vector3 m_InitialVelocity;
    Vector3 m_AxisOfRotation;
    Vector3 m_Rotation;
    Vector3 m_AngularVelocity;
    float m_StartSize;
    Color32 m_StartColor;
    uint32_t m_RandomSeed;
    float m_Lifetime;
    float m_StartLifetime;
    float m_Reserved0;
    float m_Reserved1;

    void set_position(Vector3 value) { m_Position = value; }
    void SetMotionVector(Vector3 value) { m_Velocity = value; }
    void set_startLifetime(float value) { m_StartLifetime = value; }
    void set_startSize(float value) { m_StartSize = value; }
    void SetAxisVector(Vector3 value) { m_AxisOfRotation = value; }
    // Only the angle about z is kept.
    void SetRotationDegrees(float degrees) { m_Rotation = Vector3 {0.0f, 0.0f, degrees * kParticleDegreesToRadians}; }
    void set_startColor(Color32 value) { m_StartColor = value; }
};
static_assert(sizeof(ParticleSystemParticle) == 112);
static_assert(offsetof(ParticleSystemParticle, m_AxisOfRotation) == 48 && offsetof(ParticleSystemParticle, m_Rotation) == 60
    && offsetof(ParticleSystemParticle, m_StartSize) == 84 && offsetof(ParticleSystemParticle, m_StartColor) == 88
    && offsetof(ParticleSystemParticle, m_StartLifetime) == 100);
RADIR_MANAGED_TYPE(ParticleSystemParticle);
} // namespace RadirEngine
