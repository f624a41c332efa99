/*
 * Solves a soft point constraint on body B alone, so body A's velocity is neither read nor
 * written. Each step the init pass derives spring softness and error feedback from frequency,
 * damping and step length, then reapplies the stored impulse. The velocity pass afterwards refines
 * that impulse under a force cap. Position error is corrected purely through velocity, so there is
 * no position pass to run.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2MouseJoint.h"

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2JointMath.h"

namespace
{
// Softer than this the spring would have no stiffness to speak of.
constexpr float kMouseMinimumFrequency = 0.0001f;
// Each step takes a little spin out of the dragged body, which keeps it from whirling.
constexpr float kMouseAngularDamping = 0.98f;
} // namespace

b2MouseJoint::b2MouseJoint(const b2MouseJointDef* def) : b2Joint(def)
{
    m_targetA = def->target;
    // Depends on m_targetA being set just above: the grabbed point starts on the target, so the
    // initial error is zero.
    m_localAnchorB = b2MulT(m_bodyB->GetTransform(), m_targetA);
    m_maxForce = def->maxForce;
    m_impulse.SetZero();
    m_frequencyHz = def->frequencyHz;
    m_dampingRatio = def->dampingRatio;
    m_beta = 0.0f;
    m_gamma = 0.0f;

    m_indexB = 0;
    m_rB.SetZero();
    m_localCenterB.SetZero();
    m_invMassB = m_invIB = 0.0f;
    m_mass.SetZero();
    m_C.SetZero();
}

void b2MouseJoint::SetTarget(const b2Vec2& target)
{
    // Repeating the same target does not wake the body.
    if (target != m_targetA)
    {
        m_bodyB->SetAwake(true);
        m_targetA = target;
    }
}

void b2MouseJoint::InitVelocityConstraints(const b2SolverData& data)
{
    m_indexB = m_bodyB->m_islandIndex;
    m_localCenterB = m_bodyB->m_sweep.localCenter;
    m_invMassB = m_bodyB->m_invMass;
    m_invIB = m_bodyB->m_invI;

    const b2Vec2 cB = data.positions[m_indexB].c;
    const float aB = data.positions[m_indexB].a;
    b2Vec2 vB = data.velocities[m_indexB].v;
    float wB = data.velocities[m_indexB].w;
    const b2Rot qB(aB);

    const float mass = m_bodyB->GetMass();
    const float frequency = b2Max(m_frequencyHz, kMouseMinimumFrequency);
    float bias = 0.0f;
    // For mass 1, 5 Hz, damping 0.7 and a step of 1/60, gamma is about 0.99 and m_beta about 16.3.
    b2SoftConstraint(mass, frequency, m_dampingRatio, data.step.dt, 1.0f, &m_gamma, &bias);
    // bias for a unit error: the error feedback per unit of position error.
    m_beta = bias;

    m_rB = b2Mul(qB, m_localAnchorB - m_localCenterB);

    b2Mat22 K;
    K.ex.x = m_invMassB + m_invIB * m_rB.y * m_rB.y + m_gamma;
    K.ex.y = -m_invIB * m_rB.x * m_rB.y;
    K.ey.x = K.ex.y;
    K.ey.y = m_invMassB + m_invIB * m_rB.x * m_rB.x + m_gamma;
    m_mass = K.GetInverse();

    m_C = m_beta * (cB + m_rB - m_targetA);

    // Applied per step whatever its length: 60 steps leave about 30% of the spin.
    wB *= kMouseAngularDamping;

    if (data.step.warmStarting)
    {
        m_impulse *= data.step.dtRatio;
        vB += m_invMassB * m_impulse;
        wB += m_invIB * b2Cross(m_rB, m_impulse);
    }
    else
    {
        m_impulse.SetZero();
    }

    data.velocities[m_indexB].v = vB;
    data.velocities[m_indexB].w = wB;
}

void b2MouseJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    b2Vec2 vB = data.velocities[m_indexB].v;
    float wB = data.velocities[m_indexB].w;

    const b2Vec2 Cdot = vB + b2Cross(wB, m_rB);
    const b2Vec2 wanted = b2Mul(m_mass, -(Cdot + m_C + m_gamma * m_impulse));
    // The cap holds for the step's total impulse: a force of 600 at 1/60 allows 10, and a zero
    // maxForce allows none.
    const b2Vec2 impulse = b2AccumulateClamped(&m_impulse, wanted, data.step.dt * m_maxForce);

    vB += m_invMassB * impulse;
    wB += m_invIB * b2Cross(m_rB, impulse);

    data.velocities[m_indexB].v = vB;
    data.velocities[m_indexB].w = wB;
}

void b2MouseJoint::Dump()
{
    b2Log("Mouse joint dumping is not supported.\n");
}
