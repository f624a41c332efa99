/*
 * Declares a joint that ties two bodies to fixed world points with a shared rope, plus the
 * definition it is built from. The definition holds the setup values, while the joint adds the
 * accumulated impulse and the data its three solver methods share within a step.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2PulleyJointDef : public b2JointDef
{
    b2PulleyJointDef()
    {
        type = e_pulleyJoint;
        collideConnected = true;
    }

    b2Vec2 groundAnchorA = b2Vec2(-1.0f, 1.0f);
    b2Vec2 groundAnchorB = b2Vec2(1.0f, 1.0f);
    b2Vec2 localAnchorA = b2Vec2(-1.0f, 0.0f);
    b2Vec2 localAnchorB = b2Vec2(1.0f, 0.0f);
    float lengthA = 0.0f;
    float lengthB = 0.0f;
    // With ratio 2, shortening side B by 0.5 lets side A grow by 1.
    float ratio = 1.0f;
};

// Two bodies hanging from fixed ground points on one rope: lengthA + ratio x lengthB stays
// constant.
class b2PulleyJoint : public b2Joint, public b2JointSolverBodies
{
public:
    explicit b2PulleyJoint(const b2PulleyJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetWorldPoint(m_localAnchorA); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    // Impulse is force times time, so with inv_dt 60 an impulse of 0.5 reports a force of 30 along
    // m_uB.
    b2Vec2 GetReactionForce(float inv_dt) const override { return (inv_dt * m_impulse) * m_uB; }
    float GetReactionTorque(float) const override { return 0.0f; }
    void Dump() override;
    void ShiftOrigin(const b2Vec2& newOrigin) override
    {
        // Ground anchors are world points and must move with the origin: (10, 5) becomes (2, 5)
        // for newOrigin (8, 0). Local anchors are relative to their bodies and stay.
        m_groundAnchorA -= newOrigin;
        m_groundAnchorB -= newOrigin;
    }

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Vec2 m_groundAnchorA;
    b2Vec2 m_groundAnchorB;
    float m_lengthA;
    float m_lengthB;
    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    float m_constant;
    float m_ratio;
    float m_impulse;

    // Solver scratch.
    b2Vec2 m_uA;
    b2Vec2 m_uB;
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    float m_mass;
};
