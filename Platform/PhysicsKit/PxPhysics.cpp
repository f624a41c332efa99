/*
 * Creates and destroys the SDK object and the scenes, actors, shapes, materials and meshes made
 * through it, with memory taken from the foundation. One SDK at a time is held in gPhysics, which
 * PxCreateBasePhysics sets and release clears. Materials are listed in m_Materials, so the
 * destructor can free those still alive; scenes, actors, shapes and meshes are not tracked here.
 * Both kinds of cooked mesh pass through one stream reader, and a mesh that fails to load is
 * destroyed before the error is reported.
 */
#include "Platform/PhysicsKit/PxPhysics.h"

#include "Platform/PhysicsKit/PxCloth.h"
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxHeightField.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"

#include <algorithm>
#include <cstring>

namespace physx
{
namespace
{
PxPhysics* gPhysics = nullptr;
} // namespace

PxPhysics* PxCreateBasePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale,
    bool /*trackAllocations*/, void* /*profileZoneManager*/)
{
    // A wrong version, an SDK that already exists and the failure switch each give null without a
    // report.
    if (version != kPxKitVersion || gPhysics != nullptr || PxGetStandInFailures().sdk)
        return nullptr;
    gPhysics = foundation.create<PxPhysics>(foundation, scale);
    return gPhysics;
}

PxPhysics* PxGetPhysics()
{
    return gPhysics;
}

PxPhysics::~PxPhysics()
{
    // Goes straight to the foundation: destroyMaterial would erase from m_Materials while this
    // loop walks it.
    for (PxMaterial* material : m_Materials)
        m_Foundation.destroy(material);
}

PxScene* PxPhysics::createScene(const PxSceneDesc& desc)
{
    if (desc.cpuDispatcher == nullptr || desc.filterShader == nullptr)
    {
        m_Foundation.reportError(4, "scene descriptor is not valid", __FILE__, __LINE__);
        return nullptr;
    }
    return m_Foundation.create<PxScene>(*this, desc);
}

PxMaterial* PxPhysics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    PxMaterial* material = m_Foundation.create<PxMaterial>();
    // PxMaterial::release needs the owner to get back to destroyMaterial.
    material->m_Owner = this;
    material->setStaticFriction(staticFriction);
    material->setDynamicFriction(dynamicFriction);
    material->setRestitution(restitution);
    m_Materials.push_back(material);
    return material;
}

// Copies at most size pointers from index start on and returns how many it wrote. With 5
// materials, size 2 and start 4 it writes one; a start past the end writes none.
uint32_t PxPhysics::getMaterials(PxMaterial** buffer, uint32_t size, uint32_t start) const
{
    uint32_t written = 0;
    for (uint32_t i = start; i < m_Materials.size() && written < size; ++i)
        buffer[written++] = m_Materials[i];
    return written;
}

void PxPhysics::destroyMaterial(PxMaterial* material)
{
    // Unlisted before it is freed, so the destructor does not free it a second time.
    m_Materials.erase(std::remove(m_Materials.begin(), m_Materials.end(), material), m_Materials.end());
    m_Foundation.destroy(material);
}

PxCloth* PxPhysics::createCloth(
    const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles, uint32_t flags)
{
    return particles != nullptr ? m_Foundation.create<PxCloth>(*this, pose, fabric, particles, flags) : nullptr;
}

PxRigidDynamic* PxPhysics::createRigidDynamic(const PxTransform& pose)
{
    return m_Foundation.create<PxRigidDynamic>(*this, pose);
}

PxRigidStatic* PxPhysics::createRigidStatic(const PxTransform& pose)
{
    return m_Foundation.create<PxRigidStatic>(*this, pose);
}

void PxPhysics::destroyActor(PxRigidActor* actor)
{
    // The type tag is fixed at construction and picks the concrete class to destroy; whatever is
    // not dynamic is taken as static.
    if (actor->getType() == PxActorType::kRigidDynamic)
        m_Foundation.destroy(static_cast<PxRigidDynamic*>(actor));
    else
        m_Foundation.destroy(static_cast<PxRigidStatic*>(actor));
}

PxShape* PxPhysics::createShape()
{
    return m_Foundation.create<PxShape>();
}

void PxPhysics::releaseShape(PxShape* shape)
{
    if (shape == nullptr)
        return;
    // Detached first, or the actor's shape list would keep a pointer to freed memory.
    if (shape->getActor() != nullptr)
        shape->getActor()->detachShape(*shape);
    m_Foundation.destroy(shape);
}

// Reads four 32-bit words (magic, version, vertex count, triangle count), three floats a vertex,
// three 16-bit indices a triangle and, in the remapped form, one 32-bit word a triangle. On false
// the mesh may be partly filled, so the caller has to discard it.
bool PxPhysics::readCollisionMesh(PxInputStream& stream, uint32_t magic, PxCollisionMesh& mesh)
{
    uint32_t header[4] = {};
    if (stream.read(header, sizeof(header)) != sizeof(header) || header[0] != magic)
        return false;
    // Version 1 is accepted for either magic. kPxTriangleMeshVersion is accepted with the triangle
    // magic alone and means that a remap table follows the indices.
    const bool remapped = magic == kPxTriangleMeshMagic && header[1] == kPxTriangleMeshVersion;
    if (header[1] != 1 && !remapped)
        return false;
    const uint32_t vertexCount = header[2];
    const uint32_t triangleCount = header[3];
    // Counts come from outside: each point and index is read before it is kept, so a stream cut
    // short ends the read rather than a huge allocation.
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        float point[3];
        if (stream.read(point, sizeof(point)) != sizeof(point))
            return false;
        mesh.m_Vertices.emplace_back(point[0], point[1], point[2]);
    }
    for (uint32_t i = 0; i < triangleCount; ++i)
    {
        uint16_t triangle[3];
        if (stream.read(triangle, sizeof(triangle)) != sizeof(triangle))
            return false;
        for (uint16_t index : triangle)
        {
            if (index >= vertexCount)
                return false;
            mesh.m_Triangles.push_back(index);
        }
    }
    if (magic == kPxTriangleMeshMagic)
    {
        // The downcast holds because createTriangleMesh passes this magic together with a
        // PxTriangleMesh.
        auto& remap = static_cast<PxTriangleMesh&>(mesh).m_Remap;
        for (uint32_t i = 0; i < triangleCount; ++i)
        {
            // Without a stored table triangle i maps to itself, so m_Remap gets one entry a
            // triangle in both forms.
            uint32_t source = i;
            if (remapped && stream.read(&source, sizeof(source)) != sizeof(source))
                return false;
            remap.push_back(source);
        }
    }
    return vertexCount != 0;
}

template<class Mesh> Mesh* PxPhysics::createCollisionMesh(PxInputStream& stream, uint32_t magic, const char* refusal)
{
    Mesh* mesh = m_Foundation.create<Mesh>();
    if (readCollisionMesh(stream, magic, *mesh))
        return mesh;
    m_Foundation.destroy(mesh);
    m_Foundation.reportError(4, refusal, __FILE__, __LINE__);
    return nullptr;
}

PxTriangleMesh* PxPhysics::createTriangleMesh(PxInputStream& stream)
{
    return createCollisionMesh<PxTriangleMesh>(
        stream, kPxTriangleMeshMagic, "createTriangleMesh: the stream holds no valid triangle mesh");
}

PxConvexMesh* PxPhysics::createConvexMesh(PxInputStream& stream)
{
    return createCollisionMesh<PxConvexMesh>(
        stream, kPxConvexMeshMagic, "createConvexMesh: the stream holds no valid convex mesh");
}

PxHeightField* PxPhysics::createHeightField(const PxHeightFieldDesc& desc)
{
    // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and slip under the limit
    // below, which 4096 by 4096 just meets.
    const uint64_t count = uint64_t(desc.nbRows) * desc.nbColumns;
    if (desc.nbRows < 2 || desc.nbColumns < 2 || count > 0x1000000u || desc.samples.data == nullptr
        || desc.samples.stride < sizeof(PxHeightFieldSample))
    {
        m_Foundation.reportError(4, "createHeightField: the description is invalid", __FILE__, __LINE__);
        return nullptr;
    }
    PxHeightField* field = m_Foundation.create<PxHeightField>();
    field->m_Rows = desc.nbRows;
    field->m_Columns = desc.nbColumns;
    field->m_Heights.reserve(size_t(count));
    const auto* bytes = static_cast<const uint8_t*>(desc.samples.data);
    for (uint64_t i = 0; i < count; ++i)
    {
        PxHeightFieldSample sample;
        // Copied as bytes because the caller's stride may leave samples unaligned. Bytes between
        // samples are skipped and the height alone is kept.
        std::memcpy(&sample, bytes + i * desc.samples.stride, sizeof(sample));
        field->m_Heights.push_back(sample.height);
    }
    return field;
}

void PxHeightField::release()
{
    PxGetFoundation()->destroy(this);
}

void PxCollisionMesh::release()
{
    PxGetFoundation()->destroy(this);
}

void PxPhysics::release()
{
    // Cleared before the object goes, so that PxGetPhysics does not return a dead pointer and a
    // new SDK can be created.
    if (gPhysics == this)
        gPhysics = nullptr;
    m_Foundation.destroy(this);
}

void PxMaterial::release()
{
    m_Owner->destroyMaterial(this);
}
} // namespace physx
