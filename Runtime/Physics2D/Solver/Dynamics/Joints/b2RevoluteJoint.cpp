/*
 * Holds an anchor on body A and one on body B together, and can also bound their relative angle
 * and drive it with a motor. InitVelocityConstraints prepares lever arms, masses and the limit
 * state for the step and reapplies the previous impulses. SolveVelocityConstraints then refines
 * those impulses, and SolvePositionConstraints removes the remaining drift, relying on the limit
 * state and motor mass from the first call. Impulses live on between steps, so changing the limits
 * has to clear the limit part.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RevoluteJoint.h"

#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2JointMath.h"

b2RevoluteJoint::b2RevoluteJoint(const b2RevoluteJointDef* def) : b2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_referenceAngle = def->referenceAngle;
    m_impulse.SetZero();
    m_motorImpulse = 0.0f;
    m_lowerAngle = def->lowerAngle;
    m_upperAngle = def->upperAngle;
    m_maxMotorTorque = def->maxMotorTorque;
    m_motorSpeed = def->motorSpeed;
    m_enableLimit = def->enableLimit;
    m_enableMotor = def->enableMotor;
    m_limitState = e_inactiveLimit;

    m_rA.SetZero();
    m_rB.SetZero();
    m_mass.SetZero();
    m_motorMass = 0.0f;
}

void b2RevoluteJoint::InitVelocityConstraints(const b2SolverData& data)
{
    b2JointBodies bodies = b2JointBodies::Read(this, data);
    bodies.CaptureInto(this);
    const float aA = bodies.aA;
    const float aB = bodies.aB;

    const b2Rot qA(aA), qB(aB);
    // Arms run from the centre of mass to the anchor, because the solver's positions and
    // velocities belong to the centres of mass.
    m_rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = b2Mul(qB, m_localAnchorB - m_localCenterB);

    const float mA = m_invMassA, mB = m_invMassB;
    const float iA = m_invIA, iB = m_invIB;
    // Neither body can turn when both inverse inertias are zero, so the motor and limit rows have
    // nothing to act on and are skipped.
    const bool fixedRotation = (iA + iB == 0.0f);
    m_mass = b2PointAngleMass(m_rA, m_rB, mA, mB, iA, iB);

    // Inverse inertias of 0.5 and 1.5 sum to 2 and give a motor mass of 0.5. A sum of zero stays
    // zero rather than being divided by.
    m_motorMass = iA + iB;
    if (m_motorMass > 0.0f)
        m_motorMass = 1.0f / m_motorMass;

    // The warm start below adds m_motorImpulse without checking the flag, so an idle motor must
    // have none left.
    if (!m_enableMotor || fixedRotation)
        m_motorImpulse = 0.0f;

    if (m_enableLimit && !fixedRotation)
    {
        const float jointAngle = aB - aA - m_referenceAngle;
        // When the limits nearly coincide the joint holds one angle, instead of switching between
        // lower and upper limit from step to step.
        if (std::fabs(m_upperAngle - m_lowerAngle) < 2.0f * b2AngularSlop)
        {
            m_limitState = e_equalLimits;
        }
        else if (jointAngle <= m_lowerAngle)
        {
            // An impulse gathered in another state may have the wrong sign here: the lower limit
            // pushes with z >= 0, the upper with z <= 0. It is kept while the joint rests on the
            // same limit.
            if (m_limitState != e_atLowerLimit)
                m_impulse.z = 0.0f;
            m_limitState = e_atLowerLimit;
        }
        else if (jointAngle >= m_upperAngle)
        {
            if (m_limitState != e_atUpperLimit)
                m_impulse.z = 0.0f;
            m_limitState = e_atUpperLimit;
        }
        else
        {
            m_limitState = e_inactiveLimit;
            m_impulse.z = 0.0f;
        }
    }
    else
    {
        m_limitState = e_inactiveLimit;
    }

    if (data.step.warmStarting)
    {
        // Impulses scale with the step length: if the step halves, dtRatio is 0.5 and a stored
        // impulse of 4 restarts as 2.
        m_impulse *= data.step.dtRatio;
        m_motorImpulse *= data.step.dtRatio;

        const b2Vec2 P(m_impulse.x, m_impulse.y);
        // Motor and limit both turn the bodies about the same axis, so their impulses add up to
        // one angular impulse.
        bodies.ApplyImpulse(m_rA, m_rB, P, m_motorImpulse + m_impulse.z);
    }
    else
    {
        m_impulse.SetZero();
        m_motorImpulse = 0.0f;
    }
    bodies.WriteVelocities(data);
}

// One velocity iteration. The motor goes first and the point last, so the motor cannot pull the
// anchors apart again after the point has been solved.
void b2RevoluteJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    auto [vA, wA, vB, wB] = b2ReadJointVelocities(data, m_indexA, m_indexB);

    const float iA = m_invIA, iB = m_invIB;
    const bool fixedRotation = (iA + iB == 0.0f);

    // With equal limits the angle is fixed, and a motor would only fight the limit.
    if (m_enableMotor && m_limitState != e_equalLimits && !fixedRotation)
    {
        const float Cdot = wB - wA - m_motorSpeed;
        float impulse = -m_motorMass * Cdot;
        const float oldImpulse = m_motorImpulse;
        const float maxImpulse = data.step.dt * m_maxMotorTorque;
        // The running total is clamped, not the single correction. With torque 10 and dt 0.02 the
        // cap is 0.2; a total of 0.15 plus 0.1 stops at 0.2, and just 0.05 is applied.
        m_motorImpulse = b2Clamp(m_motorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_motorImpulse - oldImpulse;
        wA -= iA * impulse;
        wB += iB * impulse;
    }

    if (m_enableLimit && m_limitState != e_inactiveLimit && !fixedRotation)
    {
        const b2Vec2 Cdot1 = vB + b2Cross(wB, m_rB) - vA - b2Cross(wA, m_rA);
        const float Cdot2 = wB - wA;
        const b2Vec3 Cdot(Cdot1.x, Cdot1.y, Cdot2);

        // Point and angle are solved together, since an impulse at the anchors also changes the
        // spin.
        b2Vec3 impulse = -m_mass.Solve33(Cdot);
        if (m_limitState == e_equalLimits)
        {
            m_impulse += impulse;
        }
        else if (m_limitState == e_atLowerLimit || m_limitState == e_atUpperLimit)
        {
            const float newImpulse = m_impulse.z + impulse.z;
            // A limit may push the angle back into range but not hold it there. At the lower
            // limit, a total of 0.3 with a correction of -0.5 would become -0.2, so the limit is
            // released.
            const bool pushesIntoLimit = m_limitState == e_atLowerLimit ? newImpulse < 0.0f : newImpulse > 0.0f;
            if (pushesIntoLimit)
            {
                // The limit would pull: release it and solve the point alone.
                const b2Vec2 rhs = -Cdot1 + m_impulse.z * b2Vec2(m_mass.ez.x, m_mass.ez.y);
                // Dropping the angular impulse also changes the anchor velocity; the m_impulse.z
                // term in rhs accounts for that through the matrix's third column.
                const b2Vec2 reduced = m_mass.Solve22(rhs);
                impulse.x = reduced.x;
                impulse.y = reduced.y;
                // Takes back exactly what had been accumulated, so the applied impulses still sum
                // to the stored total of zero.
                impulse.z = -m_impulse.z;
                m_impulse.x += reduced.x;
                m_impulse.y += reduced.y;
                m_impulse.z = 0.0f;
            }
            else
            {
                m_impulse += impulse;
            }
        }

        const b2Vec2 P(impulse.x, impulse.y);
        b2ApplyJointImpulse(*this, m_rA, m_rB, P, impulse.z, vA, wA, vB, wB);
    }
    else
    {
        const b2Vec2 Cdot = vB + b2Cross(wB, m_rB) - vA - b2Cross(wA, m_rA);
        // Solve22 uses just the upper-left 2x2 block, so this works even when the angular row is
        // zero.
        const b2Vec2 impulse = m_mass.Solve22(-Cdot);
        m_impulse.x += impulse.x;
        m_impulse.y += impulse.y;

        b2ApplyJointImpulse(*this, m_rA, m_rB, impulse, 0.0f, vA, wA, vB, wB);
    }

    b2WriteJointVelocities(data, m_indexA, m_indexB, vA, wA, vB, wB);
}

// Corrects positions directly, first the angle and then the point, and returns true once both
// errors are within tolerance.
bool b2RevoluteJoint::SolvePositionConstraints(const b2SolverData& data)
{
    auto [cA, aA, cB, aB] = b2ReadJointPositions(data, m_indexA, m_indexB);

    float angularError = 0.0f;
    float positionError = 0.0f;
    const bool fixedRotation = (m_invIA + m_invIB == 0.0f);
    const float maxAngularCorrection = g_Box2DTunables.maxAngularCorrection();

    if (m_enableLimit && m_limitState != e_inactiveLimit && !fixedRotation)
    {
        const float angle = aB - aA - m_referenceAngle;
        float limitImpulse = 0.0f;
        if (m_limitState == e_equalLimits)
        {
            const float C = b2Clamp(angle - m_lowerAngle, -maxAngularCorrection, maxAngularCorrection);
            limitImpulse = -m_motorMass * C;
            angularError = std::fabs(C);
        }
        else if (m_limitState == e_atLowerLimit)
        {
            float C = angle - m_lowerAngle;
            angularError = -C;
            // The correction aims one slop short of the limit so that contact with it persists.
            // With slop s and an angle 3s below the limit, the error is 3s but the correction is
            // 2s. An angle back inside the range gives zero.
            C = b2Clamp(C + b2AngularSlop, -maxAngularCorrection, 0.0f);
            limitImpulse = -m_motorMass * C;
        }
        else if (m_limitState == e_atUpperLimit)
        {
            float C = angle - m_upperAngle;
            angularError = C;
            C = b2Clamp(C - b2AngularSlop, 0.0f, maxAngularCorrection);
            limitImpulse = -m_motorMass * C;
        }
        aA -= m_invIA * limitImpulse;
        aB += m_invIB * limitImpulse;
    }

    {
        // Rotations are rebuilt from the angles the limit step has just changed, so the point
        // correction also absorbs the shift that step caused.
        const b2Rot qA(aA), qB(aB);
        const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
        const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);

        const b2Vec2 C = cB + rB - cA - rA;
        positionError = C.Length();

        const float mA = m_invMassA, mB = m_invMassB;
        const float iA = m_invIA, iB = m_invIB;

        const b2Mat22 K = b2PointMass(rA, rB, mA, mB, iA, iB);

        // With both inverse masses 1 and zero lever arms, a gap of (0.2, 0) gives an impulse of
        // (-0.1, 0): A moves 0.1 towards B and B 0.1 towards A.
        const b2Vec2 impulse = -K.Solve(C);
        cA -= mA * impulse;
        aA -= iA * b2Cross(rA, impulse);
        cB += mB * impulse;
        aB += iB * b2Cross(rB, impulse);
    }

    b2WriteJointPositions(data, m_indexA, m_indexB, cA, aA, cB, aB);

    // Each error was measured before its own correction, so a pass that moves the bodies a long
    // way still reports false and another is needed to confirm.
    return positionError <= b2LinearSlop && angularError <= b2AngularSlop;
}

void b2RevoluteJoint::EnableMotor(bool flag)
{
    // Sleeping bodies are not solved, so without waking them the new setting would have no effect
    // yet.
    m_bodyA->SetAwake(true);
    m_bodyB->SetAwake(true);
    m_enableMotor = flag;
}

void b2RevoluteJoint::SetMotorSpeed(float speed)
{
    m_bodyA->SetAwake(true);
    m_bodyB->SetAwake(true);
    m_motorSpeed = speed;
}

void b2RevoluteJoint::SetMaxMotorTorque(float torque)
{
    m_bodyA->SetAwake(true);
    m_bodyB->SetAwake(true);
    m_maxMotorTorque = torque;
}

void b2RevoluteJoint::EnableLimit(bool flag)
{
    // An unchanged flag neither wakes the bodies nor discards the accumulated limit impulse.
    if (flag == m_enableLimit)
        return;
    m_bodyA->SetAwake(true);
    m_bodyB->SetAwake(true);
    m_enableLimit = flag;
    // InitVelocityConstraints leaves z alone when the limit is off, so clearing it here keeps an
    // old push out of the next warm start.
    m_impulse.z = 0.0f;
}

// Angles are in radians relative to the reference angle, with lower <= upper expected; they are
// stored as given.
void b2RevoluteJoint::SetLimits(float lower, float upper)
{
    if (lower == m_lowerAngle && upper == m_upperAngle)
        return;
    m_bodyA->SetAwake(true);
    m_bodyB->SetAwake(true);
    m_impulse.z = 0.0f;
    m_lowerAngle = lower;
    m_upperAngle = upper;
}

// Logs the settings as C++ statements. In "%.15lef" the conversion is %.15le and the f is literal,
// so 1.5 prints as the float literal 1.500000000000000e+00f.
void b2RevoluteJoint::Dump()
{
    DumpHead("b2RevoluteJointDef");
    b2Log("  jd.localAnchorA.Set(%.15lef, %.15lef);\n", m_localAnchorA.x, m_localAnchorA.y);
    b2Log("  jd.localAnchorB.Set(%.15lef, %.15lef);\n", m_localAnchorB.x, m_localAnchorB.y);
    b2Log("  jd.referenceAngle = %.15lef;\n", m_referenceAngle);
    b2Log("  jd.enableLimit = bool(%d);\n", m_enableLimit);
    b2Log("  jd.lowerAngle = %.15lef;\n", m_lowerAngle);
    b2Log("  jd.upperAngle = %.15lef;\n", m_upperAngle);
    b2Log("  jd.enableMotor = bool(%d);\n", m_enableMotor);
    b2Log("  jd.motorSpeed = %.15lef;\n", m_motorSpeed);
    b2Log("  jd.maxMotorTorque = %.15lef;\n", m_maxMotorTorque);
    DumpTail();
}
