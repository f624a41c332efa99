#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <cstdint>

class Rigidbody2D;
class b2Body;
class b2Fixture;
struct b2FixtureDef;

// Abstract base of the 2D shape components. Turns its shape into fixtures on one solver body:
// its own Rigidbody2D's, the nearest active ancestor's, or the world's static ground body. The
// shape is expressed in that body's frame through the relative matrix, which keeps every scale
// and tilt of the collider and its parents; the fixtures are rebuilt only when that matrix or
// the body's scale really changed.
//
// Threads: main thread only; fixtures are never made or destroyed while the world steps.
class Collider2D : public Behaviour
{
    RADIR_OBJECT_CLASS(Collider2D, Behaviour, 53)

public:
    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;
    void CleanupBeforeDestroy() override;

    void Reset() override;
    void CheckConsistency() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    // Builds the solver shape in the body's frame and calls CreateFixtures.
    virtual void BuildShapes(Rigidbody2D* excluded) = 0;

    void CreateFixtures(const Matrix4x4f& relativeMatrix, b2FixtureDef& definition, b2Body* body);
    void DestroyFixtures(bool sendExits);
    void Recreate(bool sendExits, Rigidbody2D* excluded);
    Rigidbody2D* GetAttachedRigidbody(bool searchHierarchy) const;
    // The body the shape goes on and the collider's transform in that body's frame.
    b2Body* FindBodyAndRelativeMatrix(Rigidbody2D* excluded, Matrix4x4f& relativeMatrix) const;
    void Refilter();
    bool OverlapPoint(const Vector2f& point) const;
    b2Body* GetBody() const;
    void WakeTouchingBodies();
    void OnTransformChanged(int mask);

    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    bool IsShapeInvalid() const { return m_ShapeInvalid != 0; }
    const Matrix4x4f& GetRelativeMatrix() const { return m_RelativeMatrix; }

    PPtr<PhysicsMaterial2D> m_Material;
    Vector2f m_Offset;
    float m_Density = 1.0f;
    uint8_t m_IsTrigger = 0;
    uint8_t m_UsedByEffector = 0;

protected:
    void SetShapeInvalid() { m_ShapeInvalid = 1; }
    bool IsActiveAndPresent() const;
    // The bounds of a renderer on the game object, in the game object's own space, that a new
    // collider fits itself to; false when there is no renderer or its bounds are empty.
    bool GetRendererBoundsToFit(Vector2f& center, Vector2f& extents) const;

private:
    int32_t m_ShapeInvalid = 0;
    dynamic_array<b2Fixture*> m_Fixtures {kMemPhysics2D};
    Matrix4x4f m_RelativeMatrix;
    Vector3f m_BodyScale {0.0f, 0.0f, 0.0f};
};

template<class TransferFunction> void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Density, "m_Density", 1);
    transfer.Transfer(m_Material, "m_Material");
    bool isTrigger = m_IsTrigger != 0;
    bool usedByEffector = m_UsedByEffector != 0;
    transfer.Transfer(isTrigger, "m_IsTrigger");
    transfer.Transfer(usedByEffector, "m_UsedByEffector");
    transfer.Align();
    Vector2fTransferProxy offset {m_Offset};
    transfer.Transfer(offset, "m_Offset", 0x200000);
    if constexpr (TransferFunction::kIsReading)
    {
        m_IsTrigger = isTrigger ? 1 : 0;
        m_UsedByEffector = usedByEffector ? 1 : 0;
    }
}
