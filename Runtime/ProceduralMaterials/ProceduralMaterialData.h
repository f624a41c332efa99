#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/ProceduralMaterials/SubstanceInput.h"
#include "Runtime/ProceduralMaterials/SubstanceOutputTexture.h"
#include "Runtime/ProceduralMaterials/TextureOutputDesc.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class SubstanceArchiveData;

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
    static constexpr uint32_t kFlagReuseLinkedData = 0x80;
    static constexpr uint32_t kFlagUnusable = 0x800;
    static constexpr uint32_t kFlagReadable = 0x1000;
    static constexpr uint32_t kFlagOutputsCached = 0x10000;
    static constexpr uint32_t kFlagInputsChanged = 0x20000;
    static constexpr uint32_t kFlagFrozen = 0x40000;
    static constexpr uint32_t kFlagGenerateAll = 0x80000;

    int32_t materialInstanceID = 0;
    SubstanceArchiveData* packageData = nullptr;
    CoreString m_PrototypeName;
    uint32_t m_Flags = 0;
    dynamic_array<SubstanceInput> m_Inputs = dynamic_array<SubstanceInput>(kMemSubstance);
    std::vector<TextureOutputDesc> outputs;
    Hash128 m_Hash {};
    int32_t m_LoadingBehavior = 1;

    // The output cache: one folder per content hash in the current download cache.
    CoreString GetCacheFolder() const;
    bool UsesOutputCache() const { return m_LoadingBehavior == 4 || m_LoadingBehavior == 5; }
    // Reads every cached output with a texture into `destination`; `cached` receives the
    // package UIDs read. True only when every such output was read.
    bool LoadCachedOutputs(std::set<uint32_t>& cached, SubstanceOutputMap& destination);
    void SaveCachedOutputs(const SubstanceOutputMap& generated, const std::set<uint32_t>& cached);
};
