#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>
#include <limits>

class Rigidbody2D;
class b2Body;
class b2Joint;
struct b2JointDef;

// Abstract base of the joint components: owns the solver joint between the game object's own
// Rigidbody2D and the connected one (or the world's ground body), rebuilds it as the component,
// its game object and the bodies change, and sits in the manager's breakable list while either
// break threshold is finite.
//
// Threads: main thread only; solver joints are made and destroyed between world steps.
class Joint2D : public Behaviour
{
    RADIR_OBJECT_CLASS(Joint2D, Behaviour, 230)

public:
    static constexpr int kClassVersion = 4;

    Joint2D(MemoryLabel label, ObjectCreationMode mode);
    ~Joint2D() override;

    void Reset() override;
    void CheckConsistency() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    // Builds the joint definition and hands it to FinishCreate.
    virtual void CreateSolverJoint() = 0;
    virtual void DestroySolverJoint(bool discardState);
    virtual bool SwapBodies() const { return false; }
    virtual bool UsesConnectedBody() const { return true; }

    void Recreate(bool discardState);
    void FinishCreate(b2JointDef& definition);
    // The own Rigidbody2D's body (made first when missing); null without a Rigidbody2D.
    b2Body* GetOwnBody();
    // The connected rigid body's body (made first when missing), else the ground body.
    b2Body* GetConnectedBody();
    Rigidbody2D* GetConnectedRigidbody() const;
    Vector2f GetReactionForce(float timeStep) const;
    float GetReactionTorque(float timeStep) const;
    void UpdateBreakRegistration();

    b2Joint* GetJoint() const { return m_Joint; }
    ListNode<Joint2D>& GetBreakableNode() { return m_BreakableNode; }

    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    uint8_t m_EnableCollision = 0;
    float m_BreakForce = std::numeric_limits<float>::infinity();
    float m_BreakTorque = std::numeric_limits<float>::infinity();

protected:
    bool IsActiveAndPresent() const;
    // Whether a connected rigid body is set but cannot take part now.
    bool ConnectedRigidbodyInactive() const;

    uint8_t m_AnchorConfigured = 0;
    int32_t m_LastConnectedID = 0;

private:
    b2Joint* m_Joint = nullptr;
    ListNode<Joint2D> m_BreakableNode;
    uint8_t m_WarnedUnbuildable = 0;
};

template<class TransferFunction> void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    const TransferMetaFlags connectedFlags = UsesConnectedBody() ? 0x800 : 0;
    bool enableCollision = m_EnableCollision != 0;
    transfer.Transfer(enableCollision, "m_EnableCollision", connectedFlags);
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody", connectedFlags);
    transfer.Transfer(m_BreakForce, "m_BreakForce", 1);
    transfer.Transfer(m_BreakTorque, "m_BreakTorque", 1);
    if constexpr (TransferFunction::kIsReading)
        m_EnableCollision = enableCollision ? 1 : 0;
}
