/*
 * Drives the relative velocity of two bodies towards zero, with separate caps on the angular and
 * linear impulse. InitVelocityConstraints prepares the arms and effective masses and applies last
 * step's impulses; each velocity iteration then solves rotation before translation. No position
 * error is tracked, so bodies that slip are not pulled back.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2FrictionJoint.h"

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2JointMath.h"

b2FrictionJoint::b2FrictionJoint(const b2FrictionJointDef* def) : b2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_linearImpulse.SetZero();
    m_angularImpulse = 0.0f;
    m_maxForce = def->maxForce;
    m_maxTorque = def->maxTorque;

    m_rA.SetZero();
    m_rB.SetZero();
    m_linearMass.SetZero();
    m_angularMass = 0.0f;
}

void b2FrictionJoint::InitVelocityConstraints(const b2SolverData& data)
{
    b2JointBodies bodies = b2JointBodies::Read(this, data);
    bodies.CaptureInto(this);

    const b2Rot qA(bodies.aA), qB(bodies.aB);
    m_rA = b2Mul(qA, m_localAnchorA - bodies.localCenterA);
    m_rB = b2Mul(qB, m_localAnchorB - bodies.localCenterB);

    // Turns a relative anchor velocity directly into the impulse that cancels it.
    m_linearMass = b2PointMass(m_rA, m_rB, m_invMassA, m_invMassB, m_invIA, m_invIB).GetInverse();
    m_angularMass = m_invIA + m_invIB;
    // When neither body can rotate, the sum stays 0 and so does every angular impulse.
    if (m_angularMass > 0.0f)
        m_angularMass = 1.0f / m_angularMass;

    if (data.step.warmStarting)
    {
        // Both totals are scaled to the new step length before being applied again.
        m_linearImpulse *= data.step.dtRatio;
        m_angularImpulse *= data.step.dtRatio;
        const b2Vec2 P = m_linearImpulse;
        bodies.ApplyImpulse(m_rA, m_rB, P, m_angularImpulse);
    }
    else
    {
        m_linearImpulse.SetZero();
        m_angularImpulse = 0.0f;
    }
    bodies.WriteVelocities(data);
}

void b2FrictionJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    auto [vA, wA, vB, wB] = b2ReadJointVelocities(data, m_indexA, m_indexB);
    const float h = data.step.dt;

    {
        const float Cdot = wB - wA;
        float impulse = -m_angularMass * Cdot;
        const float oldImpulse = m_angularImpulse;
        const float maxImpulse = h * m_maxTorque;
        // The running total is clamped, not the increment, so later iterations can take back
        // earlier excess. With a limit of 1, a total of 0.8 and a new impulse of 0.5, the total
        // becomes 1 and only 0.2 is applied.
        m_angularImpulse = b2Clamp(m_angularImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_angularImpulse - oldImpulse;
        wA -= m_invIA * impulse;
        wB += m_invIB * impulse;
    }

    {
        // Uses wA and wB as already changed by the angular solve.
        const b2Vec2 Cdot = vB + b2Cross(wB, m_rB) - vA - b2Cross(wA, m_rA);
        const b2Vec2 impulse = b2AccumulateClamped(&m_linearImpulse, -b2Mul(m_linearMass, Cdot), h * m_maxForce);
        b2ApplyJointImpulse(*this, m_rA, m_rB, impulse, 0.0f, vA, wA, vB, wB);
    }

    b2WriteJointVelocities(data, m_indexA, m_indexB, vA, wA, vB, wB);
}

void b2FrictionJoint::Dump()
{
    DumpHead("b2FrictionJointDef");
    b2Log("  jd.localAnchorA.Set(%.15lef, %.15lef);\n", m_localAnchorA.x, m_localAnchorA.y);
    b2Log("  jd.localAnchorB.Set(%.15lef, %.15lef);\n", m_localAnchorB.x, m_localAnchorB.y);
    b2Log("  jd.maxForce = %.15lef;\n", m_maxForce);
    b2Log("  jd.maxTorque = %.15lef;\n", m_maxTorque);
    DumpTail();
}
