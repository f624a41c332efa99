#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2MotorJointDef : public b2JointDef
{
    b2MotorJointDef() { type = e_motorJoint; }

    // Body B's target position in body A's frame, and its target angle relative to A.
    b2Vec2 linearOffset = b2Vec2(0.0f, 0.0f);
    float angularOffset = 0.0f;
    float maxForce = 1.0f;
    float maxTorque = 1.0f;
    // The share of the position error corrected per step, 0 to 1.
    float correctionFactor = 0.3f;
};

// Drives body B towards an offset from body A within a force and a torque.
class b2MotorJoint : public b2Joint, public b2JointSolverBodies
{
public:
    explicit b2MotorJoint(const b2MotorJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetPosition(); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetPosition(); }
    b2Vec2 GetReactionForce(float inv_dt) const override { return inv_dt * m_linearImpulse; }
    float GetReactionTorque(float inv_dt) const override { return inv_dt * m_angularImpulse; }
    void Dump() override;

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData&) override { return true; }

    b2Vec2 m_linearOffset;
    float m_angularOffset;
    b2Vec2 m_linearImpulse;
    float m_angularImpulse;
    float m_maxForce;
    float m_maxTorque;
    float m_correctionFactor;

    // Solver scratch.
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    b2Vec2 m_linearError;
    float m_angularError;
    b2Mat22 m_linearMass;
    float m_angularMass;
};
