#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Player/QualitySetting.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>
#include <type_traits>

class Collider2D;
struct AnimatorMoveBuiltinMessage;
class b2Joint;

// Puts its game object under 2D physics: owns one solver body at the Transform's pose, keeps it
// in step with the serialized settings and is the body's mass source (b2BodyOwner). The manager
// writes the body's pose back after each fixed step; a Transform moved by anyone else teleports
// the body. Frozen positions are wheel joints from the ground body.
//
// Angles cross this class's script operations in degrees.
//
// Threads: main thread only.
class Rigidbody2D : public Radir::Component, public b2BodyOwner
{
    RADIR_OBJECT_CLASS(Rigidbody2D, Radir::Component, 50)

public:
    static constexpr int kClassVersion = 2;
    enum Constraints : int32_t
    {
        kFreezePositionX = 1,
        kFreezePositionY = 2,
        kFreezeRotation = 4,
    };
    enum Interpolation : uint8_t
    {
        kInterpolateNone = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    void Reset() override;
    void CheckConsistency() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    // b2BodyOwner.
    float GetMass() const override { return m_Mass; }
    bool UsesAutoMass() const override { return m_UseAutoMass != 0; }
    void SetMassFromSolver(float mass) override;
    bool GetExplicitCenterOfMass(b2Vec2* localCenter) const override;
    bool GetExplicitInertia(float* inertia) const override;
    void RefreshConstraints(bool removeOnly) override { UpdateConstraints(removeOnly); }

    b2Body* GetBody() const { return m_Body; }
    void CreateBody();

    // Script operations; without a body each answers its neutral value or does nothing.
    Vector2f GetPosition() const;
    void SetPosition(Vector2f position);
    float GetRotation() const; // degrees
    Vector2f GetVelocity() const;
    void SetVelocity(Vector2f velocity);
    float GetAngularVelocity() const; // degrees per second
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    void MovePosition(Vector2f target);
    void MoveRotation(float degrees);
    void AddForce(Vector2f force, int mode);
    // An Animator's root motion: a dynamic body takes it as velocity, a kinematic one is placed.
    void OnAnimatorMove(AnimatorMoveBuiltinMessage& record);
    void Sleep();
    void SetSimulated(bool simulated);
    bool IsSimulated() const;
    bool IsSleeping() const;
    void SetMass(float mass);
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic != 0; }
    void SetSleepingMode(int mode);
    void SetConstraints(int constraints);
    void SetInterpolate(int mode) { m_Interpolate = uint8_t(mode); }
    int GetInterpolate() const { return m_Interpolate; }
    void SetUseAutoMass(bool autoMass) { m_UseAutoMass = autoMass ? 1 : 0; }
    void UpdateConstraints(bool removeOnly);

    // For colliders and joints.
    int GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const;
    void RefilterColliders();
    // Every joint component on the body builds its solver joint again at the current poses.
    void RecreateJoints();
    static Rigidbody2D* FindRigidbodyInHierarchy(Radir::GameObject* gameObject, Rigidbody2D* excluded);

    // For the manager.
    void BeginInterpolationStep();
    void InvalidateInterpolation() { m_StartPoseValid = 0; }
    void EndMovePosition();
    void EndMoveRotation();
    void ResetInvalidPose();
    // Places the Transform at the pose with this body's own messages ignored; keeps it as the
    // Transform pose.
    void WriteTransformPose(const Vector3f& position, const Quaternionf& rotation);
    void SetStepPose(const Physics2DPose& pose) { m_StepPose = pose; }

    ListNode<Rigidbody2D>& GetBucketNode() { return m_BucketNode; }
    ListNode<Rigidbody2D>& GetInterpolationNode() { return m_InterpolationNode; }
    const Physics2DPose& GetStartPose() const { return m_StartPose; }
    const Physics2DPose& GetStepPose() const { return m_StepPose; }
    const Physics2DPose& GetTransformPose() const { return m_TransformPose; }
    bool IsStartPoseValid() const { return m_StartPoseValid != 0; }
    float GetSavedAngularVelocityOrBody() const;

    void OnTransformChanged(int mask);

    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    uint8_t m_IsKinematic = 0;
    uint8_t m_UseAutoMass = 0;
    int32_t m_Constraints = 0;
    uint8_t m_Interpolate = 0;
    uint8_t m_SleepingMode = 1;
    uint8_t m_CollisionDetection = 0;
    uint8_t m_HasExplicitCenterOfMass = 0;
    uint8_t m_HasExplicitInertia = 0;
    Vector2f m_ExplicitCenterOfMass;
    float m_ExplicitInertia = 1.0f;

private:
    void DestroyFreezeJoints();
    b2Joint* CreateFreezeJoint(const b2Vec2& axis);

    b2Body* m_Body = nullptr;
    b2Joint* m_FreezeXJoint = nullptr;
    b2Joint* m_FreezeYJoint = nullptr;
    ListNode<Rigidbody2D> m_BucketNode;
    ListNode<Rigidbody2D> m_InterpolationNode;
    Physics2DPose m_StartPose;
    Physics2DPose m_TransformPose;
    Physics2DPose m_StepPose;
    Vector2f m_SavedVelocity;
    float m_SavedAngularVelocity = 0.0f;
    uint8_t m_WritingTransform = 0;
    uint8_t m_StartPoseValid = 0;
    uint8_t m_MovePositionPending = 0;
    uint8_t m_MoveRotationPending = 0;
};

template<class TransferFunction> void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    bool useAutoMass = m_UseAutoMass != 0;
    transfer.Transfer(useAutoMass, "m_UseAutoMass", 1);
    transfer.Align();
    transfer.Transfer(m_Mass, "m_Mass", 1);
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    bool isKinematic = m_IsKinematic != 0;
    transfer.Transfer(isKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    if constexpr (TransferFunction::kIsReading)
    {
        m_UseAutoMass = useAutoMass ? 1 : 0;
        m_IsKinematic = isKinematic ? 1 : 0;
    }
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Version 1 stored the rotation freeze as its own flag.
        bool fixedAngle = false;
        if (transfer.IsStoredVersionAtMost(1) && ReadStoredFieldIfPresent(transfer, fixedAngle, "m_FixedAngle"))
            m_Constraints = fixedAngle ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation);
    }
}
