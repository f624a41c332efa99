#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>
#include <functional>
#include <map>

// One sorting layer: its name and the id renderers store; id 0 is "Default".
struct SortingLayerEntry
{
    CoreString name;
    uint32_t uniqueID = 0;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

// The project's names for game object tags (16-bit numbers: builtin ones 0..7, the project's
// from 20000), for the 32 layers and for the sorting layers, whose order gives their sorting
// values. A builtin name is never replaced: a clashing registration is logged and ignored.
//
// Threads: main thread only.
class TagManager : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(TagManager, GlobalGameManager, 78)

public:
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;
    static constexpr int kFirstProjectTag = 20000;
    static constexpr int kLastProjectTag = 30000;

    struct BuiltinName
    {
        int number;
        const char* name;
    };
    // In registration order.
    static constexpr BuiltinName kBuiltinTags[] = {
        {0, "Untagged"},
        {1, "Respawn"},
        {2, "Finish"},
        {3, "EditorOnly"},
        {5, "MainCamera"},
        {7, "GameController"},
        {6, "Player"},
    };
    static constexpr BuiltinName kBuiltinLayers[] = {
        {0, "Default"},
        {1, "TransparentFX"},
        {2, "Ignore Raycast"},
        {4, "Water"},
        {5, "UI"},
    };

    TagManager(MemoryLabel label, ObjectCreationMode mode);
    ~TagManager() override;

    void Reset() override;
    void SetName(const char*) override { }
    bool IgnoreInReferenceCollection() const override { return true; }

    RADIR_DECLARE_RUN_TRANSFER
    // Instantiated in TagManager.cpp for the six transfer kinds.
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // -1 for an unknown name; exact, case-sensitive.
    int StringToTag(const char* name) const;
    // Empty for an unknown number.
    const char* TagToString(int tag) const;
    // Empty, with an error, for an index outside 0..31.
    const char* LayerToString(int layer) const;

    uint32_t GetSortingLayerUniqueIDFromName(const char* name) const;
    // The entry's position relative to "Default": layers listed before it are negative.
    int GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;
    bool IsValidSortingLayerID(uint32_t uniqueID) const;
    const dynamic_array<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayer; }

    void RegisterDefaultTag(int tag, const char* name);
    void RegisterDefaultLayer(int layer, const char* name);
    void EnsureDefaultSortingLayer();
    // Replaces the sorting layers, in sorting order; "Default" goes in front when missing.
    void SetSortingLayers(const dynamic_array<SortingLayerEntry>& layers);

private:
    template<class T> using ResourceAllocator = LabelledAllocator<T, kMemResource>;
    using StringToNumberMap
        = std::map<CoreString, int, std::less<>, ResourceAllocator<std::pair<const CoreString, int>>>;
    using NumberToStringMap
        = std::map<int, CoreString, std::less<>, ResourceAllocator<std::pair<const int, CoreString>>>;

    template<class TransferFunction> void TransferTags(TransferFunction& transfer);
    template<class TransferFunction> void TransferLayers(TransferFunction& transfer);
    void RegisterProjectTags(const dynamic_array<CoreString>& tags);
    void RegisterUserLayers(const dynamic_array<CoreString>& layers);
    void ResolveDefaultSortingLayer();
    void LogClash(const char* prefix, const char* name) const;

    StringToNumberMap m_StringToTag;
    NumberToStringMap m_TagToString;
    StringToNumberMap m_StringToLayer;
    CoreString m_LayerNames[kLayerCount];
    dynamic_array<SortingLayerEntry> m_SortingLayers;
    int m_DefaultSortingLayer = 0;
};

// The manager in global manager table slot 2.
TagManager& GetTagManager();
TagManager* GetTagManagerPtr();
