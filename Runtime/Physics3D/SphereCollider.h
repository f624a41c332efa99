#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

// A sphere of a radius about a local centre, under the Transform's largest scaled axis. Like the
// capsule it is not registered: scenes hold none yet, tests register it.
class SphereCollider : public Collider
{
    RADIR_OBJECT_CLASS(SphereCollider, Collider, 135)

public:
    SphereCollider(MemoryLabel label, ObjectCreationMode mode)
        : Collider(label, mode)
    {
    }
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CreateShape(Rigidbody* excluded) override;

    float m_Radius = 0.5f;
    Vector3f m_Center {0.0f, 0.0f, 0.0f};
};

// |radius x the largest |scale x weight| over the axes|, at least 1e-5.
float GetSphereWorldRadius(const SphereCollider& collider, const Vector3f& weights);
// The centre through the Transform, scale included.
Vector3f GetSphereWorldCenter(const SphereCollider& collider);

template<class TransferFunction> void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    Vector3fTransferProxy center {m_Center};
    transfer.Transfer(center, "m_Center");
}
