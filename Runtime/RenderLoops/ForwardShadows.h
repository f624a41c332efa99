#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>
#include <limits>

class Camera;
class RenderTexture;
class ShadowMapJobHeader;
struct CachedShadowData;
struct ForwardLightBlock;
struct ShaderKeywordSet;
struct ShaderPassContext;
struct ShadowCullData;
struct VisibleLight;

// One light whose shadows the objects of a forward list receive, with the bounds of those
// receivers. The map fields stay empty until shadow maps are rendered for it.
struct ForwardShadowLight
{
    const VisibleLight* light = nullptr;
    int32_t shadowMapTexture = 0;
    int32_t shadowMapWidth = 0;
    int32_t shadowMapHeight = 0;
    Matrix4x4f worldToShadow = Matrix4x4f::identity;
    Vector3f receiverMin {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::infinity()};
    Vector3f receiverMax {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()};
    const CachedShadowData* cachedData = nullptr; // another loop of this camera render made the map
    ShadowMapJobHeader* job = nullptr;
    RenderTexture* shadowMap = nullptr; // the map, or the screen-space shadows collected from it
    MinMaxAABB jobReceivers; // the receiver bounds the job reads until it is released
    bool releaseAfterUse = false; // a stereo eye's texture: back to the pool when its loop ends

    void GrowReceivers(const AABB& bounds);
    bool HasShadowMap() const { return shadowMapTexture != 0; }
};

// The shadow decisions of one forward-loop call.
struct ForwardShadows
{
    bool enabled = false; // this list receives shadows at all (opaque, camera qualifies)
    bool additionalAllowed = false; // lights other than the main directional one may cast them
    float shadowDistance = 0.0f;
    float fadeDistance = 0.0f; // where receivers' shadows have faded out: the fade sphere's radius
    const ShadowCullData* cullData = nullptr;
    Matrix4x4f worldToCamera = Matrix4x4f::identity;
    ForwardShadowLight main;
    dynamic_array<ForwardShadowLight> additional = dynamic_array<ForwardShadowLight>(kMemTempAlloc);

    // The record of `light` (main or additional), or null.
    ForwardShadowLight* Find(const VisibleLight* light);
    bool AnyLights() const { return main.light != nullptr || !additional.empty(); }
};

// Whether a light casts shadows at all ("m_Shadows" type not 0).
bool LightHasShadows(const VisibleLight& light);

// Grows the shadow receiver bounds of an object's lights: its main light (the first shadowed one
// met becomes the main shadow light, later different ones are additional) and, when
// `additivePassesWantShadows`, its shadow-capable per-pixel lights. The caller checks that the
// object receives shadows and lies within shadow range.
void CollectForwardShadowReceivers(
    ForwardShadows& shadows, const AABB& bounds, const ForwardLightBlock& block, bool additivePassesWantShadows);
// Grows the record of `light` or adds one, unless a local light starts beyond the shadow distance.
void AddShadowReceiverBounds(ForwardShadows& shadows, const AABB& bounds, const VisibleLight& light);

// Starts a shadow job per record (the main light last) or takes the map another loop of this
// camera render left in the camera's cache. Answers whether the main light has a job or a map.
bool PrepareForwardShadowMaps(ForwardShadows& shadows);
void PrepareForwardLightShadowMap(ForwardShadows& shadows, ForwardShadowLight& record);
// Renders one record's map and, for a directional light with screen-space shadows, collects them.
void RenderForwardShadowMap(ForwardShadows& shadows, ForwardShadowLight& record, ShaderPassContext& context);
// A directional light's shadows resolved per pixel from the record's map (which goes back to the
// pool); null when no screen-sized texture can be had.
RenderTexture* CollectForwardScreenSpaceShadows(const ForwardShadows& shadows, const ForwardShadowLight& record,
    const ShadowMapJobHeader& job, ShaderPassContext& context);
void ReleaseForwardShadowJobs(ForwardShadows& shadows);
// Hands the textures a stereo eye's loop made back to the pool; the next eye renders its own.
void ReleaseForwardShadowTextures(ForwardShadows& shadows);
// Prepares and renders every record's map. Answers whether any map was rendered here (the
// camera target must then be set up again).
bool PrepareAndRenderForwardShadowMaps(ForwardShadows& shadows, ShaderPassContext& context);

// A job's receiver values, as a later loop of the camera render takes them, with `texture`.
CachedShadowData MakeCachedShadowData(const ShadowMapJobHeader& job, RenderTexture* texture);
// A stereo camera renders with its eye's matrices; the map is fitted to the camera it culled as.
RenderTexture* RenderShadowMapAsCullingCamera(
    Camera& camera, const ShadowCullData& cullData, ShadowMapJobHeader& job, ShaderPassContext& context);

// Binds a rendered shadow map for the following draws; its shadows fade out towards `fadeDistance`.
void SetupForwardShadowReceiver(const ForwardShadowLight& record, ShaderPassContext& context, float cameraFar,
    float shadowDistance, float fadeDistance);
// Turns every shadow keyword off (the cascade count's too) but "SHADOWS_OFF".
void SetShadowsOffKeyword(ShaderKeywordSet& keywords);
