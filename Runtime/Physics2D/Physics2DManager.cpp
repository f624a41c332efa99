/*
 * Drives each 2D physics step and carries its results back to the game objects. A fixed update
 * prepares interpolation, steps the solver, writes poses to Transforms, breaks overloaded joints
 * and then reports collisions, in that order. Between steps, Physics2DInterpolate moves the listed
 * bodies using the poses saved around the last step. Bodies sit in buckets by hierarchy depth, and
 * changes in registration raise a flag that makes the next write-back rebuild the interpolation
 * list.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joints/Joint2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Queries/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/ScriptBindings/ManagedCollision2D.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>
#include <limits>
#include <new>

namespace
{
// A root has depth 0, its child 1 and its grandchild 2.
int TransformDepth(const Transform& transform)
{
    int depth = 0;
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    return depth;
}

bool HasActiveBody(Rigidbody2D& body)
{
    return body.GetBody() != nullptr && body.GetBody()->IsActive();
}
} // namespace

Physics2DManager::Physics2DManager()
{
    Object::ListDerivedClasses(Collider2D::kClassID, m_ColliderClassIDs, true);
}

Physics2DManager::~Physics2DManager()
{
    for (List<Rigidbody2D>& bucket : m_DepthBuckets)
        bucket.clear();
    m_InterpolatedBodies.clear();
    m_BreakableJoints.clear();
    m_IgnoredPairs.Clear();
}

void Physics2DManager::RegisterRigidbody(Rigidbody2D& body)
{
    const Transform* transform = body.GetGameObjectPtr() != nullptr ? body.GetGameObject().GetTransform() : nullptr;
    // The depth is taken once, at registration, and a body without a game object or Transform
    // counts as a root.
    const int depth = transform != nullptr ? TransformDepth(*transform) : 0;
    m_DepthBuckets[DepthBucketOf(depth)].push_back(body.GetBucketNode());
    m_RebuildInterpolationList = 1;
}

void Physics2DManager::UnregisterRigidbody(Rigidbody2D& body)
{
    body.GetBucketNode().RemoveFromList();
    body.GetInterpolationNode().RemoveFromList();
    // The node is already out of the list here; the flag makes the next write-back collect the
    // list again from the buckets.
    m_RebuildInterpolationList = 1;
}

void Physics2DManager::AddBreakableJoint(Joint2D& joint)
{
    m_BreakableJoints.push_back(joint.GetBreakableNode());
}

void Physics2DManager::RemoveBreakableJoint(Joint2D& joint)
{
    joint.GetBreakableNode().RemoveFromList();
}

bool Physics2DManager::IsCollisionIgnored(Collider2D* a, Collider2D* b) const
{
    return m_IgnoredPairs.Contains(a, b);
}

void Physics2DManager::Physics2DFixedUpdate()
{
    b2World* world = GetWorld();
    if (world == nullptr)
        return;
    const float dt = GetTimeManager().GetFixedDeltaTime();
    for (ListNode<Rigidbody2D>* node = m_InterpolatedBodies.First(); node != m_InterpolatedBodies.End();
         node = node->GetNext())
    {
        Rigidbody2D& body = *node->GetOwner();
        if (!HasActiveBody(body))
            continue;
        // This must run before the step, while the body still has its old pose. A body whose mode
        // was switched to none can remain listed until the next rebuild, so its start pose is
        // invalidated instead.
        if (body.GetInterpolate() != Rigidbody2D::kInterpolateNone)
            body.BeginInterpolationStep();
        else
            body.InvalidateInterpolation();
    }

    // These iteration counts apply when no settings object exists.
    int velocityIterations = 8;
    int positionIterations = 3;
    if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
    {
        velocityIterations = settings->m_VelocityIterations;
        positionIterations = settings->m_PositionIterations;
    }
    world->Step(dt, velocityIterations, positionIterations);
    WriteBackPoses(dt);
    // Reaction forces come from the step just taken, so joints are tested with the same dt before
    // anything else changes them.
    BreakJoints(dt);

    // Handlers may destroy objects only at the end of the frame: pending records stay valid.
    const int forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(1);
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->ReportCollisions();
    // Restores the earlier value instead of clearing it, so a caller that had already forbidden
    // immediate destruction keeps its ban.
    SetImmediateDestroyForbidden(forbidden);
}

void Physics2DManager::BreakJoints(float dt)
{
    const float infinity = std::numeric_limits<float>::infinity();
    for (ListNode<Joint2D>* node = m_BreakableJoints.First(); node != m_BreakableJoints.End();)
    {
        Joint2D& joint = *node->GetOwner();
        // The next node is read first because this joint may be destroyed below, taking its own
        // node with it.
        node = node->GetNext();
        // A listed joint without a solver joint reads as zero force and torque, which never
        // exceeds a threshold of zero or more.
        const float force = Magnitude(joint.GetReactionForce(dt));
        // A reverse twist strains a joint as much as a forward one: the torque's size counts.
        const float torque = std::fabs(joint.GetReactionTorque(dt));
        // The comparison is strict: with a break force of 10, a force of 10 holds and 12 breaks.
        // Either threshold alone is enough, and a torque of -5 breaks a limit of 3.
        const bool breaks = (joint.m_BreakForce != infinity && force > joint.m_BreakForce)
            || (joint.m_BreakTorque != infinity && torque > joint.m_BreakTorque);
        if (!breaks)
            continue;
        // The ID is kept because the pointer may be stale once the handlers have run; looking the
        // ID up again shows whether the joint still exists.
        const InstanceID instanceID = joint.GetInstanceID();
        const int forbidden = IsImmediateDestroyForbidden();
        SetImmediateDestroyForbidden(1);
        MessageArgument argument = MessageArgument::Pointer(Joint2D::kClassID, &joint);
        joint.DispatchMessage(kJointBreak2D, argument);
        SetImmediateDestroyForbidden(forbidden);
        // A handler that destroyed the joint itself leaves nothing to destroy here.
        Joint2D* stillThere = Object::DynamicCast<Joint2D>(Object::IDToPointer(instanceID));
        if (stillThere != nullptr && stillThere->GetGameObjectPtr() != nullptr)
            DestroyObjectWithChecks(stillThere, false);
    }
}

void Physics2DManager::WriteBackPoses(float /*dt*/)
{
    // The Transform writes below copy poses the solver already has, so collider messages stay off
    // until the end of the pass.
    SetColliderTransformMessages(false);
    if (m_RebuildInterpolationList)
        m_InterpolatedBodies.clear();
    for (List<Rigidbody2D>& bucket : m_DepthBuckets)
    {
        // A body's write can move another body's Transform, never its bucket membership.
        for (ListNode<Rigidbody2D>* node = bucket.First(); node != bucket.End(); node = node->GetNext())
        {
            Rigidbody2D& body = *node->GetOwner();
            if (!HasActiveBody(body))
                continue;
            body.EndMovePosition();
            body.EndMoveRotation();
            // Listing comes before the sleep test, so a body asleep during a rebuild is still
            // listed and can be interpolated once it wakes. A body without an active solver body
            // is left out until the flag is raised again.
            if (m_RebuildInterpolationList && body.GetInterpolate() != Rigidbody2D::kInterpolateNone)
                m_InterpolatedBodies.push_back(body.GetInterpolationNode());
            if (!body.GetBody()->IsAwake())
                continue;
            WriteBackPose(body);
        }
    }
    // Lowered after the whole walk, since every bucket has to see the flag for the list to be
    // complete.
    m_RebuildInterpolationList = 0;
    SetColliderTransformMessages(true);
}

// Copies x, y and the turn about z from the solver into the Transform, leaving its z position
// alone. The caller must have checked that a solver body exists, and the game object must be there
// too. The result is also saved as the step pose, which Physics2DInterpolate blends towards or
// extrapolates from.
void Physics2DManager::WriteBackPose(Rigidbody2D& body)
{
    const b2Body* solverBody = body.GetBody();
    // Checked before the pose is used, so a NaN or infinity is dealt with before it can reach the
    // Transform. The position and angle are read from the solver again afterwards.
    if (IsNonFiniteBits(solverBody->GetPosition().x) || IsNonFiniteBits(solverBody->GetPosition().y)
        || IsNonFiniteBits(solverBody->GetAngle()))
        body.ResetInvalidPose();
    Transform& transform = *body.GetGameObject().GetTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    position.x = solverBody->GetPosition().x;
    position.y = solverBody->GetPosition().y;
    // q and -q are the same rotation; choosing the one with w at or above zero gives the angle
    // below a single form to work from.
    if (rotation.w < 0.0f)
        rotation = -rotation;
    // Turning about world z in front of q keeps any tilt about x and y.
    const float current = ZAngleOfRotation(rotation);
    // Just the difference is applied: a Transform at 0.5 radians with the solver at 0.8 is turned
    // by 0.3.
    const Quaternionf written = RotationAboutZ(solverBody->GetAngle() - current) * rotation;
    body.WriteTransformPose(position, written);
    body.SetStepPose(Physics2DPose {position, written});
}

void Physics2DManager::Physics2DInterpolate()
{
    if (m_InterpolatedBodies.empty())
        return;
    SetColliderTransformMessages(false);
    m_RigidbodyTransformMessages = 0;
    const TimeManager& time = GetTimeManager();
    const float elapsed = float(time.GetCurTime()) - float(time.GetFixedTime());
    // With a fixed step of 0.02 and 0.005 elapsed since the last one, the ratio is 0.25.
    const float ratio = elapsed / time.GetFixedDeltaTime();
    const float clamped = ratio < 1.0f ? ratio : 1.0f;
    for (ListNode<Rigidbody2D>* node = m_InterpolatedBodies.First(); node != m_InterpolatedBodies.End();
         node = node->GetNext())
    {
        Rigidbody2D& body = *node->GetOwner();
        // A body needs a valid start pose from BeginInterpolationStep. Sleeping bodies are skipped
        // and keep the Transform they have.
        if (!HasActiveBody(body) || body.GetInterpolate() == Rigidbody2D::kInterpolateNone || !body.IsStartPoseValid()
            || !body.GetBody()->IsAwake())
            continue;
        const Physics2DPose& step = body.GetStepPose();
        Vector3f position;
        Quaternionf rotation;
        if (body.GetInterpolate() == Rigidbody2D::kInterpolate)
        {
            const float t = ratio < 0.0f ? 0.0f : clamped;
            const Physics2DPose& start = body.GetStartPose();
            // Blends from the pose before the step to the pose after it, so the picture trails the
            // solver. At t = 0.25, a start x of 1 and a step x of 3 give 1.5.
            position = step.position * t + start.position * (1.0f - t);
            rotation = Slerp(start.rotation, step.rotation, t);
        }
        else
        {
            // Extrapolation runs ahead of the last step at the current velocity: 2 units per
            // second over 0.005 seconds adds 0.01. It uses elapsed itself, not the clamped ratio.
            const Vector2f velocity = body.GetVelocity();
            position = step.position + Vector3f(velocity.x, velocity.y, 0.0f) * elapsed;
            const float omega = body.GetSavedAngularVelocityOrBody();
            rotation = step.rotation;
            // Below this tiny rate in degrees the step rotation is used unchanged.
            if (std::fabs(omega * kPhysics2DRadToDeg) > 1e-6f)
                rotation = RotationAboutZ(elapsed * omega) * step.rotation;
        }
        // The solver has no z, so the Transform's current one is kept, including a change made
        // since the last step.
        position.z = body.GetGameObject().GetTransform()->GetPosition().z;
        body.WriteTransformPose(position, rotation);
    }
    m_RigidbodyTransformMessages = 1;
    SetColliderTransformMessages(true);
}

ScriptingObjectPtr Physics2DManager::CreateManagedCollision2D(const ContactRecord2D& record)
{
    return BuildManagedCollision2D(record);
}

bool Physics2DManager::Raycast(const Ray& ray, int32_t layerMask, RaycastHit2D& hit, float distance)
{
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // On a miss the caller's hit is left untouched.
    if (GetRayIntersection2D(ray, layerMask, hits, distance) == 0)
        return false;
    hit = hits[0];
    return true;
}

Radir::GameObject* Physics2DManager::GetHitGameObject(const RaycastHit2D& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    // A collider attached to a rigid body reports the body's game object, so several colliders
    // under one body lead to the same object. Otherwise the collider's own object is used.
    if (Rigidbody2D* rigidbody = hit.collider->GetAttachedRigidbody(false))
    {
        if (rigidbody->GetGameObjectPtr() != nullptr)
            return rigidbody->GetGameObjectPtr();
    }
    return hit.collider->GetGameObjectPtr();
}

int32_t Physics2DManager::ParticleWorldCollision2D(const ParticleCollisionQuery* queries, int32_t queryCount,
    ParticleCollisionHit* hits, int32_t layerMask, int32_t limit)
{
    int32_t written = 0;
    for (int32_t i = 0; i < queryCount; ++i)
    {
        const ParticleCollisionQuery& query = queries[i];
        const Vector2f start(query.from.x, query.from.y);
        const Vector2f move(query.to.x - query.from.x, query.to.y - query.from.y);
        RaycastHit2D hit {};
        // Each query sweeps a circle along its path in the plane and asks for one hit. The
        // infinite depth range keeps z from ruling out a collider.
        if (CircleCast2D(start, move, layerMask, &hit, 1, query.radius, Magnitude(move), -INFINITY, INFINITY) == 0)
            continue;
        const float skin = g_Box2DTunables.polygonRadius();
        ParticleCollisionHit& record = hits[written];
        // Misses leave no gap in the output, so each record carries its query's index: if query 0
        // misses and query 1 hits, hits[0] belongs to query 1.
        record.queryIndex = query.index;
        // The point is moved out along the normal by the solver's polygon radius. A centroid y of
        // 2 with normal (0, 1) and a radius of 0.01 gives 2.01.
        record.point = Vector3f(hit.centroid.x + skin * hit.normal.x, hit.centroid.y + skin * hit.normal.y, query.to.z);
        record.normal = Vector3f(hit.normal.x, hit.normal.y, 0.0f);
        record.colliderId = hit.collider->GetInstanceID();
        const Rigidbody2D* rigidbody = hit.collider->GetAttachedRigidbody(false);
        // Without a rigid body both IDs name the collider.
        record.otherId = rigidbody != nullptr ? rigidbody->GetInstanceID() : record.colliderId;
        if (written++ == limit)
            break;
    }
    return written;
}

void CreatePhysics2DManager()
{
    void* memory = MallocLabeled(sizeof(Physics2DManager), alignof(Physics2DManager), kMemPhysics2D, 0, __FILE__, __LINE__);
    SetIPhysics2D(new (memory) Physics2DManager());
}

void DestroyPhysics2DManager()
{
    IPhysics2D* manager = GetIPhysics2D();
    if (manager == nullptr)
        return;
    // The context holds its own copy of this pointer, so it has to be destroyed before the
    // manager. Memory from placement new needs the explicit destructor call and a free under the
    // label it was allocated with.
    manager->~IPhysics2D();
    FreeLabeled(manager, kMemPhysics2D);
    SetIPhysics2D(nullptr);
}
