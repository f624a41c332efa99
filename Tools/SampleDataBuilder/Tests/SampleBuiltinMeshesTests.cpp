// The built-in volume meshes of a fresh data folder, loaded by name as the render loops load them:
// faces point outwards, and each volume holds the shape it stands for.
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"
#include "Tools/SampleDataBuilder/Tests/SampleDataOnMesa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace
{
using SampleBuiltinMeshes = SampleDataOnMesaTest;

struct VolumeCase
{
    const char* name;
    uint32_t vertices;
    uint32_t triangles;
    Vector3f inside;
};

// The least distance from `inside` to a face plane, every face checked to face away from it.
float NearestFacePlane(const Mesh& mesh, const Vector3f& inside)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh.GetVertices(positions);
    mesh.GetIndices(indices, 0);
    float nearest = INFINITY;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const Vector3f& a = positions[indices[i]];
        const Vector3f normal = Normalize(Cross(positions[indices[i + 1]] - a, positions[indices[i + 2]] - a));
        const float distance = Dot(normal, a - inside);
        EXPECT_GT(distance, 0.0f) << mesh.GetName() << " triangle " << i / 3 << " faces inwards";
        nearest = std::min(nearest, distance);
    }
    return nearest;
}
} // namespace

TEST_F(SampleBuiltinMeshes, EachVolumeFacesOutwardsAndHoldsItsShape)
{
    const std::string folder = m_Root + "/Data";
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    SampleDataSession session(folder.c_str());
    UseDefaultResources(folder);

    const VolumeCase cases[] = {
        {"Cube.fbx", 24, 12, Vector3f(0, 0, 0)},
        {"icosahedron.fbx", 12, 20, Vector3f(0, 0, 0)},
        {"icosphere.fbx", 162, 320, Vector3f(0, 0, 0)},
        {"pyramid.fbx", 5, 6, Vector3f(0, 0, 0.75f)},
    };
    for (const VolumeCase& volume : cases)
    {
        Mesh* mesh = GetBuiltinResourceManager().GetResource<Mesh>(volume.name);
        ASSERT_NE(mesh, nullptr) << volume.name;
        EXPECT_EQ(mesh->GetVertexCount(), volume.vertices) << volume.name;
        ASSERT_EQ(mesh->GetSubMeshCount(), 1u) << volume.name;
        dynamic_array<uint32_t> indices(kMemTempAlloc);
        mesh->GetIndices(indices, 0);
        EXPECT_EQ(indices.size(), volume.triangles * 3) << volume.name;
        NearestFacePlane(*mesh, volume.inside);
    }

    // A unit cube about the origin, as the probe boxes scale it.
    const AABB& cube = GetBuiltinResourceManager().GetResource<Mesh>("Cube.fbx")->GetLocalAABB();
    EXPECT_NEAR(cube.m_Extent.x, 0.5f, 1e-6f);
    EXPECT_NEAR(cube.m_Center.y, 0.0f, 1e-6f);
    // The point volumes hold the unit sphere and stay close around it.
    for (const auto& [name, most] : {std::pair("icosahedron.fbx", 1.26f), std::pair("icosphere.fbx", 1.02f)})
    {
        const Mesh& mesh = *GetBuiltinResourceManager().GetResource<Mesh>(name);
        EXPECT_NEAR(NearestFacePlane(mesh, Vector3f(0, 0, 0)), 1.0f, 1e-5f) << name;
        EXPECT_LT(mesh.GetLocalAABB().m_Extent.x, most) << name;
    }
    // The spot volume holds a cone of half-angle tangent 1 and length 1 from its apex: the rim of
    // its base is on or inside every face plane.
    const Mesh& pyramid = *GetBuiltinResourceManager().GetResource<Mesh>("pyramid.fbx");
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    pyramid.GetVertices(positions);
    pyramid.GetIndices(indices, 0);
    for (int step = 0; step < 64; ++step)
    {
        const float angle = float(step) * 6.2831853f / 64.0f;
        const Vector3f rim(std::cos(angle) * 0.999f, std::sin(angle) * 0.999f, 0.999f);
        for (size_t i = 0; i < indices.size(); i += 3)
        {
            const Vector3f& a = positions[indices[i]];
            const Vector3f normal = Cross(positions[indices[i + 1]] - a, positions[indices[i + 2]] - a);
            EXPECT_LE(Dot(normal, rim - a), 1e-6f) << "rim point " << step << " outside face " << i / 3;
        }
    }
    DestroyObjectsBut();
}
