#include "Platform/PhysicsKit/PxPhysics.h"

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"

#include <algorithm>

namespace physx
{
namespace
{
PxPhysics* gPhysics = nullptr;
} // namespace

PxPhysics* PxCreateBasePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale,
    bool /*trackAllocations*/, void* /*profileZoneManager*/)
{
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
    material->m_Owner = this;
    material->setStaticFriction(staticFriction);
    material->setDynamicFriction(dynamicFriction);
    material->setRestitution(restitution);
    m_Materials.push_back(material);
    return material;
}

uint32_t PxPhysics::getMaterials(PxMaterial** buffer, uint32_t size, uint32_t start) const
{
    uint32_t written = 0;
    for (uint32_t i = start; i < m_Materials.size() && written < size; ++i)
        buffer[written++] = m_Materials[i];
    return written;
}

void PxPhysics::destroyMaterial(PxMaterial* material)
{
    m_Materials.erase(std::remove(m_Materials.begin(), m_Materials.end(), material), m_Materials.end());
    m_Foundation.destroy(material);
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
    if (shape->getActor() != nullptr)
        shape->getActor()->detachShape(*shape);
    m_Foundation.destroy(shape);
}

void PxPhysics::release()
{
    if (gPhysics == this)
        gPhysics = nullptr;
    m_Foundation.destroy(this);
}

void PxMaterial::release()
{
    m_Owner->destroyMaterial(this);
}
} // namespace physx
