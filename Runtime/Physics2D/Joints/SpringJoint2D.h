#pragma once

#include "Runtime/Physics2D/Joints/AnchoredJoint2D.h"

#include <type_traits>

// Keeps the two anchors at m_Distance, rigidly (frequency 0) or as a damped spring. With
// auto-configure the distance is measured when the solver joint is made.
//
// Threads: main thread only.
class SpringJoint2D : public AnchoredJoint2D
{
    RADIR_OBJECT_CLASS(SpringJoint2D, AnchoredJoint2D, 231)

public:
    SpringJoint2D(MemoryLabel label, ObjectCreationMode mode);
    ~SpringJoint2D() override;

    void Reset() override;
    void CheckConsistency() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CreateSolverJoint() override;

    // Clamped, stored, written to the solver joint; none wakes a body.
    void SetDistance(float distance);
    void SetDampingRatio(float ratio);
    void SetFrequency(float frequency);

    float m_Distance = 1.0f;
    float m_DampingRatio = 0.0f;
    float m_Frequency = 1.0f;
    uint8_t m_AutoConfigureDistance = 1;

private:
    void ClampSpring();
    void WriteSpring();
};

template<class TransferFunction> void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    bool autoConfigure = m_AutoConfigureDistance != 0;
    transfer.Transfer(autoConfigure, "m_AutoConfigureDistance", 1);
    transfer.Align();
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
    if constexpr (TransferFunction::kIsReading)
        m_AutoConfigureDistance = autoConfigure ? 1 : 0;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(3))
            m_AutoConfigureDistance = 0;
    }
}
