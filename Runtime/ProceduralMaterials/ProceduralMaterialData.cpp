/*
 * Produces the output pixels of one procedural material, from a disk cache when possible and
 * otherwise through the substance kit. Generate first tries the cache, then queues input values
 * and wanted outputs on the kit, computes, and stores the new results back. Inputs and outputs are
 * queued alternately in two passes that share the sets of requested and cached UIDs and the
 * changed flag. ApplyOutputs also fills a map in the substance system that Generate later uses to
 * match rendered outputs to textures, so it has to run before the results are read. Copies of the
 * data share counted references to the handle record and the package data.
 */
#include "Runtime/ProceduralMaterials/ProceduralMaterialData.h"

#include "Platform/ProceduralKit/SubstanceKitRenderer.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Player/Caching/CachedFolderInfo.h"
#include "Runtime/Player/Caching/CachingManager.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/SubstanceArchiveData.h"
#include "Runtime/ProceduralMaterials/SubstanceHandleRecord.h"
#include "Runtime/ProceduralMaterials/SubstanceOutputCache.h"
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"
#include "Runtime/Serialization/Files/FileOperations.h"

#include <algorithm>
#include <ctime>

namespace
{
// "__info" lists the files by name inside the folder (the download cache refuses names with a
// separator); the cache works on full paths.
CoreString CacheFileName(const CoreString& path)
{
    // For "a/b/c" the last slash is at 3 and the result is "c". A path without a slash is returned
    // whole, and one ending in a slash gives an empty name.
    const size_t slash = path.rfind('/');
    return slash == CoreString::npos ? path : CoreString(std::string_view(path).substr(slash + 1));
}

void RemoveName(std::vector<CoreString>& names, const CoreString& path)
{
    // Takes a full path but compares file names, since the list holds names only. A name that is
    // not listed leaves the list as it is.
    const auto found = std::find(names.begin(), names.end(), CacheFileName(path));
    if (found != names.end())
        names.erase(found);
}
} // namespace

ProceduralMaterialData& ProceduralMaterialData::operator=(const ProceduralMaterialData& other)
{
    // Runs outside the self-assignment test because the setter retains before it releases, so
    // assigning an object to itself cannot drop the last reference.
    SetHandleRecord(other.handleRecord);
    materialInstanceID = other.materialInstanceID;
    m_Flags = other.m_Flags;
    if (this != &other)
    {
        m_Inputs = other.m_Inputs;
        inputImages = other.inputImages;
        outputs = other.outputs;
        m_PrototypeName = other.m_PrototypeName;
    }
    m_LoadingBehavior = other.m_LoadingBehavior;
    m_Hash = other.m_Hash;
    SetPackageData(other.packageData);
    return *this;
}

ProceduralMaterialData::~ProceduralMaterialData()
{
    SetHandleRecord(nullptr);
    SetPackageData(nullptr);
}

void ProceduralMaterialData::SetHandleRecord(SubstanceHandleRecord* record)
{
    // The new record is retained before the old one is released. If both are the same object with
    // a count of 1, the count goes 1, 2, 1; in the other order it would reach 0 while still in
    // use.
    if (record != nullptr)
        record->Retain();
    if (handleRecord != nullptr)
        handleRecord->Release();
    handleRecord = record;
}

void ProceduralMaterialData::SetPackageData(SubstanceArchiveData* data)
{
    if (data != nullptr)
        data->AddRef();
    if (packageData != nullptr)
        packageData->Release(kMemSubstance);
    packageData = data;
}

SubstanceKitRenderer* ProceduralMaterialData::GetKitHandle() const
{
    // Null until a handle record is set. The kit belongs to the record, so the pointer must not
    // outlive the reference held here.
    return handleRecord == nullptr ? nullptr : handleRecord->kitHandle;
}

void ProceduralMaterialData::FillFromMaterial(const ProceduralMaterial& material)
{
    *this = material.GetSubstanceData();
    // Refreshes hasData only for outputs whose texture the material lists; the others keep the
    // copied value. An output left without data is requested by pass 0 of ApplyOutputs even if no
    // input changed.
    for (TextureOutputDesc& desc : outputs)
    {
        for (const PPtr<ProceduralTexture>& texture : material.GetTextures())
        {
            if (texture.GetInstanceID() == desc.textureInstanceID)
            {
                desc.hasData = Object::IDToPointer(desc.textureInstanceID) != nullptr;
                break;
            }
        }
    }
}

// Neither the destructor nor the assignment calls this, so whoever owns the images calls it
// explicitly.
void ProceduralMaterialData::FreeInputImages()
{
    for (SubstanceInputImage& image : inputImages)
        image.FreeImage();
}

namespace
{
// Both the flag and one of the two names are needed. ApplyInputs never pushes a value for such an
// input, though a dirty one still requests the textures it alters.
bool IsFixedInput(uint32_t flags, const SubstanceInput& input)
{
    return (flags & ProceduralMaterialData::kFlagConstantSizeAndSeed) != 0
        && (input.name == "$outputsize" || input.name == "$randomseed");
}
} // namespace

bool ProceduralMaterialData::Generate(SubstanceOutputMap& destination)
{
    // An unusable material counts as handled: the answer is true and the destination stays
    // untouched.
    if ((m_Flags & kFlagUnusable) != 0)
        return true;
    std::set<uint32_t> cached;
    // On a full hit the pending pushes and the generate-all request are dropped, since every
    // output with a texture is already in the destination. On a partial hit the cached set keeps
    // the outputs already read from being computed again.
    if (LoadCachedOutputs(cached, destination))
    {
        for (SubstanceInput& input : m_Inputs)
            input.flags &= ~uint32_t(kSubstanceInputPush);
        m_Flags &= ~kFlagGenerateAll;
        return true;
    }
    SubstanceSystem& system = *GetSubstanceSystem();
    system.ActivateHandleBudget(handleRecord);
    bool all = (m_Flags & kFlagGenerateAll) != 0;
    // The request is consumed here, so it covers this generation only.
    m_Flags &= ~kFlagGenerateAll;
    std::set<uint32_t> requested;
    bool changed = false;
    ApplyInputs(changed, 0, requested);
    // Readable materials compute all their outputs each time the cache did not serve them
    // completely.
    if ((m_Flags & kFlagReadable) != 0)
        all = true;
    if (all)
    {
        for (const TextureOutputDesc& desc : outputs)
            requested.insert(desc.GetPackageUID());
    }
    // The order matters: values and their outputs are queued first, then the hints for the next
    // change with the same outputs. Pass 1 also clears the input flags that pass 0 still has to
    // read.
    ApplyOutputs(changed, 0, requested, cached);
    ApplyInputs(changed, 1, requested);
    ApplyOutputs(changed, 1, requested, cached);
    // ApplyOutputs resets the changed flag when it selects nothing, so a full generation sets it
    // again after both passes.
    if (all)
        changed = true;
    SubstanceKitRenderer* kit = GetKitHandle();
    if ((m_Flags & kFlagReadable) == 0 && !changed)
    {
        // The passes may already have queued work on the kit, so the computation is closed on this
        // path too.
        kit->EndComputation();
        return false;
    }
    std::vector<SubstanceKitTexture> rendered;
    if (const uint32_t code = kit->ComputeQueued(rendered, &FreeSubstanceOutput))
        system.ReportError("Failed to start substance computation", materialInstanceID, int(code));
    kit->EndComputation();
    // The kit names outputs by linked UID; the requested descriptions give their textures.
    for (SubstanceKitTexture& output : rendered)
    {
        int32_t textureID = 0;
        for (const auto& [uid, desc] : system.GetRequestedOutputs())
        {
            if (uint32_t(uid) == output.uid)
                textureID = desc.textureInstanceID;
        }
        // No requested description has this UID, so nobody will take over the buffer and it is
        // freed here.
        if (textureID == 0)
        {
            FreeSubstanceOutput(output.buffer);
            continue;
        }
        SubstanceOutputTexture& slot = destination[textureID];
        // The slot may already hold a buffer for this texture; it is freed before the assignment
        // overwrites the pointer.
        FreeSubstanceOutput(slot.buffer);
        slot = {
            output.buffer, output.width, output.height, output.pixelFormat, output.channelsOrder, output.mipCount, 0};
    }
    SaveCachedOutputs(destination, cached);
    return true;
}

// Dirty inputs, changed inputs and all image inputs have their altered textures added to the
// request in pass 0. Only a dirty input sets the changed flag there, so an untouched image input
// alone does not cause a computation.
void ProceduralMaterialData::ApplyInputs(bool& changed, int pass, std::set<uint32_t>& requested)
{
    SubstanceSystem& system = *GetSubstanceSystem();
    SubstanceKitRenderer* kit = GetKitHandle();
    // Counts image inputs only, so the n-th image input uses inputImages[n]. With inputs float,
    // image, float, image, the two images use entries 0 and 1.
    size_t image = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        const bool fixed = IsFixedInput(m_Flags, input);
        const bool dirty = (input.flags & kSubstanceInputPush) != 0;
        if (dirty)
            changed = true;
        else if (fixed)
            continue;
        if (pass == 1)
        {
            if ((input.flags & (kSubstanceInputChanged | kSubstanceInputStoredChanged)) != 0)
            {
                // A hint carries no value, hence the null pointer. Inputs marked as never
                // announced skip the hint but still count as changed.
                if ((input.flags & kSubstanceInputNeverAnnounced) == 0)
                {
                    if (const uint32_t code = kit->PushInput(0x800, input.internalIndex, input.internalType, nullptr))
                        system.ReportError("Failed to apply substance input as hint", materialInstanceID, int(code));
                }
                changed = true;
                // Only this flag is cleared; kSubstanceInputStoredChanged stays, so such an input
                // is announced again in the next generation.
                input.flags &= ~uint32_t(kSubstanceInputChanged);
            }
            if (dirty)
            {
                changed = true;
                input.flags &= ~uint32_t(kSubstanceInputPush);
            }
        }
        else if (dirty || (input.flags & kSubstanceInputChanged) != 0 || input.internalType == kSubstanceImage)
        {
            if (!fixed)
            {
                const void* value = nullptr;
                // Declared outside the branch that fills it because the value pointer refers to it
                // until PushInput has run.
                int32_t integers[4];
                if (GetSubstanceComponentCount(input.internalType) != 0 && !IsSubstanceIntegerType(input.internalType))
                    value = input.value.scalar;
                else if (IsSubstanceIntegerType(input.internalType))
                {
                    for (int i = 0; i < 4; ++i)
                        integers[i] = int32_t(input.value.scalar[i]);
                    value = integers;
                }
                else if (input.internalType == kSubstanceImage)
                {
                    if (image < inputImages.size())
                        value = inputImages[image].kitDescription;
                    else
                        system.ReportError("Failed to apply substance input image", materialInstanceID, 0);
                }
                else
                    system.ReportError("Unsupported substance input type", materialInstanceID, 0);
                if (value != nullptr && kit->PushInput(0, input.internalIndex, input.internalType, value) != 0)
                    system.ReportError("Failed to apply substance input", materialInstanceID, 0);
            }
            requested.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
        }
        if (input.internalType == kSubstanceImage)
            ++image;
    }
}

void ProceduralMaterialData::ApplyOutputs(
    bool& changed, int pass, std::set<uint32_t>& requested, const std::set<uint32_t>& cached)
{
    // Outputs that have a texture but no data yet are wanted whatever the inputs say. Pass 1
    // reuses the same set and need not add them again.
    if (pass == 0)
    {
        for (const TextureOutputDesc& desc : outputs)
        {
            if (desc.textureInstanceID != 0 && !desc.hasData)
            {
                requested.insert(desc.GetPackageUID());
                changed = true;
            }
        }
    }
    const uint32_t flags = pass == 1 ? 0x802 : 2;
    SubstanceSystem& system = *GetSubstanceSystem();
    std::map<uint64_t, TextureOutputDesc>& selected = system.GetRequestedOutputs();
    // Both passes rebuild this map from the same request, so after pass 1 it describes exactly the
    // outputs queued on the kit.
    selected.clear();
    std::vector<uint32_t> uids;
    for (const TextureOutputDesc& desc : outputs)
    {
        if (desc.textureInstanceID == 0 || !requested.contains(desc.GetPackageUID())
            || cached.contains(desc.GetPackageUID()))
            continue;
        selected[desc.substanceTextureUID] = desc;
        uids.push_back(uint32_t(desc.substanceTextureUID));
    }
    if (uids.empty())
    {
        // Nothing that has a texture and is not cached depends on the change, so there is nothing
        // to compute. Clearing the request makes pass 1 end here as well, which undoes a changed
        // flag set by the hints.
        requested.clear();
        changed = false;
        return;
    }
    if (const uint32_t code = GetKitHandle()->PushOutputs(flags, uids.data(), uids.size()))
        system.ReportError("Failed to apply substance texture outputs", materialInstanceID, int(code));
}

CoreString ProceduralMaterialData::GetCacheFolder() const
{
    // The folder name comes from m_Hash alone, so data with equal hashes shares one folder. Both
    // callers treat an empty path as no cache.
    return GetCachingManager().GetCurrentCache().GetFolderPath(GetSubstanceCacheFolderName(m_Hash).c_str(), true);
}

bool ProceduralMaterialData::LoadCachedOutputs(std::set<uint32_t>& cached, SubstanceOutputMap& destination)
{
    // The folder holds results for the inputs behind the hash, so it is not consulted once inputs
    // have changed.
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
        // Outputs without a texture are skipped and do not count as missing.
        if (desc.textureInstanceID == 0)
            continue;
        CoreString path;
        if (ReadCachedOutput(path, local, folder, desc))
        {
            cached.insert(desc.GetPackageUID());
            continue;
        }
        // An entry that cannot be read is deleted and taken off the list, so a later save can
        // write it anew.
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
        // With no listed file left, the folder itself goes instead of keeping an empty list.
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
    // Once the outputs are stored, kFlagOutputsCached makes later calls return here.
    if (!UsesOutputCache() || (m_Flags & (kFlagOutputsCached | kFlagInputsChanged)) != 0)
        return;
    const CoreString folder = GetCacheFolder();
    if (folder.empty())
        return;
    std::vector<CoreString> names;
    int64_t lastUse = 0;
    // Names already listed are kept, so files from an earlier save stay known. A failed read may
    // leave a partial list, which is dropped.
    if (!ReadCachedFolderInfo(folder.c_str(), &lastUse, &names))
        names.clear();
    for (const auto& [id, output] : generated)
    {
        const auto desc = std::find_if(outputs.begin(), outputs.end(),
            [key = id](const TextureOutputDesc& d) { return d.textureInstanceID == key; });
        // Outputs that came from the cache are in the same map but already have their file.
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
        // A failed write may leave a partial file, which must be neither kept nor listed.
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
