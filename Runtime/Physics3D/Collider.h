#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/Component.h"

#include <cstdint>

namespace physx
{
class PxShape;
struct PxGeometryHolder;
} // namespace physx
class Rigidbody;

// The abstract base of the 3D collision shapes. A collider owns at most one kit shape, whose user
// data is the collider and whose filter data carries the layer (word 0 bits 0-7, the body's report
// bits above), the collider's address (words 1 and 3) and the shape flags (word 2). Concrete
// classes create the shape; this class keeps the conventions the filters and bodies rely on.
//
// Threads: main thread; the ignore list is read by the kit's filter during a step.
class Collider : public Radir::Component
{
    RADIR_OBJECT_CLASS(Collider, Radir::Component, 56)

public:
    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    void CleanupBeforeDestroy() override;
    static void InitializeClass();
    static void CleanupClass() { }

    // The operations concrete classes give; the defaults answer "no" and do nothing.
    virtual bool FirstQuery() const { return false; }
    virtual bool SecondQuery() const { return false; }
    virtual Rigidbody* GetAttachedRigidbody() const;
    virtual void CreateShape(Rigidbody* /*excluded*/) { }
    // A shape on a static actor (no body above) follows the Transform: the actor moves to its
    // pose, and a scale change sizes the shape again. A body moves its shapes itself.
    virtual void TransformChanged(int mask);
    // Told by a body before its actor goes away (the shape leaves it, to come back on the next
    // actor), and after a collision-mode change.
    virtual void WillLoseActor();
    virtual void RefreshShape() { }

    void OnLayersChanged();
    void ForceRecreate();
    void RecreateOnActor(Rigidbody& body);
    bool IgnoresCollider(const Collider* other) const;
    // Keeps the ignore list sorted.
    void IgnoreCollider(const Collider* other);

    // The filter words 1 and 3: the collider's address, low and high halves.
    static void WriteAddress(const Collider* collider, uint32_t& low, uint32_t& high);
    static Collider* ReadAddress(uint32_t low, uint32_t high);

protected:
    // Gives the shape (made when missing) the geometry, the filter words and its pose: `center`
    // and `rotation` in the Transform's frame. It goes on the nearest body of the hierarchy that
    // has an actor (a body being released has none), else on a static actor of the main scene.
    void AttachShape(const physx::PxGeometryHolder& geometry, const Vector3f& center, const Quaternionf& rotation);
    // Releases the shape and a static actor that carried it; clean-up and destruction call it.
    void ReleaseShape();

public:
    int32_t m_FirstField = 0;
    physx::PxShape* m_Shape = nullptr;
    uint8_t m_Enabled = 1;
    dynamic_array<const Collider*> m_IgnoredColliders = dynamic_array<const Collider*>(kMemPhysics);
};
