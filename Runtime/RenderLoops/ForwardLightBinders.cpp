#include "Runtime/RenderLoops/ForwardLightBinders.h"

#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/TexEnvData.h"

#include <cstring>

namespace
{
struct PerDrawValueIndices
{
    int sh[7] = {-1, -1, -1, -1, -1, -1, -1};
    int lightmapST = -1;
    int dynamicLightmapST = -1;
    int specCube[2] = {-1, -1};
    int specHDR[2] = {-1, -1};
    int specBoxMin[2] = {-1, -1};
    int specBoxMax[2] = {-1, -1};
    int specPosition[2] = {-1, -1};

    PerDrawValueIndices()
    {
        const char* shNames[7]
            = {"radir_SHAr", "radir_SHAg", "radir_SHAb", "radir_SHBr", "radir_SHBg", "radir_SHBb", "radir_SHC"};
        for (int i = 0; i < 7; ++i)
            FindBuiltinVector(shNames[i], sh[i]);
        FindBuiltinVector("radir_LightmapST", lightmapST);
        FindBuiltinVector("radir_DynamicLightmapST", dynamicLightmapST);
        FindBuiltinTexture("radir_SpecCube0", specCube[0]);
        FindBuiltinTexture("radir_SpecCube1", specCube[1]);
        FindBuiltinVector("radir_SpecCube0_HDR", specHDR[0]);
        FindBuiltinVector("radir_SpecCube1_HDR", specHDR[1]);
        FindBuiltinVector("radir_SpecCube0_BoxMin", specBoxMin[0]);
        FindBuiltinVector("radir_SpecCube1_BoxMin", specBoxMin[1]);
        FindBuiltinVector("radir_SpecCube0_BoxMax", specBoxMax[0]);
        FindBuiltinVector("radir_SpecCube1_BoxMax", specBoxMax[1]);
        FindBuiltinVector("radir_SpecCube0_ProbePosition", specPosition[0]);
        FindBuiltinVector("radir_SpecCube1_ProbePosition", specPosition[1]);
    }
};

const PerDrawValueIndices& GetPerDrawValueIndices()
{
    static const PerDrawValueIndices indices;
    return indices;
}

void SetPerDrawVector(int index, const Vector4f& value)
{
    if (index >= 0 && HasGfxDevice())
        GetGfxDevice()->GetBuiltinParams().vectors[index] = value;
}

void FlushPendingDraws(RenderNodeBatcher& batcher)
{
    if (batcher.GetPendingCount() != 0)
        batcher.Flush();
}
} // namespace

void LightProbeSHBinder::ComputeVectors(const SphericalHarmonicsL2& sh, Vector4f (&out)[7])
{
    for (int channel = 0; channel < 3; ++channel)
    {
        const auto c = [&](int index) { return sh.GetCoefficient(channel, index); };
        out[channel] = Vector4f(c(3), c(1), c(2), c(0) - c(6));
        out[3 + channel] = Vector4f(c(4), c(5), 3.0f * c(6), c(7));
    }
    out[6] = Vector4f(sh.GetCoefficient(0, 8), sh.GetCoefficient(1, 8), sh.GetCoefficient(2, 8), 1.0f);
}

void LightProbeSHBinder::Bind(const SphericalHarmonicsL2& sh)
{
    if (m_HasBound && std::memcmp(&m_Bound, &sh, sizeof(sh)) == 0)
        return;
    FlushPendingDraws(m_Batcher);
    m_Bound = sh;
    m_HasBound = true;
    Vector4f vectors[7];
    ComputeVectors(sh, vectors);
    const PerDrawValueIndices& indices = GetPerDrawValueIndices();
    for (int i = 0; i < 7; ++i)
        SetPerDrawVector(indices.sh[i], vectors[i]);
}

void LightmapScaleOffsetBinder::Set(const Vector4f& lightmapST, const Vector4f& dynamicST)
{
    if (m_Set && m_LightmapST == lightmapST && m_DynamicST == dynamicST)
        return;
    FlushPendingDraws(m_Batcher);
    m_LightmapST = lightmapST;
    m_DynamicST = dynamicST;
    m_Set = true;
    const PerDrawValueIndices& indices = GetPerDrawValueIndices();
    SetPerDrawVector(indices.lightmapST, lightmapST);
    SetPerDrawVector(indices.dynamicLightmapST, dynamicST);
}

void LightmapScaleOffsetBinder::Reset()
{
    const Vector4f identity(1.0f, 1.0f, 0.0f, 0.0f);
    Set(identity, identity);
    m_Identity = true;
}

void LightmapScaleOffsetBinder::Apply(const BaseRenderer& renderer, int staticBatchIndex)
{
    const bool lightmapped = renderer.GetLightmapIndex() < kFirstReservedLightmapIndex
        || renderer.GetDynamicLightmapIndex() < kFirstReservedLightmapIndex;
    if (staticBatchIndex == 0 && lightmapped)
    {
        Set(renderer.GetLightmapST(), renderer.GetDynamicLightmapST());
        m_Identity = false;
    }
    else if (!m_Identity)
        Reset();
}

void BindReflectionProbes(RenderNodeBatcher& batcher, const ReflectionData& data)
{
    FlushPendingDraws(batcher);
    if (!HasGfxDevice())
        return;
    const PerDrawValueIndices& indices = GetPerDrawValueIndices();
    BuiltinShaderParams& params = GetGfxDevice()->GetBuiltinParams();
    for (int slot = 0; slot < 2; ++slot)
    {
        const ReflectionProbeSlot& probe = data.slots[slot];
        if (indices.specCube[slot] >= 0)
        {
            TextureBinding& binding = params.textures[indices.specCube[slot]];
            binding.textureID = int32_t(probe.textureID);
            binding.dimension = kTexDimCube;
        }
        SetPerDrawVector(indices.specHDR[slot], probe.decodeValues);
        SetPerDrawVector(indices.specBoxMin[slot],
            Vector4f(probe.boxCenter - probe.boxExtent, slot == 0 ? data.blend : 1.0f));
        SetPerDrawVector(indices.specBoxMax[slot], Vector4f(probe.boxCenter + probe.boxExtent, 1.0f));
        SetPerDrawVector(indices.specPosition[slot], Vector4f(probe.position, probe.boxProjection));
    }
}

void ReflectionProbeBinder::Init()
{
    std::memset(static_cast<void*>(&m_Bound), 0, sizeof(m_Bound));
    BindReflectionProbes(m_Batcher, m_Bound);
}

void ReflectionProbeBinder::Bind(const ReflectionData& data)
{
    if (std::memcmp(&m_Bound, &data, sizeof(data)) == 0)
        return;
    m_Bound = data;
    BindReflectionProbes(m_Batcher, data);
}
