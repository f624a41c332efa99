#pragma once

class GameManager;

// Fixed slots of the game-manager table. Slots before kLevelManagerSlotBegin hold the global
// managers, loaded at start-up; the rest hold the active scene's level managers.
enum GameManagerSlot : int
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kMonoManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kDelayedCallManagerSlot = 8,
    kPhysicsManagerSlot = 9,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
    kResourceManagerSlot = 12,
    kNetworkManagerSlot = 13,
    kMasterServerInterfaceSlot = 14,
    kNavMeshAreasSlot = 15,
    kPhysics2DSettingsSlot = 16,
    kAdsSettingsSlot = 17,
    kClusterInputManagerSlot = 18,
    kRuntimeInitializeOnLoadManagerSlot = 19,
    kCloudWebServicesManagerSlot = 20,
    kAnalyticsManagerSlot = 21,
    kConnectSettingsSlot = 22,
    kSceneSettingsSlot = 23,
    kRenderSettingsSlot = 24,
    kLightmapSettingsSlot = 25,
    kNavMeshSettingsSlot = 26,

    kLevelManagerSlotBegin = 23,
    kManagerSlotCount = 27,
};

// The one process-wide table. Zero at start; the class ids are filled once the class registry is
// built. Main thread only, no lock.
struct GameManagerTable
{
    GameManager* managers[kManagerSlotCount];
    // The class expected in each slot, -1 when no class of the slot's name is registered.
    int classIDs[kManagerSlotCount];

    void Clear();
    void InitializeClassIDs();
};

GameManagerTable& GetGameManagerTable();
// The class name each slot is looked up by.
const char* GetGameManagerSlotClassName(int slot);

// Reads of a slot (null for an empty slot or a slot outside the table). GetGameManager is used
// where the manager must exist, the other two where it may be missing.
GameManager* GetGameManager(int slot);
GameManager* GetGameManagerPtr(int slot);
GameManager* FindGameManager(int slot);
bool IsGameManagerSet(int slot);
void SetGameManager(int slot, GameManager* manager);

// Play mode is on from start-up and never left.
bool IsPlayModeActive();
