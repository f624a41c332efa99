#pragma once

#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

struct ParticleSystemParameters;

// Particles bouncing off planes or the physics world.
class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;

    CollisionModule();

    // Seeds the generator as the system's after-load step does.
    void AfterLoad(const ParticleSystemParameters& parameters);
    void CheckConsistency();

    static const char* GetTypeString() { return "CollisionModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t type = 0; // 0 planes, 1 world
    int32_t collisionMode = 0; // world flavour: 0 3D physics, 1 2D physics
    PPtr<Transform> planes[kMaxPlanes];
    MinMaxCurve m_Dampen;
    MinMaxCurve m_Bounce;
    MinMaxCurve m_EnergyLossOnCollision;
    float minKillSpeed = 0.0f;
    float radiusScale = 1.0f;
    uint32_t collidesWith = 0xFFFFFFFFu;
    int32_t maxCollisionShapes = 256;
    int32_t quality = 0; // 0 high, 1 medium, 2 low
    float voxelSize = 0.5f;
    bool collisionMessages = false;
    bool collidesWithDynamic = true;
    bool interiorCollisions = true;
    XorShiftRandom random;
};

// The layer mask's stored form: "BitField" version 2 holding "m_Bits".
struct ParticleLayerMaskProxy
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(bits, "m_Bits");
    }
};

template<class TransferFunction> void CollisionModule::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    transfer.SetVersion(2);
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(collisionMode, "collisionMode");
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    transfer.Transfer(m_Dampen, "m_Dampen");
    transfer.Transfer(m_Bounce, "m_Bounce");
    transfer.Transfer(m_EnergyLossOnCollision, "m_EnergyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(radiusScale, "radiusScale");
    ParticleLayerMaskProxy mask {collidesWith};
    transfer.Transfer(mask, "collidesWith");
    transfer.Transfer(maxCollisionShapes, "maxCollisionShapes");
    transfer.Transfer(quality, "quality");
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
    transfer.Transfer(collidesWithDynamic, "collidesWithDynamic");
    transfer.Transfer(interiorCollisions, "interiorCollisions");
    transfer.Align();
    // Older data stored the three responses as plain floats.
    if (IsStoredVersionAtMost(transfer, 1))
    {
        const struct
        {
            MinMaxCurve& curve;
            const char* name;
        } legacy[] = {{m_Dampen, "dampen"}, {m_Bounce, "bounce"}, {m_EnergyLossOnCollision, "energyLossOnCollision"}};
        for (const auto& field : legacy)
        {
            float value = field.curve.scalar;
            transfer.Transfer(value, field.name);
            field.curve.scalar = value;
            field.curve.minMaxState = kMinMaxCurveConstant;
            field.curve.isOptimized = field.curve.BuildOptimized();
        }
    }
}
