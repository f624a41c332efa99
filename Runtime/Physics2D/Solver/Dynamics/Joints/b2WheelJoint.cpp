/*
 * Keeps an anchor of body B on a line fixed in body A, with an optional spring along that line and
 * an optional motor turning B against A. InitVelocityConstraints builds the line's world axes,
 * lever arms and masses and restarts from the previous impulses where allowed. The velocity
 * iterations solve spring, motor and line in turn, each with its own accumulated impulse.
 * SolvePositionConstraints corrects the line alone and still uses arms stored by the first call.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2WheelJoint.h"

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2JointMath.h"

// Takes anchor and axis in world coordinates and converts them using the bodies' current poses, so
// both should be in place first. Both local anchors describe the same world point, so the spring
// starts at rest. The axis is not normalised here; pass a unit vector.
void b2WheelJointDef::Initialize(b2Body* bA, b2Body* bB, const b2Vec2& anchor, const b2Vec2& axis)
{
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->GetLocalPoint(anchor);
    localAnchorB = bodyB->GetLocalPoint(anchor);
    localAxisA = bodyA->GetLocalVector(axis);
}

b2WheelJoint::b2WheelJoint(const b2WheelJointDef* def) : b2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_localXAxisA = def->localAxisA;
    // The axis turned 90 degrees counterclockwise: (1, 0) gives (0, 1). Motion along this normal
    // is what the line constraint forbids.
    m_localYAxisA = b2Cross(1.0f, m_localXAxisA);

    m_mass = 0.0f;
    m_impulse = 0.0f;
    m_motorMass = 0.0f;
    m_motorImpulse = 0.0f;
    m_springMass = 0.0f;
    m_springImpulse = 0.0f;

    m_maxMotorTorque = def->maxMotorTorque;
    m_motorSpeed = def->motorSpeed;
    m_enableMotor = def->enableMotor;

    m_frequencyHz = def->frequencyHz;
    m_dampingRatio = def->dampingRatio;

    m_bias = 0.0f;
    m_gamma = 0.0f;

    m_ax.SetZero();
    m_ay.SetZero();
    m_sAx = m_sBx = m_sAy = m_sBy = 0.0f;

}

void b2WheelJoint::InitVelocityConstraints(const b2SolverData& data)
{
    b2JointBodies bodies = b2JointBodies::Read(this, data);
    bodies.CaptureInto(this);

    const float mA = m_invMassA, mB = m_invMassB;
    const float iA = m_invIA, iB = m_invIB;
    const b2Vec2 cA = bodies.cA;
    const float aA = bodies.aA;
    const b2Vec2 cB = bodies.cB;
    const float aB = bodies.aB;

    const b2Rot qA(aA), qB(aB);
    const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
    const b2Vec2 d = cB + rB - cA - rA;

    // Point to line.
    {
        m_ay = b2Mul(qA, m_localYAxisA);
        // The line turns with A, so A's lever arm reaches all the way to B's anchor, d + rA, and
        // not just to its own.
        m_sAy = b2Cross(d + rA, m_ay);
        m_sBy = b2Cross(rB, m_ay);
        m_mass = mA + mB + iA * m_sAy * m_sAy + iB * m_sBy * m_sBy;
        if (m_mass > 0.0f)
            m_mass = 1.0f / m_mass;
    }

    // Spring along the axis.
    m_springMass = 0.0f;
    m_bias = 0.0f;
    m_gamma = 0.0f;
    if (m_frequencyHz > 0.0f)
    {
        // World axis and arms are refreshed only when there is a spring; without one
        // m_springImpulse is zero, so older values have no effect.
        m_ax = b2Mul(qA, m_localXAxisA);
        m_sAx = b2Cross(d + rA, m_ax);
        m_sBx = b2Cross(rB, m_ax);
        const float invMass = mA + mB + iA * m_sAx * m_sAx + iB * m_sBx * m_sBx;
        if (invMass > 0.0f)
        {
            m_springMass = 1.0f / invMass;
            // b2Dot(d, m_ax) is how far B's anchor has moved along the axis, the spring's stretch.
            // The plain effective mass is needed as input to find gamma and bias.
            b2SoftConstraint(m_springMass, m_frequencyHz, m_dampingRatio, data.step.dt, b2Dot(d, m_ax), &m_gamma, &m_bias);
            // The mass is then rebuilt with the softness included: an inverse mass of 2 and a
            // gamma of 0.5 change it from 0.5 to 0.4.
            m_springMass = invMass + m_gamma;
            if (m_springMass > 0.0f)
                m_springMass = 1.0f / m_springMass;
        }
    }
    else
    {
        m_springImpulse = 0.0f;
    }

    if (m_enableMotor)
    {
        m_motorMass = iA + iB;
        if (m_motorMass > 0.0f)
            m_motorMass = 1.0f / m_motorMass;
    }
    else
    {
        m_motorMass = 0.0f;
        // Clears the total so that a motor switched on later does not start from an old impulse.
        m_motorImpulse = 0.0f;
    }

    // A freeze joint (no spring, no motor) does not carry impulses from step to step.
    if (data.step.warmStarting && (m_frequencyHz > 0.0f || m_enableMotor))
    {
        m_impulse *= data.step.dtRatio;
        m_springImpulse *= data.step.dtRatio;
        m_motorImpulse *= data.step.dtRatio;

        const b2Vec2 P = m_impulse * m_ay + m_springImpulse * m_ax;
        // Each body has its own arm for the normal and for the axis, so the angular impulses are
        // summed separately for A and B.
        const float LA = m_impulse * m_sAy + m_springImpulse * m_sAx + m_motorImpulse;
        const float LB = m_impulse * m_sBy + m_springImpulse * m_sBx + m_motorImpulse;
        bodies.vA -= m_invMassA * P;
        bodies.wA -= m_invIA * LA;
        bodies.vB += m_invMassB * P;
        bodies.wB += m_invIB * LB;
    }
    else
    {
        // Totals start at zero here, so the velocity iterations have to build up the whole impulse
        // within this step.
        m_impulse = 0.0f;
        m_springImpulse = 0.0f;
        m_motorImpulse = 0.0f;
    }
    bodies.WriteVelocities(data);
}

// One velocity iteration. The line comes last so that the spring and motor do not disturb it
// afterwards.
void b2WheelJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    const float mA = m_invMassA, mB = m_invMassB;
    const float iA = m_invIA, iB = m_invIB;

    auto [vA, wA, vB, wB] = b2ReadJointVelocities(data, m_indexA, m_indexB);

    if (m_frequencyHz > 0.0f)
    {
        const float Cdot = b2Dot(m_ax, vB - vA) + m_sBx * wB - m_sAx * wA;
        // The gamma term uses the impulse so far, so the spring gives way more as its push grows.
        const float impulse = -m_springMass * (Cdot + m_bias + m_gamma * m_springImpulse);
        m_springImpulse += impulse;

        const b2Vec2 P = impulse * m_ax;
        vA -= mA * P;
        wA -= iA * impulse * m_sAx;
        vB += mB * P;
        wB += iB * impulse * m_sBx;
    }

    if (m_enableMotor)
    {
        const float Cdot = wB - wA - m_motorSpeed;
        float impulse = -m_motorMass * Cdot;
        const float oldImpulse = m_motorImpulse;
        const float maxImpulse = data.step.dt * m_maxMotorTorque;
        // Limits the motor's total for the step, and the bodies receive the difference. With a cap
        // of 0.2, going from 0.15 by 0.1 applies 0.05.
        m_motorImpulse = b2Clamp(m_motorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_motorImpulse - oldImpulse;
        wA -= iA * impulse;
        wB += iB * impulse;
    }

    {
        // Sideways speed of B's anchor relative to the line, including the line's own turning with
        // A.
        const float Cdot = b2Dot(m_ay, vB - vA) + m_sBy * wB - m_sAy * wA;
        const float impulse = -m_mass * Cdot;
        m_impulse += impulse;

        const b2Vec2 P = impulse * m_ay;
        vA -= mA * P;
        wA -= iA * impulse * m_sAy;
        vB += mB * P;
        wB += iB * impulse * m_sBy;
    }

    b2WriteJointVelocities(data, m_indexA, m_indexB, vA, wA, vB, wB);
}

// Moves the bodies so that B's anchor returns to the line. Spring and motor act through velocities
// alone and need no correction here.
bool b2WheelJoint::SolvePositionConstraints(const b2SolverData& data)
{
    auto [cA, aA, cB, aB] = b2ReadJointPositions(data, m_indexA, m_indexB);

    const b2Rot qA(aA), qB(aB);
    const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
    const b2Vec2 d = (cB - cA) + rB - rA;

    const b2Vec2 ay = b2Mul(qA, m_localYAxisA);
    const float sAy = b2Cross(d + rA, ay);
    const float sBy = b2Cross(rB, ay);

    const float C = b2Dot(d, ay);
    // The effective mass keeps the lever arms of the velocity phase.
    const float k = m_invMassA + m_invMassB + m_invIA * m_sAy * m_sAy + m_invIB * m_sBy * m_sBy;
    // An offset of 0.1 with k = 2 gives -0.05; with inverse masses 1 and no lever arms, B moves
    // back 0.05 and A moves 0.05 to meet it. When k is zero nothing can move, and the impulse is
    // zero.
    const float impulse = k != 0.0f ? -C / k : 0.0f;

    const b2Vec2 P = impulse * ay;
    const float LA = impulse * sAy;
    const float LB = impulse * sBy;
    cA -= m_invMassA * P;
    aA -= m_invIA * LA;
    cB += m_invMassB * P;
    aB += m_invIB * LB;

    b2WriteJointPositions(data, m_indexA, m_indexB, cA, aA, cB, aB);

    // C is the offset before this pass's correction, and its sign does not matter, as the anchor
    // may lie on either side of the line.
    return std::fabs(C) <= b2LinearSlop;
}

// The perpendicular axis is not written, because the constructor derives it from localAxisA.
void b2WheelJoint::Dump()
{
    DumpHead("b2WheelJointDef");
    b2Log("  jd.localAnchorA.Set(%.15lef, %.15lef);\n", m_localAnchorA.x, m_localAnchorA.y);
    b2Log("  jd.localAnchorB.Set(%.15lef, %.15lef);\n", m_localAnchorB.x, m_localAnchorB.y);
    b2Log("  jd.localAxisA.Set(%.15lef, %.15lef);\n", m_localXAxisA.x, m_localXAxisA.y);
    b2Log("  jd.enableMotor = bool(%d);\n", m_enableMotor);
    b2Log("  jd.motorSpeed = %.15lef;\n", m_motorSpeed);
    b2Log("  jd.maxMotorTorque = %.15lef;\n", m_maxMotorTorque);
    b2Log("  jd.frequencyHz = %.15lef;\n", m_frequencyHz);
    b2Log("  jd.dampingRatio = %.15lef;\n", m_dampingRatio);
    DumpTail();
}
