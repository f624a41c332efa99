#include "Runtime/ProceduralMaterials/ProceduralMaterialData.h"

#include "Runtime/Player/Caching/CachedFolderInfo.h"
#include "Runtime/Player/Caching/CachingManager.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/ProceduralMaterials/SubstanceOutputCache.h"
#include "Runtime/Serialization/Files/FileOperations.h"

#include <algorithm>
#include <ctime>

namespace
{
// "__info" lists the files by name inside the folder (the download cache refuses names with a
// separator); the cache works on full paths.
CoreString CacheFileName(const CoreString& path)
{
    const size_t slash = path.rfind('/');
    return slash == CoreString::npos ? path : CoreString(std::string_view(path).substr(slash + 1));
}

void RemoveName(std::vector<CoreString>& names, const CoreString& path)
{
    const auto found = std::find(names.begin(), names.end(), CacheFileName(path));
    if (found != names.end())
        names.erase(found);
}
} // namespace

CoreString ProceduralMaterialData::GetCacheFolder() const
{
    return GetCachingManager().GetCurrentCache().GetFolderPath(GetSubstanceCacheFolderName(m_Hash).c_str(), true);
}

bool ProceduralMaterialData::LoadCachedOutputs(std::set<uint32_t>& cached, SubstanceOutputMap& destination)
{
    if (!UsesOutputCache() || (m_Flags & kFlagInputsChanged) != 0)
        return false;
    const CoreString folder = GetCacheFolder();
    std::vector<CoreString> names;
    int64_t lastUse = 0;
    if (folder.empty() || !ReadCachedFolderInfo(folder.c_str(), &lastUse, &names) || names.empty())
        return false;
    SubstanceOutputMap local;
    bool all = true;
    for (const TextureOutputDesc& desc : outputs)
    {
        if (desc.textureInstanceID == 0)
            continue;
        CoreString path;
        if (ReadCachedOutput(path, local, folder, desc))
        {
            cached.insert(desc.GetPackageUID());
            continue;
        }
        DeletePathRecursive(path.c_str());
        RemoveName(names, path);
        all = false;
    }
    for (auto& [id, output] : local)
    {
        SubstanceOutputTexture& slot = destination[id];
        FreeSubstanceOutput(slot.buffer);
        slot = output;
    }
    if (names.empty())
    {
        DeletePathRecursive(folder.c_str());
        return false;
    }
    const int64_t now = static_cast<int64_t>(time(nullptr));
    WriteCachedFolderInfo(folder.c_str(), names, now);
    GetCachingManager().GetCurrentCache().UpdateLastUseTime(folder.c_str(), now);
    return all;
}

void ProceduralMaterialData::SaveCachedOutputs(const SubstanceOutputMap& generated, const std::set<uint32_t>& cached)
{
    if (!UsesOutputCache() || (m_Flags & (kFlagOutputsCached | kFlagInputsChanged)) != 0)
        return;
    const CoreString folder = GetCacheFolder();
    if (folder.empty())
        return;
    std::vector<CoreString> names;
    int64_t lastUse = 0;
    if (!ReadCachedFolderInfo(folder.c_str(), &lastUse, &names))
        names.clear();
    for (const auto& [id, output] : generated)
    {
        const auto desc = std::find_if(outputs.begin(), outputs.end(),
            [key = id](const TextureOutputDesc& d) { return d.textureInstanceID == key; });
        if (desc == outputs.end() || cached.contains(desc->GetPackageUID()))
            continue;
        CoreString path;
        if (WriteCachedOutput(path, folder, *desc, output))
        {
            const CoreString name = CacheFileName(path);
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
            continue;
        }
        DeletePathRecursive(path.c_str());
        RemoveName(names, path);
    }
    if (names.empty())
    {
        DeletePathRecursive(folder.c_str());
        return;
    }
    WriteCachedFolderInfo(folder.c_str(), names, static_cast<int64_t>(time(nullptr)));
    m_Flags |= kFlagOutputsCached;
}
