#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

// A capsule along one local axis, its size and pose as its shape, the cloth's collision capsules
// and the module's height setter use them. The class is not registered: scenes hold none yet,
// tests register it. The kit's capsule lies along its local x.
class CapsuleCollider : public Collider
{
    RADIR_OBJECT_CLASS(CapsuleCollider, Collider, 136)

public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
        : Collider(label, mode)
    {
    }
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CreateShape(Rigidbody* excluded) override;

    // Stores the height, then rewrites the shape's capsule half height from the scaled size
    // (even when the height did not change) and has the body recompute its mass distribution.
    void SetHeight(float height);
    // (world radius, length of the straight part), each at least 1e-5, under the Transform's
    // lossy scale times `scale`.
    Vector2f GetScaledSize(const Vector3f& scale) const;
    Matrix4x4f GetGlobalPose() const;
    Quaternionf GetDirectionRotation() const;

    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int32_t m_Direction = 1; // 0 x, 1 y, 2 z
    Vector3f m_Center {0.0f, 0.0f, 0.0f};
};

template<class TransferFunction> void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Direction, "m_Direction");
    Vector3fTransferProxy center {m_Center};
    transfer.Transfer(center, "m_Center");
}
