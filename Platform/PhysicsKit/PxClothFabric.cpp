/*
 * Cooks a triangle mesh into the distance constraints and tethers that a cloth solves. Points and
 * masses are copied out of strided records and the triangle indices checked first; the fabric
 * object is created only afterwards, so rejected input returns null with nothing to destroy. Edges
 * gathered in one pass over the triangles then become the stretch phases, neighbouring far corners
 * become bending constraints, and each free point is tied to its nearest fixed one, if there is
 * one.
 */
#include "Platform/PhysicsKit/PxClothFabric.h"

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace physx
{
namespace
{
float Distance(const PxVec3& a, const PxVec3& b)
{
    return std::sqrt((a - b).magnitudeSquared());
}

uint32_t TriangleIndex(const PxClothMeshDesc& desc, uint32_t triangle, uint32_t corner)
{
    // Strides count bytes, so the record is found by byte arithmetic before the cast to the index
    // type.
    const uint8_t* record = static_cast<const uint8_t*>(desc.triangles) + size_t(triangle) * desc.triangleStride;
    if (desc.sixteenBitIndices)
        return reinterpret_cast<const uint16_t*>(record)[corner];
    return reinterpret_cast<const uint32_t*>(record)[corner];
}

using Edge = std::pair<uint32_t, uint32_t>;

Edge MakeEdge(uint32_t a, uint32_t b)
{
    // Sorting the ends lets two triangles that run along an edge in opposite directions share one
    // map key.
    return a < b ? Edge(a, b) : Edge(b, a);
}
} // namespace

void PxClothFabric::release()
{
    m_Physics.getFoundation().destroy(this);
}

PxClothFabric* PxClothFabricCreate(
    PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravity, bool useGeodesicTether)
{
    if (desc.points == nullptr || desc.pointCount == 0 || desc.invMasses == nullptr || desc.triangles == nullptr
        || desc.triangleCount == 0)
        return nullptr;
    std::vector<PxVec3> points(desc.pointCount);
    std::vector<float> invMasses(desc.pointCount);
    for (uint32_t i = 0; i < desc.pointCount; ++i)
    {
        points[i]
            = *reinterpret_cast<const PxVec3*>(static_cast<const uint8_t*>(desc.points) + size_t(i) * desc.pointStride);
        invMasses[i] = *reinterpret_cast<const float*>(
            static_cast<const uint8_t*>(desc.invMasses) + size_t(i) * desc.invMassStride);
    }
    // Each edge in first-seen order, with the far corners of the triangles along it.
    std::vector<Edge> edges;
    std::map<Edge, std::vector<uint32_t>> farCorners;
    for (uint32_t t = 0; t < desc.triangleCount; ++t)
    {
        uint32_t corner[3];
        for (uint32_t c = 0; c < 3; ++c)
        {
            corner[c] = TriangleIndex(desc, t, c);
            if (corner[c] >= desc.pointCount)
                return nullptr;
        }
        for (uint32_t c = 0; c < 3; ++c)
        {
            const Edge edge = MakeEdge(corner[c], corner[(c + 1) % 3]);
            std::vector<uint32_t>& far = farCorners[edge];
            // Each sighting adds a far corner, so an empty list means the edge is new and is
            // recorded once.
            if (far.empty())
                edges.push_back(edge);
            far.push_back(corner[(c + 2) % 3]);
        }
    }

    PxClothFabric* fabric = physics.getFoundation().create<PxClothFabric>(physics);
    if (fabric == nullptr)
        return nullptr;
    fabric->m_ParticleCount = desc.pointCount;
    fabric->m_Geodesic = useGeodesicTether;
    fabric->m_Phases.resize(3);
    fabric->m_Phases[0].type = PxClothFabricPhaseType::eVERTICAL;
    fabric->m_Phases[1].type = PxClothFabricPhaseType::eHORIZONTAL;
    fabric->m_Phases[2].type = PxClothFabricPhaseType::eBENDING;
    const float gravityLength = std::sqrt(gravity.magnitudeSquared());
    for (const Edge& edge : edges)
    {
        const PxVec3 span = points[edge.second] - points[edge.first];
        const float length = std::sqrt(span.magnitudeSquared());
        // With gravity (0,-10,0), edge (1,1,0) gives 10 against about 7.07 and is vertical;
        // (2,1,0) gives 10 against about 11.18 and is horizontal. Zero gravity makes every edge
        // horizontal.
        const bool vertical
            = gravityLength > 0.0f && length > 0.0f && std::fabs(span.dot(gravity)) >= 0.5f * length * gravityLength;
        fabric->m_Phases[vertical ? 0 : 1].constraints.push_back({edge.first, edge.second, length});
        const std::vector<uint32_t>& far = farCorners[edge];
        // Triangles (0,1,2) and (2,1,3) share edge (1,2) with far corners 0 and 3, giving one
        // constraint 0-3; a border edge has a single far corner and gives none.
        for (size_t i = 0; i + 1 < far.size(); ++i)
        {
            if (far[i] != far[i + 1])
                fabric->m_Phases[2].constraints.push_back(
                    {far[i], far[i + 1], Distance(points[far[i]], points[far[i + 1]])});
        }
    }
    fabric->m_TetherAnchors.assign(desc.pointCount, PxClothFabric::kNoTether);
    fabric->m_TetherLengths.assign(desc.pointCount, 0.0f);
    for (uint32_t i = 0; i < desc.pointCount; ++i)
    {
        if (invMasses[i] == 0.0f)
            continue;
        for (uint32_t anchor = 0; anchor < desc.pointCount; ++anchor)
        {
            if (invMasses[anchor] != 0.0f)
                continue;
            const float length = Distance(points[i], points[anchor]);
            // The kNoTether test accepts the first fixed point, since the stored length starts at
            // 0 and nothing is shorter. The strict comparison keeps the lowest index on a tie.
            if (fabric->m_TetherAnchors[i] == PxClothFabric::kNoTether || length < fabric->m_TetherLengths[i])
            {
                fabric->m_TetherAnchors[i] = anchor;
                fabric->m_TetherLengths[i] = length;
            }
        }
    }
    return fabric;
}
} // namespace physx
