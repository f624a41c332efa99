#include "Runtime/RenderLoops/DeferredObjectDrawer.h"

#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/RenderLoops/RenderObject.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

const ShaderDef::RuntimeShader* DeferredObjectDrawer::FindSubShader(const RenderObject& object, int subShader)
{
    const ShaderDef::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr && subShader >= 0 && size_t(subShader) < runtime->subShaders.size() ? runtime : nullptr;
}

void DeferredObjectDrawer::BeginObject(const RenderObject& object, ShaderPassContext& globals)
{
    const PassStateKey key = MakePassStateKey(object);
    if (!m_HaveKey || PassStateKeyChanged(key, m_LastKey))
    {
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
