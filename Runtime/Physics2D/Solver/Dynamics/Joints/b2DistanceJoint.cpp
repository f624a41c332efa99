/*
 * Solves a one-dimensional constraint along the line between two anchors, either as a rigid rod or
 * as a damped spring. InitVelocityConstraints computes the direction, arms and effective mass for
 * the step, and the velocity iterations then add to m_impulse using those frozen values. The
 * position pass corrects leftover length error for rods only. m_impulse survives from step to
 * step, so a warm start can reuse it.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2DistanceJoint.h"

#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2JointMath.h"

b2DistanceJoint::b2DistanceJoint(const b2DistanceJointDef* def) : b2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_length = def->length;
    m_frequencyHz = def->frequencyHz;
    m_dampingRatio = def->dampingRatio;
    m_impulse = 0.0f;
    m_gamma = 0.0f;
    m_bias = 0.0f;

    m_u.SetZero();
    m_rA.SetZero();
    m_rB.SetZero();
    m_mass = 0.0f;
}

void b2DistanceJoint::InitVelocityConstraints(const b2SolverData& data)
{
    b2JointBodies bodies = b2JointBodies::Read(this, data);
    // Capture comes first, since the lines below and both later solves read the captured fields.
    bodies.CaptureInto(this);
    const b2Vec2 cA = bodies.cA;
    const float aA = bodies.aA;
    const b2Vec2 cB = bodies.cB;
    const float aB = bodies.aB;

    const b2Rot qA(aA), qB(aB);
    m_rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
    // Points from anchor A to anchor B, so a positive impulse pushes the bodies apart.
    m_u = cB + m_rB - cA - m_rA;

    // Anchors that coincide give no direction to push along.
    const float length = m_u.Length();
    if (length > b2LinearSlop)
        m_u *= 1.0f / length;
    else
        m_u.Set(0.0f, 0.0f);

    const float crAu = b2Cross(m_rA, m_u);
    const float crBu = b2Cross(m_rB, m_u);
    // Inverse effective mass along m_u. With inverse masses 1 and 0.5 and arms parallel to m_u it
    // is 1.5, giving m_mass of about 0.667.
    float invMass = m_invMassA + m_invIA * crAu * crAu + m_invMassB + m_invIB * crBu * crBu;
    m_mass = invMass != 0.0f ? 1.0f / invMass : 0.0f;

    if (m_frequencyHz > 0.0f)
    {
        // Takes the rigid m_mass as input, so the mass is softened with gamma only after this
        // call.
        b2SoftConstraint(m_mass, m_frequencyHz, m_dampingRatio, data.step.dt, length - m_length, &m_gamma, &m_bias);
        invMass += m_gamma;
        m_mass = invMass != 0.0f ? 1.0f / invMass : 0.0f;
    }
    else
    {
        m_gamma = 0.0f;
        m_bias = 0.0f;
    }

    if (data.step.warmStarting)
    {
        // Impulse is force times time, so it is rescaled when the step length changes: a step half
        // as long halves it.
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

void b2DistanceJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    auto [vA, wA, vB, wB] = b2ReadJointVelocities(data, m_indexA, m_indexB);

    const b2Vec2 vpA = vA + b2Cross(wA, m_rA);
    const b2Vec2 vpB = vB + b2Cross(wB, m_rB);
    const float Cdot = b2Dot(m_u, vpB - vpA);

    // The gamma term needs the total impulse from before this iteration, so m_impulse is updated
    // afterwards. For a rod with m_mass 0.5 and anchors separating at 2, the impulse is -1 and
    // pulls them together. There is no clamp, so it can push or pull.
    const float impulse = -m_mass * (Cdot + m_bias + m_gamma * m_impulse);
    m_impulse += impulse;

    const b2Vec2 P = impulse * m_u;
    b2ApplyJointImpulse(*this, m_rA, m_rB, P, 0.0f, vA, wA, vB, wB);

    b2WriteJointVelocities(data, m_indexA, m_indexB, vA, wA, vB, wB);
}

bool b2DistanceJoint::SolvePositionConstraints(const b2SolverData& data)
{
    // Springs get no position correction.
    if (m_frequencyHz > 0.0f)
        return true;

    auto [cA, aA, cB, aB] = b2ReadJointPositions(data, m_indexA, m_indexB);

    // Anchors are recomputed because earlier corrections have moved the bodies; m_mass is still
    // the value from InitVelocityConstraints.
    const b2Rot qA(aA), qB(aB);
    const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
    b2Vec2 u = cB + rB - cA - rA;

    const float length = u.Normalize();
    const float maxCorrection = g_Box2DTunables.maxLinearCorrection();
    // Limits how far one pass may move the bodies: with a limit of 0.2, an error of 0.5 is treated
    // as 0.2.
    const float C = b2Clamp(length - m_length, -maxCorrection, maxCorrection);

    const float impulse = -m_mass * C;
    const b2Vec2 P = impulse * u;
    cA -= m_invMassA * P;
    aA -= m_invIA * b2Cross(rA, P);
    cB += m_invMassB * P;
    aB += m_invIB * b2Cross(rB, P);

    b2WriteJointPositions(data, m_indexA, m_indexB, cA, aA, cB, aB);

    // Judges the error measured before this pass's correction.
    return std::fabs(C) < b2LinearSlop;
}

void b2DistanceJoint::Dump()
{
    DumpHead("b2DistanceJointDef");
    b2Log("  jd.localAnchorA.Set(%.15lef, %.15lef);\n", m_localAnchorA.x, m_localAnchorA.y);
    b2Log("  jd.localAnchorB.Set(%.15lef, %.15lef);\n", m_localAnchorB.x, m_localAnchorB.y);
    b2Log("  jd.length = %.15lef;\n", m_length);
    b2Log("  jd.frequencyHz = %.15lef;\n", m_frequencyHz);
    b2Log("  jd.dampingRatio = %.15lef;\n", m_dampingRatio);
    DumpTail();
}
