#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

class ParticleStore;
class SharedMeshData;
struct SkinMeshInfo;
struct ParticleSystemParameters;

// One triangle of an emitting mesh, with its area for the area-weighted pick and the colour of
// its submesh's material.
struct ShapeMeshTriangle
{
    uint32_t color;
    float area;
    uint16_t index0;
    uint16_t index1;
    uint16_t index2;
};

// Where new particles start and which way they leave the emitter: twelve analytic shapes and
// three taken from a mesh. Embedded in the system; its generator advances with every draw.
//
// Threads: main thread, except Place, which the system's update job runs on mesh data that
// PrepareEmission took before the job started.
class ShapeModule : public ParticleSystemModule
{
public:
    enum ShapeType : int32_t
    {
        kSphere = 0,
        kSphereShell,
        kHemisphere,
        kHemisphereShell,
        kCone,
        kBox,
        kMesh,
        kConeShell,
        kConeVolume,
        kConeVolumeShell,
        kCircle,
        kCircleEdge,
        kLine,
        kMeshRenderer,
        kSkinnedMeshRenderer,
        kLastShapeType = kSkinnedMeshRenderer,
    };
    enum PlacementMode : int32_t
    {
        kVertex = 0,
        kEdge = 1,
        kTriangle = 2,
    };

    ShapeModule()
        : ParticleSystemModule(true)
    {
    }
    ShapeModule(const ShapeModule& other)
        : ParticleSystemModule(true)
    {
        *this = other;
    }
    ~ShapeModule();
    // Copies the stored fields and the triangle list; the mesh link, owner and generator stay
    // this module's own.
    ShapeModule& operator=(const ShapeModule& other);

    // Leaves the old mesh's users, takes the owner, resolves the mesh and seeds the generator.
    void AfterLoad(Object& owner, const ParticleSystemParameters& parameters);
    // Only reseeds the generator (the prewarm's reseed).
    void ResetSeed(const ParticleSystemParameters& parameters);
    void CheckConsistency();
    void CleanUp();

    void ResolveMesh();
    void BuildTriangles();
    void OnMeshDeleted() { cachedMesh = nullptr; }

    // Around one emission or one update: holds the mesh data the placement reads.
    void PrepareEmission(const Matrix4x4f& worldToLocal);
    void FinishEmission();
    // Places rows first.. of the store and turns their velocities; the emitter matrix acts with
    // its rotation and scale only, shapeScale scales the local shape.
    void Place(const Matrix4x4f& emitterMatrix, const Vector3f& shapeScale, ParticleStore& store, size_t first,
        bool computeAxis);
    // Grows [boxMin, boxMax] by the shape's part of the bounds: its box times scale, widened by
    // the shape's directions times the distances d0 (slowest) and d1 (fastest).
    void GetBounds(Vector3f& boxMin, Vector3f& boxMax, const Vector3f& scale, float d0, float d1) const;

    static const char* GetTypeString() { return "ShapeModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t type = kCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    float arc = 360.0f;
    int32_t placementMode = kVertex;
    PPtr<Mesh> m_Mesh;
    PPtr<MeshRenderer> m_MeshRenderer;
    PPtr<SkinnedMeshRenderer> m_SkinnedMeshRenderer;
    int32_t m_MeshMaterialIndex = 0;
    float m_MeshNormalOffset = 0.0f;
    bool m_UseMeshMaterialIndex = false;
    bool m_UseMeshColors = true;
    bool randomDirection = false;

    // Run-time state.
    Mesh* cachedMesh = nullptr;
    Vector3f meshBoundsCenter;
    Vector3f meshBoundsExtent;
    dynamic_array<ShapeMeshTriangle> triangles {kMemParticles};
    float totalTriangleArea = 0.0f;
    SharedMeshData* sharedMeshData = nullptr;
    // The skinned renderer's bones in the emitter's space, held like sharedMeshData.
    SkinMeshInfo* skinInfo = nullptr;
    ListNode<Object> meshUserLink;
    Object* owner = nullptr;
    XorShiftRandom random;

private:
    bool IsMeshType() const { return type == kMesh || type == kMeshRenderer || type == kSkinnedMeshRenderer; }
    // The placement's last steps for row i: scatter, normalise, scale, emitter matrix, speed kept.
    void ApplyPlacement(const Matrix4x4f& emitterMatrix, const Vector3f& shapeScale, ParticleStore& store, size_t i,
        Vector3f p, Vector3f d, bool scatter, bool computeAxis);
    void PlaceOnMesh(const Matrix4x4f& emitterMatrix, const Vector3f& shapeScale, ParticleStore& store, size_t first,
        bool computeAxis);
    // The renderer of the MeshRenderer and SkinnedMeshRenderer shapes, else null.
    Renderer* GetShapeRenderer() const;
    void ClearMesh();
    void LinkMeshUser();
};

template<class TransferFunction> void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(arc, "arc");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_MeshRenderer, "m_MeshRenderer");
    transfer.Transfer(m_SkinnedMeshRenderer, "m_SkinnedMeshRenderer");
    transfer.Transfer(m_MeshMaterialIndex, "m_MeshMaterialIndex");
    transfer.Transfer(m_MeshNormalOffset, "m_MeshNormalOffset");
    transfer.Transfer(m_UseMeshMaterialIndex, "m_UseMeshMaterialIndex");
    transfer.Transfer(m_UseMeshColors, "m_UseMeshColors");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
    // Older cones always scattered their direction.
    if (IsStoredVersionAtMost(transfer, 1) && type == kCone)
        randomDirection = true;
}

// The non-degenerate triangles of a 16-bit strip appended as a list, every odd one flipped so that
// all keep the strip's winding.
void AppendStripTriangles(const uint16_t* strip, uint32_t count, dynamic_array<uint16_t>& out);
