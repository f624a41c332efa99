#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2WheelJointDef : public b2JointDef
{
    b2WheelJointDef() { type = e_wheelJoint; }

    // The anchor and axis in world space, turned into the bodies' frames.
    void Initialize(b2Body* bodyA, b2Body* bodyB, const b2Vec2& anchor, const b2Vec2& axis);

    b2Vec2 localAnchorA = b2Vec2(0.0f, 0.0f);
    b2Vec2 localAnchorB = b2Vec2(0.0f, 0.0f);
    b2Vec2 localAxisA = b2Vec2(1.0f, 0.0f);
    bool enableMotor = false;
    float maxMotorTorque = 0.0f;
    float motorSpeed = 0.0f;
    float frequencyHz = 2.0f;
    float dampingRatio = 0.7f;
};

// Keeps body B's anchor on a line through body A's anchor along the axis, with an optional
// spring along the axis and a motor on the rotation. Without spring or motor it freezes the
// position across the axis, and then starts each step with no accumulated impulse.
class b2WheelJoint : public b2Joint, public b2JointSolverBodies
{
public:
    explicit b2WheelJoint(const b2WheelJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetWorldPoint(m_localAnchorA); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    b2Vec2 GetReactionForce(float inv_dt) const override
    {
        return inv_dt * (m_impulse * m_ay + m_springImpulse * m_ax);
    }
    float GetReactionTorque(float inv_dt) const override { return inv_dt * m_motorImpulse; }
    void Dump() override;

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    float m_frequencyHz;
    float m_dampingRatio;
    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    b2Vec2 m_localXAxisA;
    b2Vec2 m_localYAxisA;
    float m_impulse;
    float m_motorImpulse;
    float m_springImpulse;
    float m_maxMotorTorque;
    float m_motorSpeed;
    bool m_enableMotor;

    // Solver scratch.
    b2Vec2 m_ax, m_ay;
    float m_sAx, m_sBx;
    float m_sAy, m_sBy;
    float m_mass;
    float m_motorMass;
    float m_springMass;
    float m_bias;
    float m_gamma;
};
