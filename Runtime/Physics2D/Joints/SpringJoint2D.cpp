/*
 * Turns the spring settings into a Box2D distance joint and keeps the two in step. A build
 * measures the distance if asked, copies the settings into a definition and hands it to
 * FinishCreate. Later changes go through WriteSpring, which edits the live solver joint in place
 * instead of rebuilding it.
 */
#include "Runtime/Physics2D/Joints/SpringJoint2D.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2DistanceJoint.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(SpringJoint2D)
RADIR_IMPLEMENT_RUN_TRANSFER(SpringJoint2D)

namespace
{
constexpr float kSpringMinimumDistance = 0.005f;
constexpr float kSpringLimit = 1000000.0f;

// The unchecked cast holds because CreateSolverJoint makes no other type of joint; a null joint
// stays null.
b2DistanceJoint* DistanceJointOf(b2Joint* joint)
{
    return static_cast<b2DistanceJoint*>(joint);
}
} // namespace

SpringJoint2D::SpringJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode)
{
}

SpringJoint2D::~SpringJoint2D() = default;

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
    m_AutoConfigureDistance = 1;
    // Set after Super::Reset so that this value is the one that stands.
    m_AutoConfigureConnectedAnchor = 0;
}

void SpringJoint2D::ClampSpring()
{
    m_Distance = ClampPhysics2D(m_Distance, kSpringMinimumDistance, kSpringLimit);
    m_Frequency = ClampPhysics2D(m_Frequency, 0.0f, kSpringLimit);
    m_DampingRatio = ClampPhysics2D(m_DampingRatio, 0.0f, 1.0f);
}

void SpringJoint2D::WriteSpring()
{
    // Without a solver joint the settings just wait in the fields, and the next build copies them.
    if (b2DistanceJoint* joint = DistanceJointOf(GetJoint()))
    {
        joint->m_length = m_Distance;
        joint->m_dampingRatio = m_DampingRatio;
        joint->m_frequencyHz = m_Frequency;
    }
}

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampSpring();
}

void SpringJoint2D::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // For a mode such as 0x10 the base class does not rebuild the joint, so the loaded values are
    // clamped and written into the existing one here.
    if ((mode & 0x10) == 0)
        return;
    ClampSpring();
    WriteSpring();
}

void SpringJoint2D::CreateSolverJoint()
{
    // An inactive connected body means no joint at all. Going on would make a solver body for it
    // or tie the joint to the ground instead. With no connected body set, the build goes ahead
    // against the ground.
    if (!IsActiveAndPresent() || ConnectedRigidbodyInactive())
        return;
    b2DistanceJointDef definition;
    definition.type = e_distanceJoint;
    definition.length = 1.0f;
    definition.frequencyHz = 0.0f;
    definition.dampingRatio = 0.0f;
    ConfigureAnchors(definition.localAnchorA, definition.localAnchorB);
    // The measured value replaces m_Distance itself, so it must come before the definition's
    // length is filled. Anchors that coincide measure 0 and are stored as 0.005.
    if (m_AutoConfigureDistance && !m_AnchorConfigured)
        m_Distance = ClampPhysics2D(
            GetWorldAnchorDistance(definition.localAnchorA, definition.localAnchorB), kSpringMinimumDistance, kSpringLimit);
    definition.dampingRatio = m_DampingRatio;
    definition.frequencyHz = m_Frequency;
    definition.length = m_Distance;
    FinishCreate(definition);
}

void SpringJoint2D::SetDistance(float distance)
{
    m_Distance = ClampPhysics2D(distance, kSpringMinimumDistance, kSpringLimit);
    WriteSpring();
}

void SpringJoint2D::SetDampingRatio(float ratio)
{
    m_DampingRatio = ClampPhysics2D(ratio, 0.0f, 1.0f);
    WriteSpring();
}

void SpringJoint2D::SetFrequency(float frequency)
{
    m_Frequency = ClampPhysics2D(frequency, 0.0f, kSpringLimit);
    WriteSpring();
}
