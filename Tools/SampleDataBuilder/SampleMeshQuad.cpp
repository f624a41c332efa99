/*
 * Appends a unit quad mesh, and a game object that draws it, to the list of objects to store. The
 * five objects are created and checked together before any is filled in, and the list is touched
 * only at the very end, so a failure leaves the caller's entries as they were.
 */
#include "Tools/SampleDataBuilder/SampleMeshQuad.h"

#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshFilter.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

bool AddSampleMeshQuad(SampleDataSession& session, std::vector<WriteObjectEntry>& entries)
{
    Mesh* mesh = session.Create<Mesh>();
    Radir::GameObject* gameObject = session.Create<Radir::GameObject>();
    Transform* transform = session.Create<Transform>();
    MeshFilter* filter = session.Create<MeshFilter>();
    MeshRenderer* renderer = session.Create<MeshRenderer>();
    if (mesh == nullptr || gameObject == nullptr || transform == nullptr || filter == nullptr || renderer == nullptr)
        return false;
    mesh->SetName(kSampleQuadMeshName);
    const Vector3f positions[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUV(0, uvs, 4);
    // Corners count from the lower left, anticlockwise as x runs right and y up. Both triangles
    // (0, 2, 1 and 0, 3, 2) run clockwise seen from negative z, the side the normals point to, and
    // share the diagonal from 0 to 2.
    const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
    if (!mesh->SetTriangles(triangles, 6, 0))
        return false;

    gameObject->SetName("Mesh Quad");
    gameObject->AttachComponent(*transform);
    gameObject->AttachComponent(*filter);
    gameObject->AttachComponent(*renderer);
    filter->SetMesh(mesh);
    renderer->SetMaterialCount(1);
    // Ids follow the order of the list below: mesh 7, game object 8, transform 9, filter 10,
    // renderer 11. Reordering it would break the header's two path id constants.
    int64_t pathID = kSampleQuadMeshPathID;
    for (Object* object : {static_cast<Object*>(mesh), static_cast<Object*>(gameObject),
             static_cast<Object*>(transform), static_cast<Object*>(filter), static_cast<Object*>(renderer)})
        entries.push_back({object, pathID++});
    return true;
}
