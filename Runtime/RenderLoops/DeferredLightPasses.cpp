/*
 * Adds up the lighting of a deferred frame one light at a time: shadow work is prepared after the
 * geometry pass, then RenderDeferredLights draws the additional lights and last the main one. For
 * a light it uploads the values, renders or fetches the shadow map, marks the pixels inside a
 * closed volume in the stencil buffer where possible, and draws a screen quad or a mesh with a
 * stencil test that picks the pixels to light. The stage struct carries material, target, fade and
 * shadow jobs between these steps. Property ids, volume mesh ids and the default cookie are
 * file-wide caches filled on demand without locking. Shadow set-up moves targets, matrices and
 * stencil state, so the drawing code sets these again before its own passes.
 */
#include "Runtime/RenderLoops/DeferredLightPasses.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/RenderLoops/ForwardShadows.h"
#include "Runtime/RenderLoops/LightLayerStencilTable.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/Shadows/LightShadowPreparation.h"
#include "Runtime/RenderLoops/Shadows/ScreenSpaceShadows.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapJobHeader.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapRendering.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace
{

// Indexed by LightVolumeKind; entry 0 is null because the quad is drawn without a mesh, so loops
// over this table start at the pyramid.
const char* const kVolumeMeshNames[] = {nullptr, "pyramid.fbx", "icosphere.fbx", "icosahedron.fbx"};
// Ids instead of pointers: the mesh is looked up again at draw time, so a mesh that no longer
// resolves is skipped instead of leaving a dangling pointer.
InstanceID gVolumeMeshes[4] = {};
PPtr<Texture2D> gDefaultSpotCookie;
// Set once the render settings could be asked, whatever they returned. Until settings exist the
// lookup is tried again for the next light without a cookie.
bool gDefaultSpotCookieFetched = false;

// Resolves the name on the first call and stores the id through the reference, so a given slot
// must be used with one name only: a second name would get the first one's id.
int32_t PropertyID(int32_t& id, const char* name)
{
    if (id == FastPropertyName::kInvalid)
        FastPropertyName::Init(id, name);
    return id;
}

// Cache slots for PropertyID. They start at kInvalid, which is the value that triggers the name
// lookup.
struct LightPropertyIDs
{
    int32_t lightPos = FastPropertyName::kInvalid;
    int32_t lightDir = FastPropertyName::kInvalid;
    int32_t lightColor = FastPropertyName::kInvalid;
    int32_t lightAsQuad = FastPropertyName::kInvalid;
    int32_t lightTexture0 = FastPropertyName::kInvalid;
    int32_t lightTextureB0 = FastPropertyName::kInvalid;
    int32_t srcBlend = FastPropertyName::kInvalid;
    int32_t dstBlend = FastPropertyName::kInvalid;
    int32_t lightShadowData = FastPropertyName::kInvalid;
    int32_t lightPositionRange = FastPropertyName::kInvalid;
    int32_t shadowMapTexture = FastPropertyName::kInvalid;
    int32_t normals = FastPropertyName::kInvalid;
    int32_t lastNormals = FastPropertyName::kInvalid;
};
LightPropertyIDs gIDs;

// Draws the submeshes of the volume with one matrix. A mesh that is not loaded yet makes this a
// no-op, so the light adds nothing in that draw.
void DrawVolumeMesh(LightVolumeKind kind, const Matrix4x4f& matrix, const VertexChannelBinding& channels)
{
    const InstanceID id = GetLightVolumeMeshID(kind);
    Mesh* mesh = id != 0 ? Object::DynamicCast<Mesh>(Object::IDToPointer(id)) : nullptr;
    if (mesh == nullptr)
        return;
    for (uint32_t subMesh = 0; subMesh < mesh->GetSubMeshCount(); ++subMesh)
        DrawMeshWithMatrix(channels, *mesh, matrix, int(subMesh));
}

// Puts the light's shape-independent values into the globals and the attenuation texture into the
// material. It must run before SetPass, which takes both to set up the draw.
void SetLightValues(
    const VisibleLight& light, const SharedLightData& data, Radir::Material& material, ShaderPassContext& globals)
{
    const Vector3f position = data.m_LocalToWorld.GetPosition();
    const Vector3f direction = data.m_LocalToWorld.GetAxisZ();
    // Keeps the division below finite for a range of zero: w becomes 1 / (1e-5 * 1e-5) = 1e10. A
    // range of 10 gives w = 0.01.
    const float range = std::max(data.m_Range, 1e-5f);
    globals.properties.SetFloat(
        PropertyID(gIDs.lightAsQuad, "_LightAsQuad"), false, DrawsLightAsQuad(light) ? 1.0f : 0.0f);
    globals.properties.SetVector(PropertyID(gIDs.lightPos, "_LightPos"),
        Vector4f(position.x, position.y, position.z, 1.0f / (range * range)), false);
    globals.properties.SetVector(
        PropertyID(gIDs.lightDir, "_LightDir"), Vector4f(direction.x, direction.y, direction.z, 0.0f), false);
    globals.properties.SetVector(PropertyID(gIDs.lightColor, "_LightColor"), data.m_Precalc.color, true);
    if (Texture* attenuation = GetAttenuationTexture())
        material.SetTexture(PropertyID(gIDs.lightTextureB0, "_LightTextureB0"), attenuation);
}
} // namespace

// The id is not kept here, so a call goes through FastPropertyName::Init again; code that needs it
// often should store the result, as PropertyID does.
int32_t DeferredPropertyID(const char* name)
{
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, name);
    return id;
}

void SetDeferredBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    int index = -1;
    if (FindBuiltinVector(name, index))
        device.GetBuiltinParams().vectors[index] = value;
}

// The area test comes first, so an area light is mode 2 whatever its lightmapping fields say.
int GetDeferredLightMode(const SharedLightData& light)
{
    if (light.m_Type == kLightArea)
        return 2;
    if (light.m_ActuallyLightmapped)
        return light.m_Lightmapping == 1 ? 1 : 2;
    return 0;
}

// Mode 2 is drawn twice over the same pixels set, with the fade values moved from the shadow data
// to the lightmap fade in the second pass.
int GetDeferredLightPassCount(int lightMode)
{
    return lightMode == 2 ? 2 : 1;
}

// The test passes where (stencil & readMask) equals (reference & readMask). Mode 0 without
// excluded layers reads 128 and wants 128; mode 1 reads 192 and wants both bits, so a pixel
// holding 128 fails there.
StencilStateDesc GetDeferredLightStencil(int lightMode, int pass, uint32_t excludedBits, bool marked, int& reference)
{
    StencilStateDesc desc;
    desc.enabled = 1;
    desc.writeMask = 255;
    desc.frontCompare = desc.backCompare = kDeferredCompareEqual;
    reference = lightMode == 0 || (lightMode == 2 && pass == 1) ? 128 : 192;
    // Excluded layer bits go into the read mask but not into the reference. A bit that the
    // reference lacks must therefore be clear in the pixel: with excluded bit 4 in mode 0, a pixel
    // of 128 passes (128 & 132 = 128) and one of 132 fails.
    uint32_t readMask = (lightMode == 1 ? 192u : 128u) | excludedBits;
    if (marked)
    {
        // A marked volume in mode 0 has reference 144 and read mask 144, so a pixel needs bit 16
        // as well as bit 128.
        reference += 16;
        readMask |= 16;
        // Limits the zero operations below to the marking bit. They run on pass, stencil fail and
        // depth fail alike, so the covered pixels are clean for the next light's marking while the
        // other stencil bits survive.
        desc.writeMask = 16;
        desc.frontPass = desc.frontFail = desc.frontDepthFail = kDeferredStencilZero;
        desc.backPass = desc.backFail = desc.backDepthFail = kDeferredStencilZero;
    }
    desc.readMask = uint8_t(readMask);
    return desc;
}

LightVolumeKind ChooseLightVolume(int lightType, bool asQuad, float screenRectHeight)
{
    if (asQuad)
        return kLightVolumeQuad;
    if (lightType == kLightSpot)
        return kLightVolumePyramid;
    // The comparison is strict: a height of exactly 0.25 still takes the icosahedron.
    if (lightType == kLightPoint)
        return screenRectHeight > 0.25f ? kLightVolumeIcosphere : kLightVolumeIcosahedron;
    return kLightVolumeQuad;
}

// A volume cut by both planes can lose front faces at the near plane and back faces at the far
// plane, so neither set of faces is sure to cover its pixels.
bool DrawsLightAsQuad(const VisibleLight& light)
{
    return (light.touchesNearPlane && light.touchesFarPlane) || light.type == kLightDirectional;
}

// With the near plane inside the volume its front faces may be clipped away, but the back faces
// are still there to cover the pixels. Volumes that also reach the far plane are left to the quad.
bool DrawsLightVolumeBackFaces(const VisibleLight& light)
{
    const bool local = light.type == kLightSpot || light.type == kLightPoint;
    return light.touchesNearPlane && !light.touchesFarPlane && local;
}

void LoadLightVolumeMeshes()
{
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    for (int kind = kLightVolumePyramid; kind <= kLightVolumeIcosahedron; ++kind)
    {
        // Meshes already found are not requested again, which makes the call cheap enough to
        // repeat at the start of each lighting stage.
        if (gVolumeMeshes[kind] != 0)
            continue;
        if (Mesh* mesh = resources.GetResource<Mesh>(kVolumeMeshNames[kind]))
            gVolumeMeshes[kind] = mesh->GetInstanceID();
    }
}

InstanceID GetLightVolumeMeshID(LightVolumeKind kind)
{
    // The range check also guards the array index; the quad gets 0, which DrawVolumeMesh takes as
    // nothing to draw.
    return kind > kLightVolumeQuad && kind <= kLightVolumeIcosahedron ? gVolumeMeshes[kind] : 0;
}

// Draws in viewport units, so x from 0.25 to 0.75 covers the middle half of the width. The matrix
// scope puts the caller's matrices back on return.
void DrawViewportRectQuad(
    RenderLoopContext& context, const VertexChannelBinding& channels, float x0, float x1, float y0, float y1, float z)
{
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    DeviceMatricesScope matrices;
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, camera.GetFar());
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.ImmediateBegin(kPrimitiveQuads, &channels);
    // The corners go round the rectangle; listing them row by row would give a crossed quad.
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (const auto& corner : corners)
    {
        // The normal channel carries a world position, not a direction. Interpolated across the
        // quad, it gives the shader a point on the view ray of the pixel.
        const Vector3f world = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], z));
        // Immediate mode attaches the current normal to the next vertex, so it has to be set
        // first.
        device.ImmediateNormal(world.x, world.y, world.z);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

// Sizes the chosen shape to the light's range and draws it with the channels of the pass set
// before. The caller sets the cull, depth and stencil state; this changes none of them.
void DrawLightVolume(RenderLoopContext& context, const VisibleLight& light, const Vector3f& position,
    const Matrix4x4f& lightToWorld, bool asQuad, const VertexChannelBinding& channels)
{
    const SharedLightData& data = *light.data;
    const LightVolumeKind kind = ChooseLightVolume(light.type, asQuad, light.screenRect.height);
    if (kind == kLightVolumeQuad)
    {
        // The quad covers just the light's screen rectangle, and its ray points lie slightly
        // beyond the near plane.
        const Rectf& rect = light.screenRect;
        DrawViewportRectQuad(context, channels, rect.x, rect.x + rect.width, rect.y, rect.y + rect.height,
            context.camera->GetNear() * 1.001f);
        return;
    }
    Matrix4x4f matrix;
    if (kind == kLightVolumePyramid)
    {
        // Dividing by the cotangent multiplies by the tangent, so the base widens with the range:
        // range 10 and cotangent 2 give a side of 5 and a scale of (5, 5, 10). The scale applies
        // in the light's own space, before lightToWorld turns and moves it.
        const float side = data.m_Range / data.m_SpotCotangent;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(side, side, data.m_Range));
        MultiplyMatrices4x4(lightToWorld, scale, matrix);
    }
    else
    {
        // A sphere looks the same from any side, so the light's rotation is left out: the matrix
        // is the range as scale, with the position written into the translation column.
        matrix.SetScale(Vector3f(data.m_Range, data.m_Range, data.m_Range));
        matrix.Get(0, 3) = position.x;
        matrix.Get(1, 3) = position.y;
        matrix.Get(2, 3) = position.z;
    }
    DrawVolumeMesh(kind, matrix, channels);
}

// Prepares counting by parity. Where the scene surface lies inside the volume, the front face
// passes the depth test and the back face fails, so bit 16 flips once and ends set. In front of
// the volume both faces fail and the bit flips back; behind it neither fails. The bit has to be 0
// beforehand. The result is null without a usable material, and then nothing may be drawn.
const VertexChannelBinding* BeginStencilVolumeMark(
    GfxDevice& device, ShaderPassContext& globals, uint32_t excludedBits, int baseReference)
{
    Radir::Material* hidden = Radir::GetHiddenDefaultMaterial();
    const VertexChannelBinding* channels = hidden != nullptr && hidden->GetShader() != nullptr
        ? hidden->SetPass(0, globals, hidden->GetShader()->GetActiveSubShaderIndex())
        : nullptr;
    BlendStateDesc blend;
    // The draw is for the stencil buffer alone; the caller must replace this blend state before it
    // draws light.
    blend.writeMask = 0;
    device.SetBlendState(device.CreateBlendState(blend));
    RasterStateDesc raster;
    // Both faces have to reach the depth test, or the parity would not come out.
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    DepthStateDesc depth;
    depth.depthFunction = kDeferredCompareLessEqual;
    device.SetDepthState(device.CreateDepthState(depth));
    const StencilStateDesc stencil = MakeStencilVolumeMarkState(excludedBits);
    // With excluded bits 4 and base 192 the reference is 196: a pixel holding exactly 196 fails
    // the not-equal test and so never reaches the depth-fail inversion.
    device.SetStencilState(device.CreateStencilState(stencil), int(excludedBits) | baseReference);
    return channels;
}

StencilStateDesc MakeStencilVolumeMarkState(uint32_t excludedBits)
{
    StencilStateDesc stencil;
    stencil.enabled = 1;
    stencil.readMask = 255;
    stencil.writeMask = 16;
    // Without excluded layers there is nothing to reject, and the reference plays no part in the
    // test.
    stencil.frontCompare = stencil.backCompare
        = excludedBits != 0 ? uint8_t(kDeferredCompareNotEqual) : uint8_t(kCompareAlways);
    stencil.frontDepthFail = stencil.backDepthFail = kDeferredStencilInvert;
    return stencil;
}

// The fallback cookie is bound for any light type that has none of its own. The returned texture
// is the one bound.
Texture* BindLightCookie(const VisibleLight& light, Radir::Material& material)
{
    Texture* cookie = light.data != nullptr ? static_cast<Texture*>(light.data->m_Cookie) : nullptr;
    if (cookie == nullptr)
    {
        if (!gDefaultSpotCookieFetched)
        {
            if (const RenderSettings* settings = GetRenderSettingsPtr())
            {
                gDefaultSpotCookie = settings->GetSpotCookie();
                gDefaultSpotCookieFetched = true;
            }
        }
        cookie = static_cast<Texture2D*>(gDefaultSpotCookie);
    }
    material.SetTexture(PropertyID(gIDs.lightTexture0, "_LightTexture0"), cookie);
    return cookie;
}

namespace
{
// Missing settings count as 0, which RenderDeferredLight takes as shadows off.
int QualityShadows()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadows : 0;
}

void SetBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& value)
{
    int index = -1;
    if (FindBuiltinMatrix(name, index))
        device.GetBuiltinParams().matrices[index] = value;
}

// Accepts null so that the unfilled entries of LightShadowTextures::release can be passed without
// a check.
void ReleaseTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(texture);
}

// The lights in the order the prepared set has them, none with shadow work.
void ListLightsWithoutShadowWork(const VisibleLights& lights, PreparedLightShadows& out)
{
    // The main light, when there is one, sits at index 0 and goes to `out.main` instead of the
    // list. The jobs keep pointers into `lights.lights`, so that array must not be resized or
    // freed while `out` is in use.
    const size_t first = lights.hasMainLight ? 1 : 0;
    for (size_t i = first; i < lights.lights.size(); ++i)
        if (lights.lights[i].data != nullptr)
            out.additional.push_back(LightShadowJob {&lights.lights[i], nullptr, nullptr});
    out.count = int(out.additional.size());
    if (first == 1 && !lights.lights.empty())
        out.main.light = &lights.lights[0];
}

// What a light hands back to the pool once drawn: its map unless the camera's cache keeps it for
// the forward pass, and a stereo eye's screen-space shadows.
struct LightShadowTextures
{
    // Entry 0 is the light's own map, entry 1 an eye's collected screen-space shadows; null means
    // nothing to return. The release waits until the lighting passes have sampled them.
    RenderTexture* release[2] = {};
    bool shadowed = false;
};

// The light's shadow map, rendered now or taken from the camera's cache, set up for its passes.
LightShadowTextures SetupDeferredLightShadows(RenderLoopContext& context, const LightShadowJob& job,
    const DeferredLightStage& stage, int quality, ShaderPassContext& globals)
{
    LightShadowTextures result;
    const VisibleLight& light = *job.light;
    const SharedLightData& data = *light.data;
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    const bool stereo = camera.IsRenderingStereo();
    // Quality 1 caps the shadow type at 1, so type 2 becomes 1; other levels keep the light's own
    // type.
    const int type = quality == 1 ? std::min(data.m_Shadows.m_Type, 1) : data.m_Shadows.m_Type;
    SetShadowKeywords(globals.keywords, light.type, type, false, true);
    // Shadow map rendering and collection work with their own matrices; the caller's are saved
    // here and put back at the end.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    device.SetViewMatrix(context.worldToCamera);
    // The previous light's stencil test is still set at this point and would otherwise apply to
    // the shadow draws.
    device.SetStencilState(stage.disabledStencil, 0);

    CachedShadowData values;
    if (job.cached != nullptr)
    {
        // A cached map skips the rendering, so the point light's position and inverse range are
        // written here; a range of 4 gives w = 0.25.
        values = *job.cached;
        if (light.type == kLightPoint)
            globals.properties.SetVector(PropertyID(gIDs.lightPositionRange, "_LightPositionRange"),
                Vector4f(data.m_LocalToWorld.GetPosition(), 1.0f / data.m_Range), false);
    }
    else
    {
        RenderTexture* map = stereo && context.shadowCullData != nullptr
            ? RenderShadowMapAsCullingCamera(camera, *context.shadowCullData, *job.job, globals)
            : RenderShadowMap(*job.job, globals);
        values = MakeCachedShadowData(*job.job, map);
    }
    // `inUse` is the texture the lighting passes sample, while `values.shadowMap` is the one to
    // cache or release. They part in stereo, where the collected result differs from the kept map.
    RenderTexture* inUse = values.shadowMap;
    if (inUse != nullptr)
    {
        // The collection below can already read the strength: 0.75 is stored as 0.25.
        // RenderDeferredLight writes the vector again with the fade values before its passes.
        globals.properties.SetVector(PropertyID(gIDs.lightShadowData, "_LightShadowData"),
            Vector4f(1.0f - data.m_Shadows.m_Strength, 0.0f, 0.0f, 0.0f), false);
        if (light.type == kLightSpot || light.type == kLightDirectional)
            SetBuiltinMatrix(device, "_World2Shadow", values.worldToShadow[0]);
        if (light.type == kLightDirectional)
        {
            SetShadowReceiverParams(values.worldToShadow, values.cascadeCount, values.splitDistances,
                values.splitSpheres, globals.keywords);
            // Outside stereo the cache holds the collected result, stored further down, so a
            // cached map is sampled as it is and not collected a second time. In stereo it holds
            // the raw map, which has to be collected for each eye.
            if (stereo || job.cached == nullptr)
            {
                // Outside stereo the collection hands the map back to the pool: only its result
                // lives on. An eye keeps the map for the other and drops its own collection.
                inUse = CollectScreenSpaceShadows(camera, data, inUse, type, globals);
                if (stereo)
                    result.release[1] = inUse;
                else
                    values.shadowMap = inUse;
            }
        }
        // The collection may have returned nothing; the light is then drawn unshadowed.
        if (inUse != nullptr)
        {
            // Half a texel in each direction: a width of 1024 gives u of about 0.000488. The four
            // offsets are the corners of a one-texel square around the sample point. The lower
            // bound of 1 prevents a division by zero.
            const float u = 0.5f / float(std::max(inUse->GetWidth(), 1));
            const float v = 0.5f / float(std::max(inUse->GetHeight(), 1));
            const char* const offsets[4] = {"_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3"};
            const Vector4f values4[4] = {Vector4f(-u, -v, 0.0f, 0.0f), Vector4f(u, -v, 0.0f, 0.0f),
                Vector4f(-u, v, 0.0f, 0.0f), Vector4f(u, v, 0.0f, 0.0f)};
            for (int i = 0; i < 4; ++i)
                SetDeferredBuiltinVector(device, offsets[i], values4[i]);
            stage.material->SetTexture(PropertyID(gIDs.shadowMapTexture, "_ShadowMapTexture"), inUse);
            result.shadowed = true;
        }
        // A map that came from the cache still belongs to it and must not be released here.
        if (job.cached == nullptr && values.shadowMap != nullptr)
        {
            const GraphicsSettings* settings = GetGraphicsSettingsPtr();
            const bool screenSpaceOff = settings == nullptr || !settings->m_UseScreenSpaceShadows;
            // The forward pass wants the map only if it has receivers, and for a directional light
            // only with screen-space shadows on. Stereo keeps it in any case, for the other eye.
            const bool keep
                = (stage.forwardReceivers && !(screenSpaceOff && light.type == kLightDirectional)) || stereo;
            // If the cache does not take the map, ownership stays with this light and the map goes
            // back to the pool after drawing.
            if (!keep || !camera.GetShadowMapCache().Store(values, data.m_OwnerID))
                result.release[0] = values.shadowMap;
        }
    }
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetNegativeScaleFrontFace(false);
    // The shadow keywords were set before it was known whether there would be a map, so they are
    // taken back here.
    if (!result.shadowed)
        SetShadowsOffKeyword(globals.keywords);
    return result;
}
} // namespace

void PrepareDeferredLightShadows(
    RenderLoopContext& context, const VisibleLights& lights, MinMaxAABB receivers, PreparedLightShadows& out)
{
    // Clears the jobs of an earlier call; the listing appends and would otherwise draw old lights
    // again.
    out = PreparedLightShadows();
    // Bounds from -1 to 1 become -1.01 to 1.01, which also gives a flat box some thickness.
    // Invalid bounds are passed on unchanged.
    if (receivers.IsValid())
    {
        const Vector3f grow(0.01f, 0.01f, 0.01f);
        receivers = MinMaxAABB(receivers.m_Min - grow, receivers.m_Max + grow);
    }
    if (context.shadowCullData != nullptr)
        PrepareLightShadowMaps(out, lights, *context.shadowCullData, &context.camera->GetShadowMapCache(), receivers);
    else
        ListLightsWithoutShadowWork(lights, out);
}

// Runs the whole sequence for one light: values, shadow set-up, targets, optional marking, then
// one or two lighting passes. Shadow set-up has to come before the targets and the marking,
// because it renders elsewhere and changes device state.
void RenderDeferredLight(
    RenderLoopContext& context, const LightShadowJob& job, DeferredLightStage& stage, ShaderPassContext& globals)
{
    if (job.light == nullptr || job.light->data == nullptr || stage.material == nullptr)
        return;
    const VisibleLight& light = *job.light;
    GfxDevice& device = *GetGfxDevice();
    const SharedLightData& data = *light.data;
    const int mode = GetDeferredLightMode(data);
    SetLightKeywords(globals, light.type, light.hasCookie);
    Matrix4x4f lightMatrix;
    if (ComputeLightMatrix(data, lightMatrix))
    {
        int index = -1;
        if (FindBuiltinMatrix("_LightMatrix0", index))
            device.GetBuiltinParams().matrices[index] = lightMatrix;
    }
    BindLightCookie(light, *stage.material);
    SetLightValues(light, data, *stage.material, globals);
    const int quality = stage.shadows != nullptr ? QualityShadows() : 0;
    // Needs shadows enabled in the quality settings and either a map to render or a cached one.
    const bool shadowWork = quality != 0 && (job.job != nullptr || job.cached != nullptr);
    const LightShadowTextures shadows
        = shadowWork ? SetupDeferredLightShadows(context, job, stage, quality, globals) : LightShadowTextures();
    // The keywords are global, so those of a shadowed light drawn before would otherwise carry
    // over.
    if (!shadowWork)
        SetShadowsOffKeyword(globals.keywords);
    // Shadow rendering switched targets: the light pre-pass sets its target again after any shadow
    // set-up, the deferred loop only when the device's surfaces are not the light target's.
    if (shadowWork)
    {
        RenderSurfaceBase* color = DeferredColorSurface(stage.target);
        if (stage.legacy || device.GetActiveRenderColorSurface(0) != color
            || device.GetActiveRenderDepthSurface() != stage.targetDepth)
            ActivateDeferredTargets(&stage.target, 1, stage.targetDepth);
    }

    const bool asQuad = DrawsLightAsQuad(light);
    const uint32_t bits = stage.layers != nullptr ? GetExcludedLayerStencilBits(light.cullingMask, *stage.layers) : 0;
    const bool local = light.type == kLightSpot || light.type == kLightPoint;
    const Vector3f position = data.m_LocalToWorld.GetPosition();
    bool marked = false;
    // Parity needs both faces complete, so a volume clipped by the near or far plane is not
    // marked. The lighting pass then relies on its depth test alone to limit the pixels.
    if (!light.touchesNearPlane && !light.touchesFarPlane && mode == 0 && local)
    {
        if (const VertexChannelBinding* channels = BeginStencilVolumeMark(device, globals, bits, 192))
            DrawLightVolume(context, light, position, data.m_LocalToWorld, false, *channels);
        BlendStateDesc blend;
        // Replaces the state that blocked colour writes during the marking.
        device.SetBlendState(device.CreateBlendState(blend));
        marked = true;
    }
    Shader* shader = stage.material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const Vector4f& f = stage.fade;
    for (int pass = 0; pass < GetDeferredLightPassCount(mode); ++pass)
    {
        // False only for the second pass of mode 2. With fade (x, y, z, w), a first pass puts z
        // and w into the shadow data and zeros into the lightmap fade; the second pass swaps them.
        const bool first = mode == 0 || pass == 0;
        SetDeferredBuiltinVector(
            device, "radir_LightmapFade", Vector4f(f.x, f.y, first ? 0.0f : f.z, first ? 0.0f : f.w));
        globals.properties.SetVector(PropertyID(gIDs.lightShadowData, "_LightShadowData"),
            Vector4f(1.0f - data.m_Shadows.m_Strength, f.y, first ? f.z : 0.0f, first ? f.w : 0.0f), false);
        if (!stage.legacy)
        {
            // Has to be set before SetPass, so that the pass is applied with these blend codes.
            stage.material->SetFloat(PropertyID(gIDs.srcBlend, "_SrcBlend"), stage.hdr ? 1.0f : 2.0f);
            stage.material->SetFloat(PropertyID(gIDs.dstBlend, "_DstBlend"), stage.hdr ? 1.0f : 0.0f);
        }
        const int materialPass = stage.legacy && stage.hdr ? 1 : 0;
        const VertexChannelBinding* channels = stage.material->SetPass(materialPass, globals, subShader);
        int reference = 0;
        const StencilStateDesc stencil = GetDeferredLightStencil(mode, pass, bits, marked, reference);
        // Stencil, raster and depth states come after SetPass, so that they and not the pass's own
        // states are in force for the draw.
        device.SetStencilState(device.CreateStencilState(stencil), reference);
        const bool insideNear = DrawsLightVolumeBackFaces(light);
        RasterStateDesc raster;
        // Back faces go with the greater test: the far side of the volume must lie behind the
        // scene surface for the pixel to be lit. Front faces use less-equal, since the near side
        // must lie in front of it.
        raster.cullMode = insideNear ? kCullFront : kCullBack;
        device.SetRasterState(device.CreateRasterState(raster));
        DepthStateDesc depth;
        depth.depthFunction = insideNear ? kDeferredCompareGreater : kDeferredCompareLessEqual;
        device.SetDepthState(device.CreateDepthState(depth));
        if (channels != nullptr)
            DrawLightVolume(context, light, position, data.m_LocalToWorld, asQuad, *channels);
    }
    // The passes above sample these textures, so returning them any earlier could let the pool
    // hand them out while still needed.
    for (RenderTexture* texture : shadows.release)
        ReleaseTemporary(texture);
}

// Sets up what the lights share, draws them between the before- and after-lighting command
// buffers, and restores the override and matrices it changed. It also fills
// `stage.disabledStencil`, which the shadow set-up depends on.
void RenderDeferredLights(RenderLoopContext& context, const VisibleLights& lights, RenderTexture* normals,
    DeferredLightStage& stage, ShaderPassContext& globals)
{
    LoadLightVolumeMeshes();
    Camera& camera = *context.camera;
    GfxDevice& device = *GetGfxDevice();
    if (normals != nullptr)
    {
        globals.properties.SetTextureID(
            PropertyID(gIDs.normals, "_CameraNormalsTexture"), normals->GetTextureID(), normals->GetDimension());
        globals.properties.SetTextureID(PropertyID(gIDs.lastNormals, "_LastCameraNormalsTexture"),
            normals->GetTextureID(), normals->GetDimension());
    }
    // The override is switched off while the lights are drawn and put back at the end, outside the
    // matrix scope.
    const int32_t renderStateOverride = device.GetRenderStateOverride();
    device.SetRenderStateOverride(0);
    device.SetNegativeScaleFrontFace(false);
    StencilStateDesc disabled;
    stage.disabledStencil = device.CreateStencilState(disabled);
    {
        DeviceMatricesScope matrices;
        device.SetWorldMatrix(Matrix4x4f::identity);
        camera.GetCommandBuffers().Execute(kCameraEventBeforeLighting, globals);
        // Declared outside the `if` because `prepared` may refer to it until the last light is
        // drawn.
        PreparedLightShadows unshadowed;
        if (stage.shadows == nullptr)
            ListLightsWithoutShadowWork(lights, unshadowed);
        const PreparedLightShadows& prepared = stage.shadows != nullptr ? *stage.shadows : unshadowed;
        for (const LightShadowJob& job : prepared.additional)
            RenderDeferredLight(context, job, stage, globals);
        if (prepared.main.light != nullptr)
            RenderDeferredLight(context, prepared.main, stage, globals);
        // Leaves the after-lighting command buffers without the last light's shadow keywords and
        // stencil test.
        SetShadowsOffKeyword(globals.keywords);
        device.SetStencilState(stage.disabledStencil, 0);
        camera.GetCommandBuffers().Execute(kCameraEventAfterLighting, globals);
    }
    device.SetRenderStateOverride(renderStateOverride);
}
