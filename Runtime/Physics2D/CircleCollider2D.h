#pragma once

#include "Runtime/Physics2D/BoxCollider2D.h"

// A circle of m_Radius around m_Offset. Only the centre goes through the relative matrix; the
// radius takes the larger of the collider's own two lossy scale factors, so under non-uniform
// scale the circle covers the larger axis.
class CircleCollider2D : public Collider2D
{
    RADIR_OBJECT_CLASS(CircleCollider2D, Collider2D, 58)

public:
    static constexpr int kClassVersion = 2;

    CircleCollider2D(MemoryLabel label, ObjectCreationMode mode);
    ~CircleCollider2D() override;

    void Reset() override;
    // Fits the collider to the bounds of a renderer on its game object, when it has one.
    void ResetAfterAdd() override;
    void CheckConsistency() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void BuildShapes(Rigidbody2D* excluded) override;

    float m_Radius = 0.5f;
};

template<class TransferFunction> void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Radius, "m_Radius");
    ReadOldColliderCenter(transfer, m_Offset);
}
