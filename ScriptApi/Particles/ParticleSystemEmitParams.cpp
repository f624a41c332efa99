/*
 * Registers the emit parameters with the scripting runtime as a struct nested in ParticleSystem,
 * with the particle record first, then the flags, then the setters that write both.
 */
#include "ScriptApi/Particles/ParticleSystemEmitParams.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(ParticleSystemEmitParams, "", "EmitParams")
{
    builder.NestedIn<ParticleSystem>();
    // The fields below follow the order of the C++ struct, whose flags start at byte 112, right
    // after the record.
    builder.SequentialLayout();
    RADIR_FIELD(m_Particle).Internal();
    RADIR_FIELD(m_PositionSet).Internal();
    RADIR_FIELD(m_VelocitySet).Internal();
    RADIR_FIELD(m_AxisOfRotationSet).Internal();
    RADIR_FIELD(m_RotationSet).Internal();
    // This flag and m_RandomSeedSet are written by none of the setters registered below.
    RADIR_FIELD(m_AngularVelocitySet).Internal();
    RADIR_FIELD(m_StartSizeSet).Internal();
    RADIR_FIELD(m_StartColorSet).Internal();
    RADIR_FIELD(m_RandomSeedSet).Internal();
    RADIR_FIELD(m_StartLifetimeSet).Internal();
    RADIR_METHOD(set_position);
    RADIR_METHOD(SetMotionVector);
    RADIR_METHOD(SetAxisVector);
    RADIR_METHOD(SetRotationDegrees);
    RADIR_METHOD(set_startSize);
    RADIR_METHOD(set_startColor);
    RADIR_METHOD(set_startLifetime);
}
} // namespace RadirEngine
