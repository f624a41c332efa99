#include "Platform/PhysicsKit/PxExtensions.h"

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"

#include <vector>

namespace physx
{
namespace
{
PxStandInModules gModules;
} // namespace

const PxStandInModules& PxGetStandInModules()
{
    return gModules;
}

PxCooking* PxCreateCooking(uint32_t version, PxFoundation& foundation, const PxCookingParams& params)
{
    if (version != kPxKitVersion)
        return nullptr;
    gModules.cooking = true;
    return foundation.create<PxCooking>(params);
}

namespace
{
void WriteWord(PxOutputStream& stream, uint32_t value)
{
    stream.write(&value, sizeof(value));
}

void WritePoints(PxOutputStream& stream, const PxBoundedData& points)
{
    const auto* bytes = static_cast<const uint8_t*>(points.data);
    for (uint32_t i = 0; i < points.count; ++i)
        stream.write(bytes + size_t(i) * points.stride, 12);
}

bool Refuse(const char* message)
{
    PxGetFoundation()->reportError(4, message, __FILE__, __LINE__);
    return false;
}
} // namespace

bool PxCooking::cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const
{
    if (desc.points.count == 0 || desc.points.data == nullptr || desc.points.stride < 12)
        return Refuse("cookTriangleMesh: the mesh has no points");
    if ((desc.flags & kPxMesh16BitIndices) == 0 || desc.triangles.stride != 6
        || (desc.triangles.count != 0 && desc.triangles.data == nullptr))
        return Refuse("cookTriangleMesh: the stand-in cooks 16-bit triangles only");
    const auto* indices = static_cast<const uint16_t*>(desc.triangles.data);
    for (uint32_t i = 0; i < desc.triangles.count * 3; ++i)
    {
        if (indices[i] >= desc.points.count)
            return Refuse("cookTriangleMesh: a triangle refers past the points");
    }
    std::vector<uint32_t> kept;
    kept.reserve(desc.triangles.count);
    for (uint32_t i = 0; i < desc.triangles.count; ++i)
    {
        const uint16_t* t = indices + size_t(i) * 3;
        if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2])
            kept.push_back(i);
    }
    WriteWord(stream, kPxTriangleMeshMagic);
    WriteWord(stream, kPxTriangleMeshVersion);
    WriteWord(stream, desc.points.count);
    WriteWord(stream, uint32_t(kept.size()));
    WritePoints(stream, desc.points);
    const bool flip = (desc.flags & kPxMeshFlipNormals) != 0;
    for (uint32_t source : kept)
    {
        const uint16_t* t = indices + size_t(source) * 3;
        const uint16_t triangle[3] = {t[0], flip ? t[2] : t[1], flip ? t[1] : t[2]};
        stream.write(triangle, sizeof(triangle));
    }
    for (uint32_t source : kept)
        WriteWord(stream, source);
    return true;
}

bool PxCooking::cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) const
{
    if (desc.points.count == 0 || desc.points.data == nullptr || desc.points.stride < 12)
        return Refuse("cookConvexMesh: the mesh has no points");
    if (desc.points.count > desc.vertexLimit && (desc.flags & kPxConvexComputeConvex) == 0)
        return Refuse("cookConvexMesh: more points than the vertex limit");
    // The stand-in keeps the points as its hull, up to the limit.
    PxBoundedData kept = desc.points;
    kept.count = desc.points.count < desc.vertexLimit ? desc.points.count : desc.vertexLimit;
    WriteWord(stream, kPxConvexMeshMagic);
    WriteWord(stream, 1);
    WriteWord(stream, kept.count);
    WriteWord(stream, 0);
    WritePoints(stream, kept);
    return true;
}

void PxCooking::release()
{
    gModules.cooking = false;
    PxGetFoundation()->destroy(this);
}

bool PxInitExtensions(PxPhysics& /*physics*/)
{
    if (PxGetStandInFailures().extensions)
        return false;
    gModules.extensions = true;
    return true;
}

void PxCloseExtensions()
{
    gModules.extensions = false;
}

bool PxInitVehicleSDK(PxPhysics& /*physics*/, void* /*serializationRegistry*/)
{
    gModules.vehicles = true;
    return true;
}

void PxCloseVehicleSDK(void* /*serializationRegistry*/)
{
    gModules.vehicles = false;
}

uint16_t PxDefaultSimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData data0,
    PxFilterObjectAttributes attributes1, PxFilterData data1, uint16_t& pairFlags, const void* /*constantBlock*/,
    uint32_t /*constantBlockSize*/)
{
    constexpr uint16_t kSuppress = 2;
    constexpr uint16_t kTriggerDefault = 0x14;
    constexpr uint16_t kContactDefault = 0x401;
    if (((attributes0 | attributes1) & kPxFilterObjectTrigger) != 0)
    {
        pairFlags = kTriggerDefault;
        return 0;
    }
    if ((data0.word0 & data1.word1) == 0 && (data1.word0 & data0.word1) == 0)
        return kSuppress;
    pairFlags = kContactDefault;
    return 0;
}
} // namespace physx
