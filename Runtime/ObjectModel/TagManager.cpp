#include "Runtime/ObjectModel/TagManager.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstdio>
#include <cstring>

RADIR_IMPLEMENT_OBJECT_CLASS(TagManager)

namespace
{
constexpr TransferMetaFlags kNameListMeta = 2048;

// A stored vector of strings read in place into `names` (grown with empty names or cut to the
// stored count); false when the data has no such field.
bool ReadStoredNameList(TypeTreeReadTransfer& transfer, const char* field, dynamic_array<CoreString>& names)
{
    if (transfer.BeginTransfer(field, CommonString::kVector, nullptr, true) == kNotFound)
        return false;
    int32_t count = int32_t(names.size());
    if (transfer.BeginArrayTransfer("Array", "Array", count))
    {
        names.resize_initialized(size_t(count));
        for (CoreString& name : names)
            transfer.Transfer(name, "data");
        transfer.EndArrayTransfer();
    }
    transfer.EndTransfer();
    return true;
}

// One stored "string" field; false when absent.
bool ReadStoredName(TypeTreeReadTransfer& transfer, const char* field, CoreString& name)
{
    StoredValueConverter converter = nullptr;
    const int found = transfer.BeginTransfer(field, CommonString::kString, &converter, false);
    if (found == kNotFound)
        return false;
    if (found > 0)
        transfer.TransferStringData(name);
    else if (converter != nullptr)
        converter(&name, transfer);
    transfer.EndTransfer();
    return true;
}
} // namespace

TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_SortingLayers(kMemResource)
{
}

TagManager::~TagManager() = default;

void TagManager::Reset()
{
    GlobalGameManager::Reset();
    m_StringToTag.clear();
    m_TagToString.clear();
    m_StringToLayer.clear();
    for (CoreString& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear();
    m_SortingLayers.push_back(SortingLayerEntry {"Default", 0});
    m_DefaultSortingLayer = 0;

    for (const TagManager::BuiltinName& tag : kBuiltinTags)
        RegisterDefaultTag(tag.number, tag.name);
    for (const TagManager::BuiltinName& layer : kBuiltinLayers)
        RegisterDefaultLayer(layer.number, layer.name);
}

void TagManager::LogClash(const char* prefix, const char* name) const
{
    CoreString message(prefix);
    message += name;
    message += " already registered";
    WriteLogEntry(message.c_str(), 0, __FILE_NAME__, __LINE__, kLogModeLog, GetInstanceID());
}

void TagManager::RegisterDefaultTag(int tag, const char* name)
{
    if (!m_StringToTag.emplace(CoreString(name), tag).second && name[0] != '\0')
        LogClash("Default GameObject Tag: ", name);
    if (!m_TagToString.emplace(tag, CoreString(name)).second)
        LogClash("Default GameObject Tag for name: ", name);
}

void TagManager::RegisterDefaultLayer(int layer, const char* name)
{
    if (layer < 0 || layer >= kLayerCount)
        return;
    if (!m_StringToLayer.emplace(CoreString(name), layer).second && name[0] != '\0')
        LogClash("Default GameObject BitMask: ", name);
    if (!m_LayerNames[layer].empty())
        LogClash("Default GameObject BitMask for name: ", name);
    else
        m_LayerNames[layer] = name;
}

void TagManager::EnsureDefaultSortingLayer()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == 0)
            return;
    }
    m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry {"Default", 0});
    m_DefaultSortingLayer = 0;
}

void TagManager::SetSortingLayers(const dynamic_array<SortingLayerEntry>& layers)
{
    m_SortingLayers = layers;
    EnsureDefaultSortingLayer();
    ResolveDefaultSortingLayer();
}

void TagManager::ResolveDefaultSortingLayer()
{
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayer = int(i);
            return;
        }
    }
}

int TagManager::StringToTag(const char* name) const
{
    StringToNumberMap::const_iterator found = m_StringToTag.find(std::string_view(name));
    return found != m_StringToTag.end() ? found->second : -1;
}

const char* TagManager::TagToString(int tag) const
{
    NumberToStringMap::const_iterator found = m_TagToString.find(tag);
    return found != m_TagToString.end() ? found->second.c_str() : "";
}

const char* TagManager::LayerToString(int layer) const
{
    if (uint32_t(layer) >= uint32_t(kLayerCount))
    {
        WriteLogEntry("Layer index out of bounds", 0, __FILE_NAME__, __LINE__, kLogModeError, 0);
        return "";
    }
    return m_LayerNames[layer].c_str();
}

uint32_t TagManager::GetSortingLayerUniqueIDFromName(const char* name) const
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.name == name)
            return entry.uniqueID;
    }
    return 0;
}

int TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return int(i) - m_DefaultSortingLayer;
    }
    return 0;
}

bool TagManager::IsValidSortingLayerID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return true;
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == uniqueID)
            return true;
    }
    return false;
}

void TagManager::RegisterProjectTags(const dynamic_array<CoreString>& tags)
{
    int next = kFirstProjectTag;
    for (const CoreString& name : tags)
    {
        if (!name.empty())
            RegisterDefaultTag(next++, name.c_str());
    }
}

// Layers 0..7 belong to the engine: stored names for them, and names past the 32nd, are ignored.
void TagManager::RegisterUserLayers(const dynamic_array<CoreString>& layers)
{
    const int count = std::min(int(layers.size()), kLayerCount);
    for (int layer = kFirstUserLayer; layer < count; ++layer)
        RegisterDefaultLayer(layer, layers[size_t(layer)].c_str());
}

template<class TransferFunction> void TagManager::TransferTags(TransferFunction& transfer)
{
    dynamic_array<CoreString> tags(kMemTempAlloc);
    if constexpr (TransferFunction::kIsWriting)
    {
        NumberToStringMap::const_iterator end = m_TagToString.upper_bound(kLastProjectTag);
        for (NumberToStringMap::const_iterator it = m_TagToString.lower_bound(kFirstProjectTag); it != end; ++it)
            tags.push_back(it->second);
    }
    transfer.Transfer(tags, "tags", kNameListMeta);
    if constexpr (TransferFunction::kIsReading)
        RegisterProjectTags(tags);
}

template<class TransferFunction> void TagManager::TransferLayers(TransferFunction& transfer)
{
    dynamic_array<CoreString> layers(kMemTempAlloc);
    layers.assign(m_LayerNames, m_LayerNames + kLayerCount);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (!transfer.IsStoredVersionAtMost(1))
        {
            if (ReadStoredNameList(transfer, "layers", layers))
                RegisterUserLayers(layers);
            return;
        }
        // Version 1 stored every layer as a field of its own.
        char field[32];
        for (int layer = 0; layer < kLayerCount; ++layer)
        {
            const bool builtin = layer < kFirstUserLayer;
            snprintf(field, sizeof(field), builtin ? "Builtin Layer %d" : "User Layer %d", layer);
            CoreString name = m_LayerNames[layer];
            if (ReadStoredName(transfer, field, name) && !builtin)
                RegisterDefaultLayer(layer, name.c_str());
        }
    }
    else
    {
        transfer.Transfer(layers, "layers", kNameListMeta);
        if constexpr (TransferFunction::kIsReading)
            RegisterUserLayers(layers);
    }
}

template<class TransferFunction> void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // Names hold no object references.
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;
    else
    {
        if constexpr (TransferFunction::kIsReading)
            Reset();
        TransferTags(transfer);
        TransferLayers(transfer);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        if constexpr (TransferFunction::kIsReading)
        {
            EnsureDefaultSortingLayer();
            ResolveDefaultSortingLayer();
        }
    }
}

RADIR_IMPLEMENT_RUN_TRANSFER(TagManager)

TagManager& GetTagManager()
{
    return *static_cast<TagManager*>(GetGameManager(kTagManagerSlot));
}

TagManager* GetTagManagerPtr()
{
    return static_cast<TagManager*>(GetGameManagerPtr(kTagManagerSlot));
}
