#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/Particles/Rendering/ParticleMeshBatch.h"

#include <cstdint>

class GfxDevice;
class Mesh;
class ParticleStore;
class ParticleSystemRenderer;
struct ParticleRenderContext;
struct ParticleRenderParameters;

// The vertex attributes of one participating mesh, read on the main thread for the job, and its
// triangle list (the renderer's own, which outlives the job).
struct ParticleMeshSource
{
    ParticleMeshSource();
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    const uint16_t* indices = nullptr;
    uint8_t uvDimensions[4] = {};
    dynamic_array<Vector3f> positions;
    dynamic_array<Vector3f> normals; // empty without normals
    dynamic_array<Vector4f> tangents; // empty without tangents
    dynamic_array<ColorRGBA32> colors; // empty without colours
    dynamic_array<float> uvs[4]; // uvDimensions[j] floats a vertex
};

// The mesh a particle draws: always the same one for a particle, chosen from its seed.
int ChooseParticleMesh(uint32_t randomSeed, int meshCount);

// Writes the vertices and indices of the particles the batch covers.
void WriteMeshParticles(const ParticleRenderContext& context, const ParticleRenderParameters& parameters,
    const ParticleMeshBatch& batch, const ParticleMeshSource* sources, const ParticleStore& store,
    const uint32_t* colors, const float* sizes, const float* frames, uint8_t* vertices, uint16_t* indices);
