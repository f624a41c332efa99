#pragma once

#include "Platform/PhysicsKit/PxCollisionMesh.h"
#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>
#include <vector>

namespace physx
{
class PxCloth;
class PxClothFabric;
struct PxClothParticle;
class PxFoundation;
class PxHeightField;
struct PxHeightFieldDesc;
class PxMaterial;
class PxRigidActor;
class PxRigidDynamic;
class PxRigidStatic;
class PxScene;
class PxShape;
struct PxSceneDesc;

struct PxTolerancesScale
{
    float length = 1.0f;
    float mass = 1000.0f;
    float speed = 10.0f;
};

// The SDK: creates scenes, materials (the first one is the default material), actors and shapes.
// Everything it creates comes from the foundation's allocator.
class PxPhysics
{
public:
    PxPhysics(PxFoundation& foundation, const PxTolerancesScale& scale)
        : m_Foundation(foundation)
        , m_Scale(scale)
    {
    }
    ~PxPhysics();
    const PxTolerancesScale& getTolerancesScale() const { return m_Scale; }
    PxFoundation& getFoundation() const { return m_Foundation; }

    PxScene* createScene(const PxSceneDesc& desc);
    PxMaterial* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    uint32_t getNbMaterials() const { return uint32_t(m_Materials.size()); }
    uint32_t getMaterials(PxMaterial** buffer, uint32_t size, uint32_t start = 0) const;
    PxRigidDynamic* createRigidDynamic(const PxTransform& pose);
    PxRigidStatic* createRigidStatic(const PxTransform& pose);
    PxShape* createShape();
    // A cloth over the fabric with the fabric's particle count of particles (copied).
    PxCloth* createCloth(
        const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles, uint32_t flags);
    // Meshes from the stand-in's cooked form; null (and a report) for a stream that is cut short,
    // of the other kind or inconsistent.
    PxTriangleMesh* createTriangleMesh(PxInputStream& stream);
    PxConvexMesh* createConvexMesh(PxInputStream& stream);
    // Null (and a report) for fewer than 2 rows or columns or samples too small to read.
    PxHeightField* createHeightField(const PxHeightFieldDesc& desc);
    void releaseShape(PxShape* shape);
    void release();

    // The optional kit modules registered on the SDK at creation, in order.
    const std::vector<const char*>& getRegisteredModules() const { return m_Modules; }
    void registerModule(const char* name) { m_Modules.push_back(name); }

private:
    friend class PxMaterial;
    friend class PxRigidActor;
    friend class PxCollisionMesh;
    friend class PxHeightField;
    bool readCollisionMesh(PxInputStream& stream, uint32_t magic, PxCollisionMesh& mesh);
    template<class Mesh> Mesh* createCollisionMesh(PxInputStream& stream, uint32_t magic, const char* refusal);
    void destroyMaterial(PxMaterial* material);
    void destroyActor(PxRigidActor* actor);

    PxFoundation& m_Foundation;
    PxTolerancesScale m_Scale;
    std::vector<PxMaterial*> m_Materials;
    std::vector<const char*> m_Modules;
};

class PxRigidStatic;

// Null without a foundation, for another version, or while the stand-in is told to fail.
PxPhysics* PxCreateBasePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale,
    bool trackAllocations, void* profileZoneManager);
PxPhysics* PxGetPhysics();
} // namespace physx
