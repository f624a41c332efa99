/*
 * Registers the particle record with the scripting runtime as a struct nested in ParticleSystem,
 * keeping its data private behind the setters.
 */
#include "ScriptApi/Particles/ParticleSystemParticle.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(ParticleSystemParticle, "", "Particle")
{
    builder.NestedIn<ParticleSystem>();
    builder.SequentialLayout();
    RADIR_FIELD(m_Position).Private();
    RADIR_FIELD(m_Velocity).Private();
    RADIR_FIELD(m_AnimatedVelocity).Private();
    RADIR_FIELD(m_InitialVelocity).Private();
    RADIR_FIELD(m_AxisOfRotation).Private();
    // Holds radians about z: SetRotationDegrees(90) stores about 1.5708.
    RADIR_FIELD(m_Rotation).Private();
    RADIR_FIELD(m_AngularVelocity).Private();
    RADIR_FIELD(m_StartSize).Private();
    RADIR_FIELD(m_StartColor).Private();
    RADIR_FIELD(m_RandomSeed).Private();
    RADIR_FIELD(m_Lifetime).Private();
    RADIR_FIELD(m_StartLifetime).Private();
    // The two reserved floats count towards the asserted size: seven 12-byte vectors plus seven
    // 4-byte values make 112 bytes, and without these two it would be 104.
    RADIR_FIELD(m_Reserved0).Private();
    RADIR_FIELD(m_Reserved1).Private();
    RADIR_METHOD(set_position);
    RADIR_METHOD(SetMotionVector);
    RADIR_METHOD(set_startLifetime);
    RADIR_METHOD(set_startSize);
    RADIR_METHOD(SetAxisVector);
    RADIR_METHOD(SetRotationDegrees);
    RADIR_METHOD(set_startColor);
}
} // namespace RadirEngine
