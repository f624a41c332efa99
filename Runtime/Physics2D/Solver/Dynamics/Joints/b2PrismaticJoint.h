/*
 * Declares the settings and the solver state of a sliding joint. The constructor copies the
 * definition into the joint, after which the init pass fills the scratch fields that the velocity
 * pass and the reaction getters read.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2PrismaticJointDef : public b2JointDef
{
    b2PrismaticJointDef() { type = e_prismaticJoint; }

    b2Vec2 localAnchorA = b2Vec2(0.0f, 0.0f);
    b2Vec2 localAnchorB = b2Vec2(0.0f, 0.0f);
    // Only the direction matters, as the joint normalizes its copy.
    b2Vec2 localAxisA = b2Vec2(1.0f, 0.0f);
    float referenceAngle = 0.0f;
    bool enableLimit = false;
    // Translation is measured along the axis from anchor A to anchor B, so it is zero where the
    // anchors coincide.
    float lowerTranslation = 0.0f;
    float upperTranslation = 0.0f;
    bool enableMotor = false;
    // At the default of zero an enabled motor applies no impulse.
    float maxMotorForce = 0.0f;
    // Positive values drive B along the axis relative to A.
    float motorSpeed = 0.0f;
};

// Lets body B slide along an axis fixed in body A without turning relative to it, with an
// optional translation limit and motor.
class b2PrismaticJoint : public b2Joint, public b2JointSolverBodies
{
public:
    explicit b2PrismaticJoint(const b2PrismaticJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetWorldPoint(m_localAnchorA); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    b2Vec2 GetReactionForce(float inv_dt) const override
    {
        return inv_dt * (m_impulse.x * m_perp + (m_motorImpulse + m_limitImpulse) * m_axis);
    }
    float GetReactionTorque(float inv_dt) const override { return inv_dt * m_impulse.y; }
    void Dump() override;

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    b2Vec2 m_localXAxisA;
    b2Vec2 m_localYAxisA;
    float m_referenceAngle;
    b2Vec2 m_impulse; // perpendicular and angular rows
    float m_motorImpulse;
    float m_limitImpulse;
    float m_lowerTranslation;
    float m_upperTranslation;
    float m_maxMotorForce;
    float m_motorSpeed;
    bool m_enableLimit;
    bool m_enableMotor;
    // Kept between steps so the init pass can notice a change of limit and drop the old impulse.
    b2LimitState m_limitState;

    // Solver scratch.
    b2Vec2 m_axis, m_perp;
    // Lever arms of bodies A (1) and B (2) about m_perp; the a pair below is the same about
    // m_axis.
    float m_s1, m_s2;
    float m_a1, m_a2;
    b2Mat22 m_K;
    float m_axialMass;
};
