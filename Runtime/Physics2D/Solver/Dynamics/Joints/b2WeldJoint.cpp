/*
 * Holds two bodies together at a point and at a relative angle, where the angle can be either
 * rigid or a damped spring. InitVelocityConstraints picks the mode and stores the matching inverse
 * mass, softness and bias; the velocity iterations branch on the same frequency, so it must not
 * change between those calls. SolvePositionConstraints repairs drift with freshly computed masses
 * and leaves a springy angle alone.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2WeldJoint.h"

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2JointMath.h"

b2WeldJoint::b2WeldJoint(const b2WeldJointDef* def) : b2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_referenceAngle = def->referenceAngle;
    m_frequencyHz = def->frequencyHz;
    m_dampingRatio = def->dampingRatio;
    m_impulse.SetZero();
    m_bias = 0.0f;
    m_gamma = 0.0f;

    m_rA.SetZero();
    m_rB.SetZero();
    m_mass.SetZero();
}

void b2WeldJoint::InitVelocityConstraints(const b2SolverData& data)
{
    b2JointBodies bodies = b2JointBodies::Read(this, data);
    bodies.CaptureInto(this);

    const b2Rot qA(bodies.aA), qB(bodies.aB);
    m_rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = b2Mul(qB, m_localAnchorB - m_localCenterB);

    const float mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;
    const b2Mat33 K = b2PointAngleMass(m_rA, m_rB, mA, mB, iA, iB);

    if (m_frequencyHz > 0.0f)
    {
        // Rigid point, soft angle.
        K.GetInverse22(&m_mass);
        // The angle is handled apart from the point here, so its mass comes from the two inverse
        // inertias alone.
        float invM = iA + iB;
        const float m = invM > 0.0f ? 1.0f / invM : 0.0f;
        const float C = bodies.aB - bodies.aA - m_referenceAngle;
        b2SoftConstraint(m, m_frequencyHz, m_dampingRatio, data.step.dt, C, &m_gamma, &m_bias);
        // Softness is added to the inverse mass, so the joint resists less: 2 plus a gamma of 0.5
        // gives 0.4 instead of 0.5.
        invM += m_gamma;
        m_mass.ez.z = invM != 0.0f ? 1.0f / invM : 0.0f;
    }
    else if (K.ez.z == 0.0f)
    {
        // Both bodies without rotational inertia: only the point can be held.
        K.GetInverse22(&m_mass);
        m_gamma = 0.0f;
        m_bias = 0.0f;
    }
    else
    {
        // With a rigid angle, point and angle are inverted as one matrix, so each iteration solves
        // both together.
        K.GetSymInverse33(&m_mass);
        m_gamma = 0.0f;
        m_bias = 0.0f;
    }

    if (data.step.warmStarting)
    {
        // Rescales last step's impulse for a changed step length; without this a shorter step
        // would start with too strong a push.
        m_impulse *= data.step.dtRatio;
        const b2Vec2 P(m_impulse.x, m_impulse.y);
        bodies.ApplyImpulse(m_rA, m_rB, P, m_impulse.z);
    }
    else
    {
        m_impulse.SetZero();
    }
    bodies.WriteVelocities(data);
}

void b2WeldJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    auto [vA, wA, vB, wB] = b2ReadJointVelocities(data, m_indexA, m_indexB);
    const float iA = m_invIA, iB = m_invIB;

    if (m_frequencyHz > 0.0f)
    {
        const float Cdot2 = wB - wA;
        // The bias drives the angle back to its reference, and the gamma term yields as impulse
        // builds up. With mass 0.4, Cdot2 1, bias 0.5, gamma 0.5 and accumulated impulse 1, the
        // result is -0.4 x 2 = -0.8.
        const float impulse2 = -m_mass.ez.z * (Cdot2 + m_bias + m_gamma * m_impulse.z);
        m_impulse.z += impulse2;
        wA -= iA * impulse2;
        wB += iB * impulse2;

        // Computed after the spring has changed wA and wB, so the rigid point also cancels the
        // anchor motion the spring just caused.
        const b2Vec2 Cdot1 = vB + b2Cross(wB, m_rB) - vA - b2Cross(wA, m_rA);
        const b2Vec2 impulse1 = -b2Mul22(m_mass, Cdot1);
        m_impulse.x += impulse1.x;
        m_impulse.y += impulse1.y;

        b2ApplyJointImpulse(*this, m_rA, m_rB, impulse1, 0.0f, vA, wA, vB, wB);
    }
    else
    {
        const b2Vec2 Cdot1 = vB + b2Cross(wB, m_rB) - vA - b2Cross(wA, m_rA);
        const float Cdot2 = wB - wA;
        const b2Vec3 impulse = -b2Mul(m_mass, b2Vec3(Cdot1.x, Cdot1.y, Cdot2));
        // No clamp is needed: a weld may push and pull in every direction.
        m_impulse += impulse;

        const b2Vec2 P(impulse.x, impulse.y);
        b2ApplyJointImpulse(*this, m_rA, m_rB, P, impulse.z, vA, wA, vB, wB);
    }

    b2WriteJointVelocities(data, m_indexA, m_indexB, vA, wA, vB, wB);
}

bool b2WeldJoint::SolvePositionConstraints(const b2SolverData& data)
{
    auto [cA, aA, cB, aB] = b2ReadJointPositions(data, m_indexA, m_indexB);

    const b2Rot qA(aA), qB(aB);
    const float mA = m_invMassA, mB = m_invMassB, iA = m_invIA, iB = m_invIB;
    const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
    const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
    // Rebuilt from the current angles, since m_mass belongs to the pose at the start of the step
    // and may contain the spring's softness.
    const b2Mat33 K = b2PointAngleMass(rA, rB, mA, mB, iA, iB);

    const b2Vec2 C1 = cB + rB - cA - rA;
    const float positionError = C1.Length();
    float angularError = 0.0f;

    b2Vec3 impulse(0.0f, 0.0f, 0.0f);
    if (m_frequencyHz > 0.0f || K.ez.z == 0.0f)
    {
        // The spring alone decides the angle.
        const b2Vec2 P = -K.Solve22(C1);
        // Zero angular impulse and an untouched angularError mean that the point alone decides the
        // return value in this mode.
        impulse.Set(P.x, P.y, 0.0f);
    }
    else
    {
        const float C2 = aB - aA - m_referenceAngle;
        angularError = std::fabs(C2);
        impulse = -K.Solve33(b2Vec3(C1.x, C1.y, C2));
    }

    const b2Vec2 P(impulse.x, impulse.y);
    cA -= mA * P;
    // A's angle gets the turning effect of the point impulse at its arm plus the direct angular
    // part; B gets the same with opposite sign.
    aA -= iA * (b2Cross(rA, P) + impulse.z);
    cB += mB * P;
    aB += iB * (b2Cross(rB, P) + impulse.z);

    b2WriteJointPositions(data, m_indexA, m_indexB, cA, aA, cB, aB);

    return positionError <= b2LinearSlop && angularError <= b2AngularSlop;
}

// Writes the weld's settings as statements on a definition; accumulated impulses are not part of
// them.
void b2WeldJoint::Dump()
{
    DumpHead("b2WeldJointDef");
    b2Log("  jd.localAnchorA.Set(%.15lef, %.15lef);\n", m_localAnchorA.x, m_localAnchorA.y);
    b2Log("  jd.localAnchorB.Set(%.15lef, %.15lef);\n", m_localAnchorB.x, m_localAnchorB.y);
    b2Log("  jd.referenceAngle = %.15lef;\n", m_referenceAngle);
    b2Log("  jd.frequencyHz = %.15lef;\n", m_frequencyHz);
    b2Log("  jd.dampingRatio = %.15lef;\n", m_dampingRatio);
    DumpTail();
}
