#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

class GfxDevice;
struct LightShadowJob;
struct MinMaxAABB;
struct PreparedLightShadows;
struct RenderSurfaceBase;
class RenderTexture;
class SharedLightData;
class Texture;
struct LightLayerStencilTable;
struct RenderLoopContext;
struct ShaderPassContext;
struct VertexChannelBinding;
struct VisibleLight;
struct VisibleLights;
namespace Radir
{
class Material;
}

// The shader system's compare and stencil-operation codes the deferred passes set.
enum DeferredStateCode : uint8_t
{
    kDeferredCompareEqual = 3,
    kDeferredCompareLessEqual = 4,
    kDeferredCompareGreater = 5,
    kDeferredCompareNotEqual = 6,
    kDeferredStencilZero = 1,
    kDeferredStencilReplace = 2,
    kDeferredStencilInvert = 5,
};

// A global property id, interned on first use.
int32_t DeferredPropertyID(const char* name);
// A built-in vector of the device by name; nothing for an unknown name.
void SetDeferredBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value);

// How a light covers its pixels: a screen quad or a closed volume mesh.
enum LightVolumeKind
{
    kLightVolumeQuad = 0,
    kLightVolumePyramid = 1, // "pyramid.fbx", spot lights
    kLightVolumeIcosphere = 2, // "icosphere.fbx", point lights over a quarter of the viewport height
    kLightVolumeIcosahedron = 3, // "icosahedron.fbx", smaller point lights
};

// Light mode g: 2 for area lights, else for lights baked into lightmaps 1 when "m_Lightmapping" is
// 1 and 2 otherwise, else 0.
int GetDeferredLightMode(const SharedLightData& light);
int GetDeferredLightPassCount(int lightMode);
// The stencil test of lighting pass `pass` for a light whose excluded layers have `excludedBits`;
// with `marked` (the marking draw ran) the pass also tests and clears the marking bit 16.
StencilStateDesc GetDeferredLightStencil(int lightMode, int pass, uint32_t excludedBits, bool marked, int& reference);
// Directional lights, lights drawn as quads and types without a mesh are quads.
LightVolumeKind ChooseLightVolume(int lightType, bool asQuad, float screenRectHeight);
// A light covers its pixels with a quad when its volume crosses both the near and far plane or
// it is directional.
bool DrawsLightAsQuad(const VisibleLight& light);
// A spot or point volume that crosses the near plane only is drawn from its back faces with the
// depth test greater (front faces culled), so the part of it behind the scene is lit.
bool DrawsLightVolumeBackFaces(const VisibleLight& light);
// The builtin meshes' instance ids, looked up while missing (0 until found).
void LoadLightVolumeMeshes();
InstanceID GetLightVolumeMeshID(LightVolumeKind kind);

// A quad over viewport rectangle [x0, x1] x [y0, y1], each corner's normal the world point at
// view distance `viewDistance` under it.
void DrawViewportRectQuad(
    RenderLoopContext& context, const VertexChannelBinding& channels, float x0, float x1, float y0, float y1, float z);
void DrawLightVolume(RenderLoopContext& context, const VisibleLight& light, const Vector3f& position,
    const Matrix4x4f& lightToWorld, bool asQuad, const VertexChannelBinding& channels);
// The state that inverts stencil bit 4 wherever a face of the volume lies behind the scene; the
// channels of the hidden default material's pass 0 to draw the volume with.
const VertexChannelBinding* BeginStencilVolumeMark(
    GfxDevice& device, ShaderPassContext& globals, uint32_t excludedBits, int baseReference);
// Inverts bit 4 (write mask 16) where a face fails the depth test; compares not-equal against the
// excluded layers' bits when there are any.
StencilStateDesc MakeStencilVolumeMarkState(uint32_t excludedBits);
// The light's cookie, else the render settings' default spot cookie, as "_LightTexture0".
Texture* BindLightCookie(const VisibleLight& light, Radir::Material& material);

// What a light stage draws into and reads.
struct DeferredLightStage
{
    Radir::Material* material = nullptr;
    RenderTexture* target = nullptr; // colour; drawn with the camera target's depth
    const LightLayerStencilTable* layers = nullptr;
    Vector4f fade {0.0f, 0.0f, 0.0f, 1.0f};
    bool hdr = false;
    bool legacy = false; // the pre-pass loop: pass by HDR, blending from the pass
    bool forwardReceivers = false;
    RenderSurfaceBase* targetDepth = nullptr; // the camera target's depth surface
    // The lights' shadow work, started after the geometry pass; null draws every light unshadowed.
    const PreparedLightShadows* shadows = nullptr;
    const DeviceStencilState* disabledStencil = nullptr;
};

// Every additional light in order, then the main light, into the stage's target.
void RenderDeferredLights(RenderLoopContext& context, const VisibleLights& lights, RenderTexture* normals,
    DeferredLightStage& stage, ShaderPassContext& globals);
void RenderDeferredLight(
    RenderLoopContext& context, const LightShadowJob& light, DeferredLightStage& stage, ShaderPassContext& globals);
// The receivers a geometry pass found, grown by 0.01, and the shadow work of the lights started
// for them (in the stage); the jobs are released with ReleaseLightShadowJobs at the loop's end.
void PrepareDeferredLightShadows(
    RenderLoopContext& context, const VisibleLights& lights, MinMaxAABB receivers, PreparedLightShadows& out);
