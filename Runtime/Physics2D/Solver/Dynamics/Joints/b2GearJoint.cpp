/*
 * Ties the coordinates of two existing joints together so that the first plus ratio times the
 * second keeps its starting value. GearSide hides whether a joint is revolute or prismatic: it
 * yields a coordinate and the Jacobian for the two bodies concerned. InitVelocityConstraints
 * freezes those Jacobians for the velocity iterations, while the position pass evaluates them
 * afresh. One scalar impulse acts on all four bodies, A and C through the first joint, B and D
 * through the second.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2GearJoint.h"

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2PrismaticJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RevoluteJoint.h"

namespace
{
// One side of the gear: body X moves relative to body Y through a revolute joint (its angle) or
// a prismatic joint (its translation along Y's axis).
struct GearSide
{
    // Selects the branch in Evaluate; localAxisY matters only when this is false.
    bool revolute;
    b2Vec2 localAnchorX, localAnchorY, localAxisY;
    float referenceAngle;
    b2Vec2 lcX, lcY;

    // The coordinate and its Jacobian for X's and Y's velocities.
    float Evaluate(const b2Vec2& cX, float aX, const b2Vec2& cY, float aY, b2Vec2* JvX, float* JwX, float* JwY) const
    {
        if (revolute)
        {
            // An angle does not depend on where the bodies are, so the linear row is zero.
            JvX->SetZero();
            *JwX = 1.0f;
            *JwY = -1.0f;
            // Not wrapped, so full turns count and the gear keeps its ratio over many revolutions.
            return aX - aY - referenceAngle;
        }
        const b2Rot qX(aX), qY(aY);
        // The axis is fixed in Y's frame and must be rotated into the world before use.
        const b2Vec2 u = b2Mul(qY, localAxisY);
        const b2Vec2 rY = b2Mul(qY, localAnchorY - lcY);
        const b2Vec2 rX = b2Mul(qX, localAnchorX - lcX);
        const b2Vec2 pY = cY + rY;
        const b2Vec2 pX = cX + rX;
        *JvX = u;
        *JwX = b2Cross(rX, u);
        // The axis turns with Y: d/dt dot(pX - pY, u) picks up Y's spin on both terms.
        *JwY = b2Cross(u, pX - pY) - b2Cross(rY, u);
        // Only the offset along the axis counts: with u = (1, 0) and pX - pY = (3, 4) the
        // coordinate is 3.
        return b2Dot(pX - pY, u);
    }
};

// X is the joint's body B and Y its body A, which is why the anchors are copied crosswise.
GearSide MakeGearSide(const b2Joint* joint)
{
    GearSide side;
    if (joint->GetType() == e_revoluteJoint)
    {
        const b2RevoluteJoint* revolute = static_cast<const b2RevoluteJoint*>(joint);
        side.revolute = true;
        side.localAnchorX = revolute->m_localAnchorB;
        side.localAnchorY = revolute->m_localAnchorA;
        side.localAxisY.SetZero();
        side.referenceAngle = revolute->m_referenceAngle;
    }
    else
    {
        // Anything that is not revolute is taken to be prismatic, so the caller must pass one of
        // the two.
        const b2PrismaticJoint* prismatic = static_cast<const b2PrismaticJoint*>(joint);
        side.revolute = false;
        side.localAnchorX = prismatic->m_localAnchorB;
        side.localAnchorY = prismatic->m_localAnchorA;
        side.localAxisY = prismatic->m_localXAxisA;
        side.referenceAngle = prismatic->m_referenceAngle;
    }
    // Local centres are read from the bodies on each call, so a rebuilt side follows a change in
    // mass data.
    side.lcX = joint->GetBodyB()->m_sweep.localCenter;
    side.lcY = joint->GetBodyA()->m_sweep.localCenter;
    return side;
}
} // namespace

b2GearJoint::b2GearJoint(const b2GearJointDef* def) : b2Joint(def)
{
    m_joint1 = def->joint1;
    m_joint2 = def->joint2;
    m_typeA = m_joint1->GetType();
    m_typeB = m_joint2->GetType();

    // The gear acts on the joints' second bodies.
    m_bodyC = m_joint1->GetBodyA();
    // Replaces the bodies the base constructor took from the definition; the gear's own bodyA and
    // bodyB are not used.
    m_bodyA = m_joint1->GetBodyB();
    m_bodyD = m_joint2->GetBodyA();
    m_bodyB = m_joint2->GetBodyB();

    const GearSide side1 = MakeGearSide(m_joint1);
    const GearSide side2 = MakeGearSide(m_joint2);
    m_localAnchorA = side1.localAnchorX;
    m_localAnchorC = side1.localAnchorY;
    m_localAxisC = side1.localAxisY;
    m_referenceAngleA = side1.referenceAngle;
    m_localAnchorB = side2.localAnchorX;
    m_localAnchorD = side2.localAnchorY;
    m_localAxisD = side2.localAxisY;
    m_referenceAngleB = side2.referenceAngle;

    // Evaluate demands these outputs, but only the coordinates are needed here.
    b2Vec2 Jv;
    float JwX, JwY;
    const float coordinateA = side1.Evaluate(m_bodyA->m_sweep.c, m_bodyA->m_sweep.a, m_bodyC->m_sweep.c,
        m_bodyC->m_sweep.a, &Jv, &JwX, &JwY);
    const float coordinateB = side2.Evaluate(m_bodyB->m_sweep.c, m_bodyB->m_sweep.a, m_bodyD->m_sweep.c,
        m_bodyD->m_sweep.a, &Jv, &JwX, &JwY);
    m_ratio = def->ratio;
    // The current pose defines the target. An angle of 0.5 and a translation of 2 with ratio 3
    // give 6.5.
    m_constant = coordinateA + m_ratio * coordinateB;
    m_impulse = 0.0f;

    m_indexA = m_indexB = m_indexC = m_indexD = 0;
    m_lcA.SetZero();
    m_lcB.SetZero();
    m_lcC.SetZero();
    m_lcD.SetZero();
    m_mA = m_mB = m_mC = m_mD = 0.0f;
    m_iA = m_iB = m_iC = m_iD = 0.0f;
    m_JvAC.SetZero();
    m_JvBD.SetZero();
    m_JwA = m_JwB = m_JwC = m_JwD = 0.0f;
    m_mass = 0.0f;
}

void b2GearJoint::InitVelocityConstraints(const b2SolverData& data)
{
    // Island indices are fetched each step, because they address this step's position and velocity
    // arrays.
    m_indexA = m_bodyA->m_islandIndex;
    m_indexB = m_bodyB->m_islandIndex;
    m_indexC = m_bodyC->m_islandIndex;
    m_indexD = m_bodyD->m_islandIndex;
    m_lcA = m_bodyA->m_sweep.localCenter;
    m_lcB = m_bodyB->m_sweep.localCenter;
    m_lcC = m_bodyC->m_sweep.localCenter;
    m_lcD = m_bodyD->m_sweep.localCenter;
    m_mA = m_bodyA->m_invMass;
    m_mB = m_bodyB->m_invMass;
    m_mC = m_bodyC->m_invMass;
    m_mD = m_bodyD->m_invMass;
    m_iA = m_bodyA->m_invI;
    m_iB = m_bodyB->m_invI;
    m_iC = m_bodyC->m_invI;
    m_iD = m_bodyD->m_invI;

    const GearSide side1 = MakeGearSide(m_joint1);
    const GearSide side2 = MakeGearSide(m_joint2);
    const b2Position& pA = data.positions[m_indexA];
    const b2Position& pB = data.positions[m_indexB];
    const b2Position& pC = data.positions[m_indexC];
    const b2Position& pD = data.positions[m_indexD];
    // The returned coordinates are ignored; the velocity solve needs only the Jacobians.
    side1.Evaluate(pA.c, pA.a, pC.c, pC.a, &m_JvAC, &m_JwA, &m_JwC);
    side2.Evaluate(pB.c, pB.a, pD.c, pD.a, &m_JvBD, &m_JwB, &m_JwD);

    // Body C moves against A's linear row, D against B's.
    const float ratio2 = m_ratio * m_ratio;
    // The inverse effective mass of all four bodies. With two revolute joints, inverse inertias of
    // 1 and ratio 2, it is 2 + 4 * 2 = 10, so m_mass becomes 0.1.
    m_mass = (m_mA + m_mC) * b2Dot(m_JvAC, m_JvAC) + m_iA * m_JwA * m_JwA + m_iC * m_JwC * m_JwC +
        ratio2 * ((m_mB + m_mD) * b2Dot(m_JvBD, m_JvBD) + m_iB * m_JwB * m_JwB + m_iD * m_JwD * m_JwD);
    // Stays 0 if nothing can move, which makes every later impulse 0.
    m_mass = m_mass > 0.0f ? 1.0f / m_mass : 0.0f;

    if (!data.step.warmStarting)
        m_impulse = 0.0f;
    else
        m_impulse *= data.step.dtRatio;

    // References, not copies: if C and D are the same body, both updates land in one entry and
    // neither is lost.
    b2Velocity& vA = data.velocities[m_indexA];
    b2Velocity& vB = data.velocities[m_indexB];
    b2Velocity& vC = data.velocities[m_indexC];
    b2Velocity& vD = data.velocities[m_indexD];
    vA.v += (m_mA * m_impulse) * m_JvAC;
    vA.w += m_iA * m_impulse * m_JwA;
    vB.v += (m_mB * m_ratio * m_impulse) * m_JvBD;
    vB.w += m_iB * m_ratio * m_impulse * m_JwB;
    // C's linear row is the negative of A's, hence the minus; m_JwC already carries its own sign,
    // so the spin is added.
    vC.v -= (m_mC * m_impulse) * m_JvAC;
    vC.w += m_iC * m_impulse * m_JwC;
    vD.v -= (m_mD * m_ratio * m_impulse) * m_JvBD;
    vD.w += m_iD * m_ratio * m_impulse * m_JwD;
}

void b2GearJoint::SolveVelocityConstraints(const b2SolverData& data)
{
    b2Velocity& vA = data.velocities[m_indexA];
    b2Velocity& vB = data.velocities[m_indexB];
    b2Velocity& vC = data.velocities[m_indexC];
    b2Velocity& vD = data.velocities[m_indexD];

    // The rate of change of coordinate1 + ratio * coordinate2, which should be 0.
    const float Cdot = b2Dot(m_JvAC, vA.v - vC.v) + m_JwA * vA.w + m_JwC * vC.w +
        m_ratio * (b2Dot(m_JvBD, vB.v - vD.v) + m_JwB * vB.w + m_JwD * vD.w);
    // Continuing the example with m_mass 0.1: if only A spins, at 1, Cdot is 1 and the impulse
    // -0.1. A drops to 0.9, C gains 0.1, B gets -0.2 and D 0.2, and Cdot is then 0.9 - 0.1 + 2 *
    // (-0.4) = 0.
    const float impulse = -m_mass * Cdot;
    m_impulse += impulse;

    vA.v += (m_mA * impulse) * m_JvAC;
    vA.w += m_iA * impulse * m_JwA;
    vB.v += (m_mB * m_ratio * impulse) * m_JvBD;
    vB.w += m_iB * m_ratio * impulse * m_JwB;
    vC.v -= (m_mC * impulse) * m_JvAC;
    vC.w += m_iC * impulse * m_JwC;
    vD.v -= (m_mD * m_ratio * impulse) * m_JvBD;
    vD.w += m_iD * m_ratio * impulse * m_JwD;
}

bool b2GearJoint::SolvePositionConstraints(const b2SolverData& data)
{
    b2Position& pA = data.positions[m_indexA];
    b2Position& pB = data.positions[m_indexB];
    b2Position& pC = data.positions[m_indexC];
    b2Position& pD = data.positions[m_indexD];

    // Sides, Jacobians and mass are all rebuilt, since the m_ versions describe the pose at the
    // start of the step.
    const GearSide side1 = MakeGearSide(m_joint1);
    const GearSide side2 = MakeGearSide(m_joint2);
    b2Vec2 JvAC, JvBD;
    float JwA, JwB, JwC, JwD;
    const float coordinateA = side1.Evaluate(pA.c, pA.a, pC.c, pC.a, &JvAC, &JwA, &JwC);
    const float coordinateB = side2.Evaluate(pB.c, pB.a, pD.c, pD.a, &JvBD, &JwB, &JwD);

    const float ratio2 = m_ratio * m_ratio;
    const float mass = (m_mA + m_mC) * b2Dot(JvAC, JvAC) + m_iA * JwA * JwA + m_iC * JwC * JwC +
        ratio2 * ((m_mB + m_mD) * b2Dot(JvBD, JvBD) + m_iB * JwB * JwB + m_iD * JwD * JwD);
    const float C = coordinateA + m_ratio * coordinateB - m_constant;
    // The whole error is corrected at once, with no limit per pass; immovable bodies give 0
    // instead of a division by zero.
    const float impulse = mass > 0.0f ? -C / mass : 0.0f;

    pA.c += (m_mA * impulse) * JvAC;
    pA.a += m_iA * impulse * JwA;
    pB.c += (m_mB * m_ratio * impulse) * JvBD;
    pB.a += m_iB * m_ratio * impulse * JwB;
    pC.c -= (m_mC * impulse) * JvAC;
    pC.a += m_iC * impulse * JwC;
    pD.c -= (m_mD * m_ratio * impulse) * JvBD;
    pD.a += m_iD * m_ratio * impulse * JwD;

    // The gear never holds up the position iterations.
    return true;
}

void b2GearJoint::Dump()
{
    DumpHead("b2GearJointDef");
    // Refers to entries of the joints array by m_index, so both joints must be numbered and
    // printed before the gear.
    b2Log("  jd.joint1 = joints[%d];\n", m_joint1->m_index);
    b2Log("  jd.joint2 = joints[%d];\n", m_joint2->m_index);
    b2Log("  jd.ratio = %.15lef;\n", m_ratio);
    DumpTail();
}
