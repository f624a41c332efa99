/*
 * Keeps the length of rope A plus the ratio times the length of rope B constant, using a single
 * scalar impulse for both bodies. The init pass computes rope directions, arms and effective mass
 * and reapplies the stored impulse; the velocity pass depends on those values. The position pass
 * recomputes them from current positions and corrects the remaining length error.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2PulleyJoint.h"

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2JointMath.h"

namespace
{
// Rope segments shorter than this give no direction to pull along.
constexpr float kPulleyMinimumLength = 10.0f * b2LinearSlop;

// The unit direction from the ground anchor to the body anchor, or zero when too short.
b2Vec2 PulleyDirection(const b2Vec2& u, float* length)
{
    *length = u.Length();
    // A zero direction makes that side's impulse zero and avoids dividing by a tiny length. The
    // true length is still reported, so the length sum stays correct.
    return *length > kPulleyMinimumLength ? (1.0f / *length) * u : b2Vec2(0.0f, 0.0f);
}
} // namespace

b2PulleyJoint::b2PulleyJoint(const b2PulleyJointDef* def) : b2Joint(def)
{
    m_groundAnchorA = def->groundAnchorA;
    m_groundAnchorB = def->groundAnchorB;
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_lengthA = def->lengthA;
    m_lengthB = def->lengthB;
    m_ratio = def->ratio;
    // The sum every solve preserves. Lengths 3 and 2 with ratio 2 give 7, so if rope A grows to 4,
    // rope B must shrink to 1.5.
    m_constant = def->lengthA + m_ratio * def->lengthB;
    m_impulse = 0.0f;

    m_uA.SetZero();
    m_uB.SetZero();
    m_rA.SetZero();
    m_rB.SetZero();
    m_mass = 0.0f;
}

void b2PulleyJoint::InitVelocityConstraints(const b2SolverData& data)
{
    b2JointBodies bodies = b2JointBodies::Read(this, data);
    bodies.CaptureInto(this);

    const b2Rot qA(bodies.aA), qB(bodies.aB);
    m_rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = b2Mul(qB, m_localAnchorB - m_localCenterB);

    float lengthA, lengthB;
    m_uA = PulleyDirection(bodies.cA + m_rA - m_groundAnchorA, &lengthA);
    m_uB = PulleyDirection(bodies.cB + m_rB - m_groundAnchorB, &lengthB);

    const float ruA = b2Cross(m_rA, m_uA);
    const float ruB = b2Cross(m_rB, m_uB);
    const float mA = m_invMassA + m_invIA * ruA * ruA;
    const float mB = m_invMassB + m_invIB * ruB * ruB;
    // The ratio is squared because it scales both B's speed in the constraint and the impulse B
    // receives. Inverse masses of 1 without rotation and ratio 2 give 5, inverted to 0.2.
    m_mass = mA + m_ratio * m_ratio * mB;
    if (m_mass > 0.0f)
        m_mass = 1.0f / m_mass;

    if (data.step.warmStarting)
    {
        m_impulse *= data.step.dtRatio;
        // The directions point from ground anchor to body, so the minus sign makes a positive
        // impulse pull both bodies towards their ground anchors.
        const b2Vec2 PA = -m_impulse * m_uA;
        const b2Vec2 PB = (-m_ratio * m_impulse) * m_uB;
        bodies.vA += m_invMassA * PA;
        bodies.wA += m_invIA * b2Cross(m_rA, PA);
        bodies.vB += m_invMassB * PB;
        bodies.wB += m_invIB * b2Cross(m_rB, PB);
    }
    else
    {
        m_impulse = 0.0f;
    }
    bodies.WriteVelocities(data);
}

void b2PulleyJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    auto [vA, wA, vB, wB] = b2ReadJointVelocities(data, m_indexA, m_indexB);

    const b2Vec2 vpA = vA + b2Cross(wA, m_rA);
    const b2Vec2 vpB = vB + b2Cross(wB, m_rB);
    // Rate of change of the length error: negative while the weighted rope total is growing, which
    // yields a positive, pulling impulse. The total is not clamped, so a shrinking rope is
    // resisted as well.
    const float Cdot = -b2Dot(m_uA, vpA) - m_ratio * b2Dot(m_uB, vpB);
    const float impulse = -m_mass * Cdot;
    m_impulse += impulse;

    const b2Vec2 PA = -impulse * m_uA;
    const b2Vec2 PB = (-m_ratio * impulse) * m_uB;
    vA += m_invMassA * PA;
    wA += m_invIA * b2Cross(m_rA, PA);
    vB += m_invMassB * PB;
    wB += m_invIB * b2Cross(m_rB, PB);

    b2WriteJointVelocities(data, m_indexA, m_indexB, vA, wA, vB, wB);
}

bool b2PulleyJoint::SolvePositionConstraints(const b2SolverData& data)
{
    auto [cA, aA, cB, aB] = b2ReadJointPositions(data, m_indexA, m_indexB);

    // Uses locals throughout, leaving the arms and directions of the velocity pass unchanged.
    const b2Rot qA(aA), qB(aB);
    const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);

    float lengthA, lengthB;
    const b2Vec2 uA = PulleyDirection(cA + rA - m_groundAnchorA, &lengthA);
    const b2Vec2 uB = PulleyDirection(cB + rB - m_groundAnchorB, &lengthB);

    const float ruA = b2Cross(rA, uA);
    const float ruB = b2Cross(rB, uB);
    const float mA = m_invMassA + m_invIA * ruA * ruA;
    const float mB = m_invMassB + m_invIB * ruB * ruB;
    float mass = mA + m_ratio * m_ratio * mB;
    if (mass > 0.0f)
        mass = 1.0f / mass;

    // Negative when the ropes are too long. With a constant of 7, ratio 2 and lengths 4 and 2, C
    // is -1 and the impulse pulls both bodies in.
    const float C = m_constant - lengthA - m_ratio * lengthB;
    const float linearError = std::fabs(C);
    const float impulse = -mass * C;

    const b2Vec2 PA = -impulse * uA;
    const b2Vec2 PB = (-m_ratio * impulse) * uB;
    cA += m_invMassA * PA;
    aA += m_invIA * b2Cross(rA, PA);
    cB += m_invMassB * PB;
    aB += m_invIB * b2Cross(rB, PB);

    b2WriteJointPositions(data, m_indexA, m_indexB, cA, aA, cB, aB);

    // Tests the error found before the correction above, so a further pass is needed to confirm
    // it.
    return linearError < b2LinearSlop;
}

void b2PulleyJoint::Dump()
{
    DumpHead("b2PulleyJointDef");
    b2Log("  jd.groundAnchorA.Set(%.15lef, %.15lef);\n", m_groundAnchorA.x, m_groundAnchorA.y);
    b2Log("  jd.groundAnchorB.Set(%.15lef, %.15lef);\n", m_groundAnchorB.x, m_groundAnchorB.y);
    b2Log("  jd.localAnchorA.Set(%.15lef, %.15lef);\n", m_localAnchorA.x, m_localAnchorA.y);
    b2Log("  jd.localAnchorB.Set(%.15lef, %.15lef);\n", m_localAnchorB.x, m_localAnchorB.y);
    // The constant is not printed, since the constructor derives it from the two lengths and the
    // ratio.
    b2Log("  jd.lengthA = %.15lef;\n", m_lengthA);
    b2Log("  jd.lengthB = %.15lef;\n", m_lengthB);
    b2Log("  jd.ratio = %.15lef;\n", m_ratio);
    DumpTail();
}
