/*
 * Declares a hinge between two bodies and its definition. The accessors turn accumulated impulses
 * into forces and torques, the setters change limit and motor between steps, and the three
 * overridden solver methods share the scratch fields at the end of the class.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2RevoluteJointDef : public b2JointDef
{
    b2RevoluteJointDef() { type = e_revoluteJoint; }

    b2Vec2 localAnchorA = b2Vec2(0.0f, 0.0f);
    b2Vec2 localAnchorB = b2Vec2(0.0f, 0.0f);
    // Angle of B minus angle of A that counts as joint angle zero; the limits are measured from
    // it.
    float referenceAngle = 0.0f;
    bool enableLimit = false;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    bool enableMotor = false;
    float motorSpeed = 0.0f;
    float maxMotorTorque = 0.0f;
};

// Pins a point of body B to a point of body A, with an optional angle limit and motor.
class b2RevoluteJoint : public b2Joint, public b2JointSolverBodies
{
public:
    explicit b2RevoluteJoint(const b2RevoluteJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetWorldPoint(m_localAnchorA); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    b2Vec2 GetReactionForce(float inv_dt) const override { return inv_dt * b2Vec2(m_impulse.x, m_impulse.y); }
    // Covers the limit alone; the motor's share comes from GetMotorTorque.
    float GetReactionTorque(float inv_dt) const override { return inv_dt * m_impulse.z; }
    void Dump() override;

    // The difference is not wrapped, so two full turns of B read as about 12.57 rather than 0.
    float GetJointAngle() const { return m_bodyB->m_sweep.a - m_bodyA->m_sweep.a - m_referenceAngle; }
    float GetMotorTorque(float inv_dt) const { return inv_dt * m_motorImpulse; }
    float GetReferenceAngle() const { return m_referenceAngle; }

    void EnableMotor(bool flag);
    void SetMotorSpeed(float speed);
    void SetMaxMotorTorque(float torque);
    void EnableLimit(bool flag);
    void SetLimits(float lower, float upper);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    // x and y hold the anchors together and z is the limit's angular impulse. Kept between steps
    // for warm starting.
    b2Vec3 m_impulse;
    float m_motorImpulse;
    bool m_enableMotor;
    float m_maxMotorTorque;
    float m_motorSpeed;
    bool m_enableLimit;
    float m_referenceAngle;
    float m_lowerAngle;
    float m_upperAngle;

    // Solver scratch.
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    b2Mat33 m_mass; // effective mass of the point and limit rows
    float m_motorMass; // effective mass of the motor and limit
    // Also remembered from the previous step, which is how reaching a new limit is told from
    // resting on it.
    b2LimitState m_limitState;
};
