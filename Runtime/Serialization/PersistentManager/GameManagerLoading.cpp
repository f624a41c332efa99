#include "Runtime/Serialization/PersistentManager/GameManagerLoading.h"

#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/PreloadData.h"

namespace
{
constexpr int kStartupSlots[] = {
    kPlayerSettingsSlot,
    kInputManagerSlot,
    kBuildSettingsSlot,
    kGraphicsSettingsSlot,
    kQualitySettingsSlot,
    kRuntimeInitializeOnLoadManagerSlot,
};

// Loads the slot's object and stores it (or null) in the slot. A loaded object that is not a
// manager at all is never stored: the slot would otherwise hold a mistyped pointer.
GameManager* LoadManagerIntoSlot(const char* path, int slot)
{
    const InstanceID instanceID = GetPersistentManager()->GetInstanceIDFromPathAndPathID(path, slot + 1);
    GameManager* manager = Object::DynamicCast<GameManager>(DereferencePPtr(instanceID));
    SetGameManager(slot, manager);
    return manager;
}
} // namespace

CoreString LoadFirstGlobalManagers(const char* path)
{
    const GameManagerTable& table = GetGameManagerTable();
    for (int slot : kStartupSlots)
    {
        // A slot whose class this build lacks has nothing the engine could use: it stays empty,
        // as in the remaining-managers load, instead of failing every start-up.
        const int classID = table.classIDs[slot];
        if (classID == -1)
            continue;
        GameManager* manager = LoadManagerIntoSlot(path, slot);
        if (manager != nullptr && Object::IsDerivedFromClassID(manager->GetClassID(), classID))
            continue;
        return FormatString("Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or built "
                            "with mismatching\r\neditor and platform support versions.",
            GetGameManagerSlotClassName(slot), slot);
    }
    return CoreString();
}

CoreString LoadRemainingGlobalManagers(const char* path, const char* assetsPath, uint32_t slotMask)
{
    const GameManagerTable& table = GetGameManagerTable();
    for (int slot = 0; slot < kLevelManagerSlotBegin; ++slot)
    {
        if ((slotMask & (1u << slot)) != 0 && table.classIDs[slot] != -1)
            LoadManagerIntoSlot(path, slot);
    }

    PersistentManager* manager = GetPersistentManager();
    PreloadData* preload
        = Object::DynamicCast<PreloadData>(DereferencePPtr(manager->GetInstanceIDFromPathAndPathID(assetsPath, 1)));
    if (preload == nullptr)
        return CoreString("PreloadData is missing. It should always be there.");

    dynamic_array<InstanceID> assets(kMemTempAlloc);
    preload->GetAssetInstanceIDs(assets);
    LoadProgress progress;
    manager->LoadObjectsThreaded(assets.data(), int(assets.size()), &progress);

    if (LoadFileCompletely(assetsPath) != 0)
        return CoreString("PlayerInitEngineGraphics: Loading game manager assets failed");
    manager->RaiseInstanceIDCounters();
    return CoreString();
}
