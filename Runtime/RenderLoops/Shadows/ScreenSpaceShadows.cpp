/*
 * Resolves a directional light's shadow map into a screen texture and publishes the cascade data
 * for shaders that receive shadows. SetShadowReceiverParams writes matrices, splits and scales
 * into the device's built-in parameters and picks the cascade keyword. CollectScreenSpaceShadows
 * binds and clears a temporary target, runs the light's command buffers, draws one full-screen
 * quad with the collector material and then runs a second set of command buffers. Keywords live in
 * the shared pass context, so they are set before the pass is bound and switched again after the
 * draw.
 */
#include "Runtime/RenderLoops/Shadows/ScreenSpaceShadows.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/CommandBufferLists.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderTags.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <cmath>

namespace
{
int32_t gCollectorMaterial = 0;

// Slots of the receiver values in the built-in parameter arrays. A negative index means there is
// no slot, and the write is skipped. worldToShadow[0] is not looked up and stays -1, which matches
// the matrix loop in SetShadowReceiverParams starting at 1.
struct ReceiverIndices
{
    int worldToShadow[4] = {-1, -1, -1, -1};
    int splitsNear = -1;
    int splitsFar = -1;
    int splitSpheres[4] = {-1, -1, -1, -1};
    int splitSqRadii = -1;
    int cascadeScales = -1;
    ReceiverIndices()
    {
        FindBuiltinMatrix("_World2Shadow1", worldToShadow[1]);
        FindBuiltinMatrix("_World2Shadow2", worldToShadow[2]);
        FindBuiltinMatrix("_World2Shadow3", worldToShadow[3]);
        FindBuiltinVector("_LightSplitsNear", splitsNear);
        FindBuiltinVector("_LightSplitsFar", splitsFar);
        FindBuiltinVector("radir_ShadowSplitSpheres0", splitSpheres[0]);
        FindBuiltinVector("radir_ShadowSplitSpheres1", splitSpheres[1]);
        FindBuiltinVector("radir_ShadowSplitSpheres2", splitSpheres[2]);
        FindBuiltinVector("radir_ShadowSplitSpheres3", splitSpheres[3]);
        FindBuiltinVector("radir_ShadowSplitSqRadii", splitSqRadii);
        FindBuiltinVector("radir_ShadowCascadeScales", cascadeScales);
    }
};

// Executes the buffers attached to one light event in list order; a null list means there is
// nothing to run.
void RunLightCommandBuffers(const SharedLightData& light, int event, ShaderPassContext& context)
{
    if (const dynamic_array<RenderingCommandBuffer*>* list = light.m_CommandBuffers.GetList(event))
        for (RenderingCommandBuffer* buffer : *list)
            buffer->Execute(context);
}

// The 5 x 5 filter subshader when soft shadows can use it; it must not be the first subshader.
int CollectorSubShader(const Shader& shader, int shadowType)
{
    if (shadowType != 2 || !AreSoftShadowsEnabled() || GetGraphicsCaps().shaderLevel < 30)
        return 0;
    const int index = shader.FindSubShaderIndexWithTag(
        ShaderDef::GetShaderTagID("ShadowmapFilter"), ShaderDef::GetShaderTagID("PCF_5x5"));
    // A negative result and index 0 both end up as the default subshader, so -1 gives 0 while 2
    // stays 2.
    return index > 0 ? index : 0;
}

// Draws a unit quad whose normals carry view-space rays to the far plane. Interpolated over the
// screen, a ray times depth / far gives the view position: with far 100, a pixel at depth 25 lies
// at a quarter of its ray. It relies on the 0..1 orthographic setup made by the caller.
void DrawCollectorQuad(Camera& camera, GfxDevice& device)
{
    Matrix4x4f toRay;
    toRay.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // The scale flips z so the rays point along positive z, since camera space looks down negative
    // z. The left operand is a copy because toRay is also the output.
    MultiplyMatrices4x4(Matrix4x4f(toRay), camera.GetWorldToCameraMatrix(), toRay);
    static const float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (const auto& corner : kCorners)
    {
        const float u = corner[0];
        const float v = corner[1];
        const Vector3f ray = toRay.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(u, v, camera.GetFar())));
        // Texture coordinate and normal come before the vertex, because the vertex call takes the
        // attributes current at that moment.
        device.ImmediateTexCoord(0, u, v, 0.0f);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(u, v, 0.1f);
    }
    device.ImmediateEnd();
}
} // namespace

void SetShadowReceiverParams(const Matrix4x4f (&worldToShadow)[4], int cascadeCount, const float (&splitDistances)[5],
    const Vector4f (&splitSpheres)[4], ShaderKeywordSet& keywords)
{
    // Looked up on the first call and reused for the life of the process.
    static const ReceiverIndices indices;
    BuiltinShaderParams& params = GetGfxDevice()->GetBuiltinParams();
    for (int i = 1; i < 4; ++i)
        if (indices.worldToShadow[i] >= 0)
            params.matrices[indices.worldToShadow[i]] = worldToShadow[i];
    const auto setVector = [&](int index, const Vector4f& value)
    {
        if (index >= 0)
            params.vectors[index] = value;
    };
    // Cascade i covers near[i] to far[i], so the two vectors are the same list shifted by one.
    // Distances 1, 10, 30, 60, 100 give near (1, 10, 30, 60) and far (10, 30, 60, 100).
    setVector(indices.splitsNear, Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    setVector(indices.splitsFar, Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    for (int i = 0; i < 4; ++i)
        setVector(indices.splitSpheres[i], splitSpheres[i]);
    // The w of a split sphere already holds the squared radius, so it is copied without squaring.
    setVector(
        indices.splitSqRadii, Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
    // Later cascades cover more world per texel; the scale lets filtering keep a constant width.
    const auto columnLength = [&](int k)
    {
        const Matrix4x4f& m = worldToShadow[k];
        return std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) + m.Get(2, 0) * m.Get(2, 0));
    };
    // Column lengths of 0.05 for cascade 0 and 0.0125 for cascade 1 give a scale of about 4. The
    // small bias keeps a zeroed matrix, as an unused cascade has, from dividing by zero.
    const float first = columnLength(0) + 1e-6f;
    setVector(indices.cascadeScales,
        Vector4f(1.0f, first / (columnLength(1) + 1e-6f), first / (columnLength(2) + 1e-6f),
            first / (columnLength(3) + 1e-6f)));
    // The keyword is written for both outcomes, so a value left by an earlier light does not carry
    // over.
    keywords.Set(ShaderKeywordRegistry::GetOrCreate("SHADOWS_SINGLE_CASCADE"), cascadeCount < 2);
}

RenderTexture* CollectScreenSpaceShadows(
    Camera& camera, const SharedLightData& light, RenderTexture* shadowMap, int shadowType, ShaderPassContext& context)
{
    static int32_t shadowMapTextureID = FastPropertyName::kInvalid;
    if (shadowMapTextureID == FastPropertyName::kInvalid)
        FastPropertyName::Init(shadowMapTextureID, "_ShadowMapTexture");
    Radir::Material* collector = GetUtilityMaterial(gCollectorMaterial, "Hidden/Internal-PrePassCollectShadows");
    GfxDevice& device = *GetGfxDevice();
    // Has to precede SetPass below, which selects the shader variant from the context's keywords.
    SetShadowKeywords(context.keywords, kShadowLightDirectional, shadowType, false, false);

    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    RenderTexture* collected = pool != nullptr
        ? pool->GetTempBuffer(-1, -1, 0, RenderTexture::kFormatARGB32, 0, RenderBufferManager::kReadWriteLinear, 1)
        : nullptr;
    if (collected != nullptr)
        collected->SetName("Screenspace ShadowMap");
    RenderTexture::SetActive(collected, 0, -1, 0);
    device.Clear(1, ColorRGBAf(1.0f, 0.0f, 1.0f, 0.0f), 1.0f, 0, context);
    ApplyFullScreenOrtho(false, device, -1.0f, 100.0f);
    if (collector != nullptr)
        collector->SetTexture(shadowMapTextureID, shadowMap);
    // The target is already bound and cleared here, so what these buffers draw is not wiped before
    // the collector quad.
    RunLightCommandBuffers(light, kLightEventBeforeScreenspaceMask, context);
    if (collector != nullptr && collector->GetShader() != nullptr)
    {
        const int subShader = CollectorSubShader(*collector->GetShader(), shadowType);
        if (collector->SetPass(0, context, subShader) != nullptr)
            DrawCollectorQuad(camera, device);
    }
    // The quad samples the map, so it can go back to the pool only after the draw. The caller must
    // not use the map afterwards, except with stereo enabled, where it is left unreleased.
    if (!camera.IsStereoEnabled() && pool != nullptr && shadowMap != nullptr)
        pool->ReleaseTempBuffer(shadowMap);
    SetShadowKeywords(context.keywords, kShadowLightDirectional, shadowType, true, true);
    RunLightCommandBuffers(light, kLightEventAfterScreenspaceMask, context);
    return collected;
}
