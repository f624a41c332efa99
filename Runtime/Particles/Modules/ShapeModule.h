#pragma once

#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

struct ParticleSystemParameters;

// The classes the shape module refers to by name; no mesh classes are built yet.
struct ParticleMeshReference
{
    static constexpr const char* kClassName = "Mesh";
};
struct ParticleMeshRendererReference
{
    static constexpr const char* kClassName = "MeshRenderer";
};
struct ParticleSkinnedMeshRendererReference
{
    static constexpr const char* kClassName = "SkinnedMeshRenderer";
};

// Where new particles start and which way they leave the emitter. Embedded in the system.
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

    ShapeModule()
        : ParticleSystemModule(true)
    {
    }
    ShapeModule(const ShapeModule&) = default;
    // Copies the stored fields; the generator stays this module's own.
    ShapeModule& operator=(const ShapeModule& other);

    // Seeds the generator as the system's after-load step does.
    void AfterLoad(const ParticleSystemParameters& parameters);
    void CheckConsistency();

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
    int32_t placementMode = 0;
    PPtr<ParticleMeshReference> m_Mesh;
    PPtr<ParticleMeshRendererReference> m_MeshRenderer;
    PPtr<ParticleSkinnedMeshRendererReference> m_SkinnedMeshRenderer;
    int32_t m_MeshMaterialIndex = 0;
    float m_MeshNormalOffset = 0.0f;
    bool m_UseMeshMaterialIndex = false;
    bool m_UseMeshColors = true;
    bool randomDirection = false;
    XorShiftRandom random;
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
