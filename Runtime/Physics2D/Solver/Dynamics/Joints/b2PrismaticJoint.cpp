/*
 * Solves the sliding constraint in two stages that share the body data captured by the init pass.
 * That pass computes the world axes, lever arms and effective masses, picks the limit state and
 * reapplies last step's impulses, so it has to run before the other two. The velocity pass then
 * handles motor, limit and finally the perpendicular and angle block, each working on velocities
 * the previous one changed. The position pass rebuilds the geometry from current positions and
 * removes the remaining drift, solving an active limit together with the block.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2PrismaticJoint.h"

#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2JointMath.h"

// Rows: the perpendicular offset and the relative angle are held as one 2x2 block; the axial
// motor and limit are scalar rows along the axis.

b2PrismaticJoint::b2PrismaticJoint(const b2PrismaticJointDef* def) : b2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_localXAxisA = def->localAxisA;
    // The axis must have unit length, since translations, speeds and impulses are all measured by
    // projecting onto it.
    m_localXAxisA.Normalize();
    // Crossing 1 with the x axis turns it a quarter turn counterclockwise: (1, 0) gives (0, 1).
    m_localYAxisA = b2Cross(1.0f, m_localXAxisA);
    m_referenceAngle = def->referenceAngle;

    m_impulse.SetZero();
    m_motorImpulse = 0.0f;
    m_limitImpulse = 0.0f;

    m_lowerTranslation = def->lowerTranslation;
    m_upperTranslation = def->upperTranslation;
    m_maxMotorForce = def->maxMotorForce;
    m_motorSpeed = def->motorSpeed;
    m_enableLimit = def->enableLimit;
    m_enableMotor = def->enableMotor;
    m_limitState = e_inactiveLimit;

    m_axis.SetZero();
    m_perp.SetZero();
    m_s1 = m_s2 = m_a1 = m_a2 = 0.0f;
    m_K.SetZero();
    m_axialMass = 0.0f;
}

void b2PrismaticJoint::InitVelocityConstraints(const b2SolverData& data)
{
    b2JointBodies bodies = b2JointBodies::Read(this, data);
    // Has to come before the masses are read below, because it fills the members they are copied
    // from.
    bodies.CaptureInto(this);
    const float mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;

    const b2Rot qA(bodies.aA), qB(bodies.aB);
    const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
    const b2Vec2 d = bodies.cB - bodies.cA + rB - rA;

    m_axis = b2Mul(qA, m_localXAxisA);
    // The axis turns with body A, so A's lever arm reaches from its centre to anchor B (d + rA),
    // not just to its own anchor. B's arm is plain rB.
    m_a1 = b2Cross(d + rA, m_axis);
    m_a2 = b2Cross(rB, m_axis);
    // Holds the inverse effective mass until it is inverted below. Two bodies of inverse mass 1
    // with zero arms give 2, then 0.5. A sum of zero stays zero, so the axial rows then produce no
    // impulse.
    m_axialMass = mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2;
    if (m_axialMass > 0.0f)
        m_axialMass = 1.0f / m_axialMass;

    m_perp = b2Mul(qA, m_localYAxisA);
    m_s1 = b2Cross(d + rA, m_perp);
    m_s2 = b2Cross(rB, m_perp);
    m_K.ex.x = mA + mB + iA * m_s1 * m_s1 + iB * m_s2 * m_s2;
    m_K.ex.y = iA * m_s1 + iB * m_s2;
    m_K.ey.x = m_K.ex.y;
    m_K.ey.y = iA + iB;
    // Neither body turns: the angle row is trivially held.
    if (m_K.ey.y == 0.0f)
        m_K.ey.y = 1.0f;

    if (m_enableLimit)
    {
        const float translation = b2Dot(m_axis, d);
        // Limits closer than two slops count as one fixed position, which also turns the motor off
        // in the velocity pass.
        if (std::fabs(m_upperTranslation - m_lowerTranslation) < 2.0f * b2LinearSlop)
        {
            m_limitState = e_equalLimits;
        }
        else if (translation <= m_lowerTranslation)
        {
            // The stored impulse is kept only while the joint stays at the same limit. One built
            // up at the upper limit has the opposite sign and would push the wrong way when
            // reapplied here.
            if (m_limitState != e_atLowerLimit)
                m_limitImpulse = 0.0f;
            m_limitState = e_atLowerLimit;
        }
        else if (translation >= m_upperTranslation)
        {
            if (m_limitState != e_atUpperLimit)
                m_limitImpulse = 0.0f;
            m_limitState = e_atUpperLimit;
        }
        else
        {
            m_limitState = e_inactiveLimit;
            m_limitImpulse = 0.0f;
        }
    }
    else
    {
        m_limitState = e_inactiveLimit;
        m_limitImpulse = 0.0f;
    }

    if (!m_enableMotor)
        m_motorImpulse = 0.0f;

    if (data.step.warmStarting)
    {
        // Impulses are force times time, so those of the previous step are rescaled when the step
        // length changes.
        m_impulse *= data.step.dtRatio;
        m_motorImpulse *= data.step.dtRatio;
        m_limitImpulse *= data.step.dtRatio;

        const float axial = m_motorImpulse + m_limitImpulse;
        const b2Vec2 P = m_impulse.x * m_perp + axial * m_axis;
        // The angle row's impulse is a pure torque, so it enters both angular sums without a lever
        // arm and does not appear in P.
        const float LA = m_impulse.x * m_s1 + m_impulse.y + axial * m_a1;
        const float LB = m_impulse.x * m_s2 + m_impulse.y + axial * m_a2;
        bodies.vA -= mA * P;
        bodies.wA -= iA * LA;
        bodies.vB += mB * P;
        bodies.wB += iB * LB;
    }
    else
    {
        m_impulse.SetZero();
        m_motorImpulse = 0.0f;
        m_limitImpulse = 0.0f;
    }
    bodies.WriteVelocities(data);
}

void b2PrismaticJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    auto [vA, wA, vB, wB] = b2ReadJointVelocities(data, m_indexA, m_indexB);
    const float mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;

    // The velocities come in as arguments: clang before 16 lets no lambda capture a structured
    // binding.
    auto applyAxial = [this, mA, mB, iA, iB](float impulse, b2Vec2& vA, float& wA, b2Vec2& vB, float& wB) {
        const b2Vec2 P = impulse * m_axis;
        vA -= mA * P;
        wA -= iA * impulse * m_a1;
        vB += mB * P;
        wB += iB * impulse * m_a2;
    };

    if (m_enableMotor && m_limitState != e_equalLimits)
    {
        // Speed of B relative to A along the axis, including the part caused by rotation through
        // the lever arms.
        const float Cdot = b2Dot(m_axis, vB - vA) + m_a2 * wB - m_a1 * wA;
        float impulse = m_axialMass * (m_motorSpeed - Cdot);
        const float oldImpulse = m_motorImpulse;
        const float maxImpulse = data.step.dt * m_maxMotorForce;
        // The running total is clamped, not the increment, so later iterations can take back
        // earlier impulse. With a cap of 2, a total of 1.5 and a wanted 1, the total becomes 2 and
        // only 0.5 is applied.
        m_motorImpulse = b2Clamp(m_motorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_motorImpulse - oldImpulse;
        applyAxial(impulse, vA, wA, vB, wB);
    }

    if (m_enableLimit && m_limitState != e_inactiveLimit)
    {
        const float Cdot = b2Dot(m_axis, vB - vA) + m_a2 * wB - m_a1 * wA;
        // Aims for zero axial speed. The sign clamps below let a limit push only inwards: at the
        // lower limit the total stays at or above zero, so a body already moving away is not held
        // back. Equal limits push both ways.
        float impulse = -m_axialMass * Cdot;
        const float oldImpulse = m_limitImpulse;
        if (m_limitState == e_atLowerLimit)
            m_limitImpulse = b2Max(m_limitImpulse + impulse, 0.0f);
        else if (m_limitState == e_atUpperLimit)
            m_limitImpulse = b2Min(m_limitImpulse + impulse, 0.0f);
        else
            m_limitImpulse += impulse;
        impulse = m_limitImpulse - oldImpulse;
        applyAxial(impulse, vA, wA, vB, wB);
    }

    {
        // Solved last, so the motor and limit impulses just applied are already in these
        // velocities. The two components are the perpendicular speed and the relative spin, and
        // neither total is clamped because both rows are equalities.
        const b2Vec2 Cdot(b2Dot(m_perp, vB - vA) + m_s2 * wB - m_s1 * wA, wB - wA);
        const b2Vec2 df = m_K.Solve(-Cdot);
        m_impulse += df;

        const b2Vec2 P = df.x * m_perp;
        vA -= mA * P;
        wA -= iA * (df.x * m_s1 + df.y);
        vB += mB * P;
        wB += iB * (df.x * m_s2 + df.y);
    }

    b2WriteJointVelocities(data, m_indexA, m_indexB, vA, wA, vB, wB);
}

bool b2PrismaticJoint::SolvePositionConstraints(const b2SolverData& data)
{
    auto [cA, aA, cB, aB] = b2ReadJointPositions(data, m_indexA, m_indexB);
    const float mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;

    // Positions change with each pass, so axes and arms are recomputed into locals. The members
    // from the init pass stay untouched for the reaction getters.
    const b2Rot qA(aA), qB(aB);
    const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
    const b2Vec2 d = cB + rB - cA - rA;

    const b2Vec2 axis = b2Mul(qA, m_localXAxisA);
    const float a1 = b2Cross(d + rA, axis);
    const float a2 = b2Cross(rB, axis);
    const b2Vec2 perp = b2Mul(qA, m_localYAxisA);
    const float s1 = b2Cross(d + rA, perp);
    const float s2 = b2Cross(rB, perp);

    const b2Vec2 C1(b2Dot(perp, d), aB - aA - m_referenceAngle);
    float linearError = std::fabs(C1.x);
    const float angularError = std::fabs(C1.y);

    const float maxCorrection = g_Box2DTunables.maxLinearCorrection();
    bool active = false;
    float C2 = 0.0f;
    if (m_enableLimit)
    {
        const float translation = b2Dot(axis, d);
        if (std::fabs(m_upperTranslation - m_lowerTranslation) < 2.0f * b2LinearSlop)
        {
            // The limits coincide here, so the error is corrected in both directions, by at most
            // maxCorrection per pass.
            C2 = b2Clamp(translation - m_lowerTranslation, -maxCorrection, maxCorrection);
            linearError = b2Max(linearError, std::fabs(translation - m_lowerTranslation));
            active = true;
        }
        else if (translation <= m_lowerTranslation)
        {
            // One slop of violation is left in place, which keeps the limit touching instead of
            // flickering on and off. Three slops below the limit give a C2 of minus two slops,
            // while half a slop below gives zero. The error reported next still counts the full
            // violation.
            C2 = b2Clamp(translation - m_lowerTranslation + b2LinearSlop, -maxCorrection, 0.0f);
            linearError = b2Max(linearError, m_lowerTranslation - translation);
            active = true;
        }
        else if (translation >= m_upperTranslation)
        {
            // Mirror of the lower limit: the error is positive and the slop is subtracted.
            C2 = b2Clamp(translation - m_upperTranslation - b2LinearSlop, 0.0f, maxCorrection);
            linearError = b2Max(linearError, translation - m_upperTranslation);
            active = true;
        }
    }

    const float k11 = mA + mB + iA * s1 * s1 + iB * s2 * s2;
    const float k12 = iA * s1 + iB * s2;
    float k22 = iA + iB;
    // Keeps the matrix invertible when neither body can turn. The angle impulse is later
    // multiplied by zero inverse inertias, so it moves nothing.
    if (k22 == 0.0f)
        k22 = 1.0f;

    b2Vec3 impulse;
    if (active)
    {
        const float k13 = iA * s1 * a1 + iB * s2 * a2;
        const float k23 = iA * a1 + iB * a2;
        const float k33 = mA + mB + iA * a1 * a1 + iB * a2 * a2;
        const b2Mat33 K(b2Vec3(k11, k12, k13), b2Vec3(k12, k22, k23), b2Vec3(k13, k23, k33));
        // The active limit is solved together with the other rows because they share the bodies'
        // rotation. Fixing one row alone would disturb the rest.
        impulse = K.Solve33(-b2Vec3(C1.x, C1.y, C2));
    }
    else
    {
        const b2Mat22 K(b2Vec2(k11, k12), b2Vec2(k12, k22));
        const b2Vec2 impulse1 = K.Solve(-C1);
        impulse.Set(impulse1.x, impulse1.y, 0.0f);
    }

    const b2Vec2 P = impulse.x * perp + impulse.z * axis;
    const float LA = impulse.x * s1 + impulse.y + impulse.z * a1;
    const float LB = impulse.x * s2 + impulse.y + impulse.z * a2;
    cA -= mA * P;
    aA -= iA * LA;
    cB += mB * P;
    aB += iB * LB;

    b2WriteJointPositions(data, m_indexA, m_indexB, cA, aA, cB, aB);

    // Judges the errors measured before this pass's correction, so a pass that has just fixed a
    // large error still returns false.
    return linearError <= b2LinearSlop && angularError <= b2AngularSlop;
}

void b2PrismaticJoint::Dump()
{
    // The format's trailing f is literal text after the exponent form, so 0.5 prints as
    // 5.000000000000000e-01f, a valid float literal. Accumulated impulses and the limit state are
    // not written.
    DumpHead("b2PrismaticJointDef");
    b2Log("  jd.localAnchorA.Set(%.15lef, %.15lef);\n", m_localAnchorA.x, m_localAnchorA.y);
    b2Log("  jd.localAnchorB.Set(%.15lef, %.15lef);\n", m_localAnchorB.x, m_localAnchorB.y);
    b2Log("  jd.localAxisA.Set(%.15lef, %.15lef);\n", m_localXAxisA.x, m_localXAxisA.y);
    b2Log("  jd.referenceAngle = %.15lef;\n", m_referenceAngle);
    b2Log("  jd.enableLimit = bool(%d);\n", m_enableLimit);
    b2Log("  jd.lowerTranslation = %.15lef;\n", m_lowerTranslation);
    b2Log("  jd.upperTranslation = %.15lef;\n", m_upperTranslation);
    b2Log("  jd.enableMotor = bool(%d);\n", m_enableMotor);
    b2Log("  jd.motorSpeed = %.15lef;\n", m_motorSpeed);
    b2Log("  jd.maxMotorForce = %.15lef;\n", m_maxMotorForce);
    DumpTail();
}
