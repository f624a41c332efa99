#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/Physics2D/IgnoredColliderPairs.h"
#include "Runtime/Player/Modules/IPhysics2D.h"

#include <cstdint>

class Collider2D;
class Joint2D;
class Rigidbody2D;

// The module object of 2D physics. Each fixed step it steps the world and writes the bodies'
// poses back to their Transforms, parents before children: every Rigidbody2D sits in one of 64
// buckets by the depth of its Transform (the last bucket also takes every deeper one), so no
// sorting is needed. After the write-back it breaks overloaded joints and reports the step's
// contacts to scripts. Once a frame it moves interpolating bodies between steps.
//
// While it writes poses, collider classes ignore "OnTransformChanged" (a moving rigid body never
// rebuilds its own colliders); during interpolation the rigid-body class ignores it too.
//
// Threads: main thread only.
class Physics2DManager : public IPhysics2D
{
public:
    static constexpr int kDepthBucketCount = 64;

    Physics2DManager();
    ~Physics2DManager() override;
    Physics2DManager(const Physics2DManager&) = delete;
    Physics2DManager& operator=(const Physics2DManager&) = delete;

    void Physics2DFixedUpdate() override;
    void Physics2DInterpolate() override;
    ScriptingObjectPtr CreateManagedCollision2D(const ContactRecord2D& record) override;
    bool Raycast(const Ray& ray, int32_t layerMask, RaycastHit2D& hit, float distance) override;
    Radir::GameObject* GetHitGameObject(const RaycastHit2D& hit) override;
    int32_t ParticleWorldCollision2D(const ParticleCollisionQuery* queries, int32_t queryCount,
        ParticleCollisionHit* hits, int32_t layerMask, int32_t limit) override;

    void RegisterRigidbody(Rigidbody2D& body);
    void UnregisterRigidbody(Rigidbody2D& body);

    // A joint whose break force or torque is finite is checked after every step.
    void AddBreakableJoint(Joint2D& joint);
    void RemoveBreakableJoint(Joint2D& joint);
    const List<Joint2D>& GetBreakableJoints() const { return m_BreakableJoints; }

    bool IsCollisionIgnored(Collider2D* a, Collider2D* b) const;
    void RemoveIgnoredPairs(Collider2D* collider) { m_IgnoredPairs.EraseCollider(collider); }
    IgnoredColliderPairs& GetIgnoredPairs() { return m_IgnoredPairs; }

    // Whether collider classes currently react to "OnTransformChanged".
    void SetColliderTransformMessages(bool on) { m_ColliderTransformMessages = on ? 1 : 0; }
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages != 0; }
    // Whether the rigid-body class currently reacts to "OnTransformChanged".
    bool GetRigidbodyTransformMessages() const { return m_RigidbodyTransformMessages != 0; }

    // Every non-abstract class derived from Collider2D.
    const dynamic_array<int>& GetColliderClassIDs() const { return m_ColliderClassIDs; }

    static int DepthBucketOf(int depth) { return depth < kDepthBucketCount - 1 ? depth : kDepthBucketCount - 1; }
    const List<Rigidbody2D>& GetDepthBucket(int index) const { return m_DepthBuckets[index]; }
    const List<Rigidbody2D>& GetInterpolatedBodies() const { return m_InterpolatedBodies; }

private:
    void WriteBackPoses(float dt);
    void BreakJoints(float dt);
    static void WriteBackPose(Rigidbody2D& body);

    IgnoredColliderPairs m_IgnoredPairs;
    List<Rigidbody2D> m_DepthBuckets[kDepthBucketCount];
    List<Joint2D> m_BreakableJoints;
    List<Rigidbody2D> m_InterpolatedBodies;
    dynamic_array<int> m_ColliderClassIDs = dynamic_array<int>(kMemPhysics);
    uint8_t m_ColliderTransformMessages = 1;
    uint8_t m_RigidbodyTransformMessages = 1;
    uint8_t m_RebuildInterpolationList = 1;
};

// Module life: the engine's initialisation and clean-up callbacks.
void CreatePhysics2DManager();
void DestroyPhysics2DManager();
