/*
 * Builds a revolute joint from motor and limit settings kept in degrees, converting to radians
 * where values are handed to the solver. The setters clamp and store first, then update a live
 * joint in place, so the settings also reach a joint created later. Creation and destruction share
 * the saved reference angle, which lets a rebuilt joint go on measuring from its earlier zero.
 */
#include "Runtime/Physics2D/Joints/HingeJoint2D.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RevoluteJoint.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>

RADIR_IMPLEMENT_OBJECT_CLASS(HingeJoint2D)
RADIR_IMPLEMENT_RUN_TRANSFER(HingeJoint2D)

namespace
{
constexpr float kHingeLimit = 1e6f;

// The cast is unchecked and relies on CreateSolverJoint building nothing but revolute joints. Null
// stays null, which the callers test for.
b2RevoluteJoint* RevoluteOf(b2Joint* joint)
{
    return static_cast<b2RevoluteJoint*>(joint);
}
} // namespace

HingeJoint2D::HingeJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode)
{
}

// Has to happen here, since this class's override can no longer be reached once the base
// destructors run.
HingeJoint2D::~HingeJoint2D()
{
    if (GetJoint() != nullptr)
        HingeJoint2D::DestroySolverJoint(true);
}

void HingeJoint2D::Reset()
{
    Super::Reset();
    m_UseMotor = 0;
    m_UseLimits = 0;
    m_Motor = JointMotor2D();
    m_AngleLimits = JointAngleLimits2D();
}

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor.m_MotorSpeed = ClampPhysics2D(m_Motor.m_MotorSpeed, -kHingeLimit, kHingeLimit);
    m_Motor.m_MaximumMotorForce = ClampPhysics2D(m_Motor.m_MaximumMotorForce, 0.0f, kHingeLimit);
    m_AngleLimits.m_LowerAngle = ClampPhysics2D(m_AngleLimits.m_LowerAngle, -kHingeLimit, kHingeLimit);
    m_AngleLimits.m_UpperAngle = ClampPhysics2D(m_AngleLimits.m_UpperAngle, -kHingeLimit, kHingeLimit);
}

void HingeJoint2D::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    if ((mode & 0x10) == 0)
        return;
    // SetMotor and SetLimits both switch their feature on, so the loaded flags are put aside
    // first, then restored and passed to the live joint. Otherwise loading would enable a motor
    // that was stored as off.
    const uint8_t useMotor = m_UseMotor;
    const uint8_t useLimits = m_UseLimits;
    SetMotor(m_Motor);
    SetLimits(m_AngleLimits);
    m_UseMotor = useMotor;
    m_UseLimits = useLimits;
    if (b2RevoluteJoint* joint = RevoluteOf(GetJoint()))
    {
        joint->EnableMotor(m_UseMotor != 0);
        joint->EnableLimit(m_UseLimits != 0);
    }
}

void HingeJoint2D::CreateSolverJoint()
{
    if (!IsActiveAndPresent() || ConnectedRigidbodyInactive())
        return;
    b2RevoluteJointDef definition;
    definition.type = e_revoluteJoint;
    definition.enableMotor = m_UseMotor != 0;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kPhysics2DDegToRad;
    definition.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    definition.enableLimit = m_UseLimits != 0;
    const float lower = m_AngleLimits.m_LowerAngle * kPhysics2DDegToRad;
    const float upper = m_AngleLimits.m_UpperAngle * kPhysics2DDegToRad;
    // The limits are stored in the order given, but the solver needs lower <= upper: 90 and -90
    // degrees are passed as -90 to 90 while the fields stay as they are.
    definition.lowerAngle = std::min(lower, upper);
    definition.upperAngle = std::max(lower, upper);
    // The solver measures the joint angle relative to this one. Bodies at 30 and 75 degrees give a
    // reference of 45, so the joint starts at 0. If they are 65 apart at a rebuild, the saved 45
    // keeps the joint at 20; measuring again would make it 0 and shift the limits by 20.
    if (m_HasSavedReferenceAngle)
        definition.referenceAngle = m_SavedReferenceAngle;
    else
    {
        b2Body* own = GetOwnBody();
        b2Body* connected = GetConnectedBody();
        if (own != nullptr && connected != nullptr)
            definition.referenceAngle = connected->GetAngle() - own->GetAngle();
    }
    ConfigureAnchors(definition.localAnchorA, definition.localAnchorB);
    FinishCreate(definition);
}

// The angle is read before the base call destroys the joint. If there is no joint and the state is
// kept, an angle saved earlier remains.
void HingeJoint2D::DestroySolverJoint(bool discardState)
{
    if (discardState)
        m_HasSavedReferenceAngle = 0;
    else if (b2RevoluteJoint* joint = RevoluteOf(GetJoint()))
    {
        m_SavedReferenceAngle = joint->GetReferenceAngle();
        m_HasSavedReferenceAngle = 1;
    }
    Joint2D::DestroySolverJoint(discardState);
}

// Assigning a motor also turns it on. Only the speed is converted, 180 degrees per second becoming
// about 3.14 radians; the torque is passed unchanged.
void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor.m_MotorSpeed = ClampPhysics2D(motor.m_MotorSpeed, -kHingeLimit, kHingeLimit);
    m_Motor.m_MaximumMotorForce = ClampPhysics2D(motor.m_MaximumMotorForce, 0.0f, kHingeLimit);
    m_UseMotor = 1;
    if (b2RevoluteJoint* joint = RevoluteOf(GetJoint()))
    {
        joint->EnableMotor(true);
        joint->SetMotorSpeed(m_Motor.m_MotorSpeed * kPhysics2DDegToRad);
        joint->SetMaxMotorTorque(m_Motor.m_MaximumMotorForce);
    }
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits)
{
    m_AngleLimits.m_LowerAngle = ClampPhysics2D(limits.m_LowerAngle, -kHingeLimit, kHingeLimit);
    m_AngleLimits.m_UpperAngle = ClampPhysics2D(limits.m_UpperAngle, -kHingeLimit, kHingeLimit);
    m_UseLimits = 1;
    if (b2RevoluteJoint* joint = RevoluteOf(GetJoint()))
    {
        const float lower = m_AngleLimits.m_LowerAngle * kPhysics2DDegToRad;
        const float upper = m_AngleLimits.m_UpperAngle * kPhysics2DDegToRad;
        joint->EnableLimit(true);
        joint->SetLimits(std::min(lower, upper), std::max(lower, upper));
    }
}
