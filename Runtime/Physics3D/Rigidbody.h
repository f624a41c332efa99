#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/Player/QualitySetting.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cstdint>
#include <type_traits>

namespace physx
{
class PxRigidDynamic;
}
struct RigidbodyInterpolationNode;
struct AnimatorMoveBuiltinMessage;
// The Animator's root motion of a frame, as "OnAnimatorMoveBuiltin" carries it.
using RootMotionRecord = AnimatorMoveBuiltinMessage;
class Collider;

// The engine's ForceMode values.
enum ForceMode : int
{
    kForceModeForce = 0,
    kForceModeImpulse = 1,
    kForceModeVelocityChange = 2,
    kForceModeAcceleration = 5,
};

// Makes its game object a simulated 3D body: owns one dynamic kit actor (whose user data is this
// body) and keeps the settings both in its fields and in that actor. The manager writes the
// actor's pose back after each fixed step; a Transform moved by anyone else moves the actor.
//
// Threads: main thread, outside the kit's step.
class Rigidbody : public Radir::Component
{
    RADIR_OBJECT_CLASS(Rigidbody, Radir::Component, 54)

public:
    static constexpr int kClassVersion = 2;
    static constexpr float kMinMass = 1e-7f;
    static constexpr float kMaxMass = 1e9f;
    static constexpr int32_t kFreezeRotation = 112;

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void OnMessageInterestChanged(uint32_t mask) override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    void SetMass(float mass);
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    void SetIsKinematic(bool kinematic);
    void SetUseGravity(bool useGravity);
    void SetConstraints(int constraints);
    void SetCollisionDetectionMode(int mode);
    void SetDetectCollisions(bool detect);
    void SetCenterOfMass(const Vector3f& center);
    void SetInertiaTensor(const Vector3f& tensor);
    void SetInertiaTensorRotation(const Quaternionf& rotation);

    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    Vector3f GetVelocity() const;
    Vector3f GetAngularVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    void SetAngularVelocity(const Vector3f& velocity);
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    bool IsSleeping() const;
    void WakeUp();
    void AddForce(const Vector3f& force, int mode);
    void ApplyRootMotion(RootMotionRecord& record);
    void RotateTo(const Quaternionf& rotation);

    void Create(bool addToScene);
    void ReleaseActor(bool reattachShapes);
    void RegisterWithManager();
    void UpdateInterpolationNode();
    void UpdateMassDistribution();
    void EnforceConstraints();
    void TransformChanged(int mask);
    void SupportedMessagesChanged(uint32_t mask);

    physx::PxRigidDynamic* GetActor() const { return m_Actor; }
    bool IsInScene() const { return m_InScene != 0; }
    bool HasAutomaticTensor() const { return m_AutomaticTensor != 0; }
    RigidbodyInterpolationNode* GetInterpolationNode() const { return m_InterpolationNode; }
    ListNode<Rigidbody>& GetManagerNode() { return m_ManagerNode; }

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    uint8_t m_UseGravity = 1;
    uint8_t m_IsKinematic = 0;
    uint8_t m_Interpolate = 0;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;
    uint8_t m_DetectCollisions = 1;
    int32_t m_KinematicTargetFlags = 0;

private:
    void ApplySettingsToActor();
    void FreeInterpolationNode();
    // Asks the collider of each shape to refresh it after a collision setting changed.
    void RefreshShapes();
    // Releases the actor, collecting the colliders of its shapes; ReattachShapes puts them back.
    void DetachActor(dynamic_array<Collider*>& owners);
    void ReattachShapes(const dynamic_array<Collider*>& owners);
    void CopyTransformToActor();
    // Logs and answers false for a rotation that is not a finite unit quaternion.
    bool CheckUnitRotation(const Quaternionf& rotation) const;
    void SetPose(const Vector3f& position, const Quaternionf& rotation, bool wake);

    ListNode<Rigidbody> m_ManagerNode;
    physx::PxRigidDynamic* m_Actor = nullptr;
    [[maybe_unused]] void* m_WheelSet = nullptr;
    RigidbodyInterpolationNode* m_InterpolationNode = nullptr;
    int32_t m_AppliedCollisionDetection = 0;
    uint8_t m_AppliedDetectCollisions = 1;
    uint8_t m_InScene = 0;
    uint8_t m_AutomaticTensor = 1;
    uint8_t m_AutomaticCenter = 1;
};

// The class's native-message handlers: "OnTransformChanged" and "OnAnimatorMoveBuiltin".
void RegisterRigidbodyMessages();

// The kit's mode for an engine ForceMode: 1 and 2 keep their values, 5 becomes 3, others 0.
int ConvertForceMode(int mode);
bool IsFiniteQuaternion(const Quaternionf& q);
bool IsUnitQuaternion(const Quaternionf& q);

template<class TransferFunction> void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Mass, "m_Mass", 2048);
    transfer.Transfer(m_Drag, "m_Drag", 2048);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 2048);
    bool useGravity = m_UseGravity != 0;
    bool isKinematic = m_IsKinematic != 0;
    transfer.Transfer(useGravity, "m_UseGravity", 2048);
    transfer.Transfer(isKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Version 1 stored only a rotation freeze.
        bool freezeRotation = false;
        if (transfer.IsStoredVersionAtMost(1))
        {
            if (ReadStoredFieldIfPresent(transfer, freezeRotation, "m_FreezeRotation"))
                m_Constraints = freezeRotation ? kFreezeRotation : 0;
        }
        else
            transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    }
    else
        transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    if constexpr (TransferFunction::kIsReading)
    {
        m_UseGravity = useGravity ? 1 : 0;
        m_IsKinematic = isKinematic ? 1 : 0;
    }
}
