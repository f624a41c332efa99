#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2MouseJointDef : public b2JointDef
{
    b2MouseJointDef() { type = e_mouseJoint; }

    // The world point body B's grabbed point is pulled to; body B's point is the target at
    // creation.
    b2Vec2 target = b2Vec2(0.0f, 0.0f);
    float maxForce = 0.0f;
    float frequencyHz = 5.0f;
    float dampingRatio = 0.7f;
};

// Pulls a point of body B towards a world target with a soft spring of bounded force. Body A
// takes no part.
class b2MouseJoint : public b2Joint
{
public:
    explicit b2MouseJoint(const b2MouseJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_targetA; }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    b2Vec2 GetReactionForce(float inv_dt) const override { return inv_dt * m_impulse; }
    float GetReactionTorque(float) const override { return 0.0f; }
    void Dump() override;
    void ShiftOrigin(const b2Vec2& newOrigin) override { m_targetA -= newOrigin; }

    void SetTarget(const b2Vec2& target);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData&) override { return true; }

    b2Vec2 m_localAnchorB;
    b2Vec2 m_targetA;
    float m_frequencyHz;
    float m_dampingRatio;
    float m_beta;
    b2Vec2 m_impulse;
    float m_maxForce;
    float m_gamma;

    // Solver scratch.
    int32_t m_indexB;
    b2Vec2 m_rB;
    b2Vec2 m_localCenterB;
    float m_invMassB;
    float m_invIB;
    b2Mat22 m_mass;
    b2Vec2 m_C;
};
