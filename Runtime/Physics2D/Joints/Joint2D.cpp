/*
 * Rebuilds a joint's solver counterpart by tearing it down and making it again. Recreate drops the
 * old solver joint, then calls the derived class's CreateSolverJoint, which fills a definition and
 * passes it to FinishCreate to choose the bodies and ask the world for the joint. While m_Joint is
 * null the reaction getters return zero. m_AnchorConfigured is set by a successful build and
 * cleared by teardown, which tells derived classes when to measure their geometry afresh.
 */
#include "Runtime/Physics2D/Joints/Joint2D.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWake.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cmath>

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Joint2D)
RADIR_IMPLEMENT_RUN_TRANSFER(Joint2D)

namespace
{
// The reaction getters report no load for a shorter step, which also keeps 1 / timeStep finite
// when the step is zero.
constexpr float kJointMinimumTimeStep = 1e-4f;

Rigidbody2D* OwnRigidbodyOf(const Radir::GameObject& gameObject)
{
    return static_cast<Rigidbody2D*>(gameObject.GetComponentExactClass(Rigidbody2D::kClassID));
}

void WarnJoint(const char* format, Joint2D& joint)
{
    const CoreString text = FormatString(format, joint.GetGameObject().GetName());
    WriteLogEntry(text.c_str(), 0, __FILE_NAME__, __LINE__, kLogModeScriptWarning, joint.GetInstanceID());
}
} // namespace

Joint2D::Joint2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_BreakableNode(this)
{
}

// The derived part is already gone here, so the teardown names this class's own version. The node
// leaves the breakable list so that BreakJoints cannot reach a dead joint.
Joint2D::~Joint2D()
{
    // Destroyed without being deactivated: the world must not keep a joint that points here.
    if (m_Joint != nullptr)
        Joint2D::DestroySolverJoint(true);
    m_BreakableNode.RemoveFromList();
}

void Joint2D::InitializeClass()
{
    // Data stored under the first name is read into m_EnableCollision, for derived joint classes
    // too.
    TypeTreeReadTransfer::RegisterFieldRenameWithDerived("Joint2D", "m_CollideConnected", "m_EnableCollision");
}

void Joint2D::Reset()
{
    Super::Reset();
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_LastConnectedID = 0;
    m_EnableCollision = 0;
    m_BreakForce = std::numeric_limits<float>::infinity();
    m_BreakTorque = std::numeric_limits<float>::infinity();
}

void Joint2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Zero is allowed and lets any force above zero break the joint; infinity passes through and
    // means unbreakable.
    if (m_BreakForce < 0.0f)
        m_BreakForce = 0.0f;
    if (m_BreakTorque < 0.0f)
        m_BreakTorque = 0.0f;
}

bool Joint2D::IsActiveAndPresent() const
{
    return GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy();
}

Rigidbody2D* Joint2D::GetConnectedRigidbody() const
{
    return m_ConnectedRigidBody;
}

bool Joint2D::ConnectedRigidbodyInactive() const
{
    const Rigidbody2D* connected = GetConnectedRigidbody();
    return connected != nullptr
        && (connected->GetGameObjectPtr() == nullptr || !connected->GetGameObject().IsActiveInHierarchy());
}

void Joint2D::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    const int32_t connectedID = m_ConnectedRigidBody.GetInstanceID();
    // Mode 2 just records the connected ID, mode 4 rebuilds the joint, and mode 0 rebuilds it and
    // then refilters and wakes both bodies.
    if (mode != 0 && (mode & 4) == 0)
    {
        m_LastConnectedID = connectedID;
        return;
    }
    m_AnchorConfigured = 0;
    Recreate(connectedID != m_LastConnectedID);
    m_LastConnectedID = connectedID;
    if (mode != 0)
        return;
    Rigidbody2D* own = GetGameObjectPtr() != nullptr ? OwnRigidbodyOf(GetGameObject()) : nullptr;
    for (Rigidbody2D* rigidbody : {own, GetConnectedRigidbody()})
    {
        if (rigidbody == nullptr)
            continue;
        // A joint's collideConnected decides whether its two bodies may touch, so the colliders
        // are filtered again after the rebuild.
        rigidbody->RefilterColliders();
        if (rigidbody->GetBody() != nullptr)
            WakeBody2D(*rigidbody->GetBody());
    }
}

void Joint2D::AddToManager()
{
    Recreate(false);
}

void Joint2D::RemoveFromManager()
{
    DestroySolverJoint(false);
}

void Joint2D::Deactivate(Radir::DeactivateOperation operation)
{
    // DestroySolverJoint returns early when there is no solver joint, so the flag is cleared here
    // as well.
    m_AnchorConfigured = 0;
    DestroySolverJoint(operation == Radir::kWillDestroySingleComponentDeactivate
        || operation == Radir::kWillDestroyGameObjectDeactivate);
    Super::Deactivate(operation);
}

void Joint2D::Recreate(bool discardState)
{
    DestroySolverJoint(discardState);
    if (IsActiveAndPresent() && GetEnabled())
        CreateSolverJoint();
}

void Joint2D::DestroySolverJoint(bool /*discardState*/)
{
    if (m_Joint == nullptr)
        return;
    m_AnchorConfigured = 0;
    // Without a world there is nothing to ask, and the pointer is merely dropped.
    if (b2World* world = GetWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

b2Body* Joint2D::GetOwnBody()
{
    Rigidbody2D* own = GetGameObjectPtr() != nullptr ? OwnRigidbodyOf(GetGameObject()) : nullptr;
    if (own == nullptr)
        return nullptr;
    own->CreateBody();
    return own->GetBody();
}

b2Body* Joint2D::GetConnectedBody()
{
    if (Rigidbody2D* connected = GetConnectedRigidbody())
    {
        connected->CreateBody();
        if (connected->GetBody() != nullptr)
            return connected->GetBody();
    }
    return GetGroundBody();
}

void Joint2D::FinishCreate(b2JointDef& definition)
{
    b2World* world = GetWorld();
    if (!IsActiveAndPresent() || world == nullptr)
        return;
    b2Body* bodyA = GetOwnBody();
    b2Body* bodyB = GetConnectedBody();
    // A joint on a game object without a Rigidbody2D has nothing to hold. Loading rebuilds a
    // joint more than once, so each refusal is told once until a joint is made.
    if (bodyA == nullptr || bodyA == bodyB)
    {
        if (!m_WarnedUnbuildable)
            WarnJoint(bodyA == nullptr ? "Cannot create 2D joint on '%s' as it has no Rigidbody2D.\n"
                                       : "Cannot create 2D joint on '%s' as it connects to itself.\n",
                *this);
        // Two refusals in a row log once; a success between them clears the flag, so the second
        // would be logged too.
        m_WarnedUnbuildable = 1;
        return;
    }
    // Swapping changes just the solver's A and B. The local bodyA stays the own body, which the
    // checks above rely on.
    definition.bodyA = SwapBodies() ? bodyB : bodyA;
    definition.bodyB = SwapBodies() ? bodyA : bodyB;
    definition.collideConnected = m_EnableCollision != 0;
    definition.userData = this;
    m_Joint = world->CreateJoint(&definition);
    // Box2D makes no joint while the world is locked by a step; the break list and
    // m_AnchorConfigured then stay as they were.
    if (m_Joint == nullptr)
        return;
    WakeBody2D(*bodyA);
    WakeBody2D(*bodyB);
    UpdateBreakRegistration();
    m_AnchorConfigured = 1;
    m_WarnedUnbuildable = 0;
}

Vector2f Joint2D::GetReactionForce(float timeStep) const
{
    if (timeStep < kJointMinimumTimeStep || m_Joint == nullptr)
        return Vector2f(0.0f, 0.0f);
    // The solver keeps impulses, so it needs the inverse step to give a force: a step of 0.02
    // passes 50, and an impulse of 0.2 reads as a force of 10.
    const b2Vec2 force = m_Joint->GetReactionForce(1.0f / timeStep);
    return Vector2f(force.x, force.y);
}

float Joint2D::GetReactionTorque(float timeStep) const
{
    if (timeStep < kJointMinimumTimeStep || m_Joint == nullptr)
        return 0.0f;
    return m_Joint->GetReactionTorque(1.0f / timeStep);
}

void Joint2D::UpdateBreakRegistration()
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return;
    const float infinity = std::numeric_limits<float>::infinity();
    // With both thresholds infinite the joint cannot break, so it stays out of the list that is
    // walked after each step. One finite threshold is enough to put it in.
    if (m_BreakForce == infinity && m_BreakTorque == infinity)
        manager->RemoveBreakableJoint(*this);
    else
        manager->AddBreakableJoint(*this);
}
