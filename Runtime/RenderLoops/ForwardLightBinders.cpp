/*
 * Keeps per-draw lighting values (probe harmonics, lightmap scale and offset, reflection probes)
 * in step with the renderer about to be batched. The binders remember what they bound last and do
 * nothing when the new value matches. Otherwise they flush the batcher first, so queued nodes are
 * drawn with the old values, and then write the new ones to both the batcher's property sheet and
 * the device's built-in values. Names are resolved once, in a table the binders share.
 */
#include "Runtime/RenderLoops/ForwardLightBinders.h"

#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/TexEnvData.h"

#include <cstring>

namespace
{
// A per-draw value's place among the device's built-in values and its name id in a sheet.
struct PerDrawValue
{
    // -1 means there is no built-in place for the value. The setters test the place and the name
    // id separately, so a value can go to either destination alone.
    int builtin = -1;
    int32_t id = FastPropertyName::kInvalid;
};

struct PerDrawValueIndices
{
    PerDrawValue sh[7];
    PerDrawValue lightmapST;
    PerDrawValue dynamicLightmapST;
    PerDrawValue specCube[2];
    PerDrawValue specHDR[2];
    PerDrawValue specBoxMin[2];
    PerDrawValue specBoxMax[2];
    PerDrawValue specPosition[2];

    static PerDrawValue Vector(const char* name)
    {
        PerDrawValue value;
        FindBuiltinVector(name, value.builtin);
        FastPropertyName::Init(value.id, name);
        return value;
    }
    static PerDrawValue Texture(const char* name)
    {
        PerDrawValue value;
        FindBuiltinTexture(name, value.builtin);
        FastPropertyName::Init(value.id, name);
        return value;
    }

    PerDrawValueIndices()
    {
        // The order must match the output of ComputeVectors, since Bind pairs the two arrays by
        // index: three linear vectors, three quadratic ones, then the shared last one.
        const char* shNames[7]
            = {"radir_SHAr", "radir_SHAg", "radir_SHAb", "radir_SHBr", "radir_SHBg", "radir_SHBb", "radir_SHC"};
        for (int i = 0; i < 7; ++i)
            sh[i] = Vector(shNames[i]);
        lightmapST = Vector("radir_LightmapST");
        dynamicLightmapST = Vector("radir_DynamicLightmapST");
        specCube[0] = Texture("radir_SpecCube0");
        specCube[1] = Texture("radir_SpecCube1");
        specHDR[0] = Vector("radir_SpecCube0_HDR");
        specHDR[1] = Vector("radir_SpecCube1_HDR");
        specBoxMin[0] = Vector("radir_SpecCube0_BoxMin");
        specBoxMin[1] = Vector("radir_SpecCube1_BoxMin");
        specBoxMax[0] = Vector("radir_SpecCube0_BoxMax");
        specBoxMax[1] = Vector("radir_SpecCube1_BoxMax");
        specPosition[0] = Vector("radir_SpecCube0_ProbePosition");
        specPosition[1] = Vector("radir_SpecCube1_ProbePosition");
    }
};

const PerDrawValueIndices& GetPerDrawValueIndices()
{
    static const PerDrawValueIndices indices;
    return indices;
}

// The batcher's sheet carries the value to the program already applied; the device's built-in
// value is what a pass applied later reads when the value has not changed since.
void SetPerDrawVector(RenderNodeBatcher& batcher, const PerDrawValue& slot, const Vector4f& value)
{
    if (slot.id != FastPropertyName::kInvalid)
        batcher.GetProperties().SetVector(slot.id, value, false);
    // Without a device, only the sheet receives the value.
    if (slot.builtin >= 0 && HasGfxDevice())
        GetGfxDevice()->GetBuiltinParams().vectors[slot.builtin] = value;
}

void SetPerDrawTexture(RenderNodeBatcher& batcher, const PerDrawValue& slot, int32_t textureID, int32_t dimension)
{
    if (slot.id != FastPropertyName::kInvalid)
        batcher.GetProperties().SetTextureID(slot.id, textureID, dimension);
    if (slot.builtin >= 0 && HasGfxDevice())
    {
        TextureBinding& binding = GetGfxDevice()->GetBuiltinParams().textures[slot.builtin];
        binding.textureID = textureID;
        binding.dimension = dimension;
    }
}

void FlushPendingDraws(RenderNodeBatcher& batcher)
{
    // Called before values change. An empty batcher is left alone, so the first bind of a run
    // costs no flush.
    if (batcher.GetPendingCount() != 0)
        batcher.Flush();
}
} // namespace

void LightProbeSHBinder::ComputeVectors(const SphericalHarmonicsL2& sh, Vector4f (&out)[7])
{
    for (int channel = 0; channel < 3; ++channel)
    {
        const auto c = [&](int index) { return sh.GetCoefficient(channel, index); };
        // Coefficients 3, 1, 2 put the linear band in x, y, z order. The quadratic term c6 (3z² -
        // 1) is split: its constant part joins w here and 3 c6 goes to the z² slot below. With c0
        // = 0.5 and c6 = 0.1, w is 0.4 and the slot 0.3, which add up to 0.7 at z = 1.
        out[channel] = Vector4f(c(3), c(1), c(2), c(0) - c(6));
        out[3 + channel] = Vector4f(c(4), c(5), 3.0f * c(6), c(7));
    }
    // One coefficient is left per colour channel, so the three share a single vector.
    out[6] = Vector4f(sh.GetCoefficient(0, 8), sh.GetCoefficient(1, 8), sh.GetCoefficient(2, 8), 1.0f);
}

void LightProbeSHBinder::Bind(const SphericalHarmonicsL2& sh)
{
    // The comparison is bytewise, so 0.0 and -0.0 count as different; that costs an extra flush
    // but never leaves a stale value bound.
    if (m_HasBound && std::memcmp(&m_Bound, &sh, sizeof(sh)) == 0)
        return;
    FlushPendingDraws(m_Batcher);
    m_Bound = sh;
    // Bind cannot tell whether the caller's object will stay unchanged, so it forgets the address
    // and later calls compare contents again.
    m_BoundSource = nullptr;
    m_HasBound = true;
    Vector4f vectors[7];
    ComputeVectors(sh, vectors);
    const PerDrawValueIndices& indices = GetPerDrawValueIndices();
    for (int i = 0; i < 7; ++i)
        SetPerDrawVector(m_Batcher, indices.sh[i], vectors[i]);
}

// Compares the address before the contents, which is cheaper for a run of renderers sharing one
// set. The object must keep its contents while it is bound, because a change behind the same
// address would go unnoticed.
void LightProbeSHBinder::BindUnchanging(const SphericalHarmonicsL2& sh)
{
    if (m_HasBound && m_BoundSource == &sh)
        return;
    Bind(sh);
    // Has to follow Bind, which clears the address when it binds something new.
    m_BoundSource = &sh;
}

// Leaves m_Identity alone; Reset and Apply update it after calling this.
void LightmapScaleOffsetBinder::Set(const Vector4f& lightmapST, const Vector4f& dynamicST)
{
    if (m_Set && m_LightmapST == lightmapST && m_DynamicST == dynamicST)
        return;
    FlushPendingDraws(m_Batcher);
    m_LightmapST = lightmapST;
    m_DynamicST = dynamicST;
    m_Set = true;
    const PerDrawValueIndices& indices = GetPerDrawValueIndices();
    SetPerDrawVector(m_Batcher, indices.lightmapST, lightmapST);
    SetPerDrawVector(m_Batcher, indices.dynamicLightmapST, dynamicST);
}

void LightmapScaleOffsetBinder::Reset()
{
    const Vector4f identity(1.0f, 1.0f, 0.0f, 0.0f);
    Set(identity, identity);
    m_Identity = true;
}

void LightmapScaleOffsetBinder::Apply(const BaseRenderer& renderer, int staticBatchIndex, uint32_t lightmapIndices)
{
    // The low 16 bits hold the lightmap index and the high 16 the dynamic one, so 2 and 5 arrive
    // as 0x00050002. One index below the reserved range is enough, and then both vectors are
    // bound.
    const bool lightmapped = (lightmapIndices & 0xFFFFu) < kFirstReservedLightmapIndex
        || (lightmapIndices >> 16) < kFirstReservedLightmapIndex;
    // A renderer with a non-zero static batch index gets the identity even if it is lightmapped.
    // Once that is bound, m_Identity lets further such renderers pass without comparing vectors.
    if (staticBatchIndex == 0 && lightmapped)
    {
        Set(renderer.GetLightmapST(), renderer.GetDynamicLightmapST());
        m_Identity = false;
    }
    else if (!m_Identity)
        Reset();
}

void LightmapScaleOffsetBinder::Apply(const BaseRenderer& renderer, int staticBatchIndex)
{
    Apply(renderer, staticBatchIndex,
        uint32_t(renderer.GetLightmapIndex()) | (uint32_t(renderer.GetDynamicLightmapIndex()) << 16));
}

// Flushes and writes without comparing, so callers decide first whether the data has changed.
void BindReflectionProbes(RenderNodeBatcher& batcher, const ReflectionData& data)
{
    FlushPendingDraws(batcher);
    const PerDrawValueIndices& indices = GetPerDrawValueIndices();
    for (int slot = 0; slot < 2; ++slot)
    {
        const ReflectionProbeSlot& probe = data.slots[slot];
        SetPerDrawTexture(batcher, indices.specCube[slot], int32_t(probe.textureID), kTexDimCube);
        SetPerDrawVector(batcher, indices.specHDR[slot], probe.decodeValues);
        // The w components carry extra values: the blend factor sits in the first probe's box
        // minimum, and the box projection value in each position. A centre of (0, 1, 0) with
        // extent (5, 2, 5) gives corners (-5, -1, -5) and (5, 3, 5).
        SetPerDrawVector(batcher, indices.specBoxMin[slot],
            Vector4f(probe.boxCenter - probe.boxExtent, slot == 0 ? data.blend : 1.0f));
        SetPerDrawVector(batcher, indices.specBoxMax[slot], Vector4f(probe.boxCenter + probe.boxExtent, 1.0f));
        SetPerDrawVector(batcher, indices.specPosition[slot], Vector4f(probe.position, probe.boxProjection));
    }
}

void ReflectionProbeBinder::Init()
{
    // Bind has no flag for a first call, so m_Bound and the bound values must agree from the
    // start. Zeroing the whole object also clears any padding that memcmp would read.
    std::memset(static_cast<void*>(&m_Bound), 0, sizeof(m_Bound));
    m_BoundSource = nullptr;
    BindReflectionProbes(m_Batcher, m_Bound);
}

void ReflectionProbeBinder::Bind(const ReflectionData& data)
{
    if (std::memcmp(&m_Bound, &data, sizeof(data)) == 0)
        return;
    m_Bound = data;
    m_BoundSource = nullptr;
    BindReflectionProbes(m_Batcher, data);
}

void ReflectionProbeBinder::BindRenderer(BaseRenderer& renderer, const ReflectionData& defaultData)
{
    // Data found for a particular renderer goes through the content comparison, while the shared
    // default takes the other path.
    if (!RendererTakesDefaultReflection(renderer))
        return Bind(GetRendererReflectionData(renderer, defaultData));
    BindDefault(defaultData);
}

void ReflectionProbeBinder::BindDefaultNow(const ReflectionData& defaultData)
{
    Bind(defaultData);
    // Set after Bind, which may have cleared it; the address marks the default data as what is
    // bound now.
    m_BoundSource = &defaultData;
}
