#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

class Camera;
class RenderTexture;
struct ShaderKeywordSet;
struct ShaderPassContext;
class SharedLightData;

// The receiver side of a directional light's cascades: matrices 1 to 3 (matrix 0 is the
// caller's), split distances and spheres, and the per-cascade texel scales relative to cascade 0.
// One cascade selects the single-cascade shader variant.
void SetShadowReceiverParams(const Matrix4x4f (&worldToShadow)[4], int cascadeCount, const float (&splitDistances)[5],
    const Vector4f (&splitSpheres)[4], ShaderKeywordSet& keywords);

// Resolves a directional light's map once per pixel into "Screenspace ShadowMap", a temporary
// texture of the camera's size; the map goes back to the pool. Null when no texture could be had.
RenderTexture* CollectScreenSpaceShadows(
    Camera& camera, const SharedLightData& light, RenderTexture* shadowMap, int shadowType, ShaderPassContext& context);
