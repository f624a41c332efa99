#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2GearJointDef : public b2JointDef
{
    b2GearJointDef() { type = e_gearJoint; }

    // Each a revolute or a prismatic joint; body A is joint1's body B, body B joint2's body B.
    b2Joint* joint1 = nullptr;
    b2Joint* joint2 = nullptr;
    float ratio = 1.0f;
};

// Couples the coordinates (angle or translation) of two revolute or prismatic joints:
// coordinate1 + ratio x coordinate2 stays constant. The joints must outlive the gear.
class b2GearJoint : public b2Joint
{
public:
    explicit b2GearJoint(const b2GearJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetWorldPoint(m_localAnchorA); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    b2Vec2 GetReactionForce(float inv_dt) const override { return (inv_dt * m_impulse) * m_JvAC; }
    float GetReactionTorque(float inv_dt) const override { return inv_dt * m_impulse * m_JwA; }
    void Dump() override;

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Joint* m_joint1;
    b2Joint* m_joint2;
    b2JointType m_typeA;
    b2JointType m_typeB;
    // Body A, body B, and the bodies C and D the two joints connect them to.
    b2Body* m_bodyC;
    b2Body* m_bodyD;
    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    b2Vec2 m_localAnchorC;
    b2Vec2 m_localAnchorD;
    b2Vec2 m_localAxisC;
    b2Vec2 m_localAxisD;
    float m_referenceAngleA;
    float m_referenceAngleB;
    float m_constant;
    float m_ratio;
    float m_impulse;

    // Solver scratch.
    int32_t m_indexA, m_indexB, m_indexC, m_indexD;
    b2Vec2 m_lcA, m_lcB, m_lcC, m_lcD;
    float m_mA, m_mB, m_mC, m_mD;
    float m_iA, m_iB, m_iC, m_iD;
    b2Vec2 m_JvAC, m_JvBD;
    float m_JwA, m_JwB, m_JwC, m_JwD;
    float m_mass;
};
