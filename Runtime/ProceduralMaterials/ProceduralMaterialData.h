#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/ProceduralMaterials/SubstanceInput.h"
#include "Runtime/ProceduralMaterials/SubstanceInputImage.h"
#include "Runtime/ProceduralMaterials/SubstanceOutputTexture.h"
#include "Runtime/ProceduralMaterials/TextureOutputDesc.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class ProceduralMaterial;
class SubstanceArchiveData;
class SubstanceHandleRecord;
class SubstanceKitRenderer;

// Generated outputs by texture instance id.
using SubstanceOutputMap = std::map<int32_t, SubstanceOutputTexture>;

// The substance part of a procedural material: what a generation needs, copied into the records
// the substance worker links and generates.
class ProceduralMaterialData
{
public:
    static constexpr uint32_t kFlagOldLoadingBehavior = 0x1;
    static constexpr uint32_t kFlagAnimated = 0x4;
    static constexpr uint32_t kFlagTexturesShared = 0x8;
    static constexpr uint32_t kFlagConstantSizeAndSeed = 0x20;
    static constexpr uint32_t kFlagLinkOnly = 0x40;
    static constexpr uint32_t kFlagReuseLinkedData = 0x80;
    static constexpr uint32_t kFlagReloaded = 0x200;
    static constexpr uint32_t kFlagUnusable = 0x800;
    static constexpr uint32_t kFlagReadable = 0x1000;
    static constexpr uint32_t kFlagAwaitingFirstHandOver = 0x8000;
    static constexpr uint32_t kFlagOutputsCached = 0x10000;
    static constexpr uint32_t kFlagInputsChanged = 0x20000;
    static constexpr uint32_t kFlagFrozen = 0x40000;
    static constexpr uint32_t kFlagGenerateAll = 0x80000;

    ProceduralMaterialData() = default;
    ProceduralMaterialData(const ProceduralMaterialData& other) { *this = other; }
    // Shares the handle record and the package data (their counts raised first); the owned
    // images of the input images are not copied.
    ProceduralMaterialData& operator=(const ProceduralMaterialData& other);
    ~ProceduralMaterialData();

    // A copy of the material's data whose outputs know whether their texture still exists.
    void FillFromMaterial(const ProceduralMaterial& material);
    void FreeInputImages();
    // Replaces the package data reference (the new one's count raised first).
    void SetPackageData(SubstanceArchiveData* data);
    void SetHandleRecord(SubstanceHandleRecord* record);
    SubstanceKitRenderer* GetKitHandle() const;

    int32_t materialInstanceID = 0;
    SubstanceHandleRecord* handleRecord = nullptr;
    SubstanceArchiveData* packageData = nullptr;
    CoreString m_PrototypeName;
    uint32_t m_Flags = 0;
    dynamic_array<SubstanceInput> m_Inputs = dynamic_array<SubstanceInput>(kMemSubstance);
    std::vector<SubstanceInputImage> inputImages;
    std::vector<TextureOutputDesc> outputs;
    Hash128 m_Hash {};
    int32_t m_LoadingBehavior = 1;

    // One generation on the substance worker: from the cache, else through the kit into
    // `destination` (texture id -> output). False when nothing was to be computed.
    bool Generate(SubstanceOutputMap& destination);
    // Pass 0 pushes values, pass 1 announces what is likely to change again.
    void ApplyInputs(bool& changed, int pass, std::set<uint32_t>& requested);
    void ApplyOutputs(bool& changed, int pass, std::set<uint32_t>& requested, const std::set<uint32_t>& cached);

    // The output cache: one folder per content hash in the current download cache.
    CoreString GetCacheFolder() const;
    bool UsesOutputCache() const { return m_LoadingBehavior == 4 || m_LoadingBehavior == 5; }
    // Reads every cached output with a texture into `destination`; `cached` receives the
    // package UIDs read. True only when every such output was read.
    bool LoadCachedOutputs(std::set<uint32_t>& cached, SubstanceOutputMap& destination);
    void SaveCachedOutputs(const SubstanceOutputMap& generated, const std::set<uint32_t>& cached);
};
