#pragma once

#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"

#include <cstring>
#include <vector>

// Counts what the mesh asks of the physics module; its collision meshes are tokens.
class CountingPhysics : public IPhysics
{
public:
    Vector3f GetGravity() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
    void* CreateCollisionMesh(Mesh&, bool convex, const Matrix4x4f&, int) override
    {
        ++(convex ? cookedConvex : cookedTriangles);
        // The address of a member serves as the handle, so the release functions can tell a convex
        // mesh from a triangle mesh and fail the test when one is handed to the wrong function.
        return convex ? static_cast<void*>(&convexToken) : static_cast<void*>(&triangleToken);
    }
    void ReleaseTriangleMesh(void* mesh) override
    {
        EXPECT_EQ(mesh, &triangleToken);
        ++releasedTriangles;
    }
    void ReleaseConvexMesh(void* mesh) override
    {
        EXPECT_EQ(mesh, &convexToken);
        ++releasedConvex;
    }
    void* CreateMeshFromStream(bool, const uint8_t*, size_t) override { return nullptr; }

    int cookedConvex = 0, cookedTriangles = 0, releasedConvex = 0, releasedTriangles = 0;
    int convexToken = 0, triangleToken = 0;
};

// Meshes named "TestMesh", destroyed after the test; the physics module slot is emptied.
class MeshTest : public MeshRenderingTest
{
protected:
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
        {
            // Null marks a mesh the test already destroyed.
            if (mesh != nullptr)
                DestroyObjectNow(mesh);
        }
        SetIPhysics(nullptr);
        MeshRenderingTest::TearDown();
    }
    Mesh& MakeMesh()
    {
        Mesh* mesh
            = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->SetName("TestMesh");
        m_Meshes.push_back(mesh);
        return *mesh;
    }
    void Destroy(Mesh& mesh)
    {
        for (Mesh*& entry : m_Meshes)
        {
            // Clearing the entry keeps TearDown from destroying the mesh a second time.
            if (entry == &mesh)
                entry = nullptr;
        }
        DestroyObjectNow(&mesh);
    }
    // A grid of `count` vertices along x.
    static std::vector<Vector3f> Line(uint32_t count)
    {
        // x is the vertex index and y wraps at 7: vertex 8 is (8, 1, 0).
        std::vector<Vector3f> positions(count);
        for (uint32_t i = 0; i < count; ++i)
            positions[i] = Vector3f(float(i), float(i % 7), 0.0f);
        return positions;
    }
    std::vector<Mesh*> m_Meshes;
};
