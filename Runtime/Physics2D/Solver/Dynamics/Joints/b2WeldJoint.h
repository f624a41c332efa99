/*
 * Declares a joint that fixes one body to another, and its definition. A single three-part impulse
 * serves the point and the angle, and the softness values let the same angular row act as a
 * spring.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2WeldJointDef : public b2JointDef
{
    b2WeldJointDef() { type = e_weldJoint; }

    b2Vec2 localAnchorA = b2Vec2(0.0f, 0.0f);
    b2Vec2 localAnchorB = b2Vec2(0.0f, 0.0f);
    float referenceAngle = 0.0f;
    // Above 0 the angle is a damped spring; the point stays rigid.
    float frequencyHz = 0.0f;
    // Has an effect when frequencyHz is above 0; 1 is critical damping.
    float dampingRatio = 0.0f;
};

// Glues two bodies at a point and an angle.
class b2WeldJoint : public b2Joint, public b2JointSolverBodies
{
public:
    explicit b2WeldJoint(const b2WeldJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetWorldPoint(m_localAnchorA); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    b2Vec2 GetReactionForce(float inv_dt) const override { return inv_dt * b2Vec2(m_impulse.x, m_impulse.y); }
    float GetReactionTorque(float inv_dt) const override { return inv_dt * m_impulse.z; }
    void Dump() override;

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    float m_frequencyHz;
    float m_dampingRatio;
    // Velocity the spring asks for to reduce its angle error; zero when the angle is rigid.
    float m_bias;
    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    float m_referenceAngle;
    float m_gamma;
    // x and y act at the point, z on the angle.
    b2Vec3 m_impulse;

    // Solver scratch.
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    // Already inverted, so iterations multiply by it instead of solving.
    b2Mat33 m_mass;
};
