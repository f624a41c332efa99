#pragma once

#include "Runtime/RenderLoops/ForwardLightBinders.h"
#include "Runtime/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"

class BaseRenderer;
class GfxDevice;
struct RenderObject;
struct ShaderPassContext;
struct VertexChannelBinding;
namespace ShaderDef
{
class Pass;
class RuntimeShader;
} // namespace ShaderDef

// The object walk the deferred loops' geometry passes share: the pass state is re-applied, and the
// batch flushed, only when the state key, the pass or the stencil reference changes.
class DeferredObjectDrawer
{
public:
    explicit DeferredObjectDrawer(GfxDevice& device)
        : m_Device(device)
    {
    }

    // The per-object values of the pass. The G-buffer binds lightmap scale-offsets and probe
    // coefficients per object, and reflections per object only when the reflections pass does not
    // draw them (then every object gets the empty black-cube data); the light pre-pass binds only
    // each object's reflections.
    void BeginObjectValues(bool gbuffer, bool reflectionsPass);
    void BindObjectValues(const RenderObject& object, BaseRenderer& renderer);

    // The object's runtime shader when `subShader` is one of it, else null.
    static const ShaderDef::RuntimeShader* FindSubShader(const RenderObject& object, int subShader);
    // Flushes and sets the LOD fade and odd-negative-scale values on a state-key change.
    void BeginObject(const RenderObject& object, ShaderPassContext& globals);
    // Flushes when pass `passIndex` or `reference` differs from the last draw's.
    void BeginPass(int passIndex, int reference = 0);
    void Draw(const RenderObject& object, BaseRenderer& renderer, const ShaderDef::Pass* pass,
        const VertexChannelBinding& channels);
    void Flush() { m_Batcher.Flush(); }

private:
    GfxDevice& m_Device;
    RenderNodeBatcher m_Batcher;
    LightProbeSHBinder m_SHBinder {m_Batcher};
    LightmapScaleOffsetBinder m_LightmapBinder {m_Batcher};
    ReflectionProbeBinder m_ReflectionBinder {m_Batcher};
    ReflectionData m_DefaultReflection;
    SphericalHarmonicsL2 m_Ambient;
    bool m_GBuffer = false;
    bool m_ReflectionsPerObject = false;
    PassStateKey m_LastKey;
    bool m_HaveKey = false;
    int m_LastPass = -1;
    int m_LastReference = -1;
};
