#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"

// A 3D physics module that only answers the earth's gravity: enough for the particle system,
// which asks nothing of collision meshes.
class GravityOnlyPhysics : public IPhysics
{
public:
    Vector3f GetGravity() const override { return Vector3f(0.0f, -9.81f, 0.0f); }
    void* CreateCollisionMesh(Mesh&, bool, const Matrix4x4f&, int) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override { }
    void ReleaseConvexMesh(void*) override { }
    void* CreateMeshFromStream(bool, const uint8_t*, size_t) override { return nullptr; }
};
