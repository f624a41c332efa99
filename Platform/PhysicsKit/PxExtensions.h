#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Platform/PhysicsKit/PxCollisionMesh.h"

#include <cstdint>

namespace physx
{
class PxFoundation;
class PxPhysics;
struct PxTolerancesScale;

// The cooking object's parameters.
struct PxCookingParams
{
    int targetPlatform = 0;
    float skinWidth = 0.0f;
    float areaTestEpsilon = 0.0f;
    bool suppressTriangleMeshRemapTable = false;
    bool buildTriangleAdjacencies = false;
    float scaleLength = 1.0f;
    float scaleMass = 1000.0f;
    float scaleSpeed = 10.0f;
    uint32_t meshPreprocessParams = 0;
    uint32_t meshCookingHint = 0;
    float meshWeldTolerance = 0.0f;
    float meshSizePerformanceTradeOff = 0.0f;
};

class PxCooking
{
public:
    explicit PxCooking(const PxCookingParams& params)
        : m_Params(params)
    {
    }
    const PxCookingParams& getParams() const { return m_Params; }
    void setParams(const PxCookingParams& params) { m_Params = params; }
    // Both check the description (16-bit triangles within the points, at least one point, a
    // convex mesh within its vertex limit), report a refusal through the foundation and write
    // nothing then.
    bool cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const;
    bool cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) const;
    void release();

private:
    PxCookingParams m_Params;
};

PxCooking* PxCreateCooking(uint32_t version, PxFoundation& foundation, const PxCookingParams& params);
bool PxInitExtensions(PxPhysics& physics);
void PxCloseExtensions();
bool PxInitVehicleSDK(PxPhysics& physics, void* serializationRegistry = nullptr);
void PxCloseVehicleSDK(void* serializationRegistry = nullptr);

// Stand-in inspection: which of the kit's optional parts are open.
struct PxStandInModules
{
    bool extensions = false;
    bool vehicles = false;
    bool cooking = false;
};
const PxStandInModules& PxGetStandInModules();

// The extensions' default filter shader: triggers get trigger reports, every other pair plain
// contacts; pairs whose filter words share no bits in word 0 and word 1 are suppressed.
uint16_t PxDefaultSimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData data0,
    PxFilterObjectAttributes attributes1, PxFilterData data1, uint16_t& pairFlags, const void* constantBlock,
    uint32_t constantBlockSize);
} // namespace physx
