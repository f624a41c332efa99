#pragma once

#include "Runtime/CoreServices/Hashing/CollisionCache.h"
#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

class ParticleStore;
struct ParticleCollisionHit;
struct ParticleCollisionQuery;
struct ParticleSystemParameters;
struct ParticleSystemRunState;

// The plane a row of the store collides with in the running sub-step: the points x with
// dot(normal, x) + distance = 0; no plane while distance is the largest finite float.
struct ParticleCollisionResult
{
    Vector3f normal;
    float distance;
    uint32_t flags; // bit 0: fresh (queried for this row in this update); bits 1-31: collider id, signed
    int32_t otherId; // -1 when none

    bool IsFresh() const { return (flags & 1u) != 0; }
    int32_t ColliderId() const { return int32_t(flags) >> 1; }
};
static_assert(sizeof(ParticleCollisionResult) == 24);

// The world-collision voxel cache: planes of earlier hits, keyed by cell and travel direction.
using ParticleCollisionCache = CollisionCache;

// Particles bouncing off planes or the physics world.
class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;
    enum Type : int32_t
    {
        kPlanes = 0,
        kWorld = 1,
    };
    enum Flavour : int32_t
    {
        kPhysics3D = 0,
        kPhysics2D = 1,
    };

    CollisionModule();

    // Seeds the generator as the system's after-load step does.
    void AfterLoad(const ParticleSystemParameters& parameters);
    void CheckConsistency();

    // Main thread, before the update: the resolving plane transforms as world planes.
    void BuildPlanes(ParticleSystemRunState& runState) const;
    // A local-space system's planes carried into the emitter's space, once per update.
    void TransformPlanesToLocal(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState) const;
    static void FreePlanes(ParticleSystemRunState& runState);
    // One sub-step over rows first.. of the store, after they moved: find each row's plane, bounce
    // it, fire the collision sub-emitters, record events and kill what must die.
    void Update(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState, ParticleStore& store,
        size_t first, float deltaTime);

    const ParticleCollisionCache& GetCache() const { return m_Cache; }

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

private:
    struct Sweep;
    void CollidePlanes(const ParticleSystemRunState& runState, const ParticleStore& store, size_t first,
        ParticleCollisionResult* results) const;
    size_t QueryWorld(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        const ParticleStore& store, size_t first, size_t start, int64_t budget, float deltaTime,
        ParticleCollisionResult* results);
    size_t CallPhysics(const ParticleCollisionQuery* queries, size_t count, ParticleCollisionHit* hits) const;
    void ServeFromCache(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        const ParticleStore& store, size_t from, size_t end, float deltaTime, ParticleCollisionResult* results) const;
    void Respond(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState, ParticleStore& store,
        size_t first, float deltaTime, ParticleCollisionResult* results);
    void ReflectParticle(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState,
        ParticleStore& store, size_t row, const Vector3f& contact, const ParticleCollisionResult& result,
        const Vector3f& velocity);

    // Lives as long as the module.
    ParticleCollisionCache m_Cache;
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
