#pragma once

#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>
#include <vector>

namespace physx
{
class PxPhysics;

// A cloth particle: position and inverse mass (0 = fixed), 16 bytes.
struct PxClothParticle
{
    PxVec3 pos;
    float invWeight = 0.0f;
};
static_assert(sizeof(PxClothParticle) == 16, "particles are handed over as 16-byte records");

// What fabric cooking reads: points (a PxVec3 first in each record), their inverse masses and
// triangles, each with its stride.
struct PxClothMeshDesc
{
    const void* points = nullptr;
    uint32_t pointStride = 0;
    uint32_t pointCount = 0;
    const void* invMasses = nullptr;
    uint32_t invMassStride = 0;
    const void* triangles = nullptr;
    uint32_t triangleStride = 0;
    uint32_t triangleCount = 0;
    bool sixteenBitIndices = false;
};

enum class PxClothFabricPhaseType : uint32_t
{
    eINVALID = 0,
    eVERTICAL = 1,
    eHORIZONTAL = 2,
    eBENDING = 3,
};

// The cooked constraints of a cloth: distance constraints in phases (solved in phase order) and
// one tether per free particle to its nearest fixed particle.
class PxClothFabric
{
public:
    struct Constraint
    {
        uint32_t first = 0;
        uint32_t second = 0;
        float restLength = 0.0f;
    };
    struct Phase
    {
        PxClothFabricPhaseType type = PxClothFabricPhaseType::eINVALID;
        std::vector<Constraint> constraints;
    };
    static constexpr uint32_t kNoTether = 0xFFFFFFFFu;

    explicit PxClothFabric(PxPhysics& physics)
        : m_Physics(physics)
    {
    }
    uint32_t getNbParticles() const { return m_ParticleCount; }
    uint32_t getNbPhases() const { return uint32_t(m_Phases.size()); }
    const Phase& getPhase(uint32_t index) const { return m_Phases[index]; }
    // The fixed particle a particle is tied to (kNoTether for none) and the tether's rest length.
    uint32_t getTetherAnchor(uint32_t particle) const { return m_TetherAnchors[particle]; }
    float getTetherLength(uint32_t particle) const { return m_TetherLengths[particle]; }
    bool usesGeodesicTethers() const { return m_Geodesic; }
    void release();

private:
    friend PxClothFabric* PxClothFabricCreate(PxPhysics&, const PxClothMeshDesc&, const PxVec3&, bool);
    PxPhysics& m_Physics;
    uint32_t m_ParticleCount = 0;
    std::vector<Phase> m_Phases;
    std::vector<uint32_t> m_TetherAnchors;
    std::vector<float> m_TetherLengths;
    bool m_Geodesic = false;
};

// Cooks a fabric from the mesh: each triangle edge once, vertical when it runs within 60 degrees
// of gravity, else horizontal; a bending constraint between the far corners of every two
// triangles sharing an edge; tethers by straight distance (the geodesic option is kept, not
// followed). Null for no points, no triangles, a missing inverse-mass array or an index past
// the points.
PxClothFabric* PxClothFabricCreate(
    PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravity, bool useGeodesicTether);
} // namespace physx
