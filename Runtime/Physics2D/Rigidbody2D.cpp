/*
 * Ties a component on a game object to one solver body and keeps the two in step. CreateBody makes
 * the body once the object is loaded in an active hierarchy, and Deactivate destroys it; in
 * between, settings are held in fields and copied to the body. Transform changes arrive as
 * messages and move the body through OnTransformChanged, while WriteTransformPose carries a pose
 * the other way. MovePosition and MoveRotation borrow the body's velocity and drag until
 * EndMovePosition and EndMoveRotation give them back.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joints/Joint2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWake.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2WheelJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(Rigidbody2D)
RADIR_IMPLEMENT_RUN_TRANSFER(Rigidbody2D)

namespace
{
constexpr float kRigidbodyLimit = 1000000.0f;
constexpr float kMinimumMass = 0.0001f;

void RigidbodyTransformChanged(Object* receiver, int /*messageID*/, MessageArgument& argument)
{
    // The manager can switch these messages off; with no manager at all they are still delivered.
    const Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr && !manager->GetRigidbodyTransformMessages())
        return;
    static_cast<Rigidbody2D*>(receiver)->OnTransformChanged(argument.value.intValue);
}

void RigidbodyLayersChanged(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    if (b2Body* body = static_cast<Rigidbody2D*>(receiver)->GetBody())
        WakeBody2D(*body);
}

void RigidbodyAnimatorMove(Object* receiver, int /*messageID*/, MessageArgument& argument)
{
    // OnAnimatorMove sets handled, so one record is not applied twice.
    auto* record = static_cast<AnimatorMoveBuiltinMessage*>(argument.value.pointerValue);
    if (record != nullptr && !record->handled)
        static_cast<Rigidbody2D*>(receiver)->OnAnimatorMove(*record);
}

Physics2DPose ReadTransformPose(const Transform& transform)
{
    Physics2DPose pose;
    transform.GetPositionAndRotation(pose.position, pose.rotation);
    return pose;
}

// Colliders on the game object and its active descendants.
void CollectColliders(Transform& transform, dynamic_array<Collider2D*>& colliders)
{
    Radir::GameObject& gameObject = *transform.GetGameObjectPtr();
    // Ends the whole branch: children of an inactive object are not visited, whatever their own
    // state.
    if (!gameObject.IsActive())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Collider2D* collider = Object::DynamicCast<Collider2D>(gameObject.GetComponentPtrAtIndex(i)))
            colliders.push_back(collider);
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectColliders(transform.GetChild(i), colliders);
}
} // namespace

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_BucketNode(this)
    , m_InterpolationNode(this)
{
}

Rigidbody2D::~Rigidbody2D()
{
    // Destroyed without being deactivated: the world must not keep a body that points here.
    if (m_Body != nullptr)
        Rigidbody2D::Deactivate(Radir::kWillDestroySingleComponentDeactivate);
}

void Rigidbody2D::InitializeClass()
{
    RegisterMessageCallback(kClassID, kTransformChanged, &RigidbodyTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(kClassID, kLayersChanged, &RigidbodyLayersChanged, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kAnimatorMoveBuiltin, &RigidbodyAnimatorMove, kMessageParameterRootMotion);
}

// After the base call only fields are written; an existing body takes them on in OnAfterLoad, not
// here.
void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_IsKinematic = 0;
    m_UseAutoMass = 0;
    m_Constraints = 0;
    m_Interpolate = kInterpolateNone;
    m_SleepingMode = 1;
    m_CollisionDetection = 0;
}

// Brings the fields into range: a mass of 0 becomes 0.0001, a drag of -1 becomes 0, and a mode
// above its highest value falls back to the default that Reset uses.
void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampPhysics2D(m_Mass, kMinimumMass, kRigidbodyLimit);
    m_LinearDrag = ClampPhysics2D(m_LinearDrag, 0.0f, kRigidbodyLimit);
    m_AngularDrag = ClampPhysics2D(m_AngularDrag, 0.0f, kRigidbodyLimit);
    m_GravityScale = ClampPhysics2D(m_GravityScale, -kRigidbodyLimit, kRigidbodyLimit);
    if (m_Interpolate > kExtrapolate)
        m_Interpolate = kInterpolateNone;
    if (m_SleepingMode > 2)
        m_SleepingMode = 1;
    if (m_CollisionDetection > 1)
        m_CollisionDetection = 0;
}

// ---- Body life ---------------------------------------------------------------------------------

void Rigidbody2D::CreateBody()
{
    b2World* world = GetWorld();
    // An existing body is kept, so a repeated call cannot leave a second one behind in the world.
    if (m_Body != nullptr || world == nullptr)
        return;
    b2BodyDef definition;
    definition.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    definition.userData = this;
    definition.owner = this;
    // Box2D also sweeps a bullet against other moving bodies, so that fast ones do not pass
    // through each other.
    definition.bullet = m_CollisionDetection == 1;
    definition.linearDamping = m_LinearDrag;
    definition.angularDamping = m_AngularDrag;
    definition.gravityScale = m_GravityScale;
    definition.fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    // Mode 0 forbids sleep, mode 1 allows it and starts awake, mode 2 allows it and starts asleep.
    definition.allowSleep = m_SleepingMode != 0;
    definition.awake = m_SleepingMode != 2;
    definition.active = true;
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
    {
        m_TransformPose = ReadTransformPose(*gameObject->GetTransform());
        definition.position = b2Vec2(m_TransformPose.position.x, m_TransformPose.position.y);
        definition.angle = ZAngleOfRotation(m_TransformPose.rotation);
    }
    m_Body = world->CreateBody(&definition);
    if (m_Body == nullptr)
        return;
    m_Body->ResetMassData();
    // All stored poses begin at the Transform's pose, and the start pose is not valid until
    // BeginInterpolationStep has run.
    m_StartPoseValid = 0;
    m_StepPose = m_TransformPose;
    m_StartPose = m_TransformPose;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RegisterRigidbody(*this);
}

void Rigidbody2D::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Body == nullptr)
        CreateBody();

    // Passes the loaded fields on to the body, partly through the setters, so that values are
    // clamped and a change of kind also recreates the colliders.
    if ((mode & (1 | 4)) == 0 && m_Body != nullptr)
    {
        if (m_UseAutoMass)
            m_Body->ResetMassData();
        else
            SetMass(m_Mass);
        m_LinearDrag = ClampPhysics2D(m_LinearDrag, 0.0f, kRigidbodyLimit);
        // While a move is pending the body's drag is held at 0. EndMovePosition restores it from
        // m_LinearDrag, so the newly loaded value still arrives.
        if (!m_MovePositionPending)
            m_Body->m_linearDamping = m_LinearDrag;
        m_AngularDrag = ClampPhysics2D(m_AngularDrag, 0.0f, kRigidbodyLimit);
        if (!m_MoveRotationPending)
            m_Body->m_angularDamping = m_AngularDrag;
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic != 0);
        m_StartPoseValid = 0;
        m_StepPose = m_TransformPose;
        m_StartPose = m_TransformPose;
        m_Body->SetBullet(m_CollisionDetection == 1);
        SetSleepingMode(m_SleepingMode);
    }

    // A rigid body added at run time takes over the fixtures of the colliders below it.
    if ((mode & 4) != 0 && gameObject != nullptr && gameObject->IsActiveInHierarchy())
    {
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        CollectColliders(*gameObject->GetTransform(), colliders);
        for (Collider2D* collider : colliders)
        {
            if (collider->GetEnabled())
                collider->Recreate(false, nullptr);
        }
    }
    if (mode == 0 || (mode & (4 | 16)) != 0)
        RefilterColliders();
}

void Rigidbody2D::Deactivate(Radir::DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (m_Body == nullptr)
        return;
    if (m_Body->GetFixtureList() != nullptr)
    {
        // Gathered into a list first, because recreating a collider or destroying its fixtures can
        // change the fixture list being walked.
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetAttachedColliders(colliders);
        // If the object stays active, only this component is going and the colliders are rebuilt.
        // Otherwise their fixtures are destroyed.
        const bool stillActive = GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy();
        for (Collider2D* collider : colliders)
        {
            if (stillActive)
                collider->Recreate(false, this);
            else
                collider->DestroyFixtures(false);
        }
    }
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->RemoveRigidbody(this);
    // Removes the freeze joints and clears their pointers. Destroying the body would take the
    // joints with it in Box2D and leave the pointers dangling.
    UpdateConstraints(true);
    // Collected first: destroying a joint unlinks its edges.
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (Joint2D* joint = static_cast<Joint2D*>(edge->joint->GetUserData()))
            joints.push_back(joint);
    }
    const bool destroying = operation == Radir::kWillDestroySingleComponentDeactivate
        || operation == Radir::kWillDestroyGameObjectDeactivate;
    for (Joint2D* joint : joints)
        joint->DestroySolverJoint(destroying);
    if (b2World* world = GetWorld())
        world->DestroyBody(m_Body);
    // Cleared only after the steps above, which still need the body. The null pointer then keeps
    // the destructor from tearing down a second time.
    m_Body = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->UnregisterRigidbody(*this);
}

// ---- Mass --------------------------------------------------------------------------------------

void Rigidbody2D::SetMassFromSolver(float mass)
{
    // Unlike SetMass, this does not call ResetMassData, so storing a computed mass does not start
    // another computation.
    m_Mass = ClampPhysics2D(mass, kMinimumMass, kRigidbodyLimit);
}

// Returns false and leaves localCenter untouched when no explicit centre is set, so the caller's
// own value stands.
bool Rigidbody2D::GetExplicitCenterOfMass(b2Vec2* localCenter) const
{
    if (m_HasExplicitCenterOfMass)
        *localCenter = b2Vec2(m_ExplicitCenterOfMass.x, m_ExplicitCenterOfMass.y);
    return m_HasExplicitCenterOfMass != 0;
}

// Same contract as the centre of mass: the output is written only when the result is true.
bool Rigidbody2D::GetExplicitInertia(float* inertia) const
{
    if (m_HasExplicitInertia)
        *inertia = m_ExplicitInertia;
    return m_HasExplicitInertia != 0;
}

void Rigidbody2D::SetMass(float mass)
{
    if (m_UseAutoMass)
    {
        WriteLogEntry("Mass cannot be set on the rigid-body when it is using auto-mass.", 0, __FILE_NAME__, __LINE__,
            kLogModeScriptWarning, GetInstanceID());
        return;
    }
    m_Mass = ClampPhysics2D(mass, kMinimumMass, kRigidbodyLimit);
    // The body holds its own mass data, such as the m_invMass that AddForce reads, so it must be
    // recomputed after the field changes.
    if (m_Body != nullptr)
        m_Body->ResetMassData();
}

// ---- Script operations -------------------------------------------------------------------------

Vector2f Rigidbody2D::GetPosition() const
{
    // The body's position comes first while there is one, since the Transform may hold an
    // interpolated pose.
    if (m_Body != nullptr)
        return Vector2f(m_Body->GetPosition().x, m_Body->GetPosition().y);
    if (GetGameObjectPtr() == nullptr || GetGameObject().GetTransform() == nullptr)
        return Vector2f();
    const Vector3f position = GetGameObject().GetTransform()->GetPosition();
    return Vector2f(position.x, position.y);
}

void Rigidbody2D::SetPosition(Vector2f position)
{
    if (m_Body == nullptr)
        return;
    // Each axis is clamped on its own: (2000000, 5) is placed at (1000000, 5).
    const b2Vec2 clamped(ClampPhysics2D(position.x, -kRigidbodyLimit, kRigidbodyLimit),
        ClampPhysics2D(position.y, -kRigidbodyLimit, kRigidbodyLimit));
    m_Body->SetTransform(clamped, m_Body->GetAngle());
    WakeBody2D(*m_Body);
    // Ends a pending MovePosition, whose velocity was worked out from the old position, and gives
    // back the saved velocity and the drag.
    EndMovePosition();
    // The stored start pose belongs to the place the body has just left.
    m_StartPoseValid = 0;
}

// The result is in degrees. A Box2D angle accumulates, so two full turns read as 720, while the
// fallback gives the single angle of the Transform's rotation.
float Rigidbody2D::GetRotation() const
{
    if (m_Body != nullptr)
        return m_Body->GetAngle() * kPhysics2DRadToDeg;
    if (GetGameObjectPtr() == nullptr || GetGameObject().GetTransform() == nullptr)
        return 0.0f;
    return ZAngleOfRotation(GetGameObject().GetTransform()->GetRotation()) * kPhysics2DRadToDeg;
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f();
    // During a move the body's velocity is just the one that reaches the target, so callers see
    // the saved one instead.
    if (m_MovePositionPending)
        return m_SavedVelocity;
    return Vector2f(m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y);
}

void Rigidbody2D::SetVelocity(Vector2f velocity)
{
    if (m_Body == nullptr)
        return;
    // Writing to the body now would spoil the move; the new velocity is kept aside and
    // EndMovePosition applies it.
    if (m_MovePositionPending)
    {
        m_SavedVelocity = velocity;
        return;
    }
    m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

// Returns radians per second, without the conversion to degrees that GetAngularVelocity adds.
float Rigidbody2D::GetSavedAngularVelocityOrBody() const
{
    if (m_Body == nullptr)
        return 0.0f;
    return m_MoveRotationPending ? m_SavedAngularVelocity : m_Body->GetAngularVelocity();
}

float Rigidbody2D::GetAngularVelocity() const
{
    return GetSavedAngularVelocityOrBody() * kPhysics2DRadToDeg;
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampPhysics2D(scale, -kRigidbodyLimit, kRigidbodyLimit);
    // Differences up to 0.000001 are ignored, so setting the same scale again does not wake the
    // body.
    if (m_Body == nullptr || !(std::fabs(m_Body->m_gravityScale - m_GravityScale) > 0.000001f))
        return;
    m_Body->m_gravityScale = m_GravityScale;
    // A sleeping body would not respond to the new pull. A scale of 0 adds no pull, so the body
    // may stay asleep.
    if (m_GravityScale != 0.0f)
        WakeBody2D(*m_Body);
}

// Sets the velocity that covers the distance in one fixed step: from x = 1 to x = 2 with a step of
// 0.02 seconds it is 50 units per second. The body gets there by moving, not by being placed.
void Rigidbody2D::MovePosition(Vector2f target)
{
    if (m_Body == nullptr)
        return;
    const float dt = GetTimeManager().GetFixedDeltaTime();
    // A second call before the move ends must not save again, because the body then carries the
    // move's velocity and its own would be lost.
    if (!m_MovePositionPending)
        m_SavedVelocity = Vector2f(m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y);
    if (m_Body->GetType() != b2_staticBody)
    {
        const b2Vec2 velocity = (1.0f / dt) * (b2Vec2(target.x, target.y) - m_Body->GetPosition());
        m_Body->SetLinearVelocity(velocity);
    }
    // Drag would slow the body and leave it short of the target.
    m_Body->m_linearDamping = 0.0f;
    m_MovePositionPending = 1;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    if (m_Body == nullptr)
        return;
    const float dt = GetTimeManager().GetFixedDeltaTime();
    const float target = degrees * kPhysics2DDegToRad;
    const float turn = target - m_Body->GetAngle();
    // Wraps the turn to at most half a circle either way: from 350 to 10 degrees the plain
    // difference is -340, and this gives 20.
    const float delta = std::atan2(std::sin(turn), std::cos(turn));
    if (!m_MoveRotationPending)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(delta / dt);
    m_Body->m_angularDamping = 0.0f;
    // Marked pending even when rotation is fixed, because the angular drag has been zeroed and
    // EndMoveRotation must restore it.
    m_MoveRotationPending = 1;
}

void Rigidbody2D::EndMovePosition()
{
    if (!m_MovePositionPending)
        return;
    m_MovePositionPending = 0;
    if (m_Body == nullptr)
        return;
    // The drag comes back even where the velocity cannot: the move zeroed it in any case.
    m_Body->SetLinearVelocity(b2Vec2(m_SavedVelocity.x, m_SavedVelocity.y));
    m_Body->m_linearDamping = m_LinearDrag;
}

void Rigidbody2D::EndMoveRotation()
{
    if (!m_MoveRotationPending)
        return;
    m_MoveRotationPending = 0;
    if (m_Body == nullptr)
        return;
    // Mirrors MoveRotation, which gives no spin to a body with fixed rotation; the drag below is
    // restored in either case.
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
    m_Body->m_angularDamping = m_AngularDrag;
}

// Mode 0 applies a force that acts over the next step. Other modes change the velocity at once, as
// an impulse: 10 on a mass of 2 adds 5.
void Rigidbody2D::AddForce(Vector2f force, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    // The direct write to m_linearVelocity below does not wake the body by itself.
    WakeBody2D(*m_Body);
    if (mode == 0)
        m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y));
    else
        m_Body->m_linearVelocity += m_Body->m_invMass * b2Vec2(force.x, force.y);
}

// In Box2D, putting a body to sleep also clears its velocities and accumulated forces.
void Rigidbody2D::Sleep()
{
    if (m_Body != nullptr)
        m_Body->SetAwake(false);
}

// An inactive Box2D body keeps its fixtures but takes no part in collisions, world queries or the
// step.
void Rigidbody2D::SetSimulated(bool simulated)
{
    if (m_Body != nullptr)
        m_Body->SetActive(simulated);
}

bool Rigidbody2D::IsSimulated() const
{
    return m_Body != nullptr && m_Body->IsActive();
}

bool Rigidbody2D::IsSleeping() const
{
    // False can also mean that there is no body, so it does not prove that one is awake.
    return m_Body != nullptr && !m_Body->IsAwake();
}

// ---- Body settings -----------------------------------------------------------------------------

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic ? 1 : 0;
    // The body's own kind is the old value: loading may already have changed the field.
    if (m_Body == nullptr || (m_Body->GetType() == b2_kinematicBody) == kinematic)
        return;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    GetAttachedColliders(colliders);
    for (Collider2D* collider : colliders)
        collider->Recreate(true, nullptr);
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    if (!kinematic)
        return;
    // A body made kinematic comes to rest. With a move under way only the saved values are zeroed:
    // the move can still finish, and the zero velocity is what it restores.
    if (m_MovePositionPending || m_MoveRotationPending)
    {
        m_SavedVelocity = Vector2f();
        m_SavedAngularVelocity = 0.0f;
        return;
    }
    m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(0.0f);
}

// On an existing body, modes 1 and 2 have the same effect; starting asleep is decided in
// CreateBody alone.
void Rigidbody2D::SetSleepingMode(int mode)
{
    m_SleepingMode = uint8_t(mode);
    if (m_Body == nullptr)
        return;
    m_Body->SetSleepingAllowed(mode != 0);
    if (mode == 0)
        WakeBody2D(*m_Body);
}

void Rigidbody2D::SetConstraints(int constraints)
{
    // Stored before the call, since UpdateConstraints reads the mask from the field. Without a
    // body the mask simply waits there.
    m_Constraints = constraints;
    UpdateConstraints(false);
}

void Rigidbody2D::DestroyFreezeJoints()
{
    b2World* world = GetWorld();
    // Loops over the addresses of the members, so each pointer is cleared with its joint and a
    // repeated call finds nothing to destroy.
    for (b2Joint** joint : {&m_FreezeXJoint, &m_FreezeYJoint})
    {
        if (*joint != nullptr && world != nullptr)
            world->DestroyJoint(*joint);
        *joint = nullptr;
    }
}

// Ties the body to the ground with a wheel joint, which lets it slide along axis and turn but not
// leave the line through its present centre of mass. Returns null without a world or ground body,
// and that position axis then stays free.
b2Joint* Rigidbody2D::CreateFreezeJoint(const b2Vec2& axis)
{
    b2World* world = GetWorld();
    b2Body* ground = GetGroundBody();
    if (world == nullptr || ground == nullptr)
        return nullptr;
    b2WheelJointDef definition;
    definition.Initialize(ground, m_Body, m_Body->GetWorldCenter(), axis);
    definition.collideConnected = true;
    definition.enableMotor = false;
    definition.maxMotorTorque = 0.0f;
    definition.motorSpeed = 0.0f;
    // Frequency 0 turns the wheel joint's spring off, so nothing pulls the body back as it slides
    // along the axis.
    definition.frequencyHz = 0.0f;
    definition.dampingRatio = 0.7f;
    return world->CreateJoint(&definition);
}

// Rebuilds instead of adjusting: both joints go, then those the mask asks for are made at the
// body's current centre. Freezing rotation needs no joint, only the body's flag.
void Rigidbody2D::UpdateConstraints(bool removeOnly)
{
    if (m_Body == nullptr)
        return;
    m_Body->SetFixedRotation((m_Constraints & kFreezeRotation) != 0);
    DestroyFreezeJoints();
    if (removeOnly)
        return;
    // Holding x means a line across x: the wheel's axis is the free direction.
    if (m_Constraints & kFreezePositionX)
        m_FreezeXJoint = CreateFreezeJoint(b2Vec2(0.0f, 1.0f));
    if (m_Constraints & kFreezePositionY)
        m_FreezeYJoint = CreateFreezeJoint(b2Vec2(1.0f, 0.0f));
}

// ---- Colliders and the hierarchy ---------------------------------------------------------------

int Rigidbody2D::GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const
{
    // A collider can own several fixtures on the body, so it is added at its first one only: three
    // fixtures of one collider give a list of one.
    colliders.clear();
    if (m_Body == nullptr)
        return 0;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData());
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    return int(colliders.size());
}

void Rigidbody2D::RefilterColliders()
{
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    if (GetAttachedColliders(colliders) == 0)
        return;
    for (Collider2D* collider : colliders)
    {
        if (collider->GetEnabled() && !collider->m_UsedByEffector && !collider->GetFixtures().empty())
            collider->Refilter();
    }
    // The body exists here, because GetAttachedColliders returns 0 without one.
    WakeBody2D(*m_Body);
}

// Walks from the object up to the root and returns the nearest body on an active object, or null.
// The excluded body is passed over, so a search can ignore one that is going away.
Rigidbody2D* Rigidbody2D::FindRigidbodyInHierarchy(Radir::GameObject* gameObject, Rigidbody2D* excluded)
{
    if (gameObject == nullptr)
        return nullptr;
    for (Transform* transform = gameObject->GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        Radir::GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        Rigidbody2D* body = static_cast<Rigidbody2D*>(owner->GetComponentByClass(kClassID));
        if (body != nullptr && body != excluded && owner->IsActiveInHierarchy())
            return body;
    }
    return nullptr;
}

// ---- Poses -------------------------------------------------------------------------------------

void Rigidbody2D::BeginInterpolationStep()
{
    // Must run before a new m_StepPose is stored, or both ends of the interpolation would be the
    // same pose.
    m_StartPose = m_StepPose;
    m_StartPoseValid = 1;
}

// Puts the body at the origin and at rest. The velocities are cleared with the pose, since an
// invalid velocity would spoil the new pose in the next step.
void Rigidbody2D::ResetInvalidPose()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->m_linearVelocity.SetZero();
        if (!m_Body->IsFixedRotation())
            m_Body->m_angularVelocity = 0.0f;
    }
    RecreateJoints();
}

void Rigidbody2D::RecreateJoints()
{
    if (m_Body == nullptr)
        return;
    for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr;)
    {
        // Read before Recreate, which can destroy the joint and this edge with it. Freeze joints
        // are given no user data and are passed over.
        b2JointEdge* next = edge->next;
        if (Joint2D* joint = static_cast<Joint2D*>(edge->joint->GetUserData()))
            joint->Recreate(false);
        edge = next;
    }
}

void Rigidbody2D::WriteTransformPose(const Vector3f& position, const Quaternionf& rotation)
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    // Setting the pose can send a change message back to OnTransformChanged, which returns early
    // on this flag while physics is writing.
    m_WritingTransform = 1;
    transform->SetPositionAndRotation(position, rotation);
    // Remembered so that OnTransformChanged can tell a later outside write from this pose.
    m_TransformPose = Physics2DPose {position, rotation};
    m_WritingTransform = 0;
}

void Rigidbody2D::OnTransformChanged(int mask)
{
    if (m_Body == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    // The manager having switched collider Transform messages off is taken as the sign that
    // physics is writing poses.
    const bool physicsWriting = manager != nullptr && !manager->GetColliderTransformMessages();
    // While physics writes poses, a dynamic awake body's own write-back follows.
    if (physicsWriting && (m_WritingTransform || (!m_IsKinematic && m_Body->IsAwake())))
        return;
    if ((mask & kParentChanged) && manager != nullptr)
        manager->RegisterRigidbody(*this);

    const Transform& transform = *GetGameObject().GetTransform();
    const Physics2DPose pose = ReadTransformPose(transform);
    bool moved = false;
    // With a valid start pose and interpolation on, a write that takes x from 2 to 2.00005 is no
    // move, while 2.001 is. Only x and y count; z does not affect the body.
    if (mask & kPositionChanged)
    {
        // Small script writes near the interpolated pose are the pose physics wrote itself.
        if (m_StartPoseValid && m_Interpolate == kInterpolate)
            moved = std::fabs(pose.position.x - m_TransformPose.position.x) > 0.0001f
                || std::fabs(pose.position.y - m_TransformPose.position.y) > 0.0001f;
        else
            moved = true;
    }
    if ((mask & (kPositionChanged | kRotationChanged)) == 0)
    {
        // A scale change without a new pose leaves the body where it is and only has its joints
        // recreated.
        if (mask & kScaleChanged)
            RecreateJoints();
        return;
    }

    m_TransformPose = pose;
    // Parts that did not change come from the body, so a pure rotation does not pull the body to
    // the Transform's interpolated position.
    b2Vec2 target = m_Body->GetPosition();
    float angle = m_Body->GetAngle();
    if (mask & kPositionChanged)
        target = b2Vec2(pose.position.x, pose.position.y);
    if (mask & kRotationChanged)
        angle = ZAngleOfRotation(pose.rotation);
    if ((mask & kRotationChanged) || moved)
    {
        m_Body->SetTransform(target, angle);
        RefilterColliders();
        // The old freeze joints hold the line through the previous centre and would drag the body
        // back to it.
        UpdateConstraints(false);
    }
    if (!physicsWriting)
    {
        if (moved)
        {
            // The interpolation poses jump along with the body, so it is not blended across the
            // gap.
            m_StartPoseValid = 0;
            m_StepPose = m_TransformPose;
            m_StartPose = m_TransformPose;
        }
        // A position set from outside replaces the target of a pending move, so the move ends and
        // the saved velocity returns. Rotation is treated the same way.
        if (mask & kPositionChanged)
            EndMovePosition();
        if (mask & kRotationChanged)
            EndMoveRotation();
    }
    RecreateJoints();
}

void Rigidbody2D::OnAnimatorMove(AnimatorMoveBuiltinMessage& record)
{
    if (m_Body == nullptr)
        return;
    // For a rotation about z alone, twice atan2(z, w) is its angle: z = w = 0.7071 gives 90
    // degrees.
    const Quaternionf& rotation = record.rootRotation;
    // The record carries the root's new rotation; the body takes its angle about z.
    const float angle = 2.0f * std::atan2(rotation.z, rotation.w);
    if (!m_IsKinematic)
    {
        // At weight 1 the body keeps gravity and its own vertical motion; at weight 0 the
        // animation drives the vertical and gravity is cancelled.
        const float g = record.gravityWeight;
        if (m_GravityScale > 0.0f)
        {
            const Vector2f gravity = GetPhysics2DSettings().m_Gravity;
            // Cancels the share of gravity that the animation takes over. Gravity of -10, weight
            // 0.25, scale 1 and mass 2 give a factor of -1.5 and so an upward force of 15.
            const float scale = -(1.0f - g) * m_GravityScale * m_Mass;
            AddForce(Vector2f(gravity.x * scale, gravity.y * scale), 0);
        }
        if (m_Body->GetType() != b2_staticBody)
        {
            const TimeManager* time = GetTimeManagerPtr();
            const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
            // A zero or missing frame time yields no animated speed instead of a division by zero.
            const float inverse = delta > 0.0f ? 1.0f / delta : 0.0f;
            // Local frame of the Transform's world rotation: x and z from the animation, y blended
            // with the body's own by the gravity weight.
            const Quaternionf frame = GetGameObject().GetTransform()->GetRotation();
            const Vector3f animated = RotateVectorByQuat(Conjugate(frame),
                Vector3f(record.deltaPosition.x * inverse, record.deltaPosition.y * inverse,
                    record.deltaPosition.z * inverse));
            const Vector2f current = GetVelocity();
            const Vector3f own = RotateVectorByQuat(Conjugate(frame), Vector3f(current.x, current.y, 0.0f));
            const Vector3f local(animated.x, g * own.y + (1.0f - g) * animated.y, animated.z);
            // The blend is done in the object's own axes and then turned back to world space. The
            // z part is dropped, as the body moves in the xy plane.
            const Vector3f world = RotateVectorByQuat(frame, local);
            SetVelocity(Vector2f(world.x, world.y));
        }
        MoveRotation(angle * kPhysics2DRadToDeg);
    }
    else
    {
        const b2Vec2 position = m_Body->GetPosition();
        // A kinematic body is placed directly: its position shifts by the record's delta, while
        // its angle is set to the root's absolute angle.
        m_Body->SetTransform(b2Vec2(position.x + record.deltaPosition.x, position.y + record.deltaPosition.y), angle);
    }
    WakeBody2D(*m_Body);
    record.handled = 1;
}
