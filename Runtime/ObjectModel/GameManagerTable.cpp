/*
 * Keeps one process-wide table that maps a fixed slot number to a manager pointer and to the class
 * id expected there. Slot names become class ids through the class registry, while the pointers
 * are set separately through SetGameManager. Slot accessors share one range check, so a bad slot
 * reads as null or an empty name and a write to it is dropped.
 */
#include "Runtime/ObjectModel/GameManagerTable.h"

#include "Runtime/ObjectModel/Object.h"

namespace
{
constinit GameManagerTable gGameManagerTable = {};
constinit bool gPlayModeActive = true;

// Indexed by GameManagerSlot, so the order must follow the enum: entry 7 is "TimeManager" because
// kTimeManagerSlot is 7.
constexpr const char* kSlotClassNames[kManagerSlotCount] = {
    "PlayerSettings",
    "InputManager",
    "TagManager",
    "AudioManager",
    "ScriptMapper",
    "MonoManager",
    "GraphicsSettings",
    "TimeManager",
    "DelayedCallManager",
    "PhysicsManager",
    "BuildSettings",
    "QualitySettings",
    "ResourceManager",
    "NetworkManager",
    "MasterServerInterface",
    "NavMeshAreas",
    "Physics2DSettings",
    "RadirAdsSettings",
    "ClusterInputManager",
    "RuntimeInitializeOnLoadManager",
    "CloudWebServicesManager",
    "RadirAnalyticsManager",
    "RadirConnectSettings",
    "SceneSettings",
    "RenderSettings",
    "LightmapSettings",
    "NavMeshSettings",
};

bool IsValidSlot(int slot)
{
    return slot >= 0 && slot < kManagerSlotCount;
}
} // namespace

// Class ids drop to 0 too, not to -1, so InitializeClassIDs has to run again before they are used.
void GameManagerTable::Clear()
{
    *this = GameManagerTable {};
}

void GameManagerTable::InitializeClassIDs()
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        classIDs[slot] = Object::ClassIDOf(kSlotClassNames[slot]);
}

GameManagerTable& GetGameManagerTable()
{
    return gGameManagerTable;
}

const char* GetGameManagerSlotClassName(int slot)
{
    return IsValidSlot(slot) ? kSlotClassNames[slot] : "";
}

GameManager* GetGameManager(int slot)
{
    return IsValidSlot(slot) ? gGameManagerTable.managers[slot] : nullptr;
}

GameManager* GetGameManagerPtr(int slot)
{
    return GetGameManager(slot);
}

GameManager* FindGameManager(int slot)
{
    return GetGameManager(slot);
}

bool IsGameManagerSet(int slot)
{
    return GetGameManager(slot) != nullptr;
}

void SetGameManager(int slot, GameManager* manager)
{
    if (IsValidSlot(slot))
        gGameManagerTable.managers[slot] = manager;
}

bool IsPlayModeActive()
{
    return gPlayModeActive;
}
