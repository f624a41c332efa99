#pragma once

#include "Runtime/ObjectModel/NamedObject.h"

namespace physx
{
class PxMaterial;
}

// The physic material asset as the manager reads it. The class is not registered in this engine,
// so a reference to one never resolves; the manager's code for it is kept all the same.
class PhysicMaterial : public NamedObject
{
    RADIR_OBJECT_CLASS(PhysicMaterial, NamedObject, 134)

public:
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode)
        : NamedObject(label, mode)
    {
    }

    // Dynamic friction, static friction, bounciness clamped to 0..1, then the combine modes.
    void ApplyToKitMaterial(physx::PxMaterial& material) const;

    int32_t m_FrictionCombine = 0;
    int32_t m_BounceCombine = 0;
    float m_DynamicFriction = 0.6f;
    float m_StaticFriction = 0.6f;
    float m_Bounciness = 0.0f;
    physx::PxMaterial* m_KitMaterial = nullptr;
};
