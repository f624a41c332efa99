#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/Materials/PreparedPassValues.h"
#include "Runtime/Materials/RadirPropertySheet.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Materials/SharedMaterialData.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <cstdint>
#include <map>

class Texture;
class ThreadSharedObject;
struct ShaderPassContext;
struct VertexChannelBinding;

namespace ShaderDef
{
class Pass;
}

namespace Radir
{
// What everything draws with: a shader, the property values for it (kept saved, as stored, and
// at run time in copy-on-write shared data that rendering may hold), its keywords, a render-queue
// override and tags. The runtime form is built lazily and refreshed behind flags, so setting a
// pass costs two keyword ORs and the pass application. Main thread.
class Material : public NamedObject
{
    RADIR_OBJECT_CLASS(Material, NamedObject, 21)

public:
    static constexpr int kVersion = 6;
    static constexpr uint32_t kDefaultLightmapFlags = 5;

    // Render objects a renderer keeps per pass; the material only resets them when its values change.
    struct PassCacheRecord
    {
        struct Slot
        {
            ThreadSharedObject* object = nullptr;
            uintptr_t value = 0;
        };
        Slot slots[4];
        uint8_t order[4] = {3, 2, 1, 0};

        void Reset();
    };
    using TagMap = std::map<int32_t, int32_t>;

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    size_t GetMemoryFootprint() const override;

    // Creation at run time: constructed, given an id, reset and woken as a new object.
    static Material* Produce(AwakeFromLoadMode mode, MemoryLabel label);
    static Material* CreateMaterial(Shader& shader, int hideFlags);
    static Material* CreateMaterialCopy(const Material& source, int hideFlags);
    // The renderer's own instance of a material ("<name> (Instance)"); the source itself when it
    // already is that renderer's instance. A null source means the default material.
    static Material* GetInstantiatedMaterial(Material* source, const Object& renderer);
    // The copy of a procedural material (class 185) that instancing makes; null: none exists.
    using ProceduralCloneFunction = Material* (*)(Material& source);
    static void SetProceduralMaterialClone(ProceduralCloneFunction clone);
    void CopySettingsFrom(const Material& source);

    // The shader, or the error shader when none resolves.
    Shader* GetShader() const;
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    void SetShader(Shader* shader);
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    int GetActualRenderQueue() const;
    int GetPassCount() const;
    int32_t FindTagValue(int32_t tagName) const;
    TagMap& GetTagMap() { return m_TagMap; }
    const TagMap& GetTagMap() const { return m_TagMap; }
    uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
    void SetLightmapFlags(uint32_t flags) { m_LightmapFlags = flags; }
    InstanceID GetOwnerRenderer() const { return m_OwnerRenderer; }

    // Applies pass `passIndex` of subshader `subShader` with the material's values and keywords
    // joined to the context's; the vertex program's channel binding, or null.
    const VertexChannelBinding* SetPass(int passIndex, ShaderPassContext& context, int subShader);
    const VertexChannelBinding* ApplyPass(ShaderDef::Pass& pass, ShaderPassContext& context, Shader* shader, int passIndex);

    // Properties. Setters change the runtime form (made unique first) and an existing saved entry;
    // they never add saved entries.
    void SetColor(int32_t id, const ColorRGBAf& color);
    void SetColorComponent(int32_t id, int component, float value);
    void SetFloat(int32_t id, float value);
    void SetTexture(int32_t id, Texture* texture);
    void SetTextureScaleAndOffset(int32_t id, const Vector2f& scale, const Vector2f& offset);
    void SetTextureScaleAndOffsetComponent(int32_t id, int component, float value);
    ColorRGBAf GetColor(int32_t id);
    float GetFloat(int32_t id);
    bool HasProperty(int32_t id);
    Texture* GetTexture(int32_t id);
    Vector4f GetTextureScaleAndOffset(int32_t id);

    // Keywords, stored as sorted names joined by spaces.
    void EnableKeyword(const char* keyword);
    void DisableKeyword(const char* keyword);
    bool IsKeywordEnabled(const char* keyword);
    const CoreString& GetShaderKeywords() const { return m_ShaderKeywords; }

    // The runtime form (created empty on first use) and its life cycle.
    SharedMaterialData& GetSharedMaterialData();
    void MakeSharedDataUnique();
    // Brought up to date as for drawing, with one more reference for the caller to release.
    SharedMaterialData* AcquireSharedMaterialData();
    void BuildProperties();
    void ClearProperties();
    void CompleteSavedProperties();
    void UpdateHashes();
    void PropertyChanged(int32_t id);
    void ResetPassCaches();
    // Whether the runtime form is built (false without shared data).
    bool ArePropertiesBuilt() const;
    const ShaderPropertySheet* GetProperties() const;

    RadirPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    const RadirPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    dynamic_array<PassCacheRecord>& GetPassCaches() { return m_PassCaches; }
    // The value streams kept between pass set-ups.
    const ShaderDef::PreparedPassValues& GetPreparedValues() const { return m_PreparedValues; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

private:
    void ReleaseSharedData();
    // The runtime form for a setter: built when needed, made unique, caches marked stale.
    ShaderPropertySheet* PrepareRuntimeWrite();
    void EnsureBuilt();
    bool SetKeyword(const char* keyword, bool enable);

    PPtr<Shader> m_Shader;
    dynamic_array<PassCacheRecord> m_PassCaches = dynamic_array<PassCacheRecord>(kMemMaterial);
    int32_t m_CustomRenderQueue = -1;
    InstanceID m_OwnerRenderer = 0;
    RadirPropertySheet m_SavedProperties;
    CoreString m_ShaderKeywords;
    uint32_t m_LightmapFlags = kDefaultLightmapFlags;
    SharedMaterialData* m_SharedData = nullptr;
    TagMap m_TagMap;
    ShaderDef::PreparedPassValues m_PreparedValues {kMemMaterial};
};

// The material of renderers without one: "Standard", else the error shader (hide flags 61).
Material* GetDefaultMaterial();
// A shaderless material for code that needs some material (hide flags 61).
Material* GetHiddenDefaultMaterial();
// Shut-down: forgets both (their objects go with the others).
void CleanupDefaultMaterials();

template<class TransferFunction> void Material::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsWriting)
        CompleteSavedProperties();
    transfer.SetVersion(kVersion);
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Align();
    transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    // Tags are stored as texts, in key-text order; ids are only valid in one run.
    std::map<CoreString, CoreString> tags;
    if constexpr (!TransferFunction::kIsReading)
        for (const auto& [key, value] : m_TagMap)
            tags.emplace(ShaderDef::GetShaderTagName(key), ShaderDef::GetShaderTagName(value));
    transfer.Transfer(tags, "stringTagMap");
    if constexpr (TransferFunction::kIsReading)
    {
        m_TagMap.clear();
        for (const auto& [key, value] : tags)
        {
            const int32_t valueID = ShaderDef::GetShaderTagID(value.c_str());
            m_TagMap[ShaderDef::GetShaderTagID(key.c_str())] = valueID;
        }
    }
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}
} // namespace Radir
