/*
 * Gathers the geometry passes' draws in one batcher and flushes it when state that the pending
 * draws share is about to change. A walk starts with BeginObjectValues; an object then goes
 * through BeginObject and BindObjectValues, and a pass through BeginPass, the caller's material
 * setup and Draw. The last key, pass and reference carry over between calls, so the walk must end
 * with Flush or the tail of the batch stays pending.
 */
#include "Runtime/RenderLoops/DeferredObjectDrawer.h"

#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/RenderLoops/RenderObject.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/TextureDecodeValues.h"

const ShaderDef::RuntimeShader* DeferredObjectDrawer::FindSubShader(const RenderObject& object, int subShader)
{
    const ShaderDef::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
    // An index of -1, meaning no sub-shader was found, gives null just as one past the end does.
    return runtime != nullptr && subShader >= 0 && size_t(subShader) < runtime->subShaders.size() ? runtime : nullptr;
}

void DeferredObjectDrawer::BeginObjectValues(bool gbuffer, bool reflectionsPass)
{
    m_GBuffer = gbuffer;
    const ReflectionProbes* probes = GetReflectionProbes();
    m_DefaultReflection = probes != nullptr ? probes->GetDefaultReflectionData() : ReflectionData {};
    const RenderSettings* settings = GetRenderSettingsPtr();
    m_Ambient = settings != nullptr ? settings->GetAmbientProbe() : SphericalHarmonicsL2 {};
    m_LightmapBinder.Reset();
    m_ReflectionBinder.Init();
    // False only for a G-buffer walk with a reflections pass; the black data bound below then
    // stays in place for the whole walk.
    m_ReflectionsPerObject = !gbuffer || !reflectionsPass;
    if (!gbuffer)
        return;
    if (reflectionsPass)
    {
        ReflectionData black;
        for (ReflectionProbeSlot& slot : black.slots)
        {
            slot.textureID = float(GetBlackCubeTextureID());
            slot.decodeValues = GetTextureDecodeValues(0, 0);
        }
        m_ReflectionBinder.Bind(black);
    }
    else
        m_ReflectionBinder.Bind(m_DefaultReflection);
}

void DeferredObjectDrawer::BindObjectValues(const RenderObject& object, BaseRenderer& renderer)
{
    if (m_GBuffer)
    {
        m_LightmapBinder.Apply(renderer, object.staticBatchIndex);
        SphericalHarmonicsL2 sh;
        GetRendererLightProbeOrAmbient(
            renderer, object.node->worldBounds.m_Center, m_Ambient, RendererUsesLightProbes(renderer, 1, 1), sh);
        m_SHBinder.Bind(sh);
    }
    if (m_ReflectionsPerObject)
        m_ReflectionBinder.BindRenderer(renderer, m_DefaultReflection);
}

void DeferredObjectDrawer::BeginObject(const RenderObject& object, ShaderPassContext& globals)
{
    const PassStateKey key = MakePassStateKey(object);
    if (!m_HaveKey || PassStateKeyChanged(key, m_LastKey))
    {
        // Pending draws were gathered under the old LOD fade and scale sign, so they must go out
        // before either changes.
        m_Batcher.Flush();
        m_LastKey = key;
        m_HaveKey = true;
        SetLODFadeState(m_Device, globals.keywords, object.node->lodFade);
        SetOddNegativeScaleParam(m_Device, (object.subshader & RenderObject::kOddNegativeScaleBit) != 0);
    }
    else if (object.shader->IsBatchingDisabled(object.node->lodFade))
        m_Batcher.Flush();
}

void DeferredObjectDrawer::BeginPass(int passIndex, int reference)
{
    // Both remembered values start at -1, so a first pass of index 0 counts as a change. The flush
    // must come before the caller applies the new pass or stencil reference, which would otherwise
    // reach older draws.
    if (passIndex != m_LastPass || reference != m_LastReference)
        m_Batcher.Flush();
    m_LastPass = passIndex;
    m_LastReference = reference;
}

void DeferredObjectDrawer::Draw(const RenderObject& object, BaseRenderer& renderer, const ShaderDef::Pass* pass,
    const VertexChannelBinding& channels)
{
    RendererDrawData draw;
    draw.matrix = renderer.GetWorldMatrix();
    draw.transformType = renderer.GetTransformType();
    m_Batcher.AddRenderer(renderer, draw, object.subsetIndex, pass, channels);
}
