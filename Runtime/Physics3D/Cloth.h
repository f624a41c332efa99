#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>
#include <limits>

namespace physx
{
class PxCloth;
class PxScene;
struct PxClothSphere;
} // namespace physx
class CapsuleCollider;
class Collider;
class Mesh;
class SkinnedMeshRenderer;
class Transform;

// Turns the mesh of the skinned mesh renderer on its game object into a kit cloth in the cloth
// scene. The renderer hands it each frame's skinned vertices (in its root bone's space), which
// become the cloth's motion and separation constraints; after the cloth scene's step the
// simulated positions go back into the renderer's vertices. The class is not registered: no
// object of it exists at run time; tests register it.
//
// Threads: main thread.
class Cloth : public Behaviour
{
    RADIR_OBJECT_CLASS(Cloth, Behaviour, 183)

public:
    // What a particle may do: how far from its skinned position it may move (0 fixes it) and how
    // far behind its skinned surface it keeps away.
    struct Coefficient
    {
        float maxDistance = std::numeric_limits<float>::max();
        float collisionSphereDistance = std::numeric_limits<float>::max();
    };
    struct SpherePair
    {
        PPtr<Collider> first;
        PPtr<Collider> second;
    };

    Cloth(MemoryLabel label, ObjectCreationMode mode);
    ~Cloth() override;
    void CleanupBeforeDestroy() override;
    void AddToManager() override { }
    void RemoveFromManager() override { }

    // Each stores the checked value (an error names the rule broken) and hands it to the kit
    // cloth when there is one.
    void SetBendingStiffness(float value);
    void SetStretchingStiffness(float value);
    void SetUseTethers(bool value);
    void SetDamping(float value);
    void SetFriction(float value);
    void SetCollisionMassScale(float value);
    void SetUseVirtualParticles(bool value);
    void SetSolverFrequency(uint32_t value);
    void SetSleepThreshold(float value);
    void ApplyParameters();

    void Initialize();
    void Cleanup();
    // The renderer's freshly skinned vertices (normals may be null), `stride` bytes apart.
    // The buffers are the renderer's own output: the read-back writes the simulation into them.
    void UpdateFromSkinnedMesh(uint8_t* vertices, uint8_t* normals, int stride);
    // The simulated positions (and normals) into the renderer's buffers of the last update.
    void ReadBackSimulation();

    float GetBendingStiffness() const { return m_BendingStiffness; }
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    float GetDamping() const { return m_Damping; }
    float GetFriction() const { return m_Friction; }
    float GetCollisionMassScale() const { return m_CollisionMassScale; }
    uint32_t GetSolverFrequency() const { return m_SolverFrequency; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    physx::PxCloth* GetKitCloth() const { return m_KitCloth; }
    const AABB& GetLocalBounds() const { return m_LocalBounds; }
    uint32_t GetParticleCount() const { return m_ParticleCount; }
    const dynamic_array<uint16_t>& GetTriangles() const { return m_Triangles; }
    const dynamic_array<Vector3f>& GetParticlePositions() const { return m_ParticlePositions; }
    const dynamic_array<Vector3f>& GetParticleNormals() const { return m_ParticleNormals; }
    bool HasFixedParticles() const { return m_HasFixedParticles; }

    // Not serialized here; tests and future components set them.
    bool m_UseGravity = true;
    float m_InertiaScale = 1.0f;
    bool m_UseContinuousCollision = false;
    dynamic_array<Coefficient> m_Coefficients;
    dynamic_array<PPtr<CapsuleCollider>> m_CapsuleColliders;
    dynamic_array<SpherePair> m_SphereColliders;
    float m_SimulationBlend = 1.0f;
    bool m_TeleportPending = false;

private:
    SkinnedMeshRenderer* GetRenderer() const;
    void ReleaseKitCloth();
    bool CreateKitCloth(Transform& root, physx::PxScene& scene);
    void ComputeNormals();
    void SetupCollisionShapes();
    // The collision spheres in the root bone's space without scale.
    void ComputeCollisionSpheres(dynamic_array<physx::PxClothSphere>& spheres) const;
    void HandCollisionSpheres();
    void UpdateConstraints(const uint8_t* vertices, const uint8_t* normals, int stride, float scale);
    void RefreshBounds();
    void ApplyVirtualParticles();
    void ApplyTethers();
    void ApplyStiffness(int phase, float value);

    float m_BendingStiffness = 1.0f;
    float m_StretchingStiffness = 1.0f;
    bool m_UseTethers = true;
    float m_Damping = 0.0f;
    float m_Friction = 0.5f;
    float m_CollisionMassScale = 0.0f;
    bool m_UseVirtualParticles = true;
    AABB m_LocalBounds;
    uint32_t m_SolverFrequency = 300;
    float m_SleepThreshold = 0.1f;
    dynamic_array<Collider*> m_UsedSpheres;
    dynamic_array<uint32_t> m_CapsuleIndices; // pairs of positions in the sphere list
    dynamic_array<physx::PxClothSphere> m_CollisionSpheres;
    physx::PxCloth* m_KitCloth = nullptr;
    physx::PxScene* m_ClothScene = nullptr;
    PPtr<Mesh> m_Mesh;
    uint32_t m_ParticleCount = 0;
    uint32_t m_VertexCount = 0;
    dynamic_array<uint16_t> m_VertexToParticle;
    dynamic_array<uint16_t> m_Triangles;
    dynamic_array<Vector3f> m_ParticlePositions;
    dynamic_array<Vector3f> m_ParticleNormals;
    uint8_t* m_OutputVertices = nullptr;
    uint8_t* m_OutputNormals = nullptr;
    int m_OutputStride = 0;
    bool m_HasFixedParticles = false;
    Vector3f m_RootPosition;
};
