/*
 * Fills two opaque collision mesh slots through the physics module and later hands them back to
 * it. Create skips a slot that is already filled, so repeated calls cook nothing twice.
 */
#include "Runtime/MeshRendering/MeshCollisionData.h"

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"

void MeshCollisionData::Create(Mesh& mesh, int32_t usageFlags)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    if ((usageFlags & kUsageConvex) != 0 && m_Convex == nullptr)
        m_Convex = physics->CreateCollisionMesh(mesh, true, Matrix4x4f::identity, 0);
    if ((usageFlags & kUsageTriangles) != 0 && m_Triangle == nullptr)
        m_Triangle = physics->CreateCollisionMesh(mesh, false, Matrix4x4f::identity, 0);
}

void MeshCollisionData::MarkStale()
{
    // An empty holder has nothing to go stale, so it stays unmarked.
    if (m_Convex != nullptr || m_Triangle != nullptr)
        m_Stale = true;
}

void MeshCollisionData::Release()
{
    // Both slots are emptied before the module is called, so a second Release finds nothing to
    // return twice.
    void* triangle = m_Triangle;
    void* convex = m_Convex;
    m_Triangle = nullptr;
    m_Convex = nullptr;
    if (triangle == nullptr && convex == nullptr)
        return;
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    if (triangle != nullptr)
        physics->ReleaseTriangleMesh(triangle);
    if (convex != nullptr)
        physics->ReleaseConvexMesh(convex);
}
