#pragma once

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Player/QualitySetting.h"

#include <type_traits>

// A box of m_Size around m_Offset, built as four corners through the relative matrix, so every
// rotation, skew and (negative) scale reaches the polygon exactly. Corners that do not make a
// usable convex polygon give no fixture.
class BoxCollider2D : public Collider2D
{
    RADIR_OBJECT_CLASS(BoxCollider2D, Collider2D, 61)

public:
    static constexpr int kClassVersion = 2;

    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);
    ~BoxCollider2D() override;

    void Reset() override;
    // Fits the collider to the bounds of a renderer on its game object, when it has one.
    void ResetAfterAdd() override;
    void CheckConsistency() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void BuildShapes(Rigidbody2D* excluded) override;

    // Whether the points weld, wrap and span to a polygon the solver accepts (3 to 8 points).
    static bool IsValidPolygon(const Vector2f* points, int count);

    Vector2f m_Size {1.0f, 1.0f};
};

// Version 1 kept the shape's centre as "m_Center"; its non-finite values fall back to the origin.
template<class TransferFunction> void ReadOldColliderCenter(TransferFunction& transfer, Vector2f& offset)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (!transfer.IsStoredVersionAtMost(1))
            return;
        Vector2fTransferProxy center {offset};
        transfer.Transfer(center, "m_Center");
        if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
            offset = Vector2f(0.0f, 0.0f);
    }
}

template<class TransferFunction> void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    Vector2fTransferProxy size {m_Size};
    transfer.Transfer(size, "m_Size", 0x200000);
    ReadOldColliderCenter(transfer, m_Offset);
}
