/*
 * Builds a material's runtime property sheet from the shader's defaults and the saved values, and
 * keeps both in step as values are set. Value getters build the sheet on demand; setters update an
 * existing saved entry, obtain a private, writable sheet from PrepareRuntimeWrite, and end in
 * PropertyChanged, which decides whether the hashes are stale. UpdateHashes derives the shadow
 * caster hash and the render state key from the finished sheet. Keywords are held in the same
 * shared data and mirrored as text in the saved keyword string.
 */
#include "Runtime/Materials/Material.h"

#include "Runtime/Materials/PassApplication.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/PassState.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/Texturing/TextureShaderInfo.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture.h"

#include <algorithm>

// The runtime form and the property accessors of materials.

namespace Radir
{
namespace
{
// The property index of an id among one kind's properties, -1 when absent.
int MaterialPropertyIndex(const ShaderPropertySheet& sheet, ShaderPropertyKind kind, int32_t id)
{
    // One kind's properties lie together, from its own bound up to the bound of the next kind, so
    // an id stored under another kind is not found here.
    for (int index = sheet.GetRangeBound(kind); index < sheet.GetRangeBound(kind + 1); ++index)
        if (sheet.GetPropertyName(index) == id)
            return index;
    return -1;
}

// Writes the saved values whose names the sheet declares into it; the rest stay saved only.
void AssignSerializedValues(ShaderPropertySheet& sheet, const RadirPropertySheet& saved)
{
    for (const auto& [id, value] : saved.m_Floats)
        if (sheet.FindFloat(id) >= 0)
            sheet.SetFloat(id, false, value);
    for (const auto& [id, color] : saved.m_Colors)
        if (sheet.FindVector(id) >= 0)
            sheet.SetVector(id, Vector4f(color.r, color.g, color.b, color.a), false);
    for (const auto& [id, entry] : saved.m_TexEnvs)
    {
        if (sheet.FindTexture(id) < 0)
            continue;
        const Texture* texture = entry.m_Texture;
        ShaderTextureInfo info;
        if (texture != nullptr)
            info = GetShaderTextureInfo(*texture);
        // An entry without a texture still passes on its scale and offset, so they are in place
        // when a texture is set later.
        sheet.SetTextureWithScaleOffset(id, texture != nullptr ? &info : nullptr, entry.m_Scale.x, entry.m_Scale.y,
            entry.m_Offset.x, entry.m_Offset.y);
    }
}
} // namespace

void Material::EnsureBuilt()
{
    // Built while its own shader, stored in the same file, was not loaded yet: the error shader
    // stood in, and its sheet lacks the shader's properties. Built again once the shader is there.
    const bool builtForStandIn = ArePropertiesBuilt() && !m_Shader.IsNull()
        && m_SharedData->shader == Shader::GetErrorShader() && static_cast<Shader*>(m_Shader) != nullptr
        && static_cast<Shader*>(m_Shader) != m_SharedData->shader;
    // A rebuild starts again from defaults and saved values, so a value that was written only to
    // the old sheet does not carry over.
    if (!ArePropertiesBuilt() || builtForStandIn)
        BuildProperties();
}

// Merges in three steps: shader defaults go into the sheet, defaults the material has not saved
// are added to the saved values, and the saved values are written over the sheet. With defaults A
// = 1 and B = 2 and only A = 0.5 saved, the sheet ends as A = 0.5, B = 2, and B is now saved too.
void Material::BuildProperties()
{
    Shader* shader = m_Shader;
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    // Returning here leaves the built flag unset, so the next access tries again.
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    GetSharedMaterialData();
    // This may replace m_SharedData, so the reference below must be taken afterwards.
    MakeSharedDataUnique();
    SharedMaterialData& data = *m_SharedData;
    data.properties.CopyFrom(*shader->GetRuntimeShader()->defaultProperties);
    m_SavedProperties.AddMissingFromSheet(data.properties);
    AssignSerializedValues(data.properties, m_SavedProperties);
    data.shader = shader;
    // The shader and this flag must be set before UpdateHashes, which otherwise stops with both
    // hashes at 0.
    data.SetFlag(SharedMaterialData::kPropertiesBuilt);
    UpdateHashes();
}

// Drops only the runtime values. The saved ones stay, and with the built flag cleared the next
// EnsureBuilt restores the sheet from them.
void Material::ClearProperties()
{
    GetSharedMaterialData();
    MakeSharedDataUnique();
    m_SharedData->properties.Clear(false);
    m_SharedData->ClearFlag(SharedMaterialData::kPropertiesBuilt);
    m_SharedData->SetFlag(SharedMaterialData::kCachesStale);
}

void Material::CompleteSavedProperties()
{
    // BuildProperties has already added the missing defaults to the saved values.
    if (ArePropertiesBuilt())
        return;
    const Shader* shader = m_Shader;
    if (shader != nullptr && shader->GetRuntimeShader() != nullptr)
        m_SavedProperties.AddMissingFromSheet(*shader->GetRuntimeShader()->defaultProperties);
}

void Material::UpdateHashes()
{
    GetSharedMaterialData();
    MakeSharedDataUnique();
    SharedMaterialData& data = *m_SharedData;
    // The flag is cleared before the early return too, so an unbuilt material keeps hashes of 0
    // until it is built or marked stale again.
    data.ClearFlag(SharedMaterialData::kHashesStale);
    data.shadowCasterHash = 0;
    data.stateHash = 0;
    // This is the shader the sheet was built for, which is the error shader when the material's
    // own did not resolve.
    Shader* shader = data.shader;
    if (shader == nullptr || !data.HasFlag(SharedMaterialData::kPropertiesBuilt) || shader->GetRuntimeShader() == nullptr)
        return;
    const ShaderPropertySheet* global = &GetDefaultPassContext().properties;
    if (ShaderDef::Pass* caster = shader->GetShaderWideShadowCasterPass())
        data.shadowCasterHash = ShaderDef::ComputeParameterHash(*caster, data.keywords, &data.properties, global, shader);
    ShaderDef::RuntimeShader& runtime = *shader->GetRuntimeShader();
    data.stateHash = ShaderDef::PassState::ComputeStateKey(runtime.stateProperties, &data.properties, global);
    // The state objects for this key are made now, so that a pass can later pick its entry by
    // comparing keys.
    runtime.CreateStatesForKey(data.stateHash, &data.properties, global);
}

// Marks the hashes stale only when the id feeds one of them: a property the shadow caster pass
// uses or one the render states read. Other changes keep the hashes and cost no recomputation.
void Material::PropertyChanged(int32_t id)
{
    Shader* shader = m_Shader;
    // Nothing needs marking before the sheet is built, because building computes the hashes.
    if (shader == nullptr || !ArePropertiesBuilt())
        return;
    MakeSharedDataUnique();
    m_SharedData->shader = shader;
    if (ShaderDef::Pass* caster = shader->GetShaderWideShadowCasterPass())
    {
        const std::vector<int32_t>& ids = caster->GetPassPropertyIds();
        // The binary search relies on the pass keeping its property ids sorted; the state
        // properties below are searched linearly and need no order.
        if (std::binary_search(ids.begin(), ids.end(), id))
        {
            m_SharedData->SetFlag(SharedMaterialData::kHashesStale);
            return;
        }
    }
    const ShaderDef::RuntimeShader* runtime = shader->GetRuntimeShader();
    if (runtime != nullptr
        && std::find(runtime->stateProperties.begin(), runtime->stateProperties.end(), id) != runtime->stateProperties.end())
        m_SharedData->SetFlag(SharedMaterialData::kHashesStale);
}

// The build comes first because it may replace the shared data. The returned pointer leads into
// that data, so use it at once and do not keep it across a call that can make the data unique
// again.
ShaderPropertySheet* Material::PrepareRuntimeWrite()
{
    EnsureBuilt();
    GetSharedMaterialData();
    MakeSharedDataUnique();
    m_SharedData->SetFlag(SharedMaterialData::kCachesStale);
    return &m_SharedData->properties;
}

void Material::SetColor(int32_t id, const ColorRGBAf& color)
{
    // The saved entry is changed first, so a build triggered by PrepareRuntimeWrite already starts
    // from the new colour.
    auto saved = m_SavedProperties.m_Colors.find(id);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    PrepareRuntimeWrite()->SetVector(id, Vector4f(color.r, color.g, color.b, color.a), false);
    PropertyChanged(id);
}

void Material::SetColorComponent(int32_t id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    auto saved = m_SavedProperties.m_Colors.find(id);
    if (saved != m_SavedProperties.m_Colors.end())
    {
        // Components 0 to 3 map to r, g, b and a, so component 3 changes only the alpha.
        float* channels[] = {&saved->second.r, &saved->second.g, &saved->second.b, &saved->second.a};
        *channels[component] = value;
    }
    PrepareRuntimeWrite()->SetVectorComponent(id, component, Vector4f(0, 0, 0, 0), false, value);
    PropertyChanged(id);
}

void Material::SetFloat(int32_t id, float value)
{
    auto saved = m_SavedProperties.m_Floats.find(id);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    PrepareRuntimeWrite()->SetFloat(id, false, value);
    PropertyChanged(id);
}

void Material::SetTexture(int32_t id, Texture* texture)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = PPtr<Texture>(texture);
    const Shader* shader = m_Shader;
    // Without a usable shader of its own the material records the texture only in the saved entry,
    // from which a later build copies it into the sheet.
    if (shader != nullptr && shader->GetRuntimeShader() != nullptr)
    {
        ShaderTextureInfo info;
        if (texture != nullptr)
            info = GetShaderTextureInfo(*texture);
        PrepareRuntimeWrite()->SetTexture(id, texture != nullptr ? &info : nullptr);
    }
    PropertyChanged(id);
}

void Material::SetTextureScaleAndOffset(int32_t id, const Vector2f& scale, const Vector2f& offset)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        saved->second.m_Scale = scale;
        saved->second.m_Offset = offset;
    }
    PrepareRuntimeWrite()->SetTextureScaleOffset(id, scale.x, scale.y, offset.x, offset.y);
    PropertyChanged(id);
}

void Material::SetTextureScaleAndOffsetComponent(int32_t id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        RadirTexEnv& entry = saved->second;
        // Components 0 and 1 are the scale and 2 and 3 the offset, so component 2 with value 0.5
        // moves the texture along x only.
        float* values[] = {&entry.m_Scale.x, &entry.m_Scale.y, &entry.m_Offset.x, &entry.m_Offset.y};
        *values[component] = value;
    }
    PrepareRuntimeWrite()->SetTextureScaleOffsetComponent(id, component, value);
    PropertyChanged(id);
}

ColorRGBAf Material::GetColor(int32_t id)
{
    EnsureBuilt();
    const ShaderPropertySheet& sheet = GetSharedMaterialData().properties;
    const int index = MaterialPropertyIndex(sheet, kShaderPropVector, id);
    // An absent colour reads as transparent black, just as an absent float reads as 0.
    if (index < 0)
        return ColorRGBAf(0, 0, 0, 0);
    const Vector4f value = sheet.GetVectorByIndex(index);
    return ColorRGBAf(value.x, value.y, value.z, value.w);
}

float Material::GetFloat(int32_t id)
{
    EnsureBuilt();
    const ShaderPropertySheet& sheet = GetSharedMaterialData().properties;
    const int index = MaterialPropertyIndex(sheet, kShaderPropFloat, id);
    return index >= 0 ? sheet.GetFloatByIndex(index) : 0.0f;
}

bool Material::HasProperty(int32_t id)
{
    EnsureBuilt();
    return GetSharedMaterialData().properties.HasProperty(id);
}

Texture* Material::GetTexture(int32_t id)
{
    EnsureBuilt();
    // The texture reference is read from the saved entries, not the sheet. EnsureBuilt runs first
    // because building adds the entries the shader declares and the material lacked.
    const auto saved = m_SavedProperties.m_TexEnvs.find(id);
    return saved != m_SavedProperties.m_TexEnvs.end() ? static_cast<Texture*>(saved->second.m_Texture) : nullptr;
}

// Tries the runtime sheet, then the saved entry, and finally falls back to scale 1 and offset 0,
// which leaves texture coordinates unchanged.
Vector4f Material::GetTextureScaleAndOffset(int32_t id)
{
    EnsureBuilt();
    const ShaderPropertySheet& sheet = GetSharedMaterialData().properties;
    const int offset = sheet.FindTexture(id);
    if (offset >= 0)
    {
        const TexEnvData data = sheet.GetTexEnvData(offset);
        return data.scaleOffsetIndex >= 0 ? sheet.GetVector(data.scaleOffsetIndex) : Vector4f(1, 1, 0, 0);
    }
    const auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        return Vector4f(saved->second.m_Scale.x, saved->second.m_Scale.y, saved->second.m_Offset.x, saved->second.m_Offset.y);
    return Vector4f(1, 1, 0, 0);
}

bool Material::SetKeyword(const char* keyword, bool enable)
{
    GetSharedMaterialData();
    MakeSharedDataUnique();
    const int32_t index = ShaderKeywordRegistry::GetOrCreate(keyword);
    // A keyword already in the wanted state changes neither the saved text nor the hashes.
    if (m_SharedData->keywords.IsEnabled(index) == enable)
        return false;
    if (enable)
        m_SharedData->keywords.Enable(index);
    else
        m_SharedData->keywords.Disable(index);
    // The saved text is rewritten from the whole set, so it cannot drift from the runtime
    // keywords.
    ShaderKeywordSet::ToString(m_SharedData->keywords, m_ShaderKeywords);
    MakeSharedDataUnique();
    // The shadow caster hash includes the keywords, so it has to be computed again.
    m_SharedData->SetFlag(SharedMaterialData::kHashesStale);
    return true;
}

void Material::EnableKeyword(const char* keyword)
{
    SetKeyword(keyword, true);
}

void Material::DisableKeyword(const char* keyword)
{
    SetKeyword(keyword, false);
}

bool Material::IsKeywordEnabled(const char* keyword)
{
    return GetSharedMaterialData().keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(keyword));
}
} // namespace Radir
