#pragma once

#include "Game/Flow/Progress/LevelCatalog.h"
#include "Game/Flow/Progress/ProgressData.h"
#include "Game/Flow/SingletonBehaviour.h"

#include <cstdint>

namespace Game
{
// The one entry point to the player's progress: loads the level catalog from the resources and
// the progress from the save file when it awakes, hands out and replaces level records of the
// current set, and writes the file back (on pause, on quit, after each completed level).
struct ProgressStore : SingletonBehaviour<ProgressStore>
{
    // The catalog asset's resource path and the save file's name (with its separator).
    static constexpr const char* kCatalogPath = "LevelCatalog";
    static constexpr const char* kSaveFileName = "/progress.dat";

    LevelCatalog* catalog;
    ProgressData* data;

    void Awake();
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    LevelCatalog* get_Catalog() const { return catalog; }
    ProgressData* get_Data() const { return data; }

    LevelRecord* GetLevelRecord(int32_t world, int32_t level);
    void SetLevelRecord(int32_t world, int32_t level, LevelRecord* record);
    LevelRecord* GetShownRecord(int32_t world, int32_t level);
    void SetShownRecord(int32_t world, int32_t level, LevelRecord* record);
    WorldRecord* GetWorldRecord(int32_t world);
    // Read the catalog; raise IndexOutOfRangeException outside it.
    WorldDefinition* GetWorldDefinition(int32_t world) const;
    LevelDefinition* GetLevelDefinition(int32_t world, int32_t level) const;
    int32_t WorldCount() const;
    void SetLastPlayed(int32_t world, int32_t level);
    int32_t LastPlayedWorld();
    int32_t LastPlayedLevel();

    static LevelRecord* Merge(LevelRecord* old, LevelRecord* latest) { return LevelRecord::Merge(old, latest); }

    void SaveProgress();
    // Deletes the save file; the empty progress is written only by the next save.
    void ResetProgress();
    // The cloud copy: replaces the data when the bytes decode to a usable ProgressData; the result
    // (null when they do not). The caller decides whether to save.
    ProgressData* LoadFromBytes(managed::ArrayOf<uint8_t>* bytes);

    static managed::String* SaveFilePath();
    // Null when there is no file or none that reads (see BinarySave for the backup and set-aside).
    static ProgressData* Load();
    static void Save(ProgressData* progress);

private:
    ProgressSet* CurrentSet();
};
RADIR_MANAGED_TYPE(ProgressStore);
} // namespace Game
