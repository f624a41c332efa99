#include "Runtime/Particles/Modules/ShapeModule.h"

#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemParameters.h"

#include <algorithm>

ShapeModule& ShapeModule::operator=(const ShapeModule& other)
{
    if (this == &other)
        return *this;
    const XorShiftRandom ownRandom = random;
    ParticleSystemModule::operator=(other);
    type = other.type;
    radius = other.radius;
    angle = other.angle;
    length = other.length;
    boxX = other.boxX;
    boxY = other.boxY;
    boxZ = other.boxZ;
    arc = other.arc;
    placementMode = other.placementMode;
    m_Mesh = other.m_Mesh;
    m_MeshRenderer = other.m_MeshRenderer;
    m_SkinnedMeshRenderer = other.m_SkinnedMeshRenderer;
    m_MeshMaterialIndex = other.m_MeshMaterialIndex;
    m_MeshNormalOffset = other.m_MeshNormalOffset;
    m_UseMeshMaterialIndex = other.m_UseMeshMaterialIndex;
    m_UseMeshColors = other.m_UseMeshColors;
    randomDirection = other.randomDirection;
    random = ownRandom;
    return *this;
}

void ShapeModule::AfterLoad(const ParticleSystemParameters& parameters)
{
    random.Seed(SystemOrAutoRandomSeed(parameters.randomSeed));
}

void ShapeModule::CheckConsistency()
{
    type = std::clamp<int32_t>(type, kSphere, kLastShapeType);
    placementMode = std::clamp<int32_t>(placementMode, 0, 2);
    angle = std::clamp(angle, 0.0f, 90.0f);
    radius = radius > 0.01f ? radius : 0.01f;
    for (float* extent : {&length, &boxX, &boxY, &boxZ})
        *extent = *extent > 0.0f ? *extent : 0.0f;
    arc = std::clamp(arc, 0.0f, 360.0f);
}
