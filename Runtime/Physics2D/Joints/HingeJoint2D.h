#pragma once

#include "Runtime/Physics2D/Joints/AnchoredJoint2D.h"

// The motor of a hinge: speed in degrees per second, the largest torque it may apply.
struct JointMotor2D
{
    float m_MotorSpeed = 0.0f;
    float m_MaximumMotorForce = 10000.0f;

    static const char* GetTypeString() { return "JointMotor2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
        transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
    }
};

// The angle range of a hinge in degrees, stored in the order given.
struct JointAngleLimits2D
{
    float m_LowerAngle = 0.0f;
    float m_UpperAngle = 359.0f;

    static const char* GetTypeString() { return "JointAngleLimits2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerAngle, "m_LowerAngle");
        transfer.Transfer(m_UpperAngle, "m_UpperAngle");
    }
};

// A revolute joint with an optional motor and angle limits. The joint angle survives a rebuild
// (disable and enable, a moved body): the reference angle is saved when the solver joint goes and
// used again when it comes back, unless the joint or its connected body really changed.
//
// Threads: main thread only.
class HingeJoint2D : public AnchoredJoint2D
{
    RADIR_OBJECT_CLASS(HingeJoint2D, AnchoredJoint2D, 233)

public:
    HingeJoint2D(MemoryLabel label, ObjectCreationMode mode);
    ~HingeJoint2D() override;

    void Reset() override;
    void CheckConsistency() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CreateSolverJoint() override;
    void DestroySolverJoint(bool discardState) override;

    void SetMotor(const JointMotor2D& motor);
    void SetLimits(const JointAngleLimits2D& limits);

    JointMotor2D m_Motor;
    JointAngleLimits2D m_AngleLimits;
    uint8_t m_UseMotor = 0;
    uint8_t m_UseLimits = 0;

private:
    uint8_t m_HasSavedReferenceAngle = 0;
    float m_SavedReferenceAngle = 0.0f;
};

template<class TransferFunction> void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    bool useMotor = m_UseMotor != 0;
    bool useLimits = m_UseLimits != 0;
    transfer.Transfer(useMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(useLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
    if constexpr (TransferFunction::kIsReading)
    {
        m_UseMotor = useMotor ? 1 : 0;
        m_UseLimits = useLimits ? 1 : 0;
    }
}
