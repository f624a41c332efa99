/*
 * Stops two anchors from moving further apart than a maximum length by pulling along the line
 * between them. InitVelocityConstraints measures that line, its length and the effective mass,
 * which the velocity iterations then use unchanged. SolvePositionConstraints measures direction
 * and length anew but keeps the mass, so it too depends on the first call.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RopeJoint.h"

#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2JointMath.h"

b2RopeJoint::b2RopeJoint(const b2RopeJointDef* def) : b2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_maxLength = def->maxLength;
    m_length = 0.0f;
    m_impulse = 0.0f;
    m_state = e_inactiveLimit;

    m_u.SetZero();
    m_rA.SetZero();
    m_rB.SetZero();
    m_mass = 0.0f;
}

void b2RopeJoint::InitVelocityConstraints(const b2SolverData& data)
{
    b2JointBodies bodies = b2JointBodies::Read(this, data);
    bodies.CaptureInto(this);

    const b2Rot qA(bodies.aA), qB(bodies.aB);
    m_rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
    m_u = bodies.cB + m_rB - bodies.cA - m_rA;

    m_length = m_u.Length();
    m_state = m_length - m_maxLength > 0.0f ? e_atUpperLimit : e_inactiveLimit;
    if (m_length <= b2LinearSlop)
    {
        // No direction to pull along.
        m_u.SetZero();
        // A zero mass turns the impulses of both later solver methods into zero for this step.
        // Returning without writing velocities loses nothing, as none were changed.
        m_mass = 0.0f;
        m_impulse = 0.0f;
        return;
    }
    m_u *= 1.0f / m_length;

    const float crA = b2Cross(m_rA, m_u);
    const float crB = b2Cross(m_rB, m_u);
    // Inverse mass felt along the rope, including how easily each body spins when pulled at its
    // anchor. Inverse masses 1 and 1 with no lever arm give an effective mass of 0.5.
    const float invMass = m_invMassA + m_invIA * crA * crA + m_invMassB + m_invIB * crB * crB;
    m_mass = invMass != 0.0f ? 1.0f / invMass : 0.0f;

    if (data.step.warmStarting)
    {
        m_impulse *= data.step.dtRatio;
        const b2Vec2 P = m_impulse * m_u;
        bodies.ApplyImpulse(m_rA, m_rB, P, 0.0f);
    }
    else
    {
        m_impulse = 0.0f;
    }
    bodies.WriteVelocities(data);
}

void b2RopeJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    auto [vA, wA, vB, wB] = b2ReadJointVelocities(data, m_indexA, m_indexB);

    const b2Vec2 vpA = vA + b2Cross(wA, m_rA);
    const b2Vec2 vpB = vB + b2Cross(wB, m_rB);
    // Negative while slack. With length 4.9, maximum 5 and inv_dt 50, the bodies may separate at 5
    // per second: at 3 Cdot becomes -2 and nothing pulls, at 8 it becomes 3 and the excess is
    // braked.
    const float C = m_length - m_maxLength;
    float Cdot = b2Dot(m_u, vpB - vpA);
    // Slack: allow closing the gap within this step, no more.
    if (C < 0.0f)
        Cdot += data.step.inv_dt * C;

    float impulse = -m_mass * Cdot;
    const float oldImpulse = m_impulse;
    // A rope pulls but never pushes, so the total stays at or below zero. Clamping the total lets
    // a later iteration take back part of an earlier pull.
    m_impulse = b2Min(0.0f, m_impulse + impulse);
    impulse = m_impulse - oldImpulse;

    const b2Vec2 P = impulse * m_u;
    b2ApplyJointImpulse(*this, m_rA, m_rB, P, 0.0f, vA, wA, vB, wB);

    b2WriteJointVelocities(data, m_indexA, m_indexB, vA, wA, vB, wB);
}

bool b2RopeJoint::SolvePositionConstraints(const b2SolverData& data)
{
    auto [cA, aA, cB, aB] = b2ReadJointPositions(data, m_indexA, m_indexB);

    const b2Rot qA(aA), qB(aB);
    const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
    b2Vec2 u = cB + rB - cA - rA;

    // Normalize returns the old length and leaves u as the unit direction.
    const float length = u.Normalize();
    // The lower bound of zero leaves a slack rope alone; the upper bound caps the correction per
    // pass, so a large overshoot takes several.
    const float C = b2Clamp(length - m_maxLength, 0.0f, g_Box2DTunables.maxLinearCorrection());

    const float impulse = -m_mass * C;
    const b2Vec2 P = impulse * u;
    cA -= m_invMassA * P;
    aA -= m_invIA * b2Cross(rA, P);
    cB += m_invMassB * P;
    aB += m_invIB * b2Cross(rB, P);

    b2WriteJointPositions(data, m_indexA, m_indexB, cA, aA, cB, aB);

    return length - m_maxLength < b2LinearSlop;
}

// Writes the rope's settings as source text; the f after %.15le is a literal suffix.
void b2RopeJoint::Dump()
{
    DumpHead("b2RopeJointDef");
    b2Log("  jd.localAnchorA.Set(%.15lef, %.15lef);\n", m_localAnchorA.x, m_localAnchorA.y);
    b2Log("  jd.localAnchorB.Set(%.15lef, %.15lef);\n", m_localAnchorB.x, m_localAnchorB.y);
    b2Log("  jd.maxLength = %.15lef;\n", m_maxLength);
    DumpTail();
}
