#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Device/GeometryJobTable.h"
#include "Runtime/Particles/ParticleRenderShare.h"
#include "Runtime/Particles/Rendering/ParticleMeshBatch.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

#include <cstdint>

class Camera;
class ParticleStore;
struct BatchInstance;
struct VertexChannelBinding;

// One quad corner as billboards write it: position, normal, colour, uv0 and, in the tangent
// channel, the next sheet frame's corner with the blend between the frames.
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    float frameBlend[4];
};
static_assert(sizeof(ParticleVertex) == 52);

constexpr uint32_t kParticleVertexChannels = 0x8F;
constexpr int kParticleQuadsPerDraw = 16384;

// The view-dependent part of a geometry job; preparation fills the first part, the job the rest.
struct ParticleRenderContext
{
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    Matrix4x4f particleToWorld;
    Matrix4x4f particleToCamera;
    Matrix4x4f systemRotation;
    Vector3f cameraVelocity {0.0f, 0.0f, 0.0f};
    uint16_t tilesX = 1;
    uint16_t tilesY = 1; // top bit: the job has per-particle frames
    float minSizeScale = 0.0f, maxSizeScale = 0.0f, minSizeBias = 0.0f, maxSizeBias = 0.0f;
    float frameCount = 1.0f, invTilesX = 1.0f, invTilesY = 1.0f;
    Vector3f axis1 {-1.0f, 0.0f, 0.0f};
    Vector3f axis2 {0.0f, 0.0f, 1.0f};
    float normalBend = 0.0f;
    Vector3f flatNormal {0.0f, 0.0f, 0.0f};
    Vector3f particleScale {1.0f, 1.0f, 1.0f};
    bool uniformRotation = false;

    bool HasFrames() const { return (tilesY & 0x8000u) != 0; }
    int TilesY() const { return tilesY & 0x7FFF; }
};

// One renderer's geometry work. The device's output record comes first: the job function is
// handed a pointer to it.
struct ParticleGeometryJob
{
    GeometryJobOutput output;
    ParticleRenderContext context;
    ParticleMeshBatch meshBatch;
    ParticleRenderParameters parameters;
    ParticleRenderShare share;
    uint32_t* colors = nullptr;
    float* sizes = nullptr;
    float* frames = nullptr;
    uint32_t frameDataCount = 0;
    struct ParticleMeshSource* meshSources = nullptr; // four entries in mesh mode
};

// Step 1 of the context completion (before sorting) and steps 2-5 (after evaluation).
void CompleteContextMatrices(ParticleRenderContext& context);
void CompleteContextAxes(ParticleRenderContext& context, const ParticleRenderParameters& parameters);

// Writes four vertices a particle for rows [0, count) of the store (render modes 0-3).
void WriteBillboards(const ParticleRenderContext& context, const ParticleRenderParameters& parameters,
    const ParticleStore& store, const uint32_t* colors, const float* sizes, const float* frames, size_t count,
    ParticleVertex* out);
// Reorders the store for sort modes 1-3 (back to front by distance, or by age).
void SortParticlesForRendering(ParticleStore& store, const ParticleRenderContext& context, int sortMode);
void ParticleGeometryJobFunc(void* job);
// Six indices a quad, (v, v+1, v+2, v, v+2, v+3), for whole quads within indexCount.
void WriteQuadIndices(uint16_t* indices, int indexCount);

// What preparation reads of a camera: its world-to-camera matrix, the view width at the far
// plane, the far distance, projection and velocity.
struct ParticleCameraView
{
    Matrix4x4f worldToCamera;
    float viewWidth = 0.0f;
    float farClip = 1.0f;
    bool orthographic = false;
    Vector3f velocity {0.0f, 0.0f, 0.0f};
};
ParticleCameraView MakeParticleCameraView(const Camera& camera);

// Builds and runs the geometry jobs of the renderers for the camera (the list-35 callback).
void PrepareParticleGeometry(ParticleSystemRenderer* const* renderers, int count, Camera& camera);
void PrepareParticleGeometry(ParticleSystemRenderer* const* renderers, int count, const ParticleCameraView& view);
// The per-camera callback of renderer type 8.
void PrepareCulledParticleRenderers(const struct RendererCullData* nodes, int nodeCount, Camera& camera);
// A renderer drawn alone: the callbacks of its type with a one-element list and the current camera.
void PrepareParticleRenderersForCurrentCamera(ParticleSystemRenderer& renderer);
// Draws renderers prepared together for the current camera: billboards in one DrawChunk per
// distinct chunk.
void DrawParticleRenderers(const BatchInstance* instances, int count, const VertexChannelBinding& channels);
