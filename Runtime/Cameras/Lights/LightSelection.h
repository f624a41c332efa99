#pragma once

#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/Texturing/BuiltinTextures.h" // LightAttenuation

#include <cstdint>

class BaseRenderer;
class GfxDevice;
class SharedLightData;
struct ShaderPassContext;

// One light the render loop scored for a renderer; lists are sorted highest score first.
struct LightCandidate
{
    int32_t visibleIndex = 0;
    float score = 0.0f;
};

// What a renderer is lit with besides its light pointers: harmonics (the ambient and the lights
// folded into them), the main directional light, the numbers of per-pixel and per-vertex lights
// and the fades of the last of each.
struct ObjectLightHeader
{
    SphericalHarmonicsL2 sh;
    const VisibleLight* mainLight = nullptr;
    int32_t pixelLightCount = 0;
    int32_t vertexLightCount = 0;
    float pixelFade = 1.0f;
    float vertexFade = 1.0f;
};

// The lights one renderer is drawn with: per-pixel lights, then per-vertex lights.
struct ObjectLightSet : ObjectLightHeader
{
    dynamic_array<const VisibleLight*> lights {kMemTempAlloc};
};

// The same selection as a flat record in a byte buffer, as the forward loop keeps one per object:
// the header, then pixelLightCount + vertexLightCount light pointers (pixel lights first).
struct ForwardLightBlock : ObjectLightHeader
{
    const VisibleLight* const* GetLights() const { return reinterpret_cast<const VisibleLight* const*>(this + 1); }
};
// What the forward loop reserves per object: the header and three light pointers.
constexpr size_t kForwardLightBlockReserve = sizeof(ForwardLightBlock) + 3 * sizeof(const VisibleLight*);
static_assert(sizeof(void*) != 8 || kForwardLightBlockReserve == 160);
static_assert(sizeof(ForwardLightBlock) % alignof(const VisibleLight*) == 0, "light pointers follow the header");

enum ObjectLightFlags : uint32_t
{
    kObjectLightLightmapped = 1u << 0,
    kObjectLightVertexLit = 1u << 1,
    kObjectLightNoPixelLights = 1u << 2,
    kObjectLightProbesHaveTetrahedra = 1u << 3,
    kObjectLightProbesHavePositions = 1u << 4,
};

// What the render loop knows of the renderer being lit.
struct ObjectLightRenderer
{
    int layer = 0;
    Vector3f centre {0.0f, 0.0f, 0.0f};
    Vector3f extents {0.0f, 0.0f, 0.0f};
    // With a source the probe use comes from it (and `usesLightProbes` is ignored) and its light
    // probe is added to the harmonics.
    BaseRenderer* source = nullptr;
    bool usesLightProbes = false;
    bool onScreenLightsOnly = true;
};

struct ObjectLightSettings
{
    uint32_t flags = 0;
    int pixelLightLimit = 4;
    SphericalHarmonicsL2 ambient;
};

// 1 / (1 + 25 d² / r²) for a spot or point light at squared distance d².
float LocalLightFalloff(float squaredDistance, float range);
// +1000 for important lights, -1000 for unimportant ones, 0 otherwise.
float RenderModeBias(int renderMode);

void BuildObjectLightSet(ObjectLightSet& set, const LightCandidate* candidates, int count, const VisibleLights& lights,
    const ObjectLightRenderer& renderer, const ObjectLightSettings& settings);
// Selects the lights of one object into a block appended to `buffer` (8-byte aligned) and answers
// its offset; `scratch` is reused between calls.
int32_t SelectForwardLights(dynamic_array<uint8_t>& buffer, ObjectLightSet& scratch, const LightCandidate* candidates,
    int count, const VisibleLights& lights, const ObjectLightRenderer& renderer, const ObjectLightSettings& settings);
inline const ForwardLightBlock& GetForwardLightBlock(const dynamic_array<uint8_t>& buffer, int32_t offset)
{
    return *reinterpret_cast<const ForwardLightBlock*>(buffer.data() + offset);
}

// Whether a renderer is lit by the scene's light probes: interpolated ones when the probes have
// cells, a given one when they have positions, and never with a lightmap.
bool ObjectUsesLightProbes(const BaseRenderer& renderer, uint32_t flags);
// Adds a light to the spherical harmonics as seen from the renderer's box, with a weight.
void AddLightToSH(SphericalHarmonicsL2& sh, const SharedLightData& light, const Vector3f& centre,
    const Vector3f& extents, float weight);

// The light keyword of a light type: clears keyword ids 0-4 and sets "SPOT", "DIRECTIONAL",
// "DIRECTIONAL_COOKIE", "POINT" or "POINT_COOKIE"; area lights set none.
void SetLightKeywords(ShaderPassContext& context, int type, bool hasCookie);
// The "_LightMatrix0" value of a light; false (nothing to write) for a directional light without
// a cookie and for area lights.
bool ComputeLightMatrix(const SharedLightData& light, Matrix4x4f& matrix);
// A light's viewport rectangle in pixels, rounded, as the device's scissor.
void SetLightScissorRect(const Rectf& lightRect, const RectInt& viewport, bool relativeToViewport, GfxDevice& device);

// The built-in values of a forward base pass: the four vertex lights ("VERTEXLIGHT_ON") and the
// main light, or a black "_LightColor0" without one.
void SetupForwardBaseLights(const ObjectLightSet& set, ShaderPassContext& context, GfxDevice& device);
void SetupForwardBaseLights(const ForwardLightBlock& block, ShaderPassContext& context, GfxDevice& device);
// The built-in values of one additive light, its colour scaled by `fade`.
void SetupForwardAddLight(const SharedLightData& light, ShaderPassContext& context, float fade, GfxDevice& device);
// Up to eight lights in view space for vertex-lit passes.
void SetupVertexLitLights(int count, const VisibleLight* const* lights, ShaderPassContext& context, GfxDevice& device);
// "_LightColor0" and the light's texture in "_LightTexture0" (cookie, attenuation or spot cookie).
void SetLightColorAndTexture(const SharedLightData& light, ShaderPassContext& context, float fade, GfxDevice& device);
void SetScissorEnabled(bool enabled, const RectInt& rect, GfxDevice& device);
