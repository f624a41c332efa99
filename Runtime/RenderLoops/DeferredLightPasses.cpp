#include "Runtime/RenderLoops/DeferredLightPasses.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/RenderLoops/ForwardShadows.h"
#include "Runtime/RenderLoops/LightLayerStencilTable.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace
{

const char* const kVolumeMeshNames[] = {nullptr, "pyramid.fbx", "icosphere.fbx", "icosahedron.fbx"};
InstanceID gVolumeMeshes[4] = {};
PPtr<Texture2D> gDefaultSpotCookie;
bool gDefaultSpotCookieFetched = false;

int32_t PropertyID(int32_t& id, const char* name)
{
    if (id == FastPropertyName::kInvalid)
        FastPropertyName::Init(id, name);
    return id;
}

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
    int32_t normals = FastPropertyName::kInvalid;
    int32_t lastNormals = FastPropertyName::kInvalid;
};
LightPropertyIDs gIDs;

void DrawVolumeMesh(LightVolumeKind kind, const Matrix4x4f& matrix, const VertexChannelBinding& channels)
{
    const InstanceID id = GetLightVolumeMeshID(kind);
    Mesh* mesh = id != 0 ? Object::DynamicCast<Mesh>(Object::IDToPointer(id)) : nullptr;
    if (mesh == nullptr)
        return;
    for (uint32_t subMesh = 0; subMesh < mesh->GetSubMeshCount(); ++subMesh)
        DrawMeshWithMatrix(channels, *mesh, matrix, int(subMesh));
}

void SetLightValues(
    const VisibleLight& light, const SharedLightData& data, Radir::Material& material, ShaderPassContext& globals)
{
    const Vector3f position = data.m_LocalToWorld.GetPosition();
    const Vector3f direction = data.m_LocalToWorld.GetAxisZ();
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

int GetDeferredLightMode(const SharedLightData& light)
{
    if (light.m_Type == kLightArea)
        return 2;
    if (light.m_ActuallyLightmapped)
        return light.m_Lightmapping == 1 ? 1 : 2;
    return 0;
}

int GetDeferredLightPassCount(int lightMode)
{
    return lightMode == 2 ? 2 : 1;
}

StencilStateDesc GetDeferredLightStencil(int lightMode, int pass, uint32_t excludedBits, bool marked, int& reference)
{
    StencilStateDesc desc;
    desc.enabled = 1;
    desc.writeMask = 255;
    desc.frontCompare = desc.backCompare = kDeferredCompareEqual;
    reference = lightMode == 0 || (lightMode == 2 && pass == 1) ? 128 : 192;
    uint32_t readMask = (lightMode == 1 ? 192u : 128u) | excludedBits;
    if (marked)
    {
        reference += 16;
        readMask |= 16;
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
    if (lightType == kLightPoint)
        return screenRectHeight > 0.25f ? kLightVolumeIcosphere : kLightVolumeIcosahedron;
    return kLightVolumeQuad;
}

bool DrawsLightAsQuad(const VisibleLight& light)
{
    return (light.touchesNearPlane && light.touchesFarPlane) || light.type == kLightDirectional;
}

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
        if (gVolumeMeshes[kind] != 0)
            continue;
        if (Mesh* mesh = resources.GetResource<Mesh>(kVolumeMeshNames[kind]))
            gVolumeMeshes[kind] = mesh->GetInstanceID();
    }
}

InstanceID GetLightVolumeMeshID(LightVolumeKind kind)
{
    return kind > kLightVolumeQuad && kind <= kLightVolumeIcosahedron ? gVolumeMeshes[kind] : 0;
}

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
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (const auto& corner : corners)
    {
        const Vector3f world = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], z));
        device.ImmediateNormal(world.x, world.y, world.z);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

void DrawLightVolume(RenderLoopContext& context, const VisibleLight& light, const Vector3f& position,
    const Matrix4x4f& lightToWorld, bool asQuad, const VertexChannelBinding& channels)
{
    const SharedLightData& data = *light.data;
    const LightVolumeKind kind = ChooseLightVolume(light.type, asQuad, light.screenRect.height);
    if (kind == kLightVolumeQuad)
    {
        const Rectf& rect = light.screenRect;
        DrawViewportRectQuad(context, channels, rect.x, rect.x + rect.width, rect.y, rect.y + rect.height,
            context.camera->GetNear() * 1.001f);
        return;
    }
    Matrix4x4f matrix;
    if (kind == kLightVolumePyramid)
    {
        const float side = data.m_Range / data.m_SpotCotangent;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(side, side, data.m_Range));
        MultiplyMatrices4x4(lightToWorld, scale, matrix);
    }
    else
    {
        matrix.SetScale(Vector3f(data.m_Range, data.m_Range, data.m_Range));
        matrix.Get(0, 3) = position.x;
        matrix.Get(1, 3) = position.y;
        matrix.Get(2, 3) = position.z;
    }
    DrawVolumeMesh(kind, matrix, channels);
}

const VertexChannelBinding* BeginStencilVolumeMark(
    GfxDevice& device, ShaderPassContext& globals, uint32_t excludedBits, int baseReference)
{
    Radir::Material* hidden = Radir::GetHiddenDefaultMaterial();
    const VertexChannelBinding* channels = hidden != nullptr && hidden->GetShader() != nullptr
        ? hidden->SetPass(0, globals, hidden->GetShader()->GetActiveSubShaderIndex())
        : nullptr;
    BlendStateDesc blend;
    blend.writeMask = 0;
    device.SetBlendState(device.CreateBlendState(blend));
    RasterStateDesc raster;
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    DepthStateDesc depth;
    depth.depthFunction = kDeferredCompareLessEqual;
    device.SetDepthState(device.CreateDepthState(depth));
    const StencilStateDesc stencil = MakeStencilVolumeMarkState(excludedBits);
    device.SetStencilState(device.CreateStencilState(stencil), int(excludedBits) | baseReference);
    return channels;
}

StencilStateDesc MakeStencilVolumeMarkState(uint32_t excludedBits)
{
    StencilStateDesc stencil;
    stencil.enabled = 1;
    stencil.readMask = 255;
    stencil.writeMask = 16;
    stencil.frontCompare = stencil.backCompare
        = excludedBits != 0 ? uint8_t(kDeferredCompareNotEqual) : uint8_t(kCompareAlways);
    stencil.frontDepthFail = stencil.backDepthFail = kDeferredStencilInvert;
    return stencil;
}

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

void RenderDeferredLight(
    RenderLoopContext& context, const VisibleLight& light, DeferredLightStage& stage, ShaderPassContext& globals)
{
    if (light.data == nullptr || stage.material == nullptr)
        return;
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
    // Shadows are collected by the forward receivers; the lights here draw unshadowed.
    SetShadowsOffKeyword(globals.keywords);

    const bool asQuad = DrawsLightAsQuad(light);
    const uint32_t bits = stage.layers != nullptr ? GetExcludedLayerStencilBits(light.cullingMask, *stage.layers) : 0;
    const bool local = light.type == kLightSpot || light.type == kLightPoint;
    const Vector3f position = data.m_LocalToWorld.GetPosition();
    bool marked = false;
    if (!light.touchesNearPlane && !light.touchesFarPlane && mode == 0 && local)
    {
        if (const VertexChannelBinding* channels = BeginStencilVolumeMark(device, globals, bits, 192))
            DrawLightVolume(context, light, position, data.m_LocalToWorld, false, *channels);
        BlendStateDesc blend;
        device.SetBlendState(device.CreateBlendState(blend));
        marked = true;
    }
    Shader* shader = stage.material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const Vector4f& f = stage.fade;
    for (int pass = 0; pass < GetDeferredLightPassCount(mode); ++pass)
    {
        const bool first = mode == 0 || pass == 0;
        SetDeferredBuiltinVector(
            device, "radir_LightmapFade", Vector4f(f.x, f.y, first ? 0.0f : f.z, first ? 0.0f : f.w));
        globals.properties.SetVector(PropertyID(gIDs.lightShadowData, "_LightShadowData"),
            Vector4f(1.0f - data.m_Shadows.m_Strength, f.y, first ? f.z : 0.0f, first ? f.w : 0.0f), false);
        if (!stage.legacy)
        {
            stage.material->SetFloat(PropertyID(gIDs.srcBlend, "_SrcBlend"), stage.hdr ? 1.0f : 2.0f);
            stage.material->SetFloat(PropertyID(gIDs.dstBlend, "_DstBlend"), stage.hdr ? 1.0f : 0.0f);
        }
        const int materialPass = stage.legacy && stage.hdr ? 1 : 0;
        const VertexChannelBinding* channels = stage.material->SetPass(materialPass, globals, subShader);
        int reference = 0;
        const StencilStateDesc stencil = GetDeferredLightStencil(mode, pass, bits, marked, reference);
        device.SetStencilState(device.CreateStencilState(stencil), reference);
        const bool insideNear = DrawsLightVolumeBackFaces(light);
        RasterStateDesc raster;
        raster.cullMode = insideNear ? kCullFront : kCullBack;
        device.SetRasterState(device.CreateRasterState(raster));
        DepthStateDesc depth;
        depth.depthFunction = insideNear ? kDeferredCompareGreater : kDeferredCompareLessEqual;
        device.SetDepthState(device.CreateDepthState(depth));
        if (channels != nullptr)
            DrawLightVolume(context, light, position, data.m_LocalToWorld, asQuad, *channels);
    }
}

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
    const int32_t renderStateOverride = device.GetRenderStateOverride();
    device.SetRenderStateOverride(0);
    device.SetNegativeScaleFrontFace(false);
    StencilStateDesc disabled;
    stage.disabledStencil = device.CreateStencilState(disabled);
    {
        DeviceMatricesScope matrices;
        device.SetWorldMatrix(Matrix4x4f::identity);
        camera.GetCommandBuffers().Execute(kCameraEventBeforeLighting, globals);
        const size_t count = lights.lights.size();
        const size_t first = lights.hasMainLight ? 1 : 0;
        for (size_t i = first; i < count; ++i)
            RenderDeferredLight(context, lights.lights[i], stage, globals);
        if (lights.hasMainLight && count > 0)
            RenderDeferredLight(context, lights.lights[0], stage, globals);
        SetShadowsOffKeyword(globals.keywords);
        device.SetStencilState(stage.disabledStencil, 0);
        camera.GetCommandBuffers().Execute(kCameraEventAfterLighting, globals);
    }
    device.SetRenderStateOverride(renderStateOverride);
}
