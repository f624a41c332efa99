#pragma once

#include "Runtime/Physics2D/Joints/Joint2D.h"
#include "Runtime/Physics2D/Solver/Common/b2Math.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <type_traits>

// A joint with one anchor on each body. The connected anchor can be derived from the current
// poses when the solver joint is made; once made, the stored one is kept until the joint is
// destroyed.
//
// Threads: main thread only.
class AnchoredJoint2D : public Joint2D
{
    RADIR_OBJECT_CLASS(AnchoredJoint2D, Joint2D, 229)

public:
    AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode);
    ~AnchoredJoint2D() override;

    void Reset() override;
    void CheckConsistency() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    virtual void SetAnchor(const Vector2f& anchor);
    virtual void SetConnectedAnchor(const Vector2f& anchor);

    // The local anchors on the own and the connected body, scaled by their Transforms.
    void ConfigureAnchors(b2Vec2& localAnchorA, b2Vec2& localAnchorB);
    float GetWorldAnchorDistance(const b2Vec2& localAnchorA, const b2Vec2& localAnchorB);

    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
    uint8_t m_AutoConfigureConnectedAnchor = 1;
};

template<class TransferFunction> void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    bool autoConfigure = m_AutoConfigureConnectedAnchor != 0;
    transfer.Transfer(autoConfigure, "m_AutoConfigureConnectedAnchor");
    transfer.Align();
    Vector2fTransferProxy anchor {m_Anchor};
    transfer.Transfer(anchor, "m_Anchor", 0x200000);
    Vector2fTransferProxy connectedAnchor {m_ConnectedAnchor};
    transfer.Transfer(connectedAnchor, "m_ConnectedAnchor", 0x200000);
    if constexpr (TransferFunction::kIsReading)
        m_AutoConfigureConnectedAnchor = autoConfigure ? 1 : 0;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(3))
            m_AutoConfigureConnectedAnchor = 0;
    }
}
