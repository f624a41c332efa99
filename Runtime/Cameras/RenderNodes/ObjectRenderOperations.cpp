/*
 * Per-object state that goes with a draw: the world matrix, the subshader chosen under a
 * replacement shader, the lightmap keywords and textures, and the lightmap decode values. Keyword
 * changes go into the set the caller passes in and decode values into its sheet, while matrices
 * and textures are written straight to the device. The lightmap functions share one table of
 * keyword ids, texture slots and property names, built the first time either of them runs.
 */
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"

#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/ShaderSystem/TexEnvData.h"

namespace
{
constexpr uint16_t kNoDynamicLightmap = 0xFFFF;
// Static indices from here up mean no lightmap, so 0xFFFD is the last usable one. The dynamic
// index reserves only 0xFFFF.
constexpr uint16_t kFirstReservedStaticLightmap = 0xFFFE;

// The lightmap keywords and texture slots, looked up once.
struct LightmapBindingNames
{
    int32_t lightmapOff, lightmapOn, dirOff, dirCombined, dirSeparate, dynamicOff, dynamicOn;
    int lightmap = -1, lightmapInd = -1, dynamicLightmap = -1, dynamicDirectionality = -1, dynamicNormal = -1;
    int32_t lightmapHDR = FastPropertyName::kInvalid, dynamicLightmapHDR = FastPropertyName::kInvalid;

    LightmapBindingNames()
        : lightmapOff(ShaderKeywordRegistry::GetOrCreate("LIGHTMAP_OFF"))
        , lightmapOn(ShaderKeywordRegistry::GetOrCreate("LIGHTMAP_ON"))
        , dirOff(ShaderKeywordRegistry::GetOrCreate("DIRLIGHTMAP_OFF"))
        , dirCombined(ShaderKeywordRegistry::GetOrCreate("DIRLIGHTMAP_COMBINED"))
        , dirSeparate(ShaderKeywordRegistry::GetOrCreate("DIRLIGHTMAP_SEPARATE"))
        , dynamicOff(ShaderKeywordRegistry::GetOrCreate("DYNAMICLIGHTMAP_OFF"))
        , dynamicOn(ShaderKeywordRegistry::GetOrCreate("DYNAMICLIGHTMAP_ON"))
    {
        FindBuiltinTexture("radir_Lightmap", lightmap);
        FindBuiltinTexture("radir_LightmapInd", lightmapInd);
        FindBuiltinTexture("radir_DynamicLightmap", dynamicLightmap);
        FindBuiltinTexture("radir_DynamicDirectionality", dynamicDirectionality);
        FindBuiltinTexture("radir_DynamicNormal", dynamicNormal);
        FastPropertyName::Init(lightmapHDR, "radir_Lightmap_HDR");
        FastPropertyName::Init(dynamicLightmapHDR, "radir_DynamicLightmap_HDR");
    }
};

const LightmapBindingNames& GetLightmapBindingNames()
{
    // Built on the first call rather than at program start, so the keyword and property registries
    // are not touched during static initialisation.
    static const LightmapBindingNames names;
    return names;
}

// A 2D texture into a built-in slot, reported when the slot declares another dimension.
void SetBuiltinLightmapTexture(int slot, int32_t textureID)
{
    // A slot still at its initial -1 would index before the texture array, so it is skipped.
    // Without a device there is nothing to bind to.
    if (slot < 0 || !HasGfxDevice())
        return;
    TextureBinding& binding = GetGfxDevice()->GetBuiltinParams().textures[slot];
    binding.textureID = textureID;
    binding.dimension = kTexDim2D;
    CheckTextureDimension(binding.declaredDimension, kTexDim2D, textureID,
        int32_t(FastPropertyName::kBuiltinTextureTag | uint32_t(slot)));
}
} // namespace

void SetObjectMatrixOnDevice(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice()->SetWorldMatrixAndType(matrix, transformType);
}

int GetReplacementSubShaderIndex(const Shader& shader, const Shader* replacement, int32_t tagName, int32_t tagValue)
{
    if (replacement == nullptr)
        return shader.GetActiveSubShaderIndex();
    // A negative tag name means no tag to match, so this must come before the lookup below, which
    // uses the name.
    if (tagName < 0)
        return 0;
    if (tagValue < 0)
    {
        // The object's own shader supplies the value when the caller has none. If it has no
        // runtime shader or lacks the tag, -1 goes back as the result and the replacement is not
        // searched.
        const ShaderDef::RuntimeShader* runtime = shader.GetRuntimeShader();
        tagValue = runtime != nullptr ? runtime->GetTag(tagName, false) : -1;
        if (tagValue < 0)
            return -1;
    }
    return replacement->FindSubShaderIndexWithTag(tagName, tagValue);
}

void SetLightmapTexturesAndKeywords(
    const LightmapSettings& settings, uint16_t staticIndex, uint16_t dynamicIndex, ShaderKeywordSet& keywords)
{
    const LightmapBindingNames& names = GetLightmapBindingNames();
    const bool hasStatic = staticIndex < kFirstReservedStaticLightmap;
    const bool hasDynamic = dynamicIndex != kNoDynamicLightmap;
    const int mode = settings.GetLightmapsMode();

    // All three directional keywords are cleared first, so exactly one is on afterwards, whatever
    // the set held before. For example, static index 3 in mode 2 gives the separate keyword, but
    // static 0xFFFE with dynamic 0xFFFF gives the off keyword even in mode 2.
    keywords.Set(names.dirOff, false);
    keywords.Set(names.dirCombined, false);
    keywords.Set(names.dirSeparate, false);
    if (!hasStatic && !hasDynamic)
        keywords.Set(names.dirOff, true);
    else
        keywords.Set(mode == 2 ? names.dirSeparate : mode == 1 ? names.dirCombined : names.dirOff, true);

    keywords.Set(names.lightmapOff, !hasStatic);
    keywords.Set(names.lightmapOn, hasStatic);
    // Textures are bound only for a lightmap the object has. Otherwise the slots keep what an
    // earlier object bound, and the off keyword set above is what tells the two cases apart.
    if (hasStatic)
    {
        const LightmapSettings::TexturePair pair = settings.GetLightmapTextures(staticIndex);
        SetBuiltinLightmapTexture(names.lightmap, pair.lightmap);
        SetBuiltinLightmapTexture(names.lightmapInd, pair.indirect);
    }

    keywords.Set(names.dynamicOff, !hasDynamic);
    keywords.Set(names.dynamicOn, hasDynamic);
    if (hasDynamic)
    {
        const LightmapSettings::TextureTriple triple = settings.GetRealtimeLightmapTextures(dynamicIndex);
        SetBuiltinLightmapTexture(names.dynamicLightmap, triple.ids[0]);
        // The directionality texture is bound in any mode but 0, the normal texture in mode 2
        // alone; in other modes those slots are left as they were.
        if (mode != 0)
            SetBuiltinLightmapTexture(names.dynamicDirectionality, triple.ids[1]);
        if (mode == 2)
            SetBuiltinLightmapTexture(names.dynamicNormal, triple.ids[2]);
    }
}

void SetLightmapDecodeValues(const LightmapSettings& settings, ShaderPropertySheet& sheet)
{
    const LightmapBindingNames& names = GetLightmapBindingNames();
    sheet.SetVector(names.lightmapHDR, settings.GetLightmapDecodeValues(), false);
    sheet.SetVector(names.dynamicLightmapHDR, LightmapSettings::GetRealtimeLightmapDecodeValues(), false);
}

bool GetSoftVegetation()
{
    // Without quality settings the answer is false.
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation;
}
