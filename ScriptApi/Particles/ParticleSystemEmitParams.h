#pragma once

#include "ScriptApi/Particles/ParticleSystemParticle.h"

#include <cstddef>
#include <cstdint>

namespace RadirEngine
{
// Per-call overrides of an emission: a particle record and one flag byte per value a setter
// wrote (1 = set). The native emission takes a value from the record only when its flag is set;
// no setter ever clears a flag.
struct ParticleSystemEmitParams
{
    ParticleSystemParticle m_Particle;
    bool m_PositionSet;
    bool m_VelocitySet;
    bool m_AxisOfRotationSet;
    bool m_RotationSet;
    bool m_AngularVelocitySet;
    bool m_StartSizeSet;
    bool m_StartColorSet;
    bool m_RandomSeedSet;
    bool m_StartLifetimeSet;

    void set_position(Vector3 value)
    {
        m_Particle.set_position(value);
        m_PositionSet = true;
    }
    void SetMotionVector(Vector3 value)
    {
        m_Particle.SetMotionVector(value);
        m_VelocitySet = true;
    }
    void SetAxisVector(Vector3 value)
    {
        m_Particle.SetAxisVector(value);
        m_AxisOfRotationSet = true;
    }
    void SetRotationDegrees(float degrees)
    {
        m_Particle.SetRotationDegrees(degrees);
        m_RotationSet = true;
    }
    void set_startSize(float value)
    {
        m_Particle.set_startSize(value);
        m_StartSizeSet = true;
    }
    void set_startColor(Color32 value)
    {
        m_Particle.set_startColor(value);
        m_StartColorSet = true;
    }
    void set_startLifetime(float value)
    {
        m_Particle.set_startLifetime(value);
        m_StartLifetimeSet = true;
    }
};
static_assert(offsetof(ParticleSystemEmitParams, m_PositionSet) == 112
    && offsetof(ParticleSystemEmitParams, m_RotationSet) == 115
    && offsetof(ParticleSystemEmitParams, m_StartLifetimeSet) == 120);
static_assert(sizeof(ParticleSystemEmitParams) == 124, "the flags pad the record to its 4-byte alignment");
RADIR_MANAGED_TYPE(ParticleSystemEmitParams);
} // namespace RadirEngine
