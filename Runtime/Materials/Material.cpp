/*
 * Creates, copies and instantiates materials and applies their passes to the device. A material
 * keeps its own saved values and points to a reference-counted SharedMaterialData with the built
 * property sheet, the parsed keywords and flags for what is stale. Code here that changes the
 * keywords or shader in that record first calls GetSharedMaterialData, so that one exists, and
 * then MakeSharedDataUnique, so that other holders keep what they had. ApplyPass and
 * AcquireSharedMaterialData bring the record up to date in a fixed order: properties, hashes, pass
 * caches. The two default materials are made on first request and remembered by instance ID.
 */
#include "Runtime/Materials/Material.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture.h"

RADIR_IMPLEMENT_OBJECT_CLASS(Radir::Material)
RADIR_IMPLEMENT_RUN_TRANSFER(Radir::Material)

namespace Radir
{
namespace
{
// Built-in utility objects: hidden, not saved, not unloaded.
constexpr int kMaterialUtilityHideFlags = 61;

// Ids rather than pointers, so that a material destroyed meanwhile is looked up again instead of
// being used through a dangling pointer. 0 means none has been made.
InstanceID s_DefaultMaterial = 0;
InstanceID s_HiddenDefaultMaterial = 0;

Material* LiveMaterial(InstanceID id)
{
    return id != 0 ? Object::DynamicCast<Material>(Object::IDToPointer(id)) : nullptr;
}
} // namespace

// Drops the reference each filled slot holds, then blanks the slot, so a second Reset releases
// nothing twice.
void Material::PassCacheRecord::Reset()
{
    for (Slot& slot : slots)
    {
        if (slot.object != nullptr)
            slot.object->Release(kMemGfxDevice);
        slot = Slot();
    }
    order[0] = 3;
    order[1] = 2;
    order[2] = 1;
    order[3] = 0;
}

Material::Material(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

Material::~Material()
{
    ReleaseSharedData();
    for (PassCacheRecord& record : m_PassCaches)
        record.Reset();
}

void Material::CleanupBeforeDestroy()
{
    ReleaseSharedData();
    Super::CleanupBeforeDestroy();
}

// Leaves m_SharedData null, so the destructor can call this again after CleanupBeforeDestroy
// without a second release.
void Material::ReleaseSharedData()
{
    if (m_SharedData == nullptr)
        return;
    // Another holder keeps the record as it was.
    if (m_SharedData->GetRefCount() == 1)
        m_SharedData->ClearFlag(SharedMaterialData::kPropertiesBuilt);
    m_SharedData->Release();
    m_SharedData = nullptr;
}

void Material::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    GetSharedMaterialData();
    // The keywords are parsed straight into the record, so it must belong to this material alone
    // by then.
    MakeSharedDataUnique();
    ShaderKeywordSet::Parse(std::string_view(m_ShaderKeywords.c_str(), m_ShaderKeywords.size()), m_SharedData->keywords);
    ClearProperties();
    BuildProperties();
}

void Material::Reset()
{
    Super::Reset();
    // -1 means no queue of its own: GetActualRenderQueue then asks the shader.
    m_CustomRenderQueue = -1;
    ClearProperties();
    m_SavedProperties.m_TexEnvs.clear();
    m_SavedProperties.m_Floats.clear();
    m_SavedProperties.m_Colors.clear();
    Shader* shader = m_Shader;
    GetSharedMaterialData();
    MakeSharedDataUnique();
    m_SharedData->shader = shader;
    // With neither a shader nor the error shader there is nothing to build from. ApplyPass and
    // AcquireSharedMaterialData build later if the built flag is still unset.
    if (shader != nullptr || Shader::GetErrorShader() != nullptr)
    {
        MakeSharedDataUnique();
        ShaderKeywordSet::Parse(
            std::string_view(m_ShaderKeywords.c_str(), m_ShaderKeywords.size()), m_SharedData->keywords);
        BuildProperties();
    }
}

size_t Material::GetMemoryFootprint() const
{
    size_t size = Super::GetMemoryFootprint();
    if (m_SharedData != nullptr && m_SharedData->HasFlag(SharedMaterialData::kPropertiesBuilt))
    {
        const ShaderPropertySheet& sheet = m_SharedData->properties;
        // Besides its value, each property is counted as two 32-bit integers and one byte: ten
        // properties add 90 bytes.
        size += sheet.GetValueSize() + size_t(sheet.GetPropertyCount()) * (sizeof(int32_t) * 2 + 1)
            + sizeof(SharedMaterialData);
    }
    return size;
}

// Reset comes before OnAfterLoad so that loading starts from default fields. The result has no
// shader yet; callers that want one set it and build again.
Material* Material::Produce(AwakeFromLoadMode mode, MemoryLabel label)
{
    Material* material = static_cast<Material*>(ProduceObjectOfClass<Material>(label, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    Object::AssignNewInstanceID(material);
    material->Reset();
    material->OnAfterLoad(mode);
    return material;
}

Material* Material::CreateMaterial(Shader& shader, int hideFlags)
{
    Material* material = Produce(kAwakeNewObject, kMemBaseObject);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(shader.GetName());
    material->m_Shader = &shader;
    material->GetSharedMaterialData();
    material->MakeSharedDataUnique();
    // The shader is held twice, in the material and in the shared record. Both are set before
    // BuildProperties runs, because Produce built without this shader.
    material->m_SharedData->shader = &shader;
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterialCopy(const Material& source, int hideFlags)
{
    Material* material = Produce(kAwakeNewObject, kMemBaseObject);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->GetSharedMaterialData();
    material->MakeSharedDataUnique();
    material->m_SharedData->shader = source.m_Shader;
    material->m_SavedProperties.AddMissingFrom(source.m_SavedProperties);
    material->BuildProperties();
    // Brings over keywords, render queue, tags and lightmap flags, which the steps above do not
    // copy.
    material->CopySettingsFrom(source);
    return material;
}

namespace
{
constexpr int kProceduralMaterialClassID = 185;
Material::ProceduralCloneFunction s_ProceduralMaterialClone = nullptr;
} // namespace

// Until a function is installed, or after null is passed, procedural materials are instantiated
// like any other.
void Material::SetProceduralMaterialClone(ProceduralCloneFunction clone)
{
    s_ProceduralMaterialClone = clone;
}

// Gives a renderer its own copy of a material. Passing the returned instance back in for the same
// renderer returns it unchanged, while passing the original source again makes another copy. A
// null source stands for the default material.
Material* Material::GetInstantiatedMaterial(Material* source, const Object& renderer)
{
    if (source == nullptr)
        source = GetDefaultMaterial();
    if (source == nullptr)
        return nullptr;
    if (source->m_OwnerRenderer == renderer.GetInstanceID())
        return source;
    // Done before the clone below, so that the instance starts with a built record.
    source->EnsureBuilt();
    // Procedural materials copy themselves (their library installs the copy).
    Material* instance = source->GetClassID() == kProceduralMaterialClassID && s_ProceduralMaterialClone != nullptr
        ? s_ProceduralMaterialClone(*source)
        : Produce(kAwakeNewObject, kMemBaseObject);
    if (instance == nullptr)
        return nullptr;
    // "Rock" becomes "Rock (Instance)"; instantiating that for a second renderer gives "Rock
    // (Instance) (Instance)".
    instance->SetName((CoreString(source->GetName()) + " (Instance)").c_str());
    instance->m_Shader = source->m_Shader;
    instance->m_OwnerRenderer = renderer.GetInstanceID();
    if (source->m_SharedData != nullptr)
    {
        // The record that Produce made must be released first, or overwriting the pointer would
        // leak its reference.
        instance->ReleaseSharedData();
        instance->m_SharedData = source->m_SharedData->Clone();
    }
    instance->CopySettingsFrom(*source);
    // Plain assignment, unlike AddMissingFrom in CreateMaterialCopy: the source's values replace
    // whatever Produce left here.
    instance->m_SavedProperties.m_TexEnvs = source->m_SavedProperties.m_TexEnvs;
    instance->m_SavedProperties.m_Floats = source->m_SavedProperties.m_Floats;
    instance->m_SavedProperties.m_Colors = source->m_SavedProperties.m_Colors;
    return instance;
}

void Material::CopySettingsFrom(const Material& source)
{
    m_ShaderKeywords = source.m_ShaderKeywords;
    m_CustomRenderQueue = source.m_CustomRenderQueue;
    if (this != &source)
        m_TagMap = source.m_TagMap;
    m_LightmapFlags = source.m_LightmapFlags;
    GetSharedMaterialData();
    MakeSharedDataUnique();
    // A source without a record has no parsed keywords, so the set is emptied rather than left as
    // it was.
    m_SharedData->keywords = source.m_SharedData != nullptr ? source.m_SharedData->keywords : ShaderKeywordSet();
}

// May still return null when no error shader exists, so callers check the result.
Shader* Material::GetShader() const
{
    Shader* shader = m_Shader;
    return shader != nullptr ? shader : Shader::GetErrorShader();
}

// Overwrites the custom render queue with the new shader's, so a queue chosen by the caller must
// be set after this call. A null shader puts it back to -1.
void Material::SetShader(Shader* shader)
{
    m_Shader = shader;
    BuildProperties();
    m_CustomRenderQueue = shader != nullptr && shader->GetRuntimeShader() != nullptr
        ? shader->GetRuntimeShader()->renderQueue
        : -1;
    ResetPassCaches();
}

// A custom queue of 0 or more wins, then the shader's, then 2000. With 3000 set here and 2000 in
// the shader, the result is 3000.
int Material::GetActualRenderQueue() const
{
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    const Shader* shader = GetShader();
    const ShaderDef::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->renderQueue : 2000;
}

// Counts passes of the active sub-shader only, while SetPass takes the sub-shader's index from its
// caller.
int Material::GetPassCount() const
{
    const Shader* shader = GetShader();
    const ShaderDef::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->activeSubShader < 0 || size_t(runtime->activeSubShader) >= runtime->subShaders.size())
        return 0;
    return runtime->subShaders[size_t(runtime->activeSubShader)]->passCount;
}

int32_t Material::FindTagValue(int32_t tagName) const
{
    const auto found = m_TagMap.find(tagName);
    return found != m_TagMap.end() ? found->second : -1;
}

const VertexChannelBinding* Material::SetPass(int passIndex, ShaderPassContext& context, int subShader)
{
    Shader* shader = GetShader();
    ShaderDef::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // A pass the shader does not have (a fall-back shader has fewer) draws nothing.
    if (runtime == nullptr || subShader < 0 || size_t(subShader) >= runtime->subShaders.size())
        return nullptr;
    const ShaderDef::SubShader& sub = *runtime->subShaders[size_t(subShader)];
    if (passIndex < 0 || size_t(passIndex) >= sub.passes.size())
        return nullptr;
    return ApplyPass(*sub.passes[size_t(passIndex)], context, shader, passIndex);
}

// Merges the material's keywords into the context for this one call. If the context holds A and
// the material B, the pass is applied with A and B, and the context is back to A on return.
const VertexChannelBinding* Material::ApplyPass(ShaderDef::Pass& pass, ShaderPassContext& context, Shader* shader, int)
{
    const ShaderKeywordSet saved = context.keywords;
    SharedMaterialData& data = GetSharedMaterialData();
    context.keywords |= data.keywords;
    if (!data.HasFlag(SharedMaterialData::kPropertiesBuilt))
        BuildProperties();
    // Reads m_SharedData afresh instead of using data: ResetPassCaches can swap a shared record
    // for a private copy, after which the old reference no longer names this material's record.
    if (m_SharedData->HasFlag(SharedMaterialData::kHashesStale))
        UpdateHashes();
    if (m_SharedData->HasFlag(SharedMaterialData::kCachesStale))
        ResetPassCaches();
    if (GfxDevice* device = GetGfxDevice())
        device->AddSetPassCall();
    const VertexChannelBinding* channels = ShaderDef::ApplyPass(
        pass, m_SharedData->stateHash, &m_SharedData->properties, context, shader, &m_PreparedValues);
    context.keywords = saved;
    return channels;
}

// Empties the cached slots and then marks them fresh. Without a record there is no stale flag to
// clear.
void Material::ResetPassCaches()
{
    for (PassCacheRecord& record : m_PassCaches)
        record.Reset();
    if (m_SharedData == nullptr)
        return;
    // Clearing the flag in a shared record would tell its other holders that their caches are
    // fresh too.
    MakeSharedDataUnique();
    m_SharedData->ClearFlag(SharedMaterialData::kCachesStale);
}

SharedMaterialData& Material::GetSharedMaterialData()
{
    if (m_SharedData == nullptr)
        m_SharedData = SharedMaterialData::Create();
    return *m_SharedData;
}

// Copy on write: with three holders, the clone becomes this material's own and the old record is
// left with two.
void Material::MakeSharedDataUnique()
{
    if (m_SharedData == nullptr || m_SharedData->GetRefCount() == 1)
        return;
    SharedMaterialData* copy = m_SharedData->Clone();
    m_SharedData->Release();
    m_SharedData = copy;
}

// The caller receives a reference of its own and must release it. While it is held, the next
// change made through MakeSharedDataUnique goes to a copy, so the caller's record stays as it was.
SharedMaterialData* Material::AcquireSharedMaterialData()
{
    GetSharedMaterialData();
    if (!m_SharedData->HasFlag(SharedMaterialData::kPropertiesBuilt))
        BuildProperties();
    if (m_SharedData->HasFlag(SharedMaterialData::kHashesStale))
        UpdateHashes();
    if (m_SharedData->HasFlag(SharedMaterialData::kCachesStale))
        ResetPassCaches();
    // Taken last: an earlier reference would make ResetPassCaches see a shared record and clone
    // it, giving up the reference meant for the caller.
    m_SharedData->AddRef();
    return m_SharedData;
}

bool Material::ArePropertiesBuilt() const
{
    return m_SharedData != nullptr && m_SharedData->HasFlag(SharedMaterialData::kPropertiesBuilt);
}

// Points into the shared record, so it must not be kept past a call that replaces or releases that
// record.
const ShaderPropertySheet* Material::GetProperties() const
{
    return m_SharedData != nullptr ? &m_SharedData->properties : nullptr;
}

// Tries the "Standard" shader, then the error shader, and at last makes a material with no shader
// at all. If that fails too, the stored id stays 0 and the next call tries again.
Material* GetDefaultMaterial()
{
    if (Material* material = LiveMaterial(s_DefaultMaterial))
        return material;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapperPtr())
        shader = mapper->FindShader("Standard");
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    Material* material = nullptr;
    if (shader != nullptr)
        material = Material::CreateMaterial(*shader, kMaterialUtilityHideFlags);
    else if ((material = Material::Produce(kAwakeNewObject, kMemBaseObject)) != nullptr)
        material->SetHideFlags(kMaterialUtilityHideFlags);
    s_DefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Never assigns a shader, so GetShader answers with the error shader for this material.
Material* GetHiddenDefaultMaterial()
{
    if (Material* material = LiveMaterial(s_HiddenDefaultMaterial))
        return material;
    Material* material = Material::Produce(kAwakeNewObject, kMemBaseObject);
    if (material != nullptr)
        material->SetHideFlags(kMaterialUtilityHideFlags);
    s_HiddenDefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Only forgets the ids and destroys nothing; the next request makes new materials.
void CleanupDefaultMaterials()
{
    s_DefaultMaterial = 0;
    s_HiddenDefaultMaterial = 0;
}
} // namespace Radir
